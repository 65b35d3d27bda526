#pragma once
// A disk file with the framework's interface. Reads and writes go through one
// buffer, since the chunk stream writes one small field at a time; a seek
// inside the read buffer costs nothing, so skipping chunks stays cheap, and a
// size field patched inside the pending write buffer costs no system call.
// The length is tracked rather than asked of the system each time: the file
// is taken to be changed through this object only while it is open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CFileException.h"

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens or throws CFileException.
    CFile(const std::string& path, unsigned flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens; on failure fills *error (when given) and returns false.
    virtual bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr);
    // Reads up to count bytes; fewer only at the end of the file.
    virtual uint32_t Read(void* buffer, uint32_t count);
    virtual void Write(const void* buffer, uint32_t count);
    virtual uint64_t Seek(int64_t offset, SeekPosition from);
    uint64_t SeekToBegin() { return Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    virtual uint64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    virtual void SetLength(uint64_t length);
    virtual void Flush();
    // Flushes and closes; throws when the data could not be written.
    virtual void Close();
    // Closes without throwing (a destructor's close); writers that must know
    // their data reached the disk call Close.
    virtual void Abort();
    virtual bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_path; }

private:
    void FlushWrite();
    void WriteAt(const uint8_t* data, size_t count, uint64_t offset);
    void ThrowIfClosed() const;

    // Reads stay small (headers, skipped chunks); writes gather enough that a
    // chunk's size field is nearly always still pending when it is patched.
    static constexpr size_t kBufferSize = 64 * 1024;
    static constexpr size_t kWriteBufferSize = 1024 * 1024;
    int m_fd = -1;
    std::string m_path;
    uint64_t m_pos = 0;
    uint64_t m_length = 0;  // length on disk, without the pending bytes
    // kWriteBufferSize bytes once written to, never cleared: a small file
    // (a settings file) should not pay for zeroing a megabyte.
    std::unique_ptr<uint8_t[]> m_wbuf;
    size_t m_wLen = 0;  // pending bytes for [m_wStart, m_wStart + m_wLen)
    uint64_t m_wStart = 0;
    std::unique_ptr<uint8_t[]> m_rbuf;  // kBufferSize bytes: [m_rStart, m_rStart + m_rLen)
    uint64_t m_rStart = 0;
    size_t m_rLen = 0;
};

// A growable file in memory.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<uint8_t> data) : m_data(std::move(data)) {}
    CMemFile(const void* data, size_t size);

    bool Open(const std::string&, unsigned, CFileException* = nullptr) override { return true; }
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetLength() const override { return m_data.size(); }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

    const std::vector<uint8_t>& Data() const { return m_data; }
    // Hands the bytes over and leaves the file empty.
    std::vector<uint8_t> Detach();

private:
    std::vector<uint8_t> m_data;
    uint64_t m_pos = 0;
};
