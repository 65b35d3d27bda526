// The built-in palettes against their published tables, the own palette
// format's reader on good and damaged files, the program's palette-file
// reader and the registered-palette list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <zlib.h>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerList.h"
#include "core/IResourceProvider.h"
#include "core/PathFunctions.h"
#include "engine/CPaletteEditor.h"
#include "palette/CPaletteEntryManager.h"
#include "palette/CSerializerPaletteRuvo2.h"
#include "palette/LoadPaletteFile.h"

namespace {

using Rgb = std::array<int, 3>;
using Bytes = std::vector<uint8_t>;

// The program's resources as files of the source tree.
class SourceResources : public IResourceProvider {
public:
    // SetResourceProvider() hands back the provider that was active before, and the destructor
    // puts it back. Providers set this way must therefore end in the reverse order of their
    // making, as members of one fixture do.
    SourceResources() { m_previous = SetResourceProvider(this); }
    ~SourceResources() override { SetResourceProvider(m_previous); }
    std::optional<std::vector<uint8_t>> GetResource(int id, const std::string& type) const override {
        const std::string path = SourceResourcesDir() + "/" + type + "/" + std::to_string(id);
        // A resource with no file in the source tree comes back as nullopt, the interface's way of
        // saying that it does not exist, and ReadAllBytes() is not called for it.
        if (!std::filesystem::exists(path)) return std::nullopt;
        return ReadAllBytes(path);
    }
    // No test here gets a string from this provider, whatever id is asked for.
    std::optional<std::string> GetString(int) const override { return std::nullopt; }

private:
    IResourceProvider* m_previous;
};

// Points CIniFile at a temporary folder while it lives, so that settings written by a test land
// there. The destructor sets an empty root instead of bringing back an earlier one, so two of
// these must not overlap.
class SettingsRoot {
public:
    explicit SettingsRoot(const TempDir& dir) {
        std::filesystem::create_directories(dir.Path() / "Dialog" / "Palette");
        CIniFile::SetRootFolder(dir.Path().string() + "/");
    }
    ~SettingsRoot() { CIniFile::SetRootFolder({}); }
};

// The tables, written out independently of the script that makes the resources.
std::vector<Rgb> DefaultPalette() {
    // Position is palette index, so the order of the blocks below matters as much as their values.
    // These ten fill 0 to 9, the reds from 10 to 15 fill 10 to 15, and the six hues with 16
    // colours apiece fill 16 to 111.
    std::vector<Rgb> c = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                          {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
    for (int v = 10; v <= 15; ++v) c.push_back({v, 0, 0});
    const Rgb hues[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    // Each hue gets eight shades up to 254, then eight tints whose missing channels rise in steps
    // of 28. Red runs from {32, 0, 0} to {254, 0, 0}, then from {255, 28, 28} to {255, 224, 224}.
    for (const Rgb& hue : hues) {
        for (int v : {32, 64, 96, 127, 160, 192, 224, 254}) c.push_back({hue[0] * v, hue[1] * v, hue[2] * v});
        for (int k = 1; k <= 8; ++k) c.push_back({hue[0] ? 255 : 28 * k, hue[1] ? 255 : 28 * k, hue[2] ? 255 : 28 * k});
    }
    for (Rgb v : std::vector<Rgb>{{207, 143, 79},
                                  {223, 159, 95},
                                  {239, 175, 111},
                                  {255, 191, 127},
                                  {255, 201, 143},
                                  {255, 211, 159},
                                  {255, 221, 175},
                                  {255, 231, 191}})
        c.push_back(v);
    // Goes from b towards white in eighths and stops one step short of it. Integer division cuts
    // the fractions: {128, 64, 0} gives {143, 87, 31} for k = 1, from 127 / 8 = 15, 191 / 8 = 23
    // and 255 / 8 = 31. Multiplying before dividing is what keeps the small steps from becoming 0.
    const auto ramp = [&c](Rgb b) {
        for (int k = 0; k < 8; ++k)
            c.push_back({b[0] + (255 - b[0]) * k / 8, b[1] + (255 - b[1]) * k / 8, b[2] + (255 - b[2]) * k / 8});
    };
    // Seven ramps of eight colours fill 120 to 175, after the eight listed colours at 112 to 119.
    for (Rgb b : std::vector<Rgb>{
             {128, 64, 0}, {0, 128, 255}, {0, 64, 128}, {128, 0, 255}, {64, 0, 128}, {128, 255, 0}, {64, 128, 0}})
        ramp(b);
    for (Rgb v : std::vector<Rgb>{{255, 102, 43},
                                  {255, 118, 60},
                                  {255, 134, 77},
                                  {255, 150, 95},
                                  {255, 167, 112},
                                  {255, 183, 130},
                                  {255, 199, 147},
                                  {255, 216, 165}})
        c.push_back(v);
    // These three ramps fill 184 to 207. They cannot join the seven above, because the eight
    // listed colours at 176 to 183 lie between them.
    for (Rgb b : std::vector<Rgb>{{128, 64, 128}, {0, 255, 128}, {0, 128, 64}}) ramp(b);
    for (Rgb v : std::vector<Rgb>{{0, 82, 0},
                                  {36, 75, 0},
                                  {72, 69, 0},
                                  {109, 63, 0},
                                  {145, 56, 0},
                                  {182, 50, 0},
                                  {218, 44, 0},
                                  {255, 38, 0},
                                  {255, 80, 0},
                                  {255, 122, 0},
                                  {255, 164, 0},
                                  {255, 206, 16},
                                  {255, 248, 64},
                                  {255, 255, 111},
                                  {255, 255, 160},
                                  {255, 255, 208}})
        c.push_back(v);
    // Sixteen greys fill 224 to 239. The steps are 16 apart except around 127 and 254, which stand
    // where an even step would give 128 and 256, the last of which does not fit a byte.
    for (int g : {16, 32, 48, 64, 80, 96, 112, 127, 144, 160, 176, 192, 208, 224, 240, 254}) c.push_back({g, g, g});
    // Six more reds fill 240 to 245, in this order and not sorted, which brings the last ten
    // colours to 246 to 255 and the total to 256.
    for (int r : {248, 253, 252, 251, 250, 249}) c.push_back({r, 0, 0});
    for (Rgb v : std::vector<Rgb>{{255, 251, 240},
                                  {160, 160, 164},
                                  {128, 128, 128},
                                  {255, 0, 0},
                                  {0, 255, 0},
                                  {255, 255, 0},
                                  {0, 0, 255},
                                  {255, 0, 255},
                                  {0, 255, 255},
                                  {255, 255, 255}})
        c.push_back(v);
    return c;
}

// Gives the 256 colours expected for a resource id, as red, green, blue. The table starts black,
// so a case sets only the entries that differ, and an id without a case expects 256 black entries.
std::vector<Rgb> ExpectedColors(int resourceId) {
    std::vector<Rgb> c(256, Rgb{0, 0, 0});
    switch (resourceId) {
    case 404: return DefaultPalette();
    // Only the two ends of the default table are kept, 0 to 9 and 246 to 255; the 236 entries
    // between them stay black.
    case 408: {
        const std::vector<Rgb> d = DefaultPalette();
        for (int i = 0; i < 10; ++i) c[size_t(i)] = d[size_t(i)];
        for (int i = 246; i < 256; ++i) c[size_t(i)] = d[size_t(i)];
        return c;
    }
    case 405:
        for (int i = 0; i < 256; ++i) c[size_t(i)] = {i, i, i};
        return c;
    case 402:
        // The index is split into three bits of red, three of green and two of blue, each scaled
        // to 0 to 255 with the fraction cut. Index 109 is 011 011 01 in binary, so it gives 3 *
        // 255 / 7 = 109 for red and green and 1 * 255 / 3 = 85 for blue.
        for (int i = 0; i < 256; ++i) c[size_t(i)] = {(i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3};
        return c;
    case 406: {
        const Rgb sys[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        // Only the first 16 entries are set; 16 to 255 must read as black.
        for (int i = 0; i < 16; ++i) c[size_t(i)] = sys[i];
        return c;
    }
    case 407: return std::vector<Rgb>(256, Rgb{255, 255, 255});
    default: return c;
    }
}

// The element at index must be a CRuvo2Palette, since the cast's result is used at once. The tests
// in this file assert GetSize() first, so that a short list ends the test before this is reached.
// The reference is to the array's element and lasts no longer than it.
const CRuvo2Palette& PaletteAt(const CBaseDataPtrArray& palettes, int index) {
    return *dynamic_cast<const CRuvo2Palette*>(palettes.GetAt(index));
}

// Own-format files built by hand.
void PutChunk(Bytes& out, uint16_t tag, const Bytes& payload, int64_t declaredLength = -1) {
    // A negative declaredLength means the payload's real size. Any other value is written as
    // given, which lets a test build a chunk whose length field disagrees with its content. The
    // parameter has 64 bits so that -1 stays apart from every 32-bit length.
    const uint32_t n = declaredLength < 0 ? uint32_t(payload.size()) : uint32_t(declaredLength);
    // The tag takes two bytes and the length four, both low byte first: tag 1000 with two payload
    // bytes starts E8 03 02 00 00 00.
    out.insert(out.end(),
               {uint8_t(tag), uint8_t(tag >> 8), uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
    out.insert(out.end(), payload.begin(), payload.end());
}

// Wraps a chunk stream in the own format's 16-byte header: nine bytes of magic, a two-byte
// version, one byte of 1 and the four-byte length of the stream before compression. The zlib data
// follows. declaredLength works as in PutChunk(), here for the length of the whole stream.
Bytes OwnFile(const Bytes& stream, int64_t declaredLength = -1, uint16_t version = 0) {
    Bytes file = {'R', 'U', 'V', 'O', '2', ' ', 'P', 'A', 'L', uint8_t(version), uint8_t(version >> 8), 1};
    const uint32_t n = declaredLength < 0 ? uint32_t(stream.size()) : uint32_t(declaredLength);
    file.insert(file.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
    // compressBound() is only an upper limit. compress() replaces packedSize with the real size,
    // and just that many bytes are appended; the unused end of the buffer would otherwise trail
    // the file.
    uLongf packedSize = compressBound(uLong(stream.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, stream.data(), uLong(stream.size()));
    file.insert(file.end(), packed.begin(), packed.begin() + long(packedSize));
    return file;
}

// Two palettes of four colours: 1000 holds the colour count and comes once, 1001 a name, 1002 the
// colours, 1003 the alphas, 1005 an index byte with a comment, and 1004 the group flag. A further
// 1001 begins the next palette, so the chunks after it belong to "sea".
Bytes TwoPaletteStream() {
    Bytes s;
    PutChunk(s, 1000, {4, 0});
    PutChunk(s, 1001, {'s', 'k', 'y'});
    PutChunk(s, 1002, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    PutChunk(s, 1003, {255, 0, 128, 255});
    PutChunk(s, 1005, {2, 'o', 'k'});
    PutChunk(s, 1005, {9, 'x'});  // past the colour count: ignored
    PutChunk(s, 1001, {'s', 'e', 'a'});
    PutChunk(s, 1002, Bytes(40, 7));  // longer than 4 colours: the rest is not read
    PutChunk(s, 1004, {1});
    PutChunk(s, 2000, {1, 2, 3});  // unknown: skipped
    return s;
}

// Members are built in the order they are declared, so dir exists before root uses its path, and
// root lets go of the folder before dir ends. Only the own format is registered; the tests below
// read the older header and JASC text through it as well, since those files also end in .pal.
class PaletteFiles : public ::testing::Test {
protected:
    PaletteFiles() { formats.Add(std::make_unique<CSerializerPaletteRuvo2>()); }

    TempDir dir;
    SettingsRoot root{dir};
    RecordingHost host;
    SourceResources resources;
    CSerializerList formats;
};

TEST_F(PaletteFiles, BuiltinPalettesHoldTheirTables) {
    CPaletteEntryManager entries;
    // The settings folder is new and empty here, which is the state of a program that has not
    // saved a list yet.
    entries.Load();
    ASSERT_EQ(entries.GetCount(), 7) << "a fresh installation lists the built-ins";
    for (int e = 0; e < entries.GetCount(); ++e) {
        const auto& builtin = CPaletteEntryManager::kBuiltinPalettes[size_t(e)];
        EXPECT_EQ(entries.GetName(e), builtin.title);
        EXPECT_EQ(entries.GetPath(e), std::string("ruvo2:") + builtin.fileName);
        CBaseDataPtrArray palettes;
        ASSERT_TRUE(LoadPaletteFile(entries.GetPath(e), palettes, formats)) << entries.GetPath(e);
        ASSERT_EQ(palettes.GetSize(), 1);
        const CRuvo2Palette& palette = PaletteAt(palettes, 0);
        // The stored name is the text "0", not the title shown in the entry list.
        EXPECT_EQ(palette.GetName(), "0");
        ASSERT_EQ(palette.GetColorCount(), 256);
        const std::vector<Rgb> expected = ExpectedColors(builtin.resourceId);
        ASSERT_EQ(expected.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            const uint8_t* bgr = palette.GetColor(i);
            // Colours lie in memory as blue, green, red, while the tables are written red first,
            // hence the swapped indexes. ASSERT ends the test at the first wrong colour, so one
            // shifted table does not print hundreds of failures.
            ASSERT_EQ((Rgb{bgr[2], bgr[1], bgr[0]}), expected[size_t(i)]) << builtin.fileName << " index " << i;
            ASSERT_EQ(palette.GetAlpha()[i], 255);
        }
    }
    EXPECT_TRUE(host.boxes.empty());
    // The path is held in two places, this function and the palette editor's constant; a change to
    // one without the other fails here.
    EXPECT_EQ(GetDefaultRgbModePalettePath(), "ruvo2:Ruvo2.pal");
    EXPECT_EQ(GetDefaultRgbModePalettePath(), CPaletteEditor::kDefaultRgbModePalette) << "the palette editor's default";
}

TEST_F(PaletteFiles, BuiltinNamesAreFoundIgnoringCaseAndOnlyBehindThePrefix) {
    // Letter case is ignored in the prefix as well as in the name. The result is the resource id,
    // or -1 when the name is unknown or the prefix is absent, even if the file name itself is that
    // of a built-in.
    EXPECT_EQ(CPaletteEntryManager::FindBuiltinPalette("ruvo2:Grayscale.pal"), 405);
    EXPECT_EQ(CPaletteEntryManager::FindBuiltinPalette("RUVO2:grayscale.PAL"), 405);
    EXPECT_EQ(CPaletteEntryManager::FindBuiltinPalette("ruvo2:Nothing.pal"), -1);
    EXPECT_EQ(CPaletteEntryManager::FindBuiltinPalette("/tmp/Grayscale.pal"), -1);
    CPaletteEntryManager entries;
    entries.Load();
    // The indexes just outside the list, -1 and GetCount(), give an empty path, so a caller may
    // pass a "nothing selected" index.
    EXPECT_EQ(entries.GetPath(-1), "");
    EXPECT_EQ(entries.GetPath(entries.GetCount()), "");
}

TEST_F(PaletteFiles, UnknownBuiltinNameFailsWithAMessage) {
    CBaseDataPtrArray palettes;
    EXPECT_FALSE(LoadPaletteFile("ruvo2:Nothing.pal", palettes, formats));
    // Exactly one box: the failure must not be reported a second time on its way up through the
    // calls.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ファイルのオープンに失敗しました。\n\nruvo2:Nothing.pal");
    EXPECT_EQ(palettes.GetSize(), 0);
}

TEST_F(PaletteFiles, ReaderRefusalsShowTheirMessages) {
    // The path is judged in steps: first whether anything is left of it without blanks, then its
    // extension, then the file. Neither named file is created, yet colours.xyz gets the message
    // about the format, so the extension is checked before the file is opened.
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"   ", "パレットファイル名が有りません。"},
        {dir.File("colours.xyz"), "この形式には対応していません。\n\n" + dir.File("colours.xyz")},
        {dir.File("missing.pal"), "ファイルのオープンに失敗しました。\n\n" + dir.File("missing.pal")},
    };
    for (const Case& c : cases) {
        // The host outlives the loop's passes, so boxes left from the case before would upset the
        // count of one below.
        host.boxes.clear();
        CBaseDataPtrArray palettes;
        EXPECT_FALSE(LoadPaletteFile(c.path, palettes, formats)) << c.path;
        ASSERT_EQ(host.boxes.size(), 1u) << c.path;
        EXPECT_EQ(host.boxes[0].text, c.message);
    }
}

TEST_F(PaletteFiles, OwnFormatKeepsNamesColoursAlphasCommentsAndGroups) {
    const std::string path = dir.File("two.pal");
    WriteAllBytes(path, OwnFile(TwoPaletteStream()));
    CBaseDataPtrArray palettes;
    // The blanks around the path must be trimmed before the extension is looked up and the file
    // opened.
    ASSERT_TRUE(LoadPaletteFile("  " + path + " ", palettes, formats));
    ASSERT_EQ(palettes.GetSize(), 2);
    const CRuvo2Palette& sky = PaletteAt(palettes, 0);
    const CRuvo2Palette& sea = PaletteAt(palettes, 1);
    EXPECT_EQ(sky.GetName(), "sky");
    EXPECT_EQ(sea.GetName(), "sea");
    // Numbers follow the order in the file, starting at 0.
    EXPECT_EQ(sky.GetNumber(), 0);
    EXPECT_EQ(sea.GetNumber(), 1);
    ASSERT_EQ(sky.GetColorCount(), 4);
    // The colour chunk's bytes are kept in file order, so the first colour is blue 1, green 2, red
    // 3.
    EXPECT_EQ(Bytes(sky.GetColors(), sky.GetColors() + 12), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Bytes(sky.GetAlpha(), sky.GetAlpha() + 4), (Bytes{255, 0, 128, 255}));
    EXPECT_EQ(sky.GetComment(2), "ok");
    EXPECT_FALSE(sky.IsGrouped());
    EXPECT_TRUE(sea.IsGrouped());
    // The chunk held 40 bytes, of which the first 12 make the four colours.
    EXPECT_EQ(Bytes(sea.GetColors(), sea.GetColors() + 12), Bytes(12, 7));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PaletteFiles, NewerVersionWarnsOnlyWhenInteractive) {
    const std::string path = dir.File("v1.pal");
    // Version 1 is one above the 0 that the other files here carry. The content is unchanged, so
    // both reads must succeed and only the warning may differ.
    WriteAllBytes(path, OwnFile(TwoPaletteStream(), -1, 1));
    CSerializerPaletteRuvo2 format;
    CBaseDataPtrArray quiet, asked;
    // The last argument says whether Read() may show boxes about the file. Without it the newer
    // version is read silently; with it one box comes up and both palettes are still read.
    ASSERT_TRUE(format.Read(path, quiet, false));
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_TRUE(format.Read(path, asked, true));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(asked.GetSize(), 2);
}

TEST_F(PaletteFiles, OlderOwnFormatAndJascText) {
    // The older layout has an eight-byte magic and two more bytes, then 256 uncompressed colours
    // stored red first, which makes 778 bytes. Entry 200 is written as 200, 7, 55 and must come
    // back as blue 55, green 7, red 200.
    Bytes old = {'R', 'U', 'V', 'O', ' ', 'P', 'A', 'L', 0, 0};
    for (int i = 0; i < 256; ++i) old.insert(old.end(), {uint8_t(i), 7, uint8_t(255 - i)});
    WriteAllBytes(dir.File("old.pal"), old);
    // The last two lines are odd on purpose. Two blanks in a row enclose an empty number that
    // counts as 0, so "1  2" is red 1, green 0, blue 2. Numbers outside a byte keep their low
    // eight bits: 300 becomes 44 and -1 becomes 255.
    const std::string jasc = "JASC-PAL\r\n0100\r\n3\r\n10 20 30\r\n1  2\r\n300 -1 5\r\n";
    WriteAllBytes(dir.File("jasc.pal"), Bytes(jasc.begin(), jasc.end()));
    CBaseDataPtrArray palettes;
    ASSERT_TRUE(LoadPaletteFile(dir.File("old.pal"), palettes, formats));
    // A second load into the same array appends, so the JASC palette is found at index 1 behind
    // the older one.
    ASSERT_TRUE(LoadPaletteFile(dir.File("jasc.pal"), palettes, formats));
    ASSERT_EQ(palettes.GetSize(), 2);
    const CRuvo2Palette& older = PaletteAt(palettes, 0);
    ASSERT_EQ(older.GetColorCount(), 256);
    EXPECT_EQ(Bytes(older.GetColor(200), older.GetColor(200) + 3), (Bytes{55, 7, 200}));
    const CRuvo2Palette& text = PaletteAt(palettes, 1);
    ASSERT_EQ(text.GetColorCount(), 3);
    EXPECT_EQ(Bytes(text.GetColors(), text.GetColors() + 9), (Bytes{30, 20, 10, 2, 0, 1, 5, 255, 44}));
}

// Damaged files: an error, and the palettes the caller had stay as they were.
TEST_F(PaletteFiles, DamagedFilesChangeNothing) {
    const Bytes good = OwnFile(TwoPaletteStream());
    Bytes zeroCount, overCount, chunkPastEnd;
    // The count has two bytes, low byte first: {0, 0} is 0, and {1, 1} further down is 257, the
    // first value above the limit of 256.
    PutChunk(zeroCount, 1000, {0, 0});
    PutChunk(zeroCount, 1001, {'z'});
    PutChunk(overCount, 1000, {1, 1});
    PutChunk(overCount, 1001, {'o'});
    PutChunk(chunkPastEnd, 1000, {4, 0});
    // The name chunk claims 5000 bytes but has one, so its end lies far outside the inflated
    // stream although the zlib data itself is in order.
    PutChunk(chunkPastEnd, 1001, {'p'}, 5000);
    const std::string jascNoCount = "JASC-PAL\r\n0100\r\n0\r\n";
    // An empty message means that only the path is looked for in the box. The two wrong stream
    // lengths fail differently: 0x7FFFFFFF is refused as a damaged file, while 20 is accepted as a
    // length and then proves too small when the stream is inflated.
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"magic cut", Bytes(good.begin(), good.begin() + 5), ""},
        {"header cut", Bytes(good.begin(), good.begin() + 13), ""},
        {"stream cut", Bytes(good.begin(), good.end() - 6), "圧縮データ展開中にエラーが発生しました。"},
        {"zero colour count", OwnFile(zeroCount), "パレットファイルが壊れています。"},
        {"colour count past 256", OwnFile(overCount), "パレットファイルが壊れています。"},
        {"declared length too long", OwnFile(TwoPaletteStream(), 0x7FFFFFFF), "パレットファイルが壊れています。"},
        {"declared length too short", OwnFile(TwoPaletteStream(), 20), "圧縮データ展開中にエラーが発生しました。"},
        {"chunk past the stream", OwnFile(chunkPastEnd), ""},
        {"old table cut", Bytes{'R', 'U', 'V', 'O', ' ', 'P', 'A', 'L', 0, 0, 1, 2}, ""},
        {"jasc without colours", Bytes(jascNoCount.begin(), jascNoCount.end()),
         "１色も読み込むことが出来ませんでした。"},
        {"jasc of two lines", Bytes{'J', 'A', 'S', 'C', '-', 'P', 'A', 'L', '\n', '0', '1', '0', '0'},
         "このファイルはJASC-PAL形式ではありません。"},
        {"other file", Bytes(30, 'x'), "このファイルはRUVO2パレット形式ではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.boxes.clear();
        const std::string path = dir.File("bad.pal");
        WriteAllBytes(path, c.bytes);
        CBaseDataPtrArray palettes;
        // The array starts with one palette, so a failed load has something to spoil. The plain
        // pointer is kept to compare identity afterwards.
        auto* kept = new CRuvo2Palette();
        ASSERT_TRUE(kept->Init(2, 0, false));
        // A mark in the second colour; a reader that wrote into the caller's palette before
        // finding the damage would wipe it.
        kept->GetColor(1)[0] = 99;
        palettes.InsertElement(0, kept, true, true);
        EXPECT_FALSE(LoadPaletteFile(path, palettes, formats));
        ASSERT_EQ(host.boxes.size(), 1u);
        if (!c.message.empty())
            EXPECT_EQ(host.boxes[0].text, c.message + "\n\n" + path);
        else
            EXPECT_NE(host.boxes[0].text.find(path), std::string::npos);
        ASSERT_EQ(palettes.GetSize(), 1);
        // Comparing the pointer also catches a reader that swaps the palette for an equal copy.
        EXPECT_EQ(palettes.GetAt(0), kept);
        EXPECT_EQ(kept->GetColorCount(), 2);
        EXPECT_EQ(kept->GetColor(1)[0], 99);
    }
}

TEST_F(PaletteFiles, EntryListIsSavedAndLoadedBackAndLegacyPathsBecomeBuiltins) {
    CPaletteEntryManager entries;
    // The entry with an empty title and path in the middle must survive the round trip; a loader
    // that took it for the end of the list would lose "x".
    ASSERT_TRUE(entries.Replace({{"mine", "/home/me/mine.pal"}, {"", ""}, {"x", "/a/x.pal"}}));
    CPaletteEntryManager loaded;
    loaded.Load();
    EXPECT_EQ(loaded.GetEntries(), entries.GetEntries());

    // Fewer entries leave none of the old keys behind.
    ASSERT_TRUE(entries.Replace({{"only", "/a/only.pal"}}));
    // Keys are numbered from 0 with three digits, so Title002 belonged to the third entry of the
    // longer list. The object is used again after later saves, and its reads must show what
    // Replace() has written since it was made.
    const CIniFile ini(CPaletteEntryManager::kSettingsFile);
    EXPECT_EQ(ini.GetString("General", "Title002"), "");
    ASSERT_TRUE(entries.Replace({}));
    loaded.Load();
    EXPECT_EQ(loaded.GetCount(), 0) << "an emptied list stays empty";
    // The stored 0 is what tells an emptied list from a missing one. The default of -1 would show
    // up if the key had been removed, and a loader finding no count would bring back the
    // built-ins.
    EXPECT_EQ(ini.GetInt("General", "Count", -1), 0);

    ini.WriteInt("General", "Count", 2);
    ini.WriteString("General", "Title000", "grey");
    // A path into the program's own palette folder turns into the built-in's prefixed path, in the
    // built-in's own spelling although the file name here is in capitals. The same file name in
    // another folder stays as it is.
    ini.WriteString("General", "Path000", GetExeFolder() + "System/Palette/GRAYSCALE.PAL");
    ini.WriteString("General", "Title001", "elsewhere");
    ini.WriteString("General", "Path001", "/elsewhere/Grayscale.pal");
    loaded.Load();
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetPath(0), "ruvo2:Grayscale.pal");
    EXPECT_EQ(loaded.GetPath(1), "/elsewhere/Grayscale.pal");

    // Paths compare exactly: another case of the program's folder is another folder.
    std::string folder = GetExeFolder() + "System/Palette/";
    // toupper() is only defined for values of an unsigned char, so the lambda takes one; a
    // negative char from a non-ASCII folder name would be outside its range. "System/Palette/" has
    // small letters, so the result differs from the real folder whatever that is called.
    std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    ini.WriteString("General", "Path000", folder + "Grayscale.pal");
    loaded.Load();
    EXPECT_EQ(loaded.GetPath(0), folder + "Grayscale.pal");

    // A count past the stored keys ends with them.
    ini.WriteInt("General", "Count", 2000000000);
    loaded.Load();
    EXPECT_EQ(loaded.GetCount(), 2);
}

TEST_F(PaletteFiles, AFailedEntryListSaveIsReportedAndKeepsTheList) {
    CPaletteEntryManager entries;
    ASSERT_TRUE(entries.Replace({{"kept", "/a/kept.pal"}}));
    // Something that is not a settings file stands in the way of the write.
    const std::string path = CIniFile(CPaletteEntryManager::kSettingsFile).GetPath();
    // The file has to go first, since a directory cannot be created under a name in use. From here
    // on the "kept" entry exists only in memory.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // The list in memory may change only after the write has succeeded, so a failed Replace()
    // leaves the old entry in place for the checks below.
    EXPECT_FALSE(entries.Replace({{"new", "/a/new.pal"}}));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    ASSERT_EQ(entries.GetCount(), 1);
    EXPECT_EQ(entries.GetName(0), "kept");
    // The directory is still empty, so a plain remove() is enough to take it away.
    std::filesystem::remove(path);
}

}  // namespace
