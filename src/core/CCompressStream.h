#pragma once
// One zlib stream (RFC 1950, default level) between memory or a file and a
// file, in fixed-size steps. Failures come back as false with an error text;
// errors of the files themselves propagate as CFileException.
#include <cstdint>
#include <functional>
#include <string>
#include <zlib.h>

class CFile;

class CCompressStream {
public:
    CCompressStream();
    ~CCompressStream();
    CCompressStream(const CCompressStream&) = delete;
    CCompressStream& operator=(const CCompressStream&) = delete;

    bool BeginDeflate();
    bool BeginInflate();
    // Compresses the whole block into the output file.
    bool Deflate(CFile* output, const void* data, size_t size);
    // Compresses the whole input file, from its start, into the output file.
    bool DeflateFile(CFile* output, CFile* input);
    // Inflates the stream at the input's position into a buffer of exactly
    // the stream's content size; leaves the input just behind the stream.
    bool Inflate(void* output, size_t size, CFile* input);
    // Inflates the stream at the input's position into the output file until
    // the stream ends or maxLength bytes are out, whichever comes first (the
    // caller knows the length it expects; nothing more is ever written).
    bool InflateFile(CFile* output, CFile* input, uint64_t maxLength);
    void End();

    const std::string& GetErrorText() const { return m_errorText; }

private:
    enum Mode { idle = 0, deflating = 1, inflating = 2 };

    bool Begin(Mode mode);
    // A transfer always makes or reads one whole stream: it goes on with a
    // stream that Begin* has just started, else starts a new one.
    bool Start(Mode mode);
    // Compresses size bytes that refill hands to the stream piece by piece
    // (called with the bytes still to come whenever the stream's input is
    // used up), in steps of step output bytes.
    bool DeflateFrom(CFile* output, uint64_t size, size_t step, const std::function<void(uint64_t left)>& refill);
    bool Fail(const char* text);

    z_stream m_stream;
    Mode m_mode = idle;
    bool m_fresh = false;
    std::string m_errorText;
};
