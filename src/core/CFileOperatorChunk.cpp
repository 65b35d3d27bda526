/*
 * Writes chunks whose size is known at once through WriteChunk, and blocks of unknown size through
 * BeginChunk and EndChunk. m_open works as a stack of size field positions, so blocks nest and
 * close innermost first. Closing a block seeks back, which needs a seekable file.
 */
#include "core/CFileOperatorChunk.h"

#include <cstring>
#include <stdexcept>

#include "core/CFrameInt.h"
#include "platform/CodePage.h"

CFileOperatorChunk::~CFileOperatorChunk() = default;

void CFileOperatorChunk::BeginChunk(uint16_t tag) {
    WriteWord(tag);
    // Saved after the tag, so it points at the size field; the zero written next holds its place
    // until EndChunk.
    m_open.push_back(File().GetPosition());
    WriteDword(0);
}

uint64_t CFileOperatorChunk::EndChunk() {
    if (m_open.empty()) throw std::logic_error("EndChunk without BeginChunk");
    CFile& file = File();
    const uint64_t end = file.GetPosition();
    const uint64_t sizeField = m_open.back();
    m_open.pop_back();
    // The first test keeps the unsigned subtraction from wrapping. With the size field at 2 and
    // the end at 15, the payload is 15 - 2 - 4 = 9 bytes.
    if (end < sizeField + 4 || end - sizeField - 4 > 0xFFFFFFFFu) ThrowTooLarge();
    file.Seek(int64_t(sizeField), CFile::begin);
    WriteDword(uint32_t(end - sizeField - 4));
    return file.SeekToEnd();
}

void CFileOperatorChunk::WriteChunk(uint16_t tag, uint32_t size, const void* data) {
    // Small chunks leave in one write, header and payload together.
    uint8_t buf[64];
    std::memcpy(buf, &tag, 2);
    std::memcpy(buf + 2, &size, 4);
    // Payloads up to 58 bytes fit behind the 6-byte header. An empty one may come with null data,
    // since nothing is copied.
    if (size <= sizeof buf - 6) {
        if (size) std::memcpy(buf + 6, data, size);
        Write(buf, 6 + size_t(size));
        return;
    }
    Write(buf, 6);
    Write(data, size);
}

void CFileOperatorChunk::WriteChunkRect(uint16_t tag, const RECT& rect) {
    const int32_t v[4] = {rect.left, rect.top, rect.right, rect.bottom};
    WriteChunk(tag, sizeof v, v);
}

// The layout must match CFileOperator::ReadFrameInt: four value bytes, then the flag.
void CFileOperatorChunk::WriteChunkFrameInt(uint16_t tag, const CFrameInt& value) {
    uint8_t bytes[5];
    const int32_t v = value.GetValue();
    std::memcpy(bytes, &v, 4);
    bytes[4] = value.GetRelativeFlag();
    WriteChunk(tag, 5, bytes);
}

void CFileOperatorChunk::WriteChunkString(uint16_t tag, const std::string& text) {
    if (IsAscii(text)) {
        if (text.size() > 0xFFFFFFFFu) ThrowTooLarge();
        WriteChunk(tag, uint32_t(text.size()), text.data());
        return;
    }
    const std::string bytes = Utf8ToCp932(text);
    if (bytes.size() > 0xFFFFFFFFu) ThrowTooLarge();
    WriteChunk(tag, uint32_t(bytes.size()), bytes.data());
}
