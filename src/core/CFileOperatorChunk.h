#pragma once
// The chunk writer: a chunk is a 16-bit tag, a 32-bit payload size and the
// payload; BeginChunk/EndChunk enclose nested chunks (a block). The writer
// only appends: EndChunk patches the size and goes back to the file's end.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CFileOperator.h"

class CFileOperatorChunk : public CFileOperator {
public:
    CFileOperatorChunk() = default;
    explicit CFileOperatorChunk(CFile* file) : CFileOperator(file) {}
    ~CFileOperatorChunk() override;

    void BeginChunk(uint16_t tag);
    // Closes the innermost open chunk; returns the position after it (the
    // file's end).
    uint64_t EndChunk();

    void WriteChunk(uint16_t tag, uint32_t size, const void* data);
    void WriteChunkByte(uint16_t tag, uint8_t value) { WriteChunk(tag, 1, &value); }
    void WriteChunkWord(uint16_t tag, uint16_t value) { WriteChunk(tag, 2, &value); }
    void WriteChunkDword(uint16_t tag, uint32_t value) { WriteChunk(tag, 4, &value); }
    void WriteChunkQword(uint16_t tag, uint64_t value) { WriteChunk(tag, 8, &value); }
    void WriteChunk8Bytes(uint16_t tag, const void* data) { WriteChunk(tag, 8, data); }
    void WriteChunkRgb(uint16_t tag, const void* bgr) { WriteChunk(tag, 3, bgr); }
    void WriteChunkRect(uint16_t tag, const RECT& rect);
    void WriteChunkFrameInt(uint16_t tag, const CFrameInt& value);
    // The text's code page 932 bytes, zero bytes included, without prefix or
    // terminator.
    void WriteChunkString(uint16_t tag, const std::string& text);

    // Chunks begun and not yet ended.
    size_t GetOpenChunkCount() const { return m_open.size(); }

private:
    std::vector<uint64_t> m_open;  // position of each open chunk's size field
};
