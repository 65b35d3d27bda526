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
#include "platform/CFile.h"

class CChunkLayoutFile : public CFile {
public:
    bool Open(const std::string&, unsigned, CFileException* = nullptr) override { return false; }
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetLength() const override { return m_length; }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

    // The final value of every byte written behind the end, by position.
    std::vector<std::pair<uint64_t, uint8_t>> TakePatches();

private:
    uint64_t m_pos = 0;
    uint64_t m_length = 0;
    std::vector<std::pair<uint64_t, uint8_t>> m_patches;  // in the order written
};

class CDeflatingChunkFile : public CFile {
public:
    // The deflated stream goes to output at its position.
    CDeflatingChunkFile(CFile& output, CChunkLayoutFile& layout);

    bool Open(const std::string&, unsigned, CFileException* = nullptr) override { return false; }
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetLength() const override { return m_length; }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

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
    uint64_t m_pos = 0;
    uint64_t m_length = 0;
    bool m_failed = false;
    std::vector<uint8_t> m_scratch;
};
