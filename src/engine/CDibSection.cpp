/*
 * Keeps a pixel buffer of 8 to 32 bits behind a bitmap header and handles its creation, sharing,
 * conversion and clipped drawing. Make builds a Storage and mirrors its measures in the members
 * the other methods index by; Attach copies those members and shares the Storage, so pixel and
 * colour changes show through both sections. Copies between unlike formats decode each row to
 * blue, green, red and encode it again, with NearestCache choosing the index for 8-bit targets.
 * The clipped calls cut their arguments to the image, then rely on FillRect, DrawVLine and
 * DrawHLine.
 */
#include "engine/CDibSection.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>

#include "engine/CDib.h"
#include "engine/CDibSection16Bit.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/DibPixel.h"
#include "engine/PaletteMapping.h"
#include "platform/Host.h"

using namespace DibPixel;

// Shared by the creating section and those attached to it, and released when the last of them lets
// go. The header vector holds the info header followed by the colour table or the three masks, so
// its length also tells the table size.
struct CDibSection::Storage {
    std::vector<uint8_t> header;
    std::unique_ptr<uint8_t[]> pixels;
    std::optional<DibFont> font;
};

namespace {

// The system's texts for the two ways making a section can fail.
const char kInvalidParameter[] = "パラメーターが間違っています。";
const char kNotEnoughMemory[] = "このコマンドを実行するのに十分な記憶域がありません。";

void ShowCreateError(const char* text) { AfxMessageBox(text, MB_ICONINFORMATION); }

// Row width in pixels, padded until the row is a multiple of 4 bytes. At 24 bits a width of 5
// becomes 8 pixels or 24 bytes, where a packed CDib row needs 16, so the strides of the two
// classes can't be interchanged.
int RowWidthFor(int width, int bits) {
    switch (bits) {
    case 8:
    case 24: return (width + 3) & ~3;
    case 15:
    case 16: return (width + 1) & ~1;
    default: return width;
    }
}

// Nearest-entry search over one colour table, remembering recent answers:
// pixel art repeats few colours, and a full search costs 256 distances.
class NearestCache {
public:
    explicit NearestCache(std::vector<RGBQUAD> table)
        : m_table(std::move(table)), m_keys(kSlots, 0), m_values(kSlots) {}

    // The hash's top 12 bits pick one of 4096 slots, and a new colour replaces the one there. The
    // whole key is compared, so a collision costs another search but can't return a different
    // colour's index. The added bit 24 keeps black from having key 0, which marks an unused slot.
    uint8_t Find(uint8_t blue, uint8_t green, uint8_t red) {
        const uint32_t key = Pack32(blue, green, red) | 0x1000000u;
        const uint32_t slot = (key * 2654435761u) >> (32 - kBits);
        if (m_keys[slot] != key) {
            m_keys[slot] = key;
            m_values[slot] = uint8_t(FindNearestIndex(m_table.data(), int(m_table.size()), blue, green, red));
        }
        return m_values[slot];
    }

private:
    static constexpr int kBits = 12;
    static constexpr size_t kSlots = size_t(1) << kBits;
    std::vector<RGBQUAD> m_table;
    std::vector<uint32_t> m_keys;
    std::vector<uint8_t> m_values;
};

// One row of any depth to blue, green, red bytes.
void DecodeRow(const uint8_t* src, int bits, const std::vector<RGBQUAD>& table, int w, uint8_t* bgr) {
    for (int i = 0; i < w; ++i, bgr += 3) {
        switch (bits) {
        case 8: {
            const RGBQUAD c = src[i] < table.size() ? table[src[i]] : RGBQUAD{};
            bgr[0] = c.rgbBlue;
            bgr[1] = c.rgbGreen;
            bgr[2] = c.rgbRed;
            break;
        }
        case 15: Unpack555(Load16(src + 2 * i), bgr); break;
        case 16: Unpack565(Load16(src + 2 * i), bgr); break;
        case 24: std::memcpy(bgr, src + 3 * i, 3); break;
        case 32: std::memcpy(bgr, src + 4 * i, 3); break;
        }
    }
}

}  // namespace

CDibSection::~CDibSection() = default;

// Drops what this section held and takes the other's measures together with its Storage. Because
// ownership is shared, the pixels stay valid here even after the other section is destroyed.
bool CDibSection::Attach(const CDibSection& other) {
    if (!other.IsCreated()) return false;
    if (&other == this) return true;
    m_storage = other.m_storage;
    m_pixels = other.m_pixels;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bits = other.m_bits;
    m_bytesPerPixel = other.m_bytesPerPixel;
    m_rowWidth = other.m_rowWidth;
    m_imageSize = other.m_imageSize;
    m_colorCount = other.m_colorCount;
    m_borrowed = true;
    return true;
}

// In the base class these create and draw nothing, so on a plain section, such as Clone makes for
// depth 15, the clipped and frame functions leave no picture.
bool CDibSection::Create(int, int) { return false; }
void CDibSection::FillRect(int, int, int, int, const RGBTRIPLE&) {}
void CDibSection::SetPixel(int, int, const RGBTRIPLE&) {}
void CDibSection::DrawVLine(int, int, int, const RGBTRIPLE&) {}
void CDibSection::DrawHLine(int, int, int, const RGBTRIPLE&) {}

bool CDibSection::CreateEx(int width, int height, int bits, int colors) {
    return Make(width, height, bits, colors, true);
}

bool CDibSection::CreateUncleared(int width, int height, int bits, int colors) {
    return Make(width, height, bits, colors, false);
}

// An unsupported depth is refused before Destroy, which leaves the old image; a later false return
// leaves the section empty and has shown a message.
bool CDibSection::Make(int width, int height, int bits, int colors, bool clear) {
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
    Destroy();
    if (width < 1 || height < 1) {
        ShowCreateError(kInvalidParameter);
        return false;
    }
    const int rowWidth = RowWidthFor(width, bits);
    const int bytesPerPixel = bits == 8 ? 1 : bits <= 16 ? 2 : bits == 24 ? 3 : 4;
    const int64_t imageSize = int64_t(rowWidth) * height * bytesPerPixel;
    // An 8-bit table holds 1 to 256 entries; a count outside that is the full table.
    const int tableSize = bits == 8 ? (colors >= 1 && colors <= 256 ? colors : 256) : 0;
    if (imageSize > INT_MAX) {
        ShowCreateError(kNotEnoughMemory);
        return false;
    }
    auto storage = std::make_shared<Storage>();
    try {
        storage->header.assign(kBitmapInfoHeaderSize + (bits == 16 ? 12 : size_t(tableSize) * 4), 0);
        storage->pixels.reset(clear ? new uint8_t[size_t(imageSize)]() : new uint8_t[size_t(imageSize)]);
    } catch (const std::bad_alloc&) {
        ShowCreateError(kNotEnoughMemory);
        return false;
    }
    BITMAPINFOHEADER h;
    h.biSize = kBitmapInfoHeaderSize;
    // The header gives the padded width, so a reader that derives the stride from biWidth arrives
    // at the stride of this buffer. The visible width is kept in m_width.
    h.biWidth = rowWidth;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = uint16_t(bits == 15 ? 16 : bits);
    h.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    h.biClrUsed = bits == 8 && tableSize != 256 ? uint32_t(tableSize) : 0;
    WriteInfoHeader(storage->header.data(), h);
    if (bits == 16) {
        uint8_t* masks = storage->header.data() + kBitmapInfoHeaderSize;
        bitmap_le::Write32(masks, kMaskRed565);
        bitmap_le::Write32(masks + 4, kMaskGreen565);
        bitmap_le::Write32(masks + 8, kMaskBlue565);
    }
    m_storage = std::move(storage);
    m_pixels = m_storage->pixels.get();
    m_borrowed = false;
    m_width = width;
    m_height = height;
    m_bits = bits;
    m_bytesPerPixel = bytesPerPixel;
    m_rowWidth = rowWidth;
    m_imageSize = int(imageSize);
    m_colorCount = bits == 8 ? tableSize : colors;
    // The padding of an uncleared buffer is zeroed here, while the visible pixels are left for the
    // caller to write. An 8-bit row of width 5 is stored as 8 bytes, and bytes 5 to 7 are cleared.
    if (!clear && rowWidth > width) {
        const size_t used = size_t(width) * size_t(bytesPerPixel), padding = size_t(GetStride()) - used;
        for (int y = 0; y < height; ++y) std::memset(GetRow(y) + used, 0, padding);
    }
    return true;
}

void CDibSection::Destroy() {
    // A borrowed section only lets go of what it shares; the owner keeps it.
    m_storage.reset();
    m_pixels = nullptr;
    m_borrowed = false;
    m_width = m_height = m_bits = m_bytesPerPixel = m_rowWidth = m_imageSize = 0;
    m_colorCount = 256;
}

const uint8_t* CDibSection::GetHeader() const { return m_storage ? m_storage->header.data() : nullptr; }
size_t CDibSection::GetHeaderSize() const { return m_storage ? m_storage->header.size() : 0; }
const DibFont* CDibSection::GetFont() const { return m_storage && m_storage->font ? &*m_storage->font : nullptr; }

// Derived from the header's length. The depth test matters because the 12 mask bytes of a 16-bit
// section would otherwise pass for three entries.
int CDibSection::GetTableSize() const {
    return m_storage && m_bits == 8 ? int((m_storage->header.size() - kBitmapInfoHeaderSize) / 4) : 0;
}

// Clips the run at the end of the table and returns the count stored: with 256 entries, first 250
// and count 10 it writes 6. The table is in the shared Storage, so attached sections change colour
// too.
int CDibSection::SetColorTable(int first, int count, const RGBQUAD* table) {
    const int size = GetTableSize();
    if (!table || first < 0 || first >= size || count < 1) return 0;
    const int n = std::min(count, size - first);
    uint8_t* at = m_storage->header.data() + kBitmapInfoHeaderSize + size_t(first) * 4;
    for (int i = 0; i < n; ++i, at += 4) {
        at[0] = table[i].rgbBlue;
        at[1] = table[i].rgbGreen;
        at[2] = table[i].rgbRed;
        at[3] = table[i].rgbReserved;
    }
    return n;
}

int CDibSection::GetColorTable(int first, int count, RGBQUAD* table) const {
    const int size = GetTableSize();
    if (!table || first < 0 || first >= size || count < 1) return 0;
    const int n = std::min(count, size - first);
    const uint8_t* at = m_storage->header.data() + kBitmapInfoHeaderSize + size_t(first) * 4;
    for (int i = 0; i < n; ++i, at += 4) table[i] = {at[0], at[1], at[2], at[3]};
    return n;
}

std::vector<RGBQUAD> CDibSection::ColorTable() const {
    std::vector<RGBQUAD> table(static_cast<size_t>(GetTableSize()));
    if (!table.empty()) GetColorTable(0, int(table.size()), table.data());
    return table;
}

void CDibSection::DrawAt(IDibTarget& target, int x, int y) const {
    if (IsCreated()) target.BlitDib(*this, x, y);
}

// Copies the overlap from the top-left corner and leaves the rest of this image, and its colour
// table, as they were. Comparing the pixel pointers also catches two sections that share one
// buffer through Attach.
void CDibSection::CopyFrom(const CDibSection& other) {
    if (!IsCreated() || !other.IsCreated() || other.m_pixels == m_pixels) return;
    const int w = std::min(other.m_width, m_width);
    const int h = std::min(other.m_height, m_height);
    // Equal tables copy indices as they are, so that repeated colours keep their own index.
    const bool sameFormat = other.m_bits == m_bits && (m_bits != 8 || ColorTable() == other.ColorTable());
    if (sameFormat) {
        for (int y = 0; y < h; ++y) std::memcpy(GetRow(y), other.GetRow(y), size_t(w) * size_t(m_bytesPerPixel));
        return;
    }
    ConvertRows(other, w, h);
}

// Goes through 24-bit colour one row at a time. An 8-bit target needs the table search because
// EncodeColor has no case for indices. w and h must already lie within both images.
void CDibSection::ConvertRows(const CDibSection& other, int w, int h) {
    const std::vector<RGBQUAD> sourceTable = other.ColorTable();
    std::vector<uint8_t> bgr(size_t(w) * 3);
    std::optional<NearestCache> nearest;
    if (m_bits == 8) nearest.emplace(ColorTable());
    for (int y = 0; y < h; ++y) {
        DecodeRow(other.GetRow(y), other.m_bits, sourceTable, w, bgr.data());
        uint8_t* d = GetRow(y);
        const uint8_t* s = bgr.data();
        for (int i = 0; i < w; ++i, s += 3, d += m_bytesPerPixel) {
            if (nearest)
                *d = nearest->Find(s[0], s[1], s[2]);
            else
                EncodeColor({s[0], s[1], s[2]}, d);
        }
    }
}

// Anything but a same-sized true-colour source for an 8-bit target goes to CopyFrom. Depths 15, 16
// and 32 are first widened to 24 bits; if that work image can't be made, this section stays
// unchanged.
void CDibSection::CopyNearest(const CDibSection& source) {
    if (!IsCreated() || !source.IsCreated()) return;
    if (m_bits != 8 || source.m_width != m_width || source.m_height != m_height || source.m_bits == 8) {
        CopyFrom(source);
        return;
    }
    if (source.m_bits == 24) {
        MapNearestColors(source);
        return;
    }
    CDibSection24Bit work;
    if (!work.Create(m_width, m_height)) return;
    work.CopyFrom(source);
    MapNearestColors(work);
}

// The sizes must be equal, since the loops walk the source by this section's measures. The depth
// test also rejects a destroyed source, whose m_bits is 0.
void CDibSection::MapNearestColors(const CDibSection& source24) {
    if (!IsCreated() || m_bits != 8 || source24.m_bits != 24 || source24.m_width != m_width ||
        source24.m_height != m_height)
        return;
    NearestCache nearest(ColorTable());
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* s = source24.GetRow(y);
        uint8_t* d = GetRow(y);
        for (int i = 0; i < m_width; ++i, s += 3) d[i] = nearest.Find(s[0], s[1], s[2]);
    }
}

void CDibSection::EncodeColor(const RGBTRIPLE& color, uint8_t* pixel) const {
    switch (m_bits) {
    case 15: Store16(pixel, Pack555(color.rgbtBlue, color.rgbtGreen, color.rgbtRed)); break;
    case 16: Store16(pixel, Pack565(color.rgbtBlue, color.rgbtGreen, color.rgbtRed)); break;
    case 24:
        pixel[0] = color.rgbtBlue;
        pixel[1] = color.rgbtGreen;
        pixel[2] = color.rgbtRed;
        break;
    case 32: Store32(pixel, Pack32(color.rgbtBlue, color.rgbtGreen, color.rgbtRed)); break;
    }
}

void CDibSection::FillColor(int x, int y, int w, int h, const RGBTRIPLE& color) {
    if (m_bits <= 8) return;
    uint8_t pixel[4] = {};
    EncodeColor(color, pixel);
    FillPixels(x, y, w, h, pixel);
}

// Takes an already encoded pixel. The first row is written pixel by pixel and then copied to the
// others; single bytes go through memset.
void CDibSection::FillPixels(int x, int y, int w, int h, const uint8_t* pixel) {
    if (!IsCreated() || !ClipXYWH(x, y, w, h)) return;
    const size_t bpp = size_t(m_bytesPerPixel);
    uint8_t* first = GetRow(y) + size_t(x) * bpp;
    if (bpp == 1) {
        for (int r = 0; r < h; ++r) std::memset(GetRow(y + r) + x, pixel[0], size_t(w));
        return;
    }
    for (int i = 0; i < w; ++i) std::memcpy(first + i * bpp, pixel, bpp);
    for (int r = 1; r < h; ++r) std::memcpy(GetRow(y + r) + size_t(x) * bpp, first, size_t(w) * bpp);
}

// rect is changed even when the result is false, and right may then be below left.
bool CDibSection::ClipRect(RECT& rect) const {
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, m_width);
    rect.bottom = std::min(rect.bottom, m_height);
    return rect.right > rect.left && rect.bottom > rect.top;
}

// Sums are made in 64 bits, so x + w can't wrap near INT_MAX. In an image 100 wide, x = -5 and w =
// 20 become x = 0 and w = 15. When nothing is left, x and y keep their values.
bool CDibSection::ClipXYWH(int& x, int& y, int& w, int& h) const {
    int64_t left = x, top = y, right = int64_t(x) + w, bottom = int64_t(y) + h;
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, m_width);
    bottom = std::min<int64_t>(bottom, m_height);
    if (right <= left || bottom <= top) {
        w = h = 0;
        return false;
    }
    x = int(left);
    y = int(top);
    w = int(right - left);
    h = int(bottom - top);
    return true;
}

bool CDibSection::FillRectClipped(int x, int y, int w, int h, const RGBTRIPLE& color) {
    if (!ClipXYWH(x, y, w, h)) return false;
    FillRect(x, y, w, h, color);
    return true;
}

void CDibSection::DrawVLineClipped(int x, int y, int count, const RGBTRIPLE& color) {
    int w = 1;
    if (x < 0 || x >= m_width || !ClipXYWH(x, y, w, count)) return;
    DrawVLine(x, y, count, color);
}

void CDibSection::DrawHLineClipped(int x, int y, int count, const RGBTRIPLE& color) {
    int h = 1;
    if (y < 0 || y >= m_height || !ClipXYWH(x, y, count, h)) return;
    DrawHLine(x, y, count, color);
}

// Edge lengths are staggered so that, from 2 by 2 up, no pixel is drawn twice: 4 by 3 takes 3 + 1
// + 4 + 2 = 10 pixels, the whole border. Coordinates are passed on unclipped.
void CDibSection::FrameRect(int x, int y, int w, int h, const RGBTRIPLE& color) {
    DrawHLine(x, y, w - 1, color);
    DrawVLine(x, y + 1, h - 2, color);
    DrawHLine(x, y + h - 1, w, color);
    DrawVLine(x + w - 1, y, h - 1, color);
}

// Clips each edge separately, so an edge outside the image disappears instead of moving to its
// border. Counts of zero or less, as for the left edge at height 1, draw nothing.
void CDibSection::FrameRectClipped(int x, int y, int w, int h, const RGBTRIPLE& color) {
    DrawHLineClipped(x, y, w - 1, color);
    DrawVLineClipped(x, y + 1, h - 2, color);
    DrawHLineClipped(x, y + h - 1, w, color);
    DrawVLineClipped(x + w - 1, y, h - 1, color);
}

// right and bottom are exclusive. The color1 edges stop one pixel short, so the top-right and
// bottom-left corners get color2.
void CDibSection::FrameRect3D(const RECT& rect, const RGBTRIPLE& color1, const RGBTRIPLE& color2) {
    DrawHLine(rect.left, rect.top, rect.right - rect.left - 1, color1);
    DrawVLine(rect.left, rect.top, rect.bottom - rect.top - 1, color1);
    DrawHLine(rect.left, rect.bottom - 1, rect.right - rect.left, color2);
    DrawVLine(rect.right - 1, rect.top, rect.bottom - rect.top, color2);
}

void CDibSection::SelectUIFont() {
    if (m_storage) m_storage->font = DibFont{"MS UI Gothic", 115};
}

// Indices below 8 bits are widened to a byte each while the table keeps its short length: a 4-bit
// DIB becomes an 8-bit section with at most 16 entries.
bool CDibSection::CreateFromDib(const CDib& dib) {
    if (dib.IsEmpty()) return false;
    const int bits = dib.GetBits() <= 8 ? 8 : dib.GetBits();
    if (!CreateEx(dib.GetWidth(), dib.GetHeight(), bits, dib.GetColorCount())) return false;
    if (dib.GetBits() <= 8) {
        std::vector<RGBQUAD> table(size_t(dib.GetColorCount()));
        for (int i = 0; i < dib.GetColorCount(); ++i) table[size_t(i)] = dib.GetColor(i);
        SetColorTable(0, int(table.size()), table.data());
    }
    const ptrdiff_t dibStride = dib.GetStride();
    const ptrdiff_t ownStride = GetStride();
    if (dib.GetBits() == 1 || dib.GetBits() == 4) {
        auto unpack = dib.GetBits() == 1 ? &CDib::Unpack1BitRows : &CDib::Unpack4BitRows;
        // Both buffers are bottom-up, so starting at image row 0 with negative steps walks them
        // from the top.
        unpack(GetRow(0), -ownStride, m_width, m_height, dib.GetRow(0), -dibStride);
        return true;
    }
    // Strides can differ, so rows are copied without padding: at width 5 and 24 bits, 15 bytes go
    // from a 16-byte row to a 24-byte one. Both sides start at the bottom row, so r means the same
    // row in each.
    const size_t rowBytes = size_t(m_width) * size_t(m_bytesPerPixel);
    for (int r = 0; r < m_height; ++r) std::memcpy(m_pixels + r * ownStride, dib.GetPixels() + r * dibStride, rowBytes);
    return true;
}

// Makes an independent image, even from an attached section, in the class that matches the depth.
// The font isn't carried over, since it sits in the old Storage.
std::unique_ptr<CDibSection> CDibSection::Clone() const {
    if (!IsCreated()) return nullptr;
    std::unique_ptr<CDibSection> copy;
    switch (m_bits) {
    case 8: copy = std::make_unique<CDibSection8Bit>(); break;
    case 16: copy = std::make_unique<CDibSection16Bit>(); break;
    case 24: copy = std::make_unique<CDibSection24Bit>(); break;
    case 32: copy = std::make_unique<CDibSection32Bit>(); break;
    default: copy = std::make_unique<CDibSection>(); break;
    }
    if (!copy->CreateEx(m_width, m_height, m_bits, m_colorCount)) return nullptr;
    if (m_bits <= 8) {
        const std::vector<RGBQUAD> table = ColorTable();
        copy->SetColorTable(0, int(table.size()), table.data());
    }
    std::memcpy(copy->m_pixels, m_pixels, size_t(m_imageSize));
    return copy;
}
