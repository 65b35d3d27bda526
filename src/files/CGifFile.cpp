/*
 * Turns GIF bytes into a CGifInfo set and back. Reading walks the file in order: the header comes
 * first, then each introducer byte picks the image or extension handler, and graphic-control
 * values wait in m_pendingControl until an image takes them. Writing builds the whole file in a
 * byte vector and goes to disk only once that is complete. The two worker classes throw on bad
 * data; the CGifFile methods catch this, set the error text and return false, and a parse or
 * encode that throws leaves no images or bytes.
 */
#include "files/CGifFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "core/TextFunctions.h"
#include "files/CGifInfo.h"
#include "files/CGifLZW.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

// A message of the format itself (not of the file layer).
struct GifFormatError {
    std::string text;
};

constexpr uint8_t kImageIntroducer = 0x2C;
constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kLabelGraphicControl = 0xF9;
constexpr uint8_t kLabelPlainText = 0x01;
constexpr uint8_t kLabelComment = 0xFE;
constexpr uint8_t kLabelApplication = 0xFF;

// Rows of an interlaced image in the order they are stored.
template <typename Visit>
void ForEachInterlacedRow(int height, Visit visit) {
    // Pass by pass, a height of 10 gives rows 0 8, then 4, then 2 6, then 1 3 5 7 9, so each row
    // is visited exactly once. A pass whose start lies at or beyond the height visits nothing.
    // Reader and writer share this order, so a change here must suit both.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) visit(y);
}

// The graphic-control values waiting for the image they belong to.
struct GraphicControl {
    uint16_t delay = 0;
    uint8_t transparent = 0;
    uint8_t transparentIndex = 0;
    uint8_t disposal = 0;
    uint8_t userInput = 0;
};

// Serves one file: the pending control, the pixel total and the data buffer carry over from block
// to block. It holds references to the file and the set, so both must outlive it.
class GifReader {
public:
    GifReader(CFile& file, CGifInfo& set, bool interactive, uint64_t pixelBudget)
        : m_file(file), m_set(set), m_interactive(interactive), m_pixelBudget(pixelBudget) {}

    // Ends at the trailer or when no further byte can be read, so a file that lacks the trailer is
    // still accepted, and bytes behind the trailer are ignored. Each handler must consume its
    // block completely, because the very next byte is taken as an introducer.
    void ReadAll() {
        ReadHeader();
        uint8_t introducer = 0;
        while (m_file.Read(&introducer, 1) == 1 && introducer != kTrailer) {
            if (introducer == kImageIntroducer)
                ReadImage();
            else if (introducer == kExtensionIntroducer)
                ReadExtension();
            else
                CFileException::ThrowCorrupt(m_file.GetFilePath());
        }
    }

private:
    // A short read is treated as a corrupt file, so callers can use the buffer without checking
    // anything.
    void ReadExact(void* buffer, uint32_t count) {
        if (m_file.Read(buffer, count) != count) CFileException::ThrowCorrupt(m_file.GetFilePath());
    }
    uint8_t ReadByte() {
        uint8_t value = 0;
        ReadExact(&value, 1);
        return value;
    }
    // Words are stored low byte first: the bytes 0x40 0x01 give 320.
    uint16_t ReadWord() {
        uint8_t bytes[2];
        ReadExact(bytes, 2);
        return uint16_t(bytes[0] | bytes[1] << 8);
    }
    // The table is read in one piece and then spread out, since the file packs three bytes per
    // colour in the order red, green, blue. A truncated table throws before any entry is used.
    std::vector<RGBQUAD> ReadColorTable(int count) {
        std::vector<uint8_t> rgb(size_t(count) * 3);
        ReadExact(rgb.data(), uint32_t(rgb.size()));
        std::vector<RGBQUAD> table(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            table[size_t(i)].rgbRed = rgb[size_t(i) * 3];
            table[size_t(i)].rgbGreen = rgb[size_t(i) * 3 + 1];
            table[size_t(i)].rgbBlue = rgb[size_t(i) * 3 + 2];
        }
        return table;
    }
    // Appends the data of all sub-blocks up to the terminator.
    void ReadSubBlocks(std::vector<uint8_t>* data) {
        // The length is a single byte, so 255 bytes hold the largest possible block.
        uint8_t block[255];
        for (;;) {
            const uint8_t length = ReadByte();
            if (length == 0) return;
            ReadExact(block, length);
            // A null target skips the data but still reads it, which leaves the file just behind
            // the terminator.
            if (data) data->insert(data->end(), block, block + length);
        }
    }

    // Must run before any block is read: it fills the version and screen fields and the global
    // palette, and it leaves the file at the first introducer.
    void ReadHeader() {
        char header[6];
        ReadExact(header, 6);
        if (std::memcmp(header, "GIF", 3) != 0) throw GifFormatError{"GIFファイルではありません。"};
        if (std::memcmp(header + 3, "87a", 3) == 0)
            m_set.m_version = CGifInfo::kVersion87a;
        else if (std::memcmp(header + 3, "89a", 3) == 0)
            m_set.m_version = CGifInfo::kVersion89a;
        else
            throw GifFormatError{"バージョン文字列が異常です : " + Cp932ToUtf8(std::string(header + 3, 3))};

        m_set.m_screenWidth = ReadWord();
        m_set.m_screenHeight = ReadWord();
        const uint8_t packed = ReadByte();
        m_set.m_backgroundIndex = ReadByte();
        m_set.m_aspectRatio = ReadByte();
        // Three bits hold the resolution minus one. A packed byte of 0xF7 means a table is
        // present, 8 bits per primary, no sort flag, and 2 << 7 = 256 colours.
        m_set.m_colorResolution = uint8_t(((packed >> 4) & 7) + 1);
        // A screen of 0 x 0 is tolerated (the images carry their own sizes).
        std::string error;
        // Each side is raised to 1 for the check only; the set keeps the 0 that was read.
        if (!CheckCanvasSize(std::max(m_set.m_screenWidth, 1), std::max(m_set.m_screenHeight, 1), &error))
            throw GifFormatError{error};
        // The size field n stands for 2 << n entries, from 2 for n = 0 up to 256 for n = 7.
        if (packed & 0x80) m_set.SetGlobalPalette(ReadColorTable(2 << (packed & 7)), uint8_t((packed >> 3) & 1));
    }

    // Checks the size and the budget, adds the record, then reads the optional palette and the
    // compressed data in file order. If a later step throws, the half-filled record stays in the
    // set until CGifFile::Read clears the images.
    void ReadImage() {
        const int left = ReadWord(), top = ReadWord(), width = ReadWord(), height = ReadWord();
        const uint8_t packed = ReadByte();
        std::string error;
        if (!CheckCanvasSize(width, height, &error)) throw GifFormatError{error};
        // Widened before multiplying, because two 16-bit sides can give a product beyond the range
        // of int.
        const uint64_t pixelCount = uint64_t(width) * uint64_t(height);
        // The budget covers the sum over the images, so many small images are stopped just like
        // one large one. The test comes before the record and its pixels are allocated.
        if (m_totalPixels + pixelCount > m_pixelBudget) throw GifFormatError{"キャンバスサイズが上限を超えています。"};
        m_totalPixels += pixelCount;

        CGifImageInfo& image = m_set.AddImage();
        // The values are used once and then reset, so an image without its own graphic control
        // keeps the defaults of a new record.
        if (m_pendingControl) {
            image.m_delay = m_pendingControl->delay;
            image.m_transparent = m_pendingControl->transparent;
            image.m_transparentIndex = m_pendingControl->transparentIndex;
            image.m_disposal = m_pendingControl->disposal;
            image.m_userInput = m_pendingControl->userInput;
            m_pendingControl.reset();
        }
        // The rectangle must be set before AllocatePixels, which takes the buffer size from it.
        image.m_rect = CRect(left, top, left + width, top + height);
        image.m_interlace = (packed >> 6) & 1;
        if (packed & 0x80) image.SetLocalPalette(ReadColorTable(2 << (packed & 7)), uint8_t((packed >> 5) & 1));

        const uint8_t minCodeSize = ReadByte();
        if (minCodeSize < 1 || minCodeSize > 8)
            throw GifFormatError{
                FormatString("画像のデコードに失敗しました。\n最小ビット数が異常です：%d", minCodeSize)};
        // The buffer is reused from image to image. All sub-blocks are joined first because codes
        // may run across block borders.
        m_data.clear();
        ReadSubBlocks(&m_data);
        if (!image.AllocatePixels(false)) throw std::bad_alloc();
        // Rows that are already in top-down order are decoded straight into the image, without a
        // second buffer.
        if (!image.m_interlace) {
            Decode(image.GetPixels(), image.GetPixelCount(), minCodeSize);
            return;
        }
        // Interlaced rows are decoded in stored order into a temporary buffer and then moved to
        // their places. They can't be decoded in place, because the decoder copies strings from
        // earlier output and needs it contiguous.
        CPixelBuffer stored(static_cast<uint8_t*>(std::malloc(size_t(pixelCount))));
        if (!stored) throw std::bad_alloc();
        Decode(stored.get(), size_t(pixelCount), minCodeSize);
        const uint8_t* row = stored.get();
        // The source pointer moves on by one row per visit while y jumps: with a height of 10, the
        // second stored row lands in row 8.
        ForEachInterlacedRow(height, [&](int y) {
            std::memcpy(image.GetPixels() + size_t(y) * size_t(width), row, size_t(width));
            row += width;
        });
    }
    // Pixels that a short stream does not reach are 0.
    void Decode(uint8_t* pixels, size_t count, int minCodeSize) {
        // Stays 0 when the decoder refuses its arguments, and the whole image is then cleared.
        size_t decoded = 0;
        DecodeLzw(pixels, count, m_data.data(), m_data.size(), minCodeSize, &decoded);
        // The pixel buffers are allocated without zeroing, so the part behind the last decoded
        // pixel has no defined content until this runs.
        std::memset(pixels + decoded, 0, count - decoded);
    }

    void ReadExtension() {
        switch (ReadByte()) {
        case kLabelGraphicControl: ReadGraphicControl(); break;
        case kLabelPlainText:
            if (m_interactive)
                AfxMessageBox("テキスト・ピクチャデータは現在サポートしておりません。\n読み飛ばします。", MB_OK);
            // A graphic control before it belonged to the text.
            m_pendingControl.reset();
            // The fixed fields of a text block carry a length byte like its data, so the same loop
            // skips both.
            ReadSubBlocks(nullptr);
            break;
        case kLabelComment: ReadComment(); break;
        case kLabelApplication: ReadApplication(); break;
        default: CFileException::ThrowCorrupt(m_file.GetFilePath());
        }
    }

    // Reads the block in one piece: size byte, packed flags, two delay bytes, transparent index,
    // terminator. The values only wait here; ReadImage applies them.
    void ReadGraphicControl() {
        uint8_t block[6];
        ReadExact(block, 6);
        // The size must be 4 and the terminator 0; otherwise the file position would no longer
        // match the block borders.
        if (block[0] != 4 || block[5] != 0) throw GifFormatError{"グラフィックコントローラデータが異常です。"};
        GraphicControl control;
        // A packed byte of 0x09 gives disposal 2, no user input and transparency on.
        control.disposal = (block[1] >> 2) & 7;
        control.userInput = (block[1] >> 1) & 1;
        control.transparent = block[1] & 1;
        control.delay = uint16_t(block[2] | block[3] << 8);
        control.transparentIndex = block[4];
        // A second one before any image replaces the first.
        m_pendingControl = control;
    }

    // The text ends at the first zero byte, or at the end of the data when there is none. A later
    // comment block replaces an earlier one, since the field is assigned and not extended.
    void ReadComment() {
        std::vector<uint8_t> text;
        ReadSubBlocks(&text);
        const auto zero = std::find(text.begin(), text.end(), uint8_t(0));
        m_set.m_comment = Cp932ToUtf8(std::string(text.begin(), zero));
    }

    // The loop block is tried first. When it doesn't fit, the file goes back to the position right
    // behind the label and the block is skipped as a plain chain of sub-blocks.
    void ReadApplication() {
        const uint64_t start = m_file.GetPosition();
        const char* problem = ReadLoopBlock();
        if (!problem) return;
        if (m_interactive) AfxMessageBox(problem, MB_OK);
        // ReadLoopBlock may have stopped after 1, 12, 13 or 17 bytes, so only a return to the
        // start puts the next read on a length byte again.
        m_file.Seek(int64_t(start), CFile::begin);
        ReadSubBlocks(nullptr);
    }
    // Null when a NETSCAPE 2.0 loop block was read; else the warning.
    const char* ReadLoopBlock() {
        static const char* kOther =
            "アプリケーションデータ部分にアニメーション用パラメータ以外のデータが格納されていますが、\n"
            "元バージョンでは読み込む事が出来ません。\n\n読み飛ばします。";
        static const char* kBroken =
            "アプリケーションデータ部分に格納されているアニメーションデータが異常です。\n\n読み飛ばします。";
        uint8_t header[12];
        ReadExact(header, 1);
        // The length is tested before the rest is read, as a shorter block would make the next
        // read run into the data behind it.
        if (header[0] != 11) return kOther;
        ReadExact(header + 1, 11);
        if (std::memcmp(header + 1, "NETSCAPE2.0", 11) != 0) return kOther;
        uint8_t loop[5];
        ReadExact(loop, 1);
        if (loop[0] != 3) return kBroken;
        ReadExact(loop + 1, 4);
        if (loop[1] != 1 || loop[4] != 0) return kBroken;
        // Loop bytes 3, 1, 5, 0, 0 store a count of 5.
        m_set.m_loopCount = uint16_t(loop[2] | loop[3] << 8);
        return nullptr;
    }

    CFile& m_file;
    CGifInfo& m_set;
    bool m_interactive;
    uint64_t m_pixelBudget;
    std::optional<GraphicControl> m_pendingControl;
    uint64_t m_totalPixels = 0;
    std::vector<uint8_t> m_data;
};

void Put(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }
// Low byte first, so 300 becomes 0x2C 0x01. Only the low 16 bits are written; callers check the
// range beforehand.
void PutWord(std::vector<uint8_t>& out, int value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
// Cuts the data into pieces of at most 255 bytes, each behind its length, and ends with a 0. 600
// bytes become pieces of 255, 255 and 90, 604 bytes in all. Empty data gives just the terminator.
void PutSubBlocks(std::vector<uint8_t>& out, const uint8_t* data, size_t length) {
    out.reserve(out.size() + length + length / 255 + 2);
    while (length > 0) {
        const size_t piece = std::min<size_t>(length, 255);
        out.push_back(uint8_t(piece));
        out.insert(out.end(), data, data + piece);
        data += piece;
        length -= piece;
    }
    out.push_back(0);
}
// Each entry red, green, blue, then black entries up to 2^bits.
void PutColorTable(std::vector<uint8_t>& out, const std::vector<RGBQUAD>& table, int bits) {
    for (const RGBQUAD& entry : table) Put(out, {entry.rgbRed, entry.rgbGreen, entry.rgbBlue});
    // Five colours with 3 bits get 3 black entries, 9 bytes. The table must not hold more than
    // 2^bits entries, or the unsigned subtraction would wrap; callers take bits from
    // BitsForColorCount, which ensures this.
    out.insert(out.end(), ((size_t(1) << bits) - table.size()) * 3, 0);
}

// Appends one file to the caller's vector, for a set that has at least one image and a
// magnification of at least 1; Encode ensures both. On an exception the vector holds a partial
// file, which Encode clears.
class GifWriter {
public:
    GifWriter(const CGifInfo& set, int magnification, std::vector<uint8_t>& out)
        : m_set(set), m_m(magnification), m_out(out) {}

    void WriteAll() {
        // Set before anything is written, since both the loop block and the graphic control of
        // each image depend on it.
        m_animated = m_set.GetImageCount() > 1;
        m_out.clear();
        const char* version = m_set.m_version == CGifInfo::kVersion87a ? "GIF87a" : "GIF89a";
        m_out.insert(m_out.end(), version, version + 6);
        WriteScreen();
        if (m_animated && m_set.m_loopCount != 1) {
            Put(m_out, {kExtensionIntroducer, kLabelApplication, 11});
            static const char kNetscape[] = "NETSCAPE2.0";
            m_out.insert(m_out.end(), kNetscape, kNetscape + 11);
            Put(m_out, {3, 1});
            // A count of 5 is written as 4, and 0 is written as 0; a count of 1 never gets here.
            PutWord(m_out, m_set.m_loopCount > 1 ? m_set.m_loopCount - 1 : 0);
            m_out.push_back(0);
        }
        if (!m_set.m_comment.empty()) {
            const std::string text = Utf8ToCp932(m_set.m_comment);
            Put(m_out, {kExtensionIntroducer, kLabelComment});
            PutSubBlocks(m_out, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        }
        for (int i = 0; i < m_set.GetImageCount(); ++i) WriteImage(m_set.GetImage(i));
        m_out.push_back(kTrailer);
    }

private:
    // Derives the screen size and colour fields when the set leaves them at 0, checks them and
    // writes the screen descriptor with the global palette. The checks precede the first byte
    // written here.
    void WriteScreen() {
        int width = m_set.m_screenWidth, height = m_set.m_screenHeight;
        if (width == 0 && height == 0) {
            CRect bounds = m_set.GetImage(0).m_rect;
            for (int i = 1; i < m_set.GetImageCount(); ++i) bounds.UnionRect(bounds, m_set.GetImage(i).m_rect);
            // The screen starts at the origin, so the union is stretched to include it: a single
            // image from 10 to 50 needs a width of 50, not 40.
            bounds.left = std::min<int>(bounds.left, 0);
            bounds.top = std::min<int>(bounds.top, 0);
            width = bounds.Width();
            height = bounds.Height();
        }
        CheckScreenSize(width, height);
        // The plain size is checked first, then the magnified one in 64 bits, so the int products
        // written below can't overflow. A width of 800 at magnification 100 would be 80000 and is
        // refused.
        CheckScreenSize(int64_t(width) * m_m, int64_t(height) * m_m);

        // The largest palette of the set, global or local, decides the computed resolution. A set
        // without any palette gives 0 and is refused unless it states a resolution itself.
        int largest = int(m_set.m_globalTable.size());
        for (int i = 0; i < m_set.GetImageCount(); ++i)
            largest = std::max(largest, int(m_set.GetImage(i).m_localTable.size()));
        int resolution = m_set.m_colorResolution;
        if (resolution == 0) {
            if (largest < 1 || largest > 256)
                throw GifFormatError{FormatString(
                    "1ピクセル辺りのビット数計算に失敗しました。\nパレットの色数が異常です : %d", largest)};
            resolution = BitsForColorCount(largest);
        }
        const int globalCount = int(m_set.m_globalTable.size());
        const int globalBits = BitsForColorCount(globalCount);
        // No global palette counts as 1 bit and passes, which leaves the size field at 0; more
        // than 256 colours give 0 bits and fail.
        if (globalBits < 1 || globalBits > 8)
            throw GifFormatError{FormatString("グローバルパレットの色数が異常です：%d色", globalCount)};
        // Resolution 8 with a global palette of 256 colours and no sort flag gives 0x70 + 0x07 +
        // 0x80 = 0xF7.
        uint8_t packed = uint8_t(((std::clamp(resolution, 1, 8) - 1) << 4) | (globalBits - 1));
        if (m_set.HasGlobalPalette()) packed |= 0x80;
        if (m_set.m_globalSort) packed |= 0x08;
        PutWord(m_out, width * m_m);
        PutWord(m_out, height * m_m);
        Put(m_out, {packed, m_set.m_backgroundIndex, m_set.m_aspectRatio});
        if (m_set.HasGlobalPalette()) PutColorTable(m_out, m_set.m_globalTable, globalBits);
    }
    static void CheckScreenSize(int64_t width, int64_t height) {
        if (width < 1 || width > 65535 || height < 1 || height > 65535)
            throw GifFormatError{FormatString("スクリーンサイズが異常です : %d x %d", int(width), int(height))};
    }

    void WriteImage(const CGifImageInfo& image) {
        const CRect& r = image.m_rect;
        const int64_t m = m_m;
        // Works in 64 bits because the magnified edge may exceed int. Once right and bottom fit
        // into 16 bits, the left, top, width and height written below fit as well.
        if (r.left < 0 || r.top < 0 || r.Width() < 1 || r.Height() < 1 || int64_t(r.right) * m > 65535 ||
            int64_t(r.bottom) * m > 65535)
            throw GifFormatError{"画像の描画範囲が異常です。"};
        if (!image.HasPixels()) throw GifFormatError{"画像データが存在しません。"};
        // A single opaque image gets no graphic control, so its delay, disposal and user input
        // flag are not written.
        if (m_animated || image.m_transparent) {
            // The mask keeps the three disposal bits and protects the neighbouring fields from
            // larger values.
            uint8_t packed = uint8_t((image.m_disposal << 2) & 0x1C);
            if (image.m_userInput) packed |= 0x02;
            if (image.m_transparent) packed |= 0x01;
            Put(m_out, {kExtensionIntroducer, kLabelGraphicControl, 4, packed});
            PutWord(m_out, image.m_delay);
            Put(m_out, {image.m_transparentIndex, 0});
        }
        m_out.push_back(kImageIntroducer);
        PutWord(m_out, int(r.left * m));
        PutWord(m_out, int(r.top * m));
        PutWord(m_out, int(r.Width() * m));
        PutWord(m_out, int(r.Height() * m));
        uint8_t packed = 0;
        // Stays 0 without a local palette and so also tells below whether a table follows the
        // packed byte.
        int localBits = 0;
        if (image.HasLocalPalette()) {
            const int count = int(image.m_localTable.size());
            localBits = BitsForColorCount(count);
            if (localBits < 1 || localBits > 8)
                throw GifFormatError{FormatString("ローカルパレットの色数が異常です：%d色", count)};
            packed = uint8_t(0x80 | (localBits - 1));
            if (image.m_localSort) packed |= 0x20;
        }
        if (image.m_interlace) packed |= 0x40;
        m_out.push_back(packed);
        if (localBits) PutColorTable(m_out, image.m_localTable, localBits);
        WritePixels(image);
    }

    // Rows go to the coder one at a time, magnified and in interlace order
    // as asked, so neither form of the image is ever built whole.
    void WritePixels(const CGifImageInfo& image) {
        const int width = image.GetWidth(), height = image.GetHeight();
        // Taken from the whole source image before coding starts, because the size byte precedes
        // the codes. Magnifying only repeats pixels and doesn't change it.
        const int minCodeSize = MinCodeSizeForPixels(image.GetPixels(), image.GetPixelCount());
        m_out.push_back(uint8_t(minCodeSize));
        m_coder.Begin(minCodeSize);
        const size_t outWidth = size_t(width) * size_t(m_m);
        // Without magnification the source row goes to the coder directly and this buffer stays
        // empty.
        std::vector<uint8_t> row(m_m > 1 ? outWidth : 0);
        auto putRow = [&](int outY) {
            // Each source row serves m_m output rows: at magnification 3, output rows 3 to 5 all
            // read source row 1.
            const uint8_t* source = image.GetPixels() + size_t(outY / m_m) * size_t(width);
            if (m_m == 1) {
                m_coder.Append(source, size_t(width));
                return;
            }
            for (int x = 0; x < width; ++x) std::memset(row.data() + size_t(x) * size_t(m_m), source[x], size_t(m_m));
            m_coder.Append(row.data(), outWidth);
        };
        const int outHeight = height * m_m;
        // Interlacing runs over the magnified height, since a reader sees only the magnified image
        // and orders its rows by that.
        if (image.m_interlace)
            ForEachInterlacedRow(outHeight, putRow);
        else
            for (int y = 0; y < outHeight; ++y) putRow(y);
        m_coder.Finish(m_codes);
        PutSubBlocks(m_out, m_codes.data(), m_codes.size());
    }

    const CGifInfo& m_set;
    const int m_m;
    std::vector<uint8_t>& m_out;
    bool m_animated = false;
    CGifLZW m_coder;
    std::vector<uint8_t> m_codes;
};

}  // namespace

// When the file can't be opened, the set is left untouched; it is cleared only once parsing
// begins.
bool CGifFile::Read(CGifInfo& set, const std::string& path, bool interactive) {
    m_path = path;
    CFile file;
    if (!OpenFileForReading(file, path)) {
        m_errorText = "ファイルのオープンに失敗しました。";
        return false;
    }
    return Read(set, file, interactive);
}

bool CGifFile::Read(CGifInfo& set, CFile& file, bool interactive) {
    m_errorText.clear();
    // A file may lack these parts, so values from an earlier read must not remain.
    set.m_images.clear();
    set.m_globalTable.clear();
    set.m_comment.clear();
    set.m_loopCount = 0;
    try {
        GifReader(file, set, interactive, m_pixelBudget).ReadAll();
    } catch (const CFileException& e) {
        m_errorText = e.what();
    } catch (const GifFormatError& e) {
        m_errorText = e.text;
    } catch (...) {
        m_errorText = "原因不明のエラーが発生しました。\n読み込みを中断します。";
    }
    // An empty error text stands for success up to here, so a file that parsed without an error
    // but has no image gets its message now.
    if (m_errorText.empty() && set.GetImageCount() == 0) m_errorText = "画像情報が存在しません。";
    if (m_errorText.empty()) return true;
    // Only the images are dropped after a failure; screen fields read before it keep their new
    // values.
    set.m_images.clear();
    return false;
}

bool CGifFile::Encode(const CGifInfo& set, int magnification, std::vector<uint8_t>& out) {
    m_errorText.clear();
    // The corrected value is stored, so GetMagnification returns 1 after a call with 0 or a
    // negative number.
    m_magnification = magnification < 2 ? 1 : magnification;
    // Needed before the writer runs, as it reads image 0 to work out a missing screen size.
    if (set.GetImageCount() == 0) {
        m_errorText = "画像情報が存在しません。";
        return false;
    }
    try {
        GifWriter(set, m_magnification, out).WriteAll();
        return true;
    } catch (const GifFormatError& e) {
        m_errorText = e.text + "\n書き出しを中止します。";
    } catch (...) {
        m_errorText = "原因不明のエラーが発生しました。\n書き出しを中止します。";
    }
    out.clear();
    return false;
}

bool CGifFile::Write(const CGifInfo& set, const std::string& path, int magnification) {
    m_path = path;
    std::vector<uint8_t> bytes;
    // Encoding comes first, so a set that can't be encoded fails before the target file is
    // involved.
    if (!Encode(set, magnification, bytes)) return false;
    const SafeSaveResult result = SaveFileSafely(path, [&](CFile& file) {
        for (size_t done = 0; done < bytes.size();) {
            // The byte count is passed as 32 bits, so larger output is written in pieces of at
            // most 2^30 bytes.
            const size_t piece = std::min<size_t>(bytes.size() - done, size_t(1) << 30);
            file.Write(bytes.data() + done, uint32_t(piece));
            done += piece;
        }
        return true;
    });
    switch (result) {
    case SafeSaveResult::ok: return true;
    case SafeSaveResult::openFailed: m_errorText = "ファイルのオープンに失敗しました。"; break;
    default: m_errorText = "ファイルアクセス中にエラーが発生しました。\n書き出しを中止します。"; break;
    }
    return false;
}
