/*
 * Moves the program's own data to and from the clipboard as tagged memory blocks. Writers assemble
 * a complete block in memory and hand it over through PutBlock; readers of every format go through
 * FetchContent, which checks size and tag and lends out the bytes behind the tag. Chunk formats
 * add a length that ChunkStream checks before a reader callback sees the data.
 * RegisterClipboardFormats has to run first, because tags are found by the registered numbers.
 */
#include "core/ClipboardFormats.h"

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "core/CClipboard.h"
#include "core/CCompData.h"
#include "core/CFileOperatorChunk.h"
#include "core/CGlobalMemory.h"
#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "platform/CFile.h"
#include "platform/Host.h"

namespace {

struct FormatEntry {
    const char* name;
    const char* tag;
};

// Indexed by ClipboardFormatId, so the rows must keep the order of that enum. A null tag means
// that none is written and none is checked.
constexpr std::array<FormatEntry, kClipboardFormatCount> kFormats = {{
    {"Ruvo2ImageLayer", "CB_IMAGE_LAYER"},
    {"Ruvo2LayerInfo", nullptr},
    {"Ruvo2ImageSelectionMask", "CB_IMAGE_SELECTION_MASK"},
    {"Ruvo2PaletteColor", "CB_PALETTE_COLOR"},
    {"Ruvo2CapturePattern", "CB_CAPTURE_PATTERN"},
    {"Ruvo2CaptureFrame", "CB_CAPTURE_FRAME"},
    {"Ruvo2CapturePart", "CB_CAPTURE_PART"},
    {"Ruvo2CaptureGroupGroup", "CB_CAPTURE_GROUP_GROUP"},
    {"Ruvo2CaptureGroupPart", "CB_CAPTURE_GROUP_PART"},
    {"Ruvo2CaptureGroupFrame", "CB_CAPTURE_GROUP_FRAME"},
    {"Ruvo2Layer", nullptr},
    {"Ruvo2Page", nullptr},
    {"Ruvo2Grid", "CB_GRID"},
}};

const char kTooLarge[] = "クリップボードのデータが大きすぎます。";

// The registered numbers, set once at start-up.
std::array<unsigned, kClipboardFormatCount>& FormatNumbers() {
    // Zero-filled, so every number reads as 0 until registration.
    static std::array<unsigned, kClipboardFormatCount> numbers{};
    return numbers;
}

std::string_view TagOf(unsigned format) {
    const char* tag = ClipboardFormatTag(format);
    // No tag becomes an empty view, which lets the callers treat untagged formats as having a tag
    // of length 0.
    return tag ? std::string_view(tag) : std::string_view();
}

bool PutBlock(CClipboard& clipboard, unsigned format, const std::vector<uint8_t>& bytes) {
    CGlobalMemory memory;
    // The clipboard requires movable memory for the blocks it is given.
    if (!memory.Alloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size())) return false;
    if (!bytes.empty()) {
        uint8_t* data = memory.Lock();
        if (!data) return false;
        std::memcpy(data, bytes.data(), bytes.size());
        memory.Unlock();
    }
    // Detached because the system owns the block once the clipboard has accepted it; memory must
    // not free it afterwards.
    return clipboard.SetData(format, memory.Detach()) != nullptr;
}

std::vector<uint8_t> TaggedBytes(unsigned format, size_t contentSize) {
    const std::string_view tag = TagOf(format);
    std::vector<uint8_t> bytes;
    bytes.reserve(tag.size() + contentSize);
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    return bytes;
}

// Most callers reduce this to success or failure; PasteGridFromClipboard needs tooLarge on its own
// for its message.
enum class Fetch { ok, missing, tooLarge, refused };

// The format's block after its tag, borrowed from the clipboard for as long
// as it stays open.
struct Content {
    // The data pointer below points into this block, so the two are kept together and must not be
    // used separately.
    std::optional<CGlobalMemory> memory;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

Fetch FetchContent(CClipboard& clipboard, unsigned format, Content& content) {
    HGLOBAL block = clipboard.GetData(format);
    if (!block) return Fetch::missing;
    content.memory.emplace(block);
    const size_t size = content.memory->GetSize();
    if (size > std::numeric_limits<uint32_t>::max()) return Fetch::tooLarge;
    const std::string_view tag = TagOf(format);
    // Checked before the comparison below, which reads as many bytes as the tag has.
    if (size < tag.size()) return Fetch::refused;
    // An empty block is not locked. It is accepted only for a format without a tag, and then
    // yields a size of 0.
    const uint8_t* data = size ? content.memory->Lock() : nullptr;
    if (size && !data) return Fetch::refused;
    if (!tag.empty() && std::memcmp(data, tag.data(), tag.size()) != 0) return Fetch::refused;
    // For "CB_GRID", 7 bytes long, a block of 31 bytes leaves 24 bytes of content starting at
    // offset 7.
    content.data = data + tag.size();
    content.size = size - tag.size();
    return Fetch::ok;
}

uint32_t ReadLength(const uint8_t* data) {
    // Lowest byte first and one byte at a time, since the length follows the tag and may lie at an
    // odd address. The bytes 16, 1, 0, 0 give 16 + 256 = 272.
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

void AppendLength(std::vector<uint8_t>& bytes, uint32_t length) {
    // Same byte order as ReadLength expects.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(length >> shift));
}

// The declared chunk stream of a chunk block; false when the length claims
// more than the block holds.
bool ChunkStream(const Content& content, const uint8_t*& stream, uint32_t& length) {
    if (content.size < 4) return false;
    length = ReadLength(content.data);
    // The check above keeps this subtraction from wrapping, and adding 4 to length instead could
    // overflow. With 24 bytes of content, a length up to 20 passes.
    if (length > content.size - 4) return false;
    stream = content.data + 4;
    return true;
}

bool CallReader(const uint8_t* stream, uint32_t length, const ClipboardChunkReader& reader) {
    // Spans the declared length only, so trailing bytes of the block are not part of the file the
    // reader gets.
    CMemFile file(stream, length);
    CFileOperator op(&file);
    try {
        reader(op, length);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

// The block of a chunk format; false when the writer failed or wrote nothing.
bool BuildChunkBlock(unsigned format, const ClipboardChunkWriter& writer, std::vector<uint8_t>& bytes) {
    // The chunks go to a stream of their own first, because their total length has to stand in
    // front of them.
    CMemFile stream;
    CFileOperatorChunk op(&stream);
    try {
        writer(op);
    } catch (const CFileException&) {
        return false;
    }
    const std::vector<uint8_t>& chunks = stream.Data();
    // The length field has 32 bits, so a longer stream cannot be described.
    if (chunks.empty() || chunks.size() > std::numeric_limits<uint32_t>::max()) return false;
    bytes = TaggedBytes(format, chunks.size() + 4);
    AppendLength(bytes, uint32_t(chunks.size()));
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return true;
}

Fetch ReadChunkStream(CClipboard& clipboard, unsigned format, const ClipboardChunkReader& reader) {
    Content content;
    const Fetch fetched = FetchContent(clipboard, format, content);
    if (fetched != Fetch::ok) return fetched;
    const uint8_t* stream = nullptr;
    uint32_t length = 0;
    if (!ChunkStream(content, stream, length) || !CallReader(stream, length, reader)) return Fetch::refused;
    return Fetch::ok;
}

// A selection rectangle read from outside: each side from 1 to the largest
// layer side, and no coordinate overflow.
bool PlausibleMaskRect(const RECT& rect) {
    // Taken in 64 bits, as right 2147483647 minus left -1 would already overflow a 32-bit
    // difference.
    const int64_t width = int64_t(rect.right) - rect.left, height = int64_t(rect.bottom) - rect.top;
    return width >= 1 && height >= 1 && width <= CPage::kMaxSize && height <= CPage::kMaxSize;
}

}  // namespace

const char* GetClipboardFormatRegisteredName(ClipboardFormatId id) {
    return id >= 0 && id < kClipboardFormatCount ? kFormats[size_t(id)].name : nullptr;
}

void RegisterClipboardFormats() {
    for (int i = 0; i < kClipboardFormatCount; ++i)
        FormatNumbers()[size_t(i)] = RegisterClipboardFormat(kFormats[size_t(i)].name);
}

unsigned GetClipboardFormat(ClipboardFormatId id) {
    return id >= 0 && id < kClipboardFormatCount ? FormatNumbers()[size_t(id)] : 0;
}

const char* ClipboardFormatTag(unsigned format) {
    // Before registration every stored number is 0, so without this test 0 would match the first
    // row and return its tag.
    if (format == 0) return nullptr;
    for (int i = 0; i < kClipboardFormatCount; ++i)
        if (FormatNumbers()[size_t(i)] == format) return kFormats[size_t(i)].tag;
    return nullptr;
}

bool WriteClipboardBlock(CClipboard& clipboard, unsigned format, const void* content, size_t size) {
    std::vector<uint8_t> bytes = TaggedBytes(format, size);
    const auto* data = static_cast<const uint8_t*>(content);
    // With a size of 0 the content pointer is not used and the block holds just the tag.
    if (size) bytes.insert(bytes.end(), data, data + size);
    return PutBlock(clipboard, format, bytes);
}

bool ReadClipboardBlock(CClipboard& clipboard, unsigned format, std::vector<uint8_t>& content) {
    Content fetched;
    if (FetchContent(clipboard, format, fetched) != Fetch::ok) return false;
    // Copied out, as the fetched bytes are only borrowed; on failure the caller's vector is left
    // unchanged.
    content.assign(fetched.data, fetched.data + fetched.size);
    return true;
}

bool WriteChunkStreamToClipboard(CClipboard& clipboard, unsigned format, const ClipboardChunkWriter& writer) {
    std::vector<uint8_t> bytes;
    // The block is built first, so a failing writer puts nothing on the clipboard.
    return BuildChunkBlock(format, writer, bytes) && PutBlock(clipboard, format, bytes);
}

bool ReadChunkStreamFromClipboard(CClipboard& clipboard, unsigned format, const ClipboardChunkReader& reader) {
    return ReadChunkStream(clipboard, format, reader) == Fetch::ok;
}

bool WriteDocumentToClipboard(CClipboard& clipboard, unsigned format, CRuvo2Data& data) {
    CMemFile file;
    if (!data.WriteNativeStream(file)) return false;
    // The native file goes in as it is, without a tag or a length in front.
    return PutBlock(clipboard, format, file.Data());
}

bool ReadDocumentFromClipboard(CClipboard& clipboard, unsigned format, CRuvo2Data& data) {
    Content content;
    if (FetchContent(clipboard, format, content) != Fetch::ok) return false;
    CMemFile file(content.data, content.size);
    return data.ReadNativeStream(file, false);
}

bool WriteSelectionMaskToClipboard(CClipboard& clipboard, const CImageSelection& selection) {
    if (!selection.HasMask()) return true;
    const unsigned format = GetClipboardFormat(kCfImageSelectionMask);
    CCompData compressed;
    if (!compressed.Compress(selection.GetMask(), selection.GetCellCount())) return false;
    CMemFile file;
    CFileOperator op(&file);
    try {
        const std::string_view tag = TagOf(format);
        // The tag is written through the same stream as the rectangle and the mask, so the
        // finished file is already the whole block.
        op.Write(tag.data(), tag.size());
        op.WriteRect(selection.GetRect());
        compressed.Write(op);
    } catch (const CFileException&) {
        return false;
    }
    return PutBlock(clipboard, format, file.Data());
}

bool ReadSelectionMaskFromClipboard(CClipboard& clipboard, std::vector<uint8_t>& mask, CRect& rect) {
    Content content;
    if (FetchContent(clipboard, GetClipboardFormat(kCfImageSelectionMask), content) != Fetch::ok) return false;
    CMemFile file(content.data, content.size);
    CFileOperator op(&file);
    try {
        const RECT read = op.ReadRect();
        // The sides are checked before anything is computed from them; an empty or reversed
        // rectangle is refused here.
        if (!PlausibleMaskRect(read)) return false;
        CCompData compressed;
        compressed.Read(op);
        const CRect bounds(read);
        const size_t cells = size_t(bounds.Width()) * size_t(bounds.Height());
        // Compared before inflating, so a wrong declared size is refused without unpacking. A
        // rectangle of 32 by 16 needs exactly 512 bytes.
        if (size_t(compressed.GetUncompressedSize()) != cells) return false;
        std::vector<uint8_t> inflated;
        if (!compressed.Decompress(inflated)) return false;
        // Both results are set only after every check has passed, so a refused block leaves the
        // caller's mask and rectangle as they were.
        mask = std::move(inflated);
        rect = bounds;
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

bool CopyGridToClipboard(const ClipboardChunkWriter& writer) {
    const unsigned format = GetClipboardFormat(kCfGrid);
    std::vector<uint8_t> bytes;
    // Comes before the clipboard is opened and emptied, so a failing writer does not cost the user
    // what was there.
    if (!BuildChunkBlock(format, writer, bytes)) return false;
    CClipboard clipboard;
    if (!clipboard.Open()) return false;
    clipboard.Empty();
    return PutBlock(clipboard, format, bytes);
}

bool PasteGridFromClipboard(const ClipboardChunkReader& reader) {
    const unsigned format = GetClipboardFormat(kCfGrid);
    CClipboard clipboard;
    if (!clipboard.IsFormatAvailable(format) || !clipboard.Open()) return false;
    const Fetch fetched = ReadChunkStream(clipboard, format, reader);
    // Missing or refused data gives false without a message.
    if (fetched == Fetch::tooLarge) AfxMessageBox(kTooLarge, MB_OK | MB_ICONWARNING);
    return fetched == Fetch::ok;
}
