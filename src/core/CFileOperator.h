#pragma once
// Little-endian typed fields, counted strings and tagged chunks over a borrowed
// CFile. Every read is exact: a short read throws the corrupt-file
// CFileException. Texts are UTF-8 in memory and code page 932 on the stream.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/CFile.h"
#include "platform/Geometry.h"

class CFrameInt;

class CFileOperator {
public:
    // Called once per chunk of a block, positioned at the chunk's payload.
    using ChunkCallback = void (*)(CFileOperator& op, uint16_t tag, uint32_t size, void* context);

    CFileOperator() = default;
    explicit CFileOperator(CFile* file) : m_file(file) {}
    virtual ~CFileOperator();
    CFileOperator(const CFileOperator&) = delete;
    CFileOperator& operator=(const CFileOperator&) = delete;

    void SetFile(CFile* file) { m_file = file; }
    CFile* GetFile() const { return m_file; }

    void WriteByte(uint8_t value) { Write(&value, 1); }
    void WriteWord(uint16_t value) { Write(&value, 2); }
    void WriteDword(uint32_t value) { Write(&value, 4); }
    void Write(const void* data, size_t count) {
        if (count <= kMaxPiece)
            File().Write(data, uint32_t(count));
        else
            WriteLarge(data, count);
    }
    void WriteRect(const RECT& rect);
    // A 16-bit byte count and the code page 932 bytes of the text up to its
    // first zero byte; more than 65535 bytes throws before anything is written.
    void WriteString16(const std::string& text);

    void Read(void* buffer, size_t count) {
        if (count > kMaxPiece) return ReadLarge(buffer, count);
        if (count == 0) return;
        CFile& file = File();
        if (file.Read(buffer, uint32_t(count)) != count) ThrowShortRead();
    }
    uint8_t ReadByte() { return ReadValue<uint8_t>(); }
    uint16_t ReadWord() { return ReadValue<uint16_t>(); }
    uint32_t ReadDword() { return ReadValue<uint32_t>(); }
    uint64_t ReadQword() { return ReadValue<uint64_t>(); }
    RECT ReadRect();
    // Blue in the low byte, then green and red.
    uint32_t ReadRgb();
    void ReadRgb(uint8_t* bgr) { Read(bgr, 3); }
    CFrameInt ReadFrameInt();
    // length -1: a prefixed string; otherwise exactly length bytes (a string
    // chunk's payload). Zero bytes inside the text are kept.
    std::string& ReadString(std::string& out, int64_t length = -1);

    // Reads the chunks of a block of size bytes that begins at the current
    // position; returns the position at the block's end.
    uint64_t ReadChunks(uint32_t size, ChunkCallback callback, void* context);
    // The same with any callable taking (CFileOperator&, tag, size).
    template <class Fn>
    uint64_t ReadChunks(uint32_t size, Fn&& fn) {
        using F = std::remove_reference_t<Fn>;
        return ReadChunks(
            size, [](CFileOperator& op, uint16_t tag, uint32_t n, void* ctx) { (*static_cast<F*>(ctx))(op, tag, n); },
            const_cast<void*>(static_cast<const void*>(&fn)));
    }

    // Refuses (corrupt-file exception) a length read from the stream that the
    // rest of the file cannot hold, before anything is allocated for it;
    // lengths up to 64 KB are left to the exact read that follows.
    void CheckAvailable(uint64_t count) const;

protected:
    CFile& File() const {
        if (!m_file) ThrowNoFile();
        return *m_file;
    }
    [[noreturn]] void ThrowTooLarge() const;
    // Code page 932 and UTF-8 agree on it: no conversion needed.
    static bool IsAscii(const std::string& text);

private:
    // CFile moves at most 4 GB per call; larger blocks go in pieces.
    static constexpr size_t kMaxPiece = size_t(1) << 30;

    template <class T>
    T ReadValue() {
        T value;
        Read(&value, sizeof value);
        return value;
    }
    void WriteLarge(const void* data, size_t count);
    void ReadLarge(void* buffer, size_t count);
    [[noreturn]] void ThrowShortRead() const;
    [[noreturn]] static void ThrowNoFile();

    CFile* m_file = nullptr;
};
