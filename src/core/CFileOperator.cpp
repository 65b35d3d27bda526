/*
 * Moves typed fields, strings and chunks between memory and a borrowed file. The typed calls end
 * in the header's Read and Write, which hand blocks above the piece limit to ReadLarge and
 * WriteLarge. ReadChunks walks a block and lends the operator to a callback for each payload; the
 * callback may call ReadChunks again for a nested block.
 */
#include "core/CFileOperator.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "core/CFrameInt.h"
#include "platform/CodePage.h"

// Words and larger fields are copied to and from the stream without swapping bytes, so a
// big-endian build would read and write them reversed.
static_assert(std::endian::native == std::endian::little, "fields are copied as they lie in memory");

namespace {

// Lengths up to this are read without asking the file for its length first:
// a wrong one costs a small allocation and then fails as a short read.
constexpr uint64_t kUncheckedLength = 64 * 1024;

}  // namespace

bool CFileOperator::IsAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

CFileOperator::~CFileOperator() = default;

void CFileOperator::ThrowNoFile() { throw std::logic_error("CFileOperator has no file"); }

void CFileOperator::ThrowShortRead() const { CFileException::ThrowCorrupt(m_file->GetFilePath()); }

// The file may be null here, because WriteString16 checks the size before its first access to the
// file.
void CFileOperator::ThrowTooLarge() const {
    throw CFileException(CFileException::genericException, 1, m_file ? m_file->GetFilePath() : std::string());
}

void CFileOperator::WriteLarge(const void* data, size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        // No piece exceeds kMaxPiece, so Write passes it straight to the file and does not come
        // back here. 2.5 GB goes out as 1, 1 and 0.5 GB.
        const size_t piece = std::min(count, kMaxPiece);
        Write(bytes, piece);
        bytes += piece;
        count -= piece;
    }
}

void CFileOperator::WriteRect(const RECT& rect) {
    const int32_t v[4] = {rect.left, rect.top, rect.right, rect.bottom};
    Write(v, sizeof v);
}

void CFileOperator::WriteString16(const std::string& text) {
    const std::string bytes = Utf8ToCp932(std::string(text.c_str()));
    if (bytes.size() > 0xFFFF) ThrowTooLarge();
    const uint16_t n = uint16_t(bytes.size());
    // Short strings leave in one write, count and text together: "AB" becomes 02 00 41 42.
    if (n <= 256) {
        uint8_t buf[2 + 256];
        std::memcpy(buf, &n, 2);
        std::memcpy(buf + 2, bytes.data(), n);
        Write(buf, 2 + size_t(n));
        return;
    }
    WriteWord(n);
    Write(bytes.data(), n);
}

void CFileOperator::ReadLarge(void* buffer, size_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const size_t piece = std::min(count, kMaxPiece);
        Read(bytes, piece);
        bytes += piece;
        count -= piece;
    }
}

uint32_t CFileOperator::ReadRgb() {
    uint8_t bgr[3];
    Read(bgr, 3);
    return uint32_t(bgr[0]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16;
}

RECT CFileOperator::ReadRect() {
    int32_t v[4] = {};
    Read(v, sizeof v);
    RECT rect;
    rect.left = v[0];
    rect.top = v[1];
    rect.right = v[2];
    rect.bottom = v[3];
    return rect;
}

CFrameInt CFileOperator::ReadFrameInt() {
    // The stream holds four value bytes and one flag byte without padding, so they are read as raw
    // bytes and not as a struct.
    uint8_t bytes[5];
    Read(bytes, 5);
    int32_t value;
    std::memcpy(&value, bytes, 4);
    CFrameInt frameInt;
    frameInt.SetValue(value);
    frameInt.SetRelativeFlag(bytes[4]);
    return frameInt;
}

std::string& CFileOperator::ReadString(std::string& out, int64_t length) {
    if (length < -1) throw std::invalid_argument("ReadString: negative length");
    const uint64_t n = length == -1 ? ReadWord() : uint64_t(length);
    // Must come before the allocation, so that a damaged length cannot demand a huge buffer. A
    // prefixed length is at most 65535 and passes without a look at the file.
    CheckAvailable(n);
    std::string bytes(size_t(n), '\0');
    Read(bytes.data(), bytes.size());
    out = IsAscii(bytes) ? std::move(bytes) : Cp932ToUtf8(bytes);
    return out;
}

void CFileOperator::CheckAvailable(uint64_t count) const {
    if (count <= kUncheckedLength) return;
    const CFile& file = File();
    const uint64_t pos = file.GetPosition(), length = file.GetLength();
    // The position is tested first because length - pos is unsigned and would wrap; comparing with
    // the remainder also avoids an overflow in pos + count.
    if (pos > length || count > length - pos) CFileException::ThrowCorrupt(file.GetFilePath());
}

uint64_t CFileOperator::ReadChunks(uint32_t size, ChunkCallback callback, void* context) {
    CFile& file = File();
    const uint64_t start = file.GetPosition();
    const uint64_t end = start + size;
    uint64_t pos = start;
    while (pos < end) {
        uint8_t header[6];
        Read(header, 6);
        uint16_t tag;
        uint32_t n;
        std::memcpy(&tag, header, 2);
        std::memcpy(&n, header + 2, 4);
        // The next chunk's place comes from the header, not from what the callback reads. A block
        // of 9 bytes at 100 holding one chunk with a 3-byte payload gives 100 + 6 + 3 = 109, its
        // end.
        const uint64_t next = pos + 6 + n;
        callback(*this, tag, n, context);
        const uint64_t now = file.GetPosition();
        if (now != next) {
            // A skipped payload must still be there: a file that ends inside
            // it is cut short, not a block with fewer chunks.
            if (next > now && next > file.GetLength()) CFileException::ThrowCorrupt(file.GetFilePath());
            file.Seek(int64_t(next), CFile::begin);
        }
        pos = next;
    }
    // A last chunk that claims more than the block holds has carried pos past the end; going back
    // lets the caller continue right after the block.
    if (pos != end) return file.Seek(int64_t(end), CFile::begin);
    return end;
}
