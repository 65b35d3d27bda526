/*
 * Moves images between memory and the clipboard, as a plain CF_DIB or as a private block holding
 * one compressed image per layer and two colours. The layer block is a 16-bit image count, then
 * for each image its compressed size, uncompressed size and data, then the draw and back colours.
 * Writer and reader have to agree on that order, as nothing in the block labels its parts. The
 * reader checks sizes against the caller's expected dimensions and reports corrupt content through
 * one exception path.
 */
#include "undo/ClipboardImage.h"

#include <cstring>
#include <limits>

#include "core/CClipboard.h"
#include "core/CCompData.h"
#include "core/CFileOperator.h"
#include "core/ClipboardFormats.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/StandardClipboardFormats.h"

namespace {

const char kMemoryError[] = "メモリの確保に失敗しました。";

void AppendDword(std::vector<uint8_t>& bytes, uint32_t value) {
    // Lowest byte first: 0x00010203 is stored as 03 02 01 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

}  // namespace

bool CClipboardDib::SetDib(const uint8_t* block, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!memory) return false;
    // A movable block of zero bytes cannot be locked, so an empty one skips the copy instead of
    // failing at GlobalLock.
    if (size) {
        void* data = GlobalLock(memory);
        if (!data) {
            GlobalFree(memory);
            return false;
        }
        std::memcpy(data, block, size);
        GlobalUnlock(memory);
    }
    return m_clipboard.SetData(ClipboardFormatDib(), memory) != nullptr;
}

bool ReadClipboardDib(CClipboard& clipboard, CDib& dib, std::string& error, CSize limit) {
    // Freed up front, so the caller's previous image does not survive a failed read.
    dib.Free();
    HGLOBAL block = clipboard.GetData(ClipboardFormatDib());
    if (!block || GlobalSize(block) > size_t(std::numeric_limits<int32_t>::max())) {
        error = "クリップボードのデータ（CF_DIB）の取得に失敗しました。";
        return false;
    }
    if (!dib.ReadFromGlobal(block)) {
        error = "クリップボードのデータが異常です。";
        return false;
    }
    // The dimensions are known only once the DIB has been read, so an oversized image is released
    // again here. A side equal to the limit still passes.
    if (dib.GetWidth() > limit.cx || dib.GetHeight() > limit.cy) {
        dib.Free();
        error = "画像のサイズが大きすぎます。";
        return false;
    }
    return true;
}

bool WriteClipboardLayerImages(CClipboard& clipboard, const std::vector<std::vector<uint8_t>>& images,
                               uint32_t drawColor, uint32_t backColor, std::string& error) {
    // The count is stored in 16 bits, and more than 65535 images would wrap to a smaller number.
    if (images.size() > std::numeric_limits<uint16_t>::max()) {
        error = kMemoryError;
        return false;
    }
    std::vector<CCompData> blocks(images.size());
    // Two bytes for the count and eight for the colours. The sum only reserves memory. One image
    // packed into 100 bytes gives a content of 2 + 8 + 100 + 8 = 118 bytes.
    size_t size = 2 + 8;
    for (size_t i = 0; i < images.size(); ++i) {
        if (!blocks[i].Compress(images[i].data(), images[i].size())) {
            error = kMemoryError;
            return false;
        }
        size += size_t(blocks[i].GetStreamSize());
    }
    std::vector<uint8_t> content;
    content.reserve(size);
    content.push_back(uint8_t(images.size()));
    content.push_back(uint8_t(images.size() >> 8));
    for (const CCompData& block : blocks) {
        AppendDword(content, uint32_t(block.GetCompressedSize()));
        AppendDword(content, uint32_t(block.GetUncompressedSize()));
        content.insert(content.end(), block.GetData(), block.GetData() + block.GetCompressedSize());
    }
    AppendDword(content, drawColor);
    AppendDword(content, backColor);
    if (!WriteClipboardBlock(clipboard, GetClipboardFormat(kCfImageLayer), content.data(), content.size())) {
        error = kMemoryError;
        return false;
    }
    return true;
}

bool ReadClipboardLayerImages(CClipboard& clipboard, CSize size, std::vector<std::vector<uint8_t>>& images,
                              uint32_t* drawColor, uint32_t* backColor, std::string& error) {
    images.clear();
    std::vector<uint8_t> content;
    // This failure returns without setting a message, unlike corrupt content below.
    if (!ReadClipboardBlock(clipboard, GetClipboardFormat(kCfImageLayer), content)) return false;
    // Widened before multiplying so the product is not computed in int. A width or height of zero
    // or less gives 0 cells, which makes any record count as corrupt.
    const size_t cells = size.cx > 0 && size.cy > 0 ? size_t(size.cx) * size_t(size.cy) : 0;
    try {
        CMemFile file(content.data(), content.size());
        CFileOperator op(&file);
        const unsigned count = op.ReadWord();
        // Every record takes at least its two sizes, and the colours follow.
        if (uint64_t(count) * 8 + 8 > content.size() - 2) CFileException::ThrowCorrupt();
        size_t imageSize = 0;
        for (unsigned i = 0; i < count; ++i) {
            CCompData block;
            block.Read(op);
            const size_t inflated = size_t(block.GetUncompressedSize());
            // An image holds one or three bytes per cell, and all must be alike: for 100 by 50
            // that is 5000 or 15000 throughout. The check stands before Decompress, so a wrong
            // stated size is turned down without inflating the data.
            if (cells == 0 || (inflated != cells && inflated != cells * 3) || (i > 0 && inflated != imageSize))
                CFileException::ThrowCorrupt();
            imageSize = inflated;
            std::vector<uint8_t> image;
            if (!block.Decompress(image)) CFileException::ThrowCorrupt();
            images.push_back(std::move(image));
        }
        const uint32_t draw = op.ReadDword();
        const uint32_t back = op.ReadDword();
        // Stored only after both colours were read, so a block that ends early leaves the caller's
        // values alone. Either pointer may be null.
        if (drawColor) *drawColor = draw;
        if (backColor) *backColor = back;
    } catch (const CFileException&) {
        // Images already unpacked are dropped, so the caller never gets part of a set.
        images.clear();
        error = "データのやりくりに失敗したようです";
        return false;
    }
    return true;
}
