// Readers of outside input whose header claims a size past the canvas limit:
// each refuses with its message, and the process's peak memory stays near
// where it was. Its own program, since the peak is process-wide; the peak is
// reset before each case so that every case is measured alone.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "capture/CCaptureData.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"
#include "core/StartupGlobals.h"
#include "engine/CDib.h"
#include "files/CSerializerImageSelection.h"
#include "palette/CSerializerPaletteRuvo2.h"
#include "platform/Bitmap.h"
#include "platform/StandardClipboardFormats.h"
#include "undo/ClipboardImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr long kAllowedKiB = 64 * 1024;

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Lowers the process's peak to what it holds now.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

void Append32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

// A selection file of the inclusive rectangle whose packed block is one run
// of ones covering it: 43 bytes whatever the size.
Bytes SelectionFile(uint32_t right, uint32_t bottom) {
    Bytes bytes{'R', 'U', 'V', 'O', ' ', 'S', 'E', 'L', 0, 0};
    for (uint32_t v : {0u, 0u, right, bottom}) Append32(bytes, v);
    Append32(bytes, 1);  // one run
    Append32(bytes, 0);
    Append32(bytes, uint32_t((uint64_t(right) + 1) * (uint64_t(bottom) + 1)));
    bytes.push_back(1);
    Append32(bytes, 0);  // no literals
    return bytes;
}

// A chunked document whose zlib body claims 4 GiB behind a few bytes.
Bytes ChunkedFile(const std::string& magic) {
    Bytes bytes(magic.begin(), magic.end());
    bytes.insert(bytes.end(), {0, 0, 1});
    Append32(bytes, 0xFFFFFFF0u);
    bytes.insert(bytes.end(), {0x78, 0x9C, 0x03, 0x00});
    return bytes;
}

void PutOnClipboard(unsigned format, const Bytes& content) {
    const char* tag = ClipboardFormatTag(format);
    Bytes block(tag, tag + (tag ? std::strlen(tag) : 0));
    block.insert(block.end(), content.begin(), content.end());
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(GlobalLock(memory), block.data(), block.size());
    GlobalUnlock(memory);
    clipboard.SetData(format, memory);
}

struct Case {
    const char* name;
    // The refusal's message ("" for a reader that refuses without one).
    std::function<std::string(const TempDir&)> read;
    const char* message;
};

// A refusal's message without the file's path, which follows on a line of its
// own (the readers' own tests check it).
std::string WithoutPath(const std::string& message) { return message.substr(0, message.find('\n')); }

std::string ReadSelection(const TempDir& dir, const Bytes& bytes) {
    const std::string path = dir.File("claim.sel");
    WriteAllBytes(path, bytes);
    RECT rect{};
    std::vector<uint8_t> mask;
    std::string error;
    if (ReadSelectionFile(path, rect, mask, error)) return "read";
    // Named with its own path, or the whole text shows in the failure.
    return error.ends_with("\n\n" + path) ? WithoutPath(error) : error;
}

template <typename Document>
std::string LoadDocument(const TempDir& dir, const std::string& magic, const char* extension) {
    const std::string path = dir.File(std::string("claim.") + extension);
    WriteAllBytes(path, ChunkedFile(magic));
    RecordingHost host;
    Document document;
    if (document.LoadFile(path)) return "read";
    return host.boxes.empty() ? "" : WithoutPath(host.boxes.back().text);
}

const Case kCases[] = {
    {"SelectionFile32768Square", [](const TempDir& dir) { return ReadSelection(dir, SelectionFile(32767, 32767)); },
     "キャンバスサイズが上限を超えています。"},
    {"SelectionFileOnePastTheWidth", [](const TempDir& dir) { return ReadSelection(dir, SelectionFile(8000, 0)); },
     "キャンバスサイズが上限を超えています。"},
    {"SelectionFileOnePastTheHeight", [](const TempDir& dir) { return ReadSelection(dir, SelectionFile(0, 8000)); },
     "キャンバスサイズが上限を超えています。"},
    {"CaptureFile", [](const TempDir& dir) { return LoadDocument<CCaptureData>(dir, "RUVO2ANM", "anm"); },
     "ファイルが壊れているか、読み込めない形式です。"},
    {"CaptureGroupFile",
     [](const TempDir& dir) { return LoadDocument<CCaptureGroupGroupData>(dir, "RUVO2CGG", "cgg"); },
     "ファイルが壊れているか、読み込めない形式です。"},
    {"CaptureSequenceFile",
     [](const TempDir& dir) { return LoadDocument<CCaptureGroupSequenceData>(dir, "RUVO2CGS", "cgs"); },
     "ファイルが壊れているか、読み込めない形式です。"},
    {"PaletteFile",
     [](const TempDir& dir) {
         const std::string path = dir.File("claim.pal");
         Bytes bytes = ChunkedFile("RUVO2 PAL");
         WriteAllBytes(path, bytes);
         RecordingHost host;
         CSerializerPaletteRuvo2 format;
         CBaseDataPtrArray palettes;
         return format.Read(path, palettes, false) ? std::string("read") : format.GetErrorText();
     },
     "パレットファイルが壊れています。"},
    {"ClipboardSelectionMask",
     [](const TempDir&) {
         Bytes content;
         for (uint32_t v : {0u, 0u, 32768u, 32768u}) Append32(content, v);
         Append32(content, 4);            // packed bytes
         Append32(content, 0x40000000u);  // unpacked: the rectangle's cells
         content.insert(content.end(), {0x78, 0x9C, 0x03, 0x00});
         PutOnClipboard(GetClipboardFormat(kCfImageSelectionMask), content);
         CClipboard clipboard;
         std::vector<uint8_t> mask;
         CRect rect;
         EXPECT_TRUE(clipboard.Open());
         return ReadSelectionMaskFromClipboard(clipboard, mask, rect) ? "read" : "";
     },
     ""},
    {"ClipboardLayerImages",
     [](const TempDir&) {
         Bytes content{1, 0};             // one image
         Append32(content, 4);            // packed bytes
         Append32(content, 0x40000000u);  // unpacked
         content.insert(content.end(), {0x78, 0x9C, 0x03, 0x00});
         Append32(content, 0);
         Append32(content, 0);
         PutOnClipboard(GetClipboardFormat(kCfImageLayer), content);
         CClipboard clipboard;
         EXPECT_TRUE(clipboard.Open());
         std::vector<std::vector<uint8_t>> images;
         std::string error;
         return ReadClipboardLayerImages(clipboard, CSize(32768, 32768), images, nullptr, nullptr, error)
                    ? std::string("read")
                    : error;
     },
     "データのやりくりに失敗したようです"},
    {"ClipboardBitmap",
     [](const TempDir&) {
         Bytes header(40, 0);
         bitmap_le::Write32(header.data(), 40);
         bitmap_le::Write32(header.data() + 4, 32768);
         bitmap_le::Write32(header.data() + 8, 32768);
         bitmap_le::Write16(header.data() + 12, 1);
         bitmap_le::Write16(header.data() + 14, 24);
         PutOnClipboard(ClipboardFormatDib(), header);
         CClipboard clipboard;
         EXPECT_TRUE(clipboard.Open());
         CDib dib;
         std::string error;
         return ReadClipboardDib(clipboard, dib, error) ? std::string("read") : error;
     },
     "クリップボードのデータが異常です。"},
};

class HugeClaims : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { InitializeStartupGlobals(); }
};

TEST_P(HugeClaims, AreRefusedBeforeMemoryIsTaken) {
    const Case& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(ResetPeak());
    const long before = PeakKiB();
    ASSERT_GT(before, 0);
    const std::string message = c.read(dir);
    const long grown = PeakKiB() - before;
    EXPECT_EQ(message, c.message);
    EXPECT_LT(grown, kAllowedKiB) << "peak grew by " << grown << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Table, HugeClaims, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
