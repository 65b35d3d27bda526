/*
 * Reads and writes selection files and draws their thumbnail. ReadSelectionFile lets
 * ReadSelectionBlock check magic, rectangle and packed mask in that order, then adds the path to a
 * refusal's message. WriteSelectionFile packs the mask into the stream that WriteImageFileSafely
 * hands to its callback. Rectangles in memory exclude right and bottom while the file includes
 * them, so reading adds one to both and writing takes one off.
 */
#include "files/CSerializerImageSelection.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/CFileOperator.h"
#include "core/CRuvoCompData.h"
#include "core/NumericFunctions.h"
#include "engine/CDibSection.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"

namespace {

constexpr char kMagic[10] = {'R', 'U', 'V', 'O', ' ', 'S', 'E', 'L', 0, 0};

const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
const char kNotSelection[] = "このファイルはRUVO用の選択範囲ファイルではありません。";
const char kDamaged[] = "ファイルが壊れているか、読み込めない形式です。";
const char kWriteFailed[] = "ファイルの書き出しに失敗しました。";
const char kUnknown[] = "原因不明のエラーが発生しました。";

// Adds up the length a block will unpack to without unpacking it: 5 literals and a run of 100 give
// 105. The 64-bit sum keeps large run counts from wrapping.
uint64_t PackedLength(const CRuvoCompData& block) {
    uint64_t total = block.GetLiterals().size();
    for (const CRuvoCompData::Run& run : block.GetRuns()) total += run.count;
    return total;
}

// The writer's error text lives in a format object, as WriteImageFileSafely
// reports through one.
class CSelectionWriter : public CSerializer {};

}  // namespace

bool CSerializerImageSelection::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "SEL - RUVO独自選択範囲";
    extensions = "sel";
    return true;
}

namespace {

bool ReadSelectionBlock(const std::string& path, RECT& rect, std::vector<uint8_t>& mask, std::string& errorText) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        errorText = kOpenFailed;
        return false;
    }
    try {
        char magic[10] = {};
        // Nine of the ten bytes are compared, so the last one may hold any value. A file shorter
        // than ten bytes gets the same refusal.
        if (file.Read(magic, sizeof magic) != sizeof magic || std::memcmp(magic, kMagic, 9) != 0) {
            errorText = kNotSelection;
            return false;
        }
        CFileOperator op(&file);
        RECT stored = op.ReadRect();
        // Widened before subtracting, since the stored sides can be any 32-bit values. With both
        // sides inclusive, left 10 and right 19 give a width of 10.
        const int64_t width = int64_t(stored.right) - stored.left + 1;
        const int64_t height = int64_t(stored.bottom) - stored.top + 1;
        // The tests on right + 1 and bottom + 1 keep the exclusive rectangle built below within 32
        // bits; a stored right of INT32_MAX is refused here.
        if (width < 1 || height < 1 || int64_t(stored.right) + 1 > INT32_MAX ||
            int64_t(stored.bottom) + 1 > INT32_MAX) {
            errorText = kDamaged;
            return false;
        }
        // No canvas holds a larger selection: refused before the mask is made.
        if (!CheckCanvasSize(width, height, &errorText)) return false;
        CRuvoCompData block;
        block.Read(op, int32_t(width * height));
        // The length is compared first, so a block of the wrong size is never unpacked. Callers
        // index the mask by width and height and rely on this match.
        if (PackedLength(block) != uint64_t(width * height) || !block.Decompress(mask)) {
            mask.clear();
            errorText = kDamaged;
            return false;
        }
        rect = RECT{stored.left, stored.top, stored.right + 1, stored.bottom + 1};
        return true;
    } catch (const CFileException&) {
        errorText = kDamaged;
    } catch (const std::bad_alloc&) {
        errorText = "メモリが不足しています。";
    }
    // Both handlers arrive here, perhaps with a partly filled mask, which must not reach the
    // caller.
    mask.clear();
    return false;
}

}  // namespace

// Every refusal names the file, as the image readers' messages do.
bool ReadSelectionFile(const std::string& path, RECT& rect, std::vector<uint8_t>& mask, std::string& errorText) {
    // Needed because the early refusals in ReadSelectionBlock return without touching the mask,
    // which may still hold an earlier selection.
    mask.clear();
    if (ReadSelectionBlock(path, rect, mask, errorText)) return true;
    errorText = AppendPathUnlessPresent(errorText, path);
    return false;
}

bool WriteSelectionFile(const std::string& path, const RECT& rect, const uint8_t* mask, std::string& errorText) {
    const int64_t width = int64_t(rect.right) - rect.left, height = int64_t(rect.bottom) - rect.top;
    // A null mask or an empty rectangle is refused before WriteImageFileSafely is called, so the
    // target file is not involved.
    if (!mask || width < 1 || height < 1 || width * height > INT32_MAX) {
        errorText = kUnknown;
        return false;
    }
    CSelectionWriter format;
    const bool ok = WriteImageFileSafely(format, path, [&](CFile& file) {
        try {
            CFileOperator op(&file);
            op.Write(kMagic, sizeof kMagic);
            op.WriteRect(RECT{rect.left, rect.top, rect.right - 1, rect.bottom - 1});
            CRuvoCompData block;
            if (!block.Compress(mask, width * height)) return false;
            block.Write(op);
            return true;
        } catch (const CFileException&) {
            // The exception stops inside the callback: WriteImageFileSafely sees a plain false,
            // and the message travels in format.
            format.SetErrorText(kWriteFailed);
            return false;
        }
    });
    // A failed Compress sets no text of its own, so an empty text is replaced by the general
    // message.
    if (!ok) errorText = format.GetErrorText().empty() ? kUnknown : format.GetErrorText();
    return ok;
}

bool CSerializerImageSelection::MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) {
    RECT rect{};
    std::vector<uint8_t> mask;
    std::string error;
    if (!ReadSelectionFile(path, rect, mask, error)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!CheckCanvasSize(width, height, nullptr)) return false;
    CDibSection section;
    if (!section.CreateEx(width, height, 8)) return false;
    RGBQUAD table[256] = {};
    // The other entries stay zero, which is black. The loop below turns every non-zero mask byte
    // into index 1, so partly selected cells show as black too.
    table[0] = RGBQUAD{255, 255, 255, 0};
    section.SetColorTable(0, 256, table);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = section.GetRow(y);
        for (int x = 0; x < width; ++x) row[x] = mask[size_t(y) * size_t(width) + size_t(x)] ? 1 : 0;
    }
    RECT fitted{0, 0, width, height};
    // Unless both sides of the box are positive, fitted keeps the selection's own size.
    if (box.cx > 0 && box.cy > 0) FitSizeInRect(&fitted, RECT{0, 0, box.cx, box.cy}, SIZE{width, height}, true);
    CDibSection thumbnail;
    if (!CreateThumbnailBitmap(thumbnail, CSize(fitted.right - fitted.left, fitted.bottom - fitted.top))) return false;
    StretchToThumbnail(thumbnail, section, true);
    return bitmap.Attach(thumbnail);
}
