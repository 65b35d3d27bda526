#pragma once
// A chunk stream deflated as it is written, without a copy of it anywhere.
// A chunk writer patches each block's size behind its payload; the stream is
// therefore written twice: first into a CChunkLayoutFile, which keeps only
// the length and the bytes written behind the end, then into a
// CDeflatingChunkFile, which passes the bytes on to the deflater with those
// patches already in place, and checks that the second pass wrote what the
// first did (a writer whose output changed between them fails the save).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CParallelDeflate.h"
#include "core/CStreamFile.h"

class CChunkLayoutFile : public CStreamFile {
public:
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    void SetLength(uint64_t length) override;

    // The final value of every byte written behind the end, by position.
    std::vector<std::pair<uint64_t, uint8_t>> TakePatches();

private:
    std::vector<std::pair<uint64_t, uint8_t>> m_patches;  // in the order written
};

class CDeflatingChunkFile : public CStreamFile {
public:
    // The deflated stream goes to output at its position.
    CDeflatingChunkFile(CFile& output, CChunkLayoutFile& layout);

    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    void SetLength(uint64_t length) override;

    // Ends the stream; false (with the error text) when compression failed.
    // Throws std::logic_error when the passes differ.
    bool Finish();
    const std::string& GetErrorText() const { return m_deflater.GetErrorText(); }

private:
    void Append(const uint8_t* bytes, uint32_t count);
    void CheckRewrite(const uint8_t* bytes, uint32_t count) const;

    CParallelDeflate m_deflater;
    std::vector<std::pair<uint64_t, uint8_t>> m_patches;  // sorted by position
    size_t m_nextPatch = 0;
    uint64_t m_expectedLength;
    bool m_failed = false;
    std::vector<uint8_t> m_scratch;
};
