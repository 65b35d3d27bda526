/*
 * Holds one image layer: its pixels in a single buffer, a selection, frame settings and list
 * state, and moves them to and from tagged chunks. The buffer's size follows from width, height
 * and bytes per pixel, so these are set before anything is allocated, copied or read. Saving
 * writes either the full record or a short one without pixels and selection; both are read back
 * through ReadChunk, which picks the member by tag.
 */
#include "core/CLayer.h"

#include <algorithm>
#include <cstring>

#include "core/CDrawBackColorInfo.h"
#include "core/CFileOperatorChunk.h"
#include "core/TextFunctions.h"
#include "platform/CFileException.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {
// Below 1 MiB the pages are left to fault in as they are written.
constexpr size_t kPrefaultMinimum = size_t(1) << 20;
// Older kernels refuse MADV_POPULATE_WRITE (Linux 5.14); the pages then
// fault in as they are written.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
// The Linux value, for building with headers that lack the name; the running kernel may still know
// it.
constexpr int kPopulateWrite = 23;
#endif

// These numbers are stored in files, so changing one makes existing records unreadable for that
// member. Those from 2000 on belong to m_frame.
enum : uint16_t {
    kTagName = 1000,
    kTagNumber = 1001,
    kTagGrouped = 1002,
    kTagGroupOpen = 1003,
    kTagSelected = 1004,
    kTagVisible = 1005,
    kTagPixels = 1006,
    kTagLock = 1007,
    kTagSelection = 1008,
    kTagListColor = 1009,
    kTagDelay = 2000,
    kTagTransparent = 2001,
    kTagAfterMode = 2002,
    kTagUse = 2003,
};

// A buffer the file's pixels are read into: not cleared first, as the read
// overwrites it all (a layer whose record has no pixels clears it after).
CPixelBuffer AllocatePixelBufferToRead(size_t size) {
    // At least one byte is requested, because malloc(0) may return null, which callers would take
    // for a failure.
    CPixelBuffer buffer(static_cast<uint8_t*>(std::malloc(std::max<size_t>(size, 1))));
    if (buffer && size >= kPrefaultMinimum) PrefaultPixelBuffer(buffer.get(), size);
    return buffer;
}
}  // namespace

// Every byte of a pixel buffer is written soon after it is made, so large
// buffers are faulted in with one call rather than one trap per page.
CPixelBuffer AllocatePixelBuffer(size_t size) {
    // calloc rather than malloc, so new pixels start as zero: index 0, or black with three bytes
    // per pixel.
    CPixelBuffer buffer(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1)));
    if (buffer && size >= kPrefaultMinimum) PrefaultPixelBuffer(buffer.get(), size);
    return buffer;
}

// Only speeds things up: the contents stay as they are, and a refused madvise is ignored because
// the pages then fault in on first write.
void PrefaultPixelBuffer(uint8_t* buffer, size_t size) {
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // Rounds inwards to whole pages, as madvise needs an aligned start. With 4096-byte pages, a
    // buffer at 0x1010 of size 0x3000 gives 0x2000 to 0x4000; the partial pages at both ends are
    // left out.
    const uintptr_t begin = (uintptr_t(buffer) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(buffer) + size) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite);
}

// Pixels are not packed: 1 and 4 bit images take a whole byte per pixel like 8 bit ones, and 15
// and 16 bit images take three bytes like 24 bit ones. 0 marks an unsupported depth, which Create
// refuses.
int BytesPerPixelFromBitDepth(int bitDepth) {
    switch (bitDepth) {
    case 1:
    case 4:
    case 8: return 1;
    case 15:
    case 16:
    case 24: return 3;
    default: return 0;
    }
}

CLayer::~CLayer() = default;

// The caller owns the returned layer. Until release the unique_ptr holds it, so a failed copy is
// freed here and gives nullptr.
CBaseData* CLayer::Clone() const {
    auto copy = std::make_unique<CLayer>();
    if (!copy->CopyFrom(*this, true)) return nullptr;
    return copy.release();
}

void CLayer::FreePixels() { m_pixels.reset(); }

size_t CLayer::GetPixelBytes() const {
    if (m_width <= 0 || m_height <= 0) return 0;
    // Widened before multiplying: 30000 x 30000 x 3 is 2,700,000,000, more than an int holds.
    return size_t(m_width) * size_t(m_height) * size_t(m_bytesPerPixel);
}

// The old buffer goes first, so two never exist at once; on failure the layer is left without
// pixels.
bool CLayer::Allocate() {
    m_pixels.reset();
    if (GetPixelBytes() == 0) return false;
    m_pixels = AllocatePixelBuffer(GetPixelBytes());
    return m_pixels != nullptr;
}

bool CLayer::Create(int width, int height, int bitDepth, int number) {
    const int bpp = BytesPerPixelFromBitDepth(bitDepth);
    // A layer that already has pixels is refused; FreePixels must come first, as in CopyFrom.
    if (bpp == 0 || m_pixels || width <= 0 || height <= 0) return false;
    m_number = number;
    m_width = width;
    m_height = height;
    m_bitDepth = bitDepth;
    m_bytesPerPixel = bpp;
    if (!Allocate()) return false;
    m_name = FormatString("Layer%03d", number);
    return true;
}

// The old picture is not carried over: the new buffer is all zero, and the selection is not
// touched.
bool CLayer::ResizeBuffer(int width, int height) {
    m_width = width;
    m_height = height;
    return Allocate();
}

void CLayer::SetBitDepth(int bitDepth) {
    if (bitDepth == m_bitDepth) return;
    const int bpp = BytesPerPixelFromBitDepth(bitDepth);
    m_bitDepth = bitDepth;
    // With the same bytes per pixel, as from 4 to 8 bits, the pixels stay. Otherwise, as from 8 to
    // 24, they are dropped and a zeroed buffer takes their place, so a caller that wants them
    // converted must save them beforehand.
    if (bpp == m_bytesPerPixel) return;
    m_bytesPerPixel = bpp;
    if (bpp == 0)
        m_pixels.reset();
    else
        Allocate();
}

void CLayer::SetName(const std::string& name) {
    m_name = name;
    TruncateMbcs(m_name, kMaxNameBytes);
}

// With identity false the layer keeps its own number, visibility, lock, selected and group state,
// and takes over only content, name, frame settings and list colour. The old pixels are freed
// before the copy, so a failure does not bring them back.
bool CLayer::CopyFrom(const CLayer& source, bool identity) {
    if (this == &source) return true;
    FreePixels();
    // Passing m_number keeps this layer's number; the default name Create sets is overwritten
    // below.
    if (!Create(source.m_width, source.m_height, source.m_bitDepth, m_number)) return false;
    if (source.m_pixels) std::memcpy(m_pixels.get(), source.m_pixels.get(), GetPixelBytes());
    m_selection.Clear();
    const CImageSelection& from = source.m_selection;
    if (from.HasMask()) {
        // Create takes only the rectangle and the mask, so the floating pixels and those under
        // them are copied separately.
        m_selection.Create(from.GetRect(), from.GetMask(), from.GetBytesPerPixel());
        const size_t bytes = from.GetCellCount() * size_t(from.GetBytesPerPixel());
        std::memcpy(m_selection.GetFloatingPixels(), from.GetFloatingPixels(), bytes);
        std::memcpy(m_selection.GetUnderPixels(), from.GetUnderPixels(), bytes);
    }
    m_name = source.m_name;
    m_frame.SetDelayRaw(source.m_frame.GetDelayRaw());
    m_frame.SetTransparent(source.m_frame.GetTransparent());
    m_frame.SetAfterMode(source.m_frame.GetAfterMode());
    m_frame.SetUse(source.m_frame.GetUse());
    m_listColor = source.m_listColor;
    if (identity) {
        m_visible = source.m_visible;
        SetSelected(source.IsSelected());
        SetGrouped(source.IsGrouped());
        SetGroupOpen(source.IsGroupOpen());
        m_lock = source.m_lock;
        m_number = source.m_number;
    }
    return true;
}

bool CLayer::IsFilledWithColor(const CDrawBackColorInfo& color) const {
    // A locked layer answers false whatever it holds, as does one without pixels.
    if (m_lock || !m_pixels) return false;
    const uint8_t* p = m_pixels.get();
    const size_t bytes = GetPixelBytes();
    if (m_bytesPerPixel == 1) return std::all_of(p, p + bytes, [&](uint8_t v) { return v == color.m_index; });
    // Same byte order as the pixels in the buffer: blue, green, red.
    const uint8_t bgr[3] = {color.m_color.rgbtBlue, color.m_color.rgbtGreen, color.m_color.rgbtRed};
    for (size_t i = 0; i < bytes; i += 3)
        if (p[i] != bgr[0] || p[i + 1] != bgr[1] || p[i + 2] != bgr[2]) return false;
    return true;
}

void CLayer::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagName, m_name);
    writer.WriteChunkDword(kTagNumber, uint32_t(m_number));
    writer.WriteChunkByte(kTagGrouped, IsGrouped());
    writer.WriteChunkByte(kTagGroupOpen, IsGroupOpen());
    writer.WriteChunkByte(kTagSelected, IsSelected());
    writer.WriteChunkByte(kTagVisible, m_visible);
    // Without a buffer the chunk is left out, and ReadChunks then clears the pixels.
    if (m_pixels) {
        // A chunk counts its payload in 32 bits.
        if (GetPixelBytes() > 0xFFFFFFFFu) throw CFileException(CFileException::genericException, 1);
        writer.WriteChunk(kTagPixels, uint32_t(GetPixelBytes()), m_pixels.get());
    }
    writer.WriteChunkByte(kTagLock, m_lock);
    // The payload is itself a series of chunks, written between BeginChunk and EndChunk.
    writer.BeginChunk(kTagSelection);
    m_selection.WriteChunks(writer, m_bytesPerPixel, m_width, m_height);
    writer.EndChunk();
    writer.WriteChunkDword(kTagListColor, uint32_t(m_listColor));
    writer.WriteChunkDword(kTagDelay, uint32_t(m_frame.GetDelayRaw()));
    writer.WriteChunkByte(kTagTransparent, m_frame.GetTransparent());
    writer.WriteChunkByte(kTagAfterMode, m_frame.GetAfterMode());
    writer.WriteChunkByte(kTagUse, m_frame.GetUse());
}

void CLayer::WriteInfoChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagName, m_name);
    writer.WriteChunkDword(kTagListColor, uint32_t(m_listColor));
    writer.WriteChunkDword(kTagDelay, uint32_t(m_frame.GetDelayRaw()));
    writer.WriteChunkByte(kTagTransparent, m_frame.GetTransparent());
    writer.WriteChunkByte(kTagAfterMode, m_frame.GetAfterMode());
    writer.WriteChunkByte(kTagUse, m_frame.GetUse());
}

// The size and depth come from the caller, not from the record, and are set first because the
// pixel and selection chunks are read by them.
void CLayer::ReadChunks(CFileOperator& reader, uint32_t blockSize, int width, int height, int bitDepth) {
    m_pixels.reset();
    m_width = width;
    m_height = height;
    m_bitDepth = bitDepth;
    m_bytesPerPixel = BytesPerPixelFromBitDepth(bitDepth);
    // The pixels lie inside the record, so a size that the record or the
    // rest of the file cannot hold is refused before it is allocated.
    const CFile& file = *reader.GetFile();
    const uint64_t position = file.GetPosition();
    // The record may claim more than the file has: at position 100 with blockSize 50 and a file of
    // 120 bytes, blockEnd is 120 and 20 bytes remain.
    const uint64_t blockEnd = std::min<uint64_t>(position + blockSize, file.GetLength());
    const uint64_t bytes = GetPixelBytes();
    // position is compared first, as blockEnd - position would otherwise wrap to a huge number.
    if (bytes == 0 || position > blockEnd || bytes > blockEnd - position)
        CFileException::ThrowCorrupt(file.GetFilePath());
    m_pixels = AllocatePixelBufferToRead(bytes);
    if (!m_pixels) CFileException::ThrowCorrupt(file.GetFilePath());
    bool read = false;
    reader.ReadChunks(blockSize, [&](CFileOperator& op, uint16_t tag, uint32_t size) {
        ReadChunk(op, tag, size, true);
        read = read || tag == kTagPixels;
    });
    // The buffer came from malloc, so without a pixel chunk it would show whatever was in memory.
    if (!read) std::memset(m_pixels.get(), 0, bytes);
}

void CLayer::ReadInfoChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize,
                      [this](CFileOperator& op, uint16_t tag, uint32_t size) { ReadChunk(op, tag, size, false); });
}

void CLayer::ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size, bool withPixels) {
    switch (tag) {
    case kTagName: op.ReadString(m_name, size); return;
    case kTagPixels:
        // When only the info is wanted, or there is no buffer, the payload is left unread.
        if (!withPixels || !m_pixels) return;
        // The size must match exactly, since the read below fills the buffer with size bytes.
        if (size != GetPixelBytes()) CFileException::ThrowCorrupt(op.GetFile()->GetFilePath());
        op.Read(m_pixels.get(), size);
        return;
    case kTagSelection:
        if (withPixels) m_selection.ReadChunks(op, size, m_bytesPerPixel, m_width, m_height);
        return;
    default: break;
    }
    // A chunk too short for its value is passed over and the member keeps what it had: a kTagDelay
    // of 2 bytes is ignored, as it needs 4.
    const uint32_t need = (tag == kTagNumber || tag == kTagListColor || tag == kTagDelay) ? 4 : 1;
    if (size < need) return;
    switch (tag) {
    case kTagNumber: m_number = int32_t(op.ReadDword()); break;
    case kTagGrouped: SetGrouped(op.ReadByte() != 0); break;
    case kTagGroupOpen: SetGroupOpen(op.ReadByte() != 0); break;
    case kTagSelected: SetSelected(op.ReadByte() != 0); break;
    case kTagVisible: m_visible = op.ReadByte(); break;
    case kTagLock: m_lock = op.ReadByte(); break;
    case kTagListColor: m_listColor = int32_t(op.ReadDword()); break;
    case kTagDelay: m_frame.SetDelayRaw(int32_t(op.ReadDword())); break;
    case kTagTransparent: m_frame.SetTransparent(op.ReadByte(), true); break;
    case kTagAfterMode: m_frame.SetAfterMode(op.ReadByte(), true); break;
    case kTagUse: m_frame.SetUse(op.ReadByte()); break;
    default: break;
    }
}
