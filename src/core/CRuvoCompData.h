#pragma once
// Byte-wise run-length packing (first-generation native files, selection
// files). 11 or more equal bytes become a run; the rest are literals. Stored
// form: dword run count, runs of 9 bytes (dword literal position, dword count,
// byte value) in ascending position, dword literal length, the literals. The
// unpacked length comes from the surrounding format.
#include <cstddef>
#include <cstdint>
#include <vector>

class CFileOperator;

class CRuvoCompData {
public:
    struct Run {
        uint32_t position;  // literals that precede the run
        uint32_t count;
        uint8_t value;
        bool operator==(const Run&) const = default;
    };

    CRuvoCompData() = default;
    virtual ~CRuvoCompData();

    // Packs length bytes; a length below 1 is shown as an error and changes
    // nothing.
    bool Compress(const void* bytes, int64_t length);
    void Write(CFileOperator& op) const;
    // Reads a stream that must unpack to unpackedLength bytes. Throws the
    // corrupt-file exception for counts the rest of the file cannot hold, runs
    // out of order or beyond the literals, and data that falls short of the
    // unpacked length; data beyond it is cut off on unpacking.
    void Read(CFileOperator& op, int32_t unpackedLength);
    // Rebuilds the bytes into a buffer of exactly the unpacked length, then
    // frees the packed form.
    bool Decompress(void* buffer, size_t bufferSize);
    // The same into a new buffer of the unpacked length.
    bool Decompress(std::vector<uint8_t>& out);
    void Free();

    int32_t GetUnpackedLength() const { return m_unpackedLength; }
    const std::vector<Run>& GetRuns() const { return m_runs; }
    const std::vector<uint8_t>& GetLiterals() const { return m_literals; }

private:
    // True when the runs and literals describe at least the unpacked length
    // and every run lies within the literals, in order.
    bool IsConsistent() const;
    void Unpack(uint8_t* out) const;

    int32_t m_elementSize = 1;
    std::vector<uint8_t> m_literals;
    int32_t m_unpackedLength = 0;
    std::vector<Run> m_runs;
};
