#pragma once
// A zlib stream read as a read-only file of its inflated bytes, inflated as
// it is read, so that a reader takes large blocks straight into their final
// buffers and the whole content is never held anywhere. The file is as long
// as the length its format declares; nothing beyond that is inflated.
// Forward seeks inflate and drop; backward seeks reach only over the last
// kWindow bytes (a chunk reader steps back over a few bytes at most).
#include <cstdint>
#include <vector>
#include <zlib.h>

#include "core/CStreamFile.h"

class CInflateFile : public CStreamFile {
public:
    static constexpr size_t kWindow = 64 * 1024;

    // input: positioned at the stream; it is read from there on.
    CInflateFile(CFile& input, uint64_t length);
    ~CInflateFile() override;

    // Short only when the stream ends, breaks off or fails before the
    // declared length.
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    void SetLength(uint64_t length) override;

    // True when the compressed data was damaged or cut off (as opposed to a
    // stream that ended early on its own).
    bool HasFailed() const { return m_failed; }
    bool IsInitialized() const { return m_initialized; }

private:
    // Inflates up to count bytes into out (null: into the window); returns
    // how many came.
    size_t Produce(uint8_t* out, size_t count);
    // Keeps the last kWindow bytes inflated; start is the position of bytes[0].
    void Remember(const uint8_t* bytes, size_t count, uint64_t start);

    CFile& m_input;
    z_stream m_stream{};
    std::vector<uint8_t> m_in;
    std::vector<uint8_t> m_window;  // the last bytes inflated
    uint64_t m_windowStart = 0;     // position of m_window[0]
    uint64_t m_produced = 0;        // bytes inflated so far
    bool m_initialized = false;
    bool m_ended = false;
    bool m_failed = false;
};
