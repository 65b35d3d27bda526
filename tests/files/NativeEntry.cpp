// The native format's entry: first-generation files read here, every other
// file handed to the native reader.
#include <gtest/gtest.h>

#include <cstring>

#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/NativeFile.h"
#include "files/CSerializerImageRuvo2Entry.h"
#include "files/SerializerFunctions.h"
#include "platform/CodePage.h"

namespace {

// Builds first-generation files byte by byte in memory, saves them to a temporary file and checks
// what the entry serializer reads back or refuses. FirstGenerationFile turns Layer1 records into
// the file image with the help of Put32 and PutPacked, and ReadBytes in the fixture does the
// saving and reading. The damage tests patch that image at fixed offsets, so a change to the order
// or size of the header fields must be carried over to them. The newer native files are instead
// produced by the entry's own Write and read again.
struct Layer1 {
    std::string name;  // code page 932 bytes
    bool visible;
    std::vector<uint8_t> pixels;
};

// Lowest byte first: 8001, which is 0x1F41, becomes 41 1F 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The packed form: runs of 11 or more equal bytes, the rest literals.
void PutPacked(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    // Runs and literals are gathered apart because the file stores the whole run table before the
    // literals. Two literals, twelve equal bytes and three more literals give one run (offset 2,
    // length 12, the byte) and five literals.
    std::vector<uint8_t> runs, literals;
    uint32_t runCount = 0;
    for (size_t k = 0; k < bytes.size();) {
        size_t end = k + 1;
        while (end < bytes.size() && bytes[end] == bytes[k]) ++end;
        // A run entry takes nine bytes: offset, length and value. Shorter stretches are copied to
        // the literals unchanged.
        if (end - k >= 11) {
            // The offset counts the literals before the run, not the unpacked bytes, so two runs
            // in a row carry the same offset.
            Put32(runs, uint32_t(literals.size()));
            Put32(runs, uint32_t(end - k));
            runs.push_back(bytes[k]);
            ++runCount;
        } else {
            literals.insert(literals.end(), bytes.begin() + std::ptrdiff_t(k), bytes.begin() + std::ptrdiff_t(end));
        }
        // end is at least k + 1, so the loop moves on in either branch.
        k = end;
    }
    Put32(out, runCount);
    out.insert(out.end(), runs.begin(), runs.end());
    Put32(out, uint32_t(literals.size()));
    out.insert(out.end(), literals.begin(), literals.end());
}

std::vector<uint8_t> FirstGenerationFile(uint32_t width, uint32_t height, uint8_t backIndex,
                                         const std::vector<Layer1>& layers) {
    // Ten bytes of signature and filler, with a zero in fifth place where newer files have "2".
    // Width then lies at offset 10, height at 14, the layer count at 18 and 19, and the background
    // index at 20.
    std::vector<uint8_t> out = {'R', 'U', 'V', 'O', 0, 'x', 'y', 'z', 1, 2};
    Put32(out, width);
    Put32(out, height);
    out.push_back(uint8_t(layers.size()));
    out.push_back(uint8_t(layers.size() >> 8));
    out.push_back(backIndex);
    // Colours are stored red, green, blue. The channels follow different formulas so that a
    // swapped pair shows up: entry 1 is 1, 254, 0.
    for (int i = 0; i < 256; ++i) out.insert(out.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    for (const Layer1& layer : layers) {
        // The name field is always 80 bytes, zero-filled after a short name; a name of 80 bytes or
        // more leaves no zero at the end.
        std::vector<uint8_t> name(80, 0);
        std::memcpy(name.data(), layer.name.data(), std::min<size_t>(80, layer.name.size()));
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(layer.visible);
        PutPacked(out, layer.pixels);
    }
    return out;
}

// Four bytes of seed followed by three varying ones. Equal stretches stay at five bytes or fewer,
// below the run limit of eleven, so such a layer is packed wholly as literals.
std::vector<uint8_t> Pattern(size_t n, int seed) {
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = i % 7 < 4 ? uint8_t(seed) : uint8_t(i * 3 + size_t(seed));
    return p;
}

class NativeEntry : public ::testing::Test {
protected:
    bool ReadBytes(const std::vector<uint8_t>& bytes, CRuvo2Data& data) {
        const std::string path = m_dir.File("old.ruv");
        // Each call overwrites the same file, so a test can read several images one after another.
        WriteAllBytes(path, bytes);
        return m_entry.Read(path, data, false);
    }
    TempDir m_dir;
    CSerializerImageRuvo2Entry m_entry;
};

TEST_F(NativeEntry, ReadsThreeLayersInFileOrderWithPaletteAndBackground) {
    const int w = 23, h = 17;
    const std::string longName(80, 'n');
    // The outer layers are packed as literals and the middle one as a single run of 23 * 17 = 391
    // bytes, so both packed forms are read in one file.
    const std::vector<Layer1> layers = {
        {Utf8ToCp932("表の線画"), true, Pattern(w * h, 1)},
        {longName, false, std::vector<uint8_t>(w * h, 9)},
        {"base", true, Pattern(w * h, 200)},
    };
    CRuvo2Data data;
    ASSERT_TRUE(ReadBytes(FirstGenerationFile(w, h, 7, layers), data)) << m_entry.GetErrorText();
    EXPECT_EQ(data.GetBitDepth(), 8);
    EXPECT_EQ(data.GetColorCount(), 256);
    EXPECT_EQ(data.GetBackColor().m_index, 7);
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    for (int i : {0, 1, 128, 255}) {
        const uint8_t* bgr = palette.GetColor(i);
        // The palette in memory is blue, green, red, so the order is turned round before comparing
        // with the file's.
        EXPECT_EQ((std::vector<int>{bgr[2], bgr[1], bgr[0]}), (std::vector<int>{i, 255 - i, i / 2})) << i;
    }
    const CPage& page = *data.GetCurrentPage();
    ASSERT_EQ(page.GetLayerCount(), 3);
    EXPECT_EQ(page.GetLayer(0)->GetName(), "表の線画");
    // The 80-byte name fills its field, and 79 characters of it come back.
    EXPECT_EQ(page.GetLayer(1)->GetName(), std::string(79, 'n'));
    EXPECT_EQ(page.GetLayer(2)->GetName(), "base");
    EXPECT_TRUE(page.GetLayer(0)->IsVisible());
    EXPECT_FALSE(page.GetLayer(1)->IsVisible());
    for (int i = 0; i < 3; ++i) {
        const CLayer& layer = *page.GetLayer(i);
        EXPECT_EQ(std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + w * h), layers[size_t(i)].pixels) << i;
    }
}

TEST_F(NativeEntry, NoLayersGiveThePageItsOneNewLayer) {
    CRuvo2Data data;
    ASSERT_TRUE(ReadBytes(FirstGenerationFile(4, 3, 0, {}), data)) << m_entry.GetErrorText();
    ASSERT_EQ(data.GetCurrentPage()->GetLayerCount(), 1);
    // Index 11 is the last of the 4 x 3 pixels.
    EXPECT_EQ(data.GetCurrentPage()->GetEditLayer()->GetPixels()[11], 0);
}

TEST_F(NativeEntry, DamagedFirstGenerationFilesAreRefusedCleanly) {
    const int w = 16, h = 8;
    const std::vector<uint8_t> good = FirstGenerationFile(w, h, 0, {{"a", true, Pattern(w * h, 3)}});
    // The pattern has no runs, so the five missing bytes are literals that the stored count still
    // promises.
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 5);
    std::vector<uint8_t> wide = FirstGenerationFile(8001, 1, 0, {});
    std::vector<uint8_t> empty = FirstGenerationFile(0, 5, 0, {});
    // Read as signed, these sizes would be -1, and their product does not fit 32 bits. The
    // expected text is the one for too large, not the one for an empty canvas.
    std::vector<uint8_t> huge = FirstGenerationFile(0xFFFFFFFF, 0xFFFFFFFF, 0, {});
    // A run that claims far more bytes than the layer holds is cut at the
    // layer's end; one that lies past the literals is damage.
    std::vector<uint8_t> longRun = FirstGenerationFile(w, h, 0, {});
    // Offset 18 is the low byte of the layer count; the file was built without layers, and one is
    // now appended by hand.
    longRun[18] = 1;
    // 80 bytes of name and one for visibility, all zero.
    longRun.insert(longRun.end(), 81, 0);
    Put32(longRun, 1);
    Put32(longRun, 0);
    // The run's length, with the value 5 and a literal count of zero after it. All 16 * 8 pixels
    // must therefore come out as 5.
    Put32(longRun, 0x7FFFFFFF);
    longRun.push_back(5);
    Put32(longRun, 0);
    std::vector<uint8_t> runPastLiterals = FirstGenerationFile(w, h, 0, {});
    runPastLiterals[18] = 1;
    runPastLiterals.insert(runPastLiterals.end(), 81, 0);
    Put32(runPastLiterals, 1);
    // The run claims to follow 50 literals, but only four are stored.
    Put32(runPastLiterals, 50);
    Put32(runPastLiterals, 20);
    runPastLiterals.push_back(5);
    Put32(runPastLiterals, 4);
    runPastLiterals.insert(runPastLiterals.end(), 4, 1);
    // More layers declared than the file holds.
    std::vector<uint8_t> manyLayers = good;
    // Declares 65535 layers where the data holds one, so the reader runs out of bytes at the
    // second.
    manyLayers[18] = 0xFF, manyLayers[19] = 0xFF;

    struct Case {
        const char* name;
        // A reference, so the vectors above must live as long as the table; they do, being locals
        // of the same test.
        const std::vector<uint8_t>& bytes;
        const char* message;  // null: the corrupt-file text
    };
    const Case cases[] = {
        {"short", shortFile, nullptr},
        {"too wide", wide, "キャンバスサイズが上限を超えています。"},
        {"empty", empty, "キャンバスサイズが異常です。"},
        {"huge", huge, "キャンバスサイズが上限を超えています。"},
        {"run past literals", runPastLiterals, nullptr},
        {"layers missing", manyLayers, nullptr},
    };
    CRuvo2Data cut;
    // The overlong run is checked apart from the table because it has to be accepted, while the
    // table's cases must fail.
    ASSERT_TRUE(ReadBytes(longRun, cut)) << m_entry.GetErrorText();
    const CLayer& layer = *cut.GetCurrentPage()->GetEditLayer();
    EXPECT_EQ(std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + w * h), std::vector<uint8_t>(w * h, 5));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuvo2Data data;
        EXPECT_FALSE(ReadBytes(c.bytes, data));
        // Without a given message it is enough that some error text is set.
        if (c.message)
            EXPECT_EQ(m_entry.GetErrorText(), c.message);
        else
            EXPECT_FALSE(m_entry.GetErrorText().empty());
    }
}

TEST_F(NativeEntry, NativeFilesGoToTheNativeReaderAndWriter) {
    CRuvo2Data source;
    ASSERT_TRUE(source.Create(12, 9, 24, 256, 0, true));
    source.GetCurrentPage()->GetEditLayer()->GetPixels()[5] = 77;
    const std::string path = m_dir.File("new.ruv");
    ASSERT_TRUE(m_entry.Write(path, source)) << m_entry.GetErrorText();
    const std::vector<uint8_t> bytes = ReadAllBytes(path);
    // Guards the slice of five bytes below, which would run past the end of a shorter file.
    ASSERT_GE(bytes.size(), 5u);
    // First-generation files begin with "RUVO" and a zero, so the fifth byte is the first to
    // differ.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "RUVO2");
    CRuvo2Data data;
    ASSERT_TRUE(m_entry.Read(path, data, false)) << m_entry.GetErrorText();
    EXPECT_EQ(data.GetBitDepth(), 24);
    EXPECT_EQ(data.GetCurrentPage()->GetEditLayer()->GetPixels()[5], 77);

    // A damaged native file reports the native reader's text.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    EXPECT_FALSE(ReadBytes(cut, data));
    EXPECT_FALSE(m_entry.GetErrorText().empty());
    // No file of this name was written, so the failure is in opening and has its own text.
    EXPECT_FALSE(m_entry.Read(m_dir.File("none.ruv"), data, false));
    EXPECT_EQ(m_entry.GetErrorText(), "ファイルのオープンに失敗しました。");
}

}  // namespace

namespace {

// Rows whose byte count is not a multiple of four, at both depths.
TEST_F(NativeEntry, OddSizedImagesRoundTrip) {
    // The rows take 3, 9, 15, 3 and 7 bytes, so padding to four bytes at any stage would show. The
    // first element names the tuple type for the rest.
    for (const auto& [w, h, depth] : {std::tuple{1, 1, 24}, {3, 1, 24}, {5, 3, 24}, {3, 1, 8}, {7, 2, 8}}) {
        CRuvo2Data source;
        ASSERT_TRUE(source.Create(w, h, depth, 256, 0, true));
        CLayer& layer = *source.GetCurrentPage()->GetEditLayer();
        // Neighbouring bytes differ by 7, so a row that shifts by even one byte fails the
        // comparison.
        for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = uint8_t(i * 7 + 1);
        // Copied before Write, so the comparison does not depend on the source staying unchanged.
        const std::vector<uint8_t> pixels(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
        const std::string path = m_dir.File("odd.ruv");
        ASSERT_TRUE(m_entry.Write(path, source)) << m_entry.GetErrorText();
        CRuvo2Data data;
        ASSERT_TRUE(m_entry.Read(path, data, false))
            << w << "x" << h << " at " << depth << ": " << m_entry.GetErrorText();
        const CLayer& read = *data.GetCurrentPage()->GetEditLayer();
        EXPECT_EQ(std::vector<uint8_t>(read.GetPixels(), read.GetPixels() + read.GetPixelBytes()), pixels)
            << w << "x" << h << " at " << depth;
    }
}

}  // namespace
