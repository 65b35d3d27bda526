// The palette formats' writers and the ACT, CSV and TXT readers: round trips,
// the files checked with Python and g++, odd and damaged files, and saves
// that fail without touching the target.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerList.h"
#include "palette/CSerializerPaletteAct.h"
#include "palette/CSerializerPaletteCsv.h"
#include "palette/CSerializerPaletteRgbquad.h"
#include "palette/CSerializerPaletteRuvo2.h"
#include "palette/LoadPaletteFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The element must be a CRuvo2Palette, because the cast's result is used at once; index 0 needs a
// load that has succeeded.
const CRuvo2Palette& PaletteAt(const CBaseDataPtrArray& palettes, int index) {
    return *dynamic_cast<const CRuvo2Palette*>(palettes.GetAt(index));
}

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Runs a shell command; its output (standard error included) goes to *output.
int RunCommand(const std::string& command, std::string* output) {
    // Standard error is joined to standard output, so a failing script's traceback or a compiler's
    // messages land in *output and are printed with the failed assertion.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    output->clear();
    char buffer[4096];
    // fread() returns short counts as well as full ones, so exactly n bytes are appended, and a
    // count of 0 ends the loop at the end of the output.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    // Closing comes after the output has been read to its end, so the child is not cut off while
    // writing. pclose() waits for it and gives a wait status, not an exit code.
    const int status = pclose(pipe);
    // A command ended by a signal has no exit code and gives -1, as does a pipe that could not be
    // opened, so a check for 0 covers these cases too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes the script to check.py in dir, replacing the one from an earlier call, and returns its
// exit code. args goes to the shell as it stands, so blanks in it separate arguments; callers pass
// several paths that way.
int RunPython(const TempDir& dir, const std::string& script, const std::string& args, std::string* output) {
    const std::string path = dir.File("check.py");
    WriteAllBytes(path, BytesOf(script));
    return RunCommand("/usr/bin/python3 " + path + " " + args, output);
}

// Colour i of palette p is (red, green, blue) = (p * 50 + i, i * 3, 255 - i).
void FillColors(CRuvo2Palette& palette, int p) {
    // Values wrap at 256. With 256 colours the last green is 255 * 3 = 765, stored as 253, which
    // the ACT test below expects. The factor 50 gives each palette its own first red, so a writer
    // that saves the wrong palette is noticed.
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        uint8_t* bgr = palette.GetColor(i);
        bgr[2] = uint8_t(p * 50 + i);
        bgr[1] = uint8_t(i * 3);
        bgr[0] = uint8_t(255 - i);
    }
}

// Registers the five palette formats, so that FindByPath() and LoadPaletteFile() have them all to
// choose from by extension. A test adds its files to dir and usually fills data through
// MakeDocument().
class PaletteFormats : public ::testing::Test {
protected:
    PaletteFormats() {
        formats.Add(std::make_unique<CSerializerPaletteRuvo2>());
        formats.Add(std::make_unique<CSerializerPaletteTxt>());
        formats.Add(std::make_unique<CSerializerPaletteCsv>());
        formats.Add(std::make_unique<CSerializerPaletteRgbquad>());
        formats.Add(std::make_unique<CSerializerPaletteAct>());
    }

    // A document of paletteCount palettes of colorCount colours; the last is the edit palette.
    void MakeDocument(int colorCount, int paletteCount) {
        // The last argument makes Create() add palette 0, so the loop below starts at 1. A failed
        // ASSERT leaves only this helper and the calling test goes on, so its later failures may
        // have their cause here.
        ASSERT_TRUE(data.Create(4, 4, 8, colorCount, 0, true));
        for (int p = 1; p < paletteCount; ++p) ASSERT_TRUE(data.InsertNewPalette(p));
        for (int p = 0; p < paletteCount; ++p) FillColors(*data.GetPalette(p), p);
        // Formats that hold a single palette save the current one. Making it the last instead of
        // the first shows up a writer that simply takes palette 0.
        data.GetPalettes().SetCurrentIndex(paletteCount - 1);
    }

    TempDir dir;
    RecordingHost host;
    CSerializerList formats;
    CRuvo2Data data;
};

// The palettes handed over to the open commands keep their palette groups.
TEST_F(PaletteFormats, PalettesHandedOverKeepTheirGroups) {
    MakeDocument(16, 4);
    data.GetPalette(1)->SetGrouped(true);
    data.GetPalette(3)->SetGrouped(true);
    const std::string path = dir.File("groups.pal");
    CSerializerPaletteRuvo2 own;
    ASSERT_TRUE(own.Write(path, data)) << own.GetErrorText();
    // This overload hands over the palettes themselves and not an array that contains them. The
    // caller owns each one, which is why GetOwner() must be null below.
    std::vector<std::unique_ptr<CRuvo2Palette>> palettes;
    ASSERT_TRUE(LoadPaletteFile(path, palettes, formats));
    ASSERT_EQ(palettes.size(), 4u);
    for (size_t p = 0; p < palettes.size(); ++p) {
        // Groups were set on palettes 1 and 3 of 0 to 3, so the odd ones must be grouped and the
        // even ones not.
        EXPECT_EQ(palettes[p]->IsGrouped(), p % 2 == 1) << p;
        EXPECT_EQ(palettes[p]->GetOwner(), nullptr) << p;
    }
}

TEST_F(PaletteFormats, OwnFormatKeepsEveryPaletteAndPythonSeesItsChunks) {
    MakeDocument(16, 3);
    CRuvo2Palette& first = *data.GetPalette(0);
    // Only the first palette gets a double-byte name, a changed alpha and comments, and only the
    // last one is grouped. A value written to the wrong palette therefore changes both the
    // comparison and the chunk list.
    first.SetName("空");
    first.GetAlpha()[3] = 7;
    first.SetComment(2, "ok");
    first.SetComment(5, "夕焼け");
    data.GetPalette(2)->SetGrouped(true);
    const std::string path = dir.File("three.pal");
    CSerializerPaletteRuvo2 own;
    // The own format offers saving all palettes and no other option.
    EXPECT_EQ(own.GetSaveFeatures(), unsigned(IPaletteFileWriter::kSaveAllPalettes));
    ASSERT_TRUE(own.Write(path, data)) << own.GetErrorText();

    CBaseDataPtrArray palettes;
    ASSERT_TRUE(LoadPaletteFile(path, palettes, formats));
    ASSERT_EQ(palettes.GetSize(), 3);
    for (int p = 0; p < 3; ++p) {
        const CRuvo2Palette& read = PaletteAt(palettes, p);
        const CRuvo2Palette& written = *data.GetPalette(p);
        EXPECT_EQ(read.GetNumber(), p);
        EXPECT_EQ(read.GetName(), written.GetName());
        ASSERT_EQ(read.GetColorCount(), 16);
        // 48 bytes are 16 colours of three bytes; the alphas are a separate array with one byte
        // per colour.
        EXPECT_EQ(Bytes(read.GetColors(), read.GetColors() + 48), Bytes(written.GetColors(), written.GetColors() + 48));
        EXPECT_EQ(Bytes(read.GetAlpha(), read.GetAlpha() + 16), Bytes(written.GetAlpha(), written.GetAlpha() + 16));
        EXPECT_EQ(read.IsGrouped(), p == 2);
    }
    EXPECT_EQ(PaletteAt(palettes, 0).GetComment(2), "ok");
    EXPECT_EQ(PaletteAt(palettes, 0).GetComment(5), "夕焼け");

    // The header as laid out, then the inflated stream's chunks in order.
    const char* script = R"(
import struct, sys, zlib
raw = open(sys.argv[1], 'rb').read()
magic, version, mode, length = struct.unpack('<9sHBI', raw[:16])
stream = zlib.decompress(raw[16:])
assert magic == b'RUVO2 PAL' and version == 0 and mode == 1 and length == len(stream), (magic, version, mode)
at, tags = 0, []
while at < len(stream):
    tag, size = struct.unpack('<HI', stream[at:at + 6])
    tags.append('%d:%d' % (tag, size))
    at += 6 + size
print(' '.join(tags))
)";
    std::string out;
    ASSERT_EQ(RunPython(dir, script, path, &out), 0) << out;
    const std::string sjisLength = std::to_string(1 + 6);  // index byte and three double-byte characters
    // The count comes once, then every palette has its name, 48 bytes of colours and 16 of alphas.
    // Comment chunks exist only for colours that have a comment, and 1004 only for the grouped
    // palette. The first name is one double-byte character, hence 1001:2, and "ok" with its index
    // byte gives 1005:3.
    EXPECT_EQ(out, "1000:2 1001:2 1002:48 1003:16 1005:3 1005:" + sjisLength +
                       " 1001:1 1002:48 1003:16 1001:1 1002:48 "
                       "1003:16 1004:1\n");
}

TEST_F(PaletteFormats, PythonBuiltOwnAndJascFilesAndBuiltinsInflateAsLaidOut) {
    // Builds files independently of the program's writers. The comments stand before the alphas,
    // unlike in the program's own files, and the first comment chunk lacks even its index byte.
    // jasc.pal is written next to py.pal, with its line ends turned into CR LF. For the built-ins
    // the script prints the real inflated length beside the one in the header.
    const char* build = R"(
import struct, sys, zlib
def chunk(tag, payload): return struct.pack('<HI', tag, len(payload)) + payload
s = chunk(1000, struct.pack('<H', 2)) + chunk(1001, b'py') + chunk(1002, bytes([1, 2, 3, 4, 5, 6]))
s += chunk(1005, b'') + chunk(1005, bytes([1]) + b'hi') + chunk(1003, bytes([9, 8]))
open(sys.argv[1], 'wb').write(b'RUVO2 PAL' + struct.pack('<HBI', 0, 1, len(s)) + zlib.compress(s))
with open(sys.argv[1].replace('py.pal', 'jasc.pal'), 'w', newline='\r\n') as f:
    f.write('JASC-PAL\n0100\n2\n255 128 0\n1 2 3\n')
for path in sys.argv[2:]:
    raw = open(path, 'rb').read()
    print(len(zlib.decompress(raw[16:])), struct.unpack('<I', raw[12:16])[0])
)";
    std::string builtins;
    // The leading blank separates each path from the one before it, and the first from py.pal.
    for (int id = 402; id <= 408; ++id)
        builtins += std::string(" ") + SourceResourcesDir() + "/PAL/" + std::to_string(id);
    std::string out;
    ASSERT_EQ(RunPython(dir, build, dir.File("py.pal") + builtins, &out), 0) << out;
    std::string expected;
    // 1051 is the sum for one palette of 256 colours with a name of one byte, counting six bytes
    // of tag and length per chunk: 8 for the count, 7 for the name, 774 for the colours and 262
    // for the alphas.
    for (int id = 402; id <= 408; ++id) expected += "1051 1051\n";
    EXPECT_EQ(out, expected);

    CBaseDataPtrArray palettes;
    ASSERT_TRUE(LoadPaletteFile(dir.File("py.pal"), palettes, formats));
    ASSERT_EQ(palettes.GetSize(), 1);
    const CRuvo2Palette& read = PaletteAt(palettes, 0);
    EXPECT_EQ(read.GetName(), "py");
    ASSERT_EQ(read.GetColorCount(), 2);
    EXPECT_EQ(Bytes(read.GetColors(), read.GetColors() + 6), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Bytes(read.GetAlpha(), read.GetAlpha() + 2), (Bytes{9, 8}));
    EXPECT_EQ(read.GetComment(0), "") << "an empty comment chunk is ignored";
    EXPECT_EQ(read.GetComment(1), "hi");

    // Loading into the same array appends, so this palette is at index 1. JASC text is red first:
    // "255 128 0" is stored as 0, 128, 255.
    ASSERT_TRUE(LoadPaletteFile(dir.File("jasc.pal"), palettes, formats));
    ASSERT_EQ(palettes.GetSize(), 2);
    const CRuvo2Palette& jasc = PaletteAt(palettes, 1);
    ASSERT_EQ(jasc.GetColorCount(), 2);
    EXPECT_EQ(Bytes(jasc.GetColors(), jasc.GetColors() + 6), (Bytes{0, 128, 255, 3, 2, 1}));
}

TEST_F(PaletteFormats, ActHoldsTheTableAndATrailerWhenNeeded) {
    MakeDocument(16, 1);
    CSerializerPaletteAct act;
    ASSERT_TRUE(act.Write(dir.File("plain.act"), data)) << act.GetErrorText();
    // With transparency on, the trailer's second number is the background colour's index, here 5;
    // without it the number is 65535.
    data.GetPaletteSaveOption().m_transparent = 1;
    data.GetBackColor().m_index = 5;
    ASSERT_TRUE(act.Write(dir.File("clear.act"), data));
    // A full table of 256 colours needs no colour count, so without transparency this file must
    // end after its 768 bytes.
    CRuvo2Data full;
    ASSERT_TRUE(full.Create(4, 4, 8, 256, 0, true));
    FillColors(*full.GetPalette(0), 0);
    ASSERT_TRUE(act.Write(dir.File("full.act"), full));

    // The table has room for 256 colours whatever the palette's size, so the script can unpack all
    // of them. A trailer adds two 16-bit numbers, high byte first, which makes 772 bytes.
    const char* script = R"(
import struct, sys
for path in sys.argv[1:]:
    raw = open(path, 'rb').read()
    rgb = [struct.unpack('BBB', raw[i * 3:i * 3 + 3]) for i in range(256)]
    trailer = struct.unpack('>HH', raw[768:772]) if len(raw) == 772 else ()
    print(len(raw), rgb[1], rgb[15], rgb[16], rgb[255], trailer)
)";
    std::string out;
    ASSERT_EQ(
        RunPython(dir, script, dir.File("plain.act") + " " + dir.File("clear.act") + " " + dir.File("full.act"), &out),
        0)
        << out;
    // Index 16 is the first beyond the 16 colours: black filling in the first two files, a real
    // colour in the third. The last green, 253, is 765 wrapped to a byte.
    EXPECT_EQ(out,
              "772 (1, 3, 254) (15, 45, 240) (0, 0, 0) (0, 0, 0) (16, 65535)\n"
              "772 (1, 3, 254) (15, 45, 240) (0, 0, 0) (0, 0, 0) (16, 5)\n"
              "768 (1, 3, 254) (15, 45, 240) (16, 48, 239) (255, 253, 0) ()\n");

    // A table Python writes with a 16-colour trailer reads as 256 colours.
    const char* build = R"(
import struct, sys
open(sys.argv[1], 'wb').write(bytes(range(256)) * 3 + struct.pack('>HH', 16, 0xFFFF))
)";
    ASSERT_EQ(RunPython(dir, build, dir.File("py.act"), &out), 0) << out;
    CBaseDataPtrArray palettes;
    ASSERT_TRUE(LoadPaletteFile(dir.File("py.act"), palettes, formats));
    const CRuvo2Palette& read = PaletteAt(palettes, 0);
    ASSERT_EQ(read.GetColorCount(), 256);
    // The table keeps its 256 colours despite the trailer's 16; the reader sets up a colour
    // selection besides.
    EXPECT_NE(read.GetColorSelection(), nullptr);
    // Byte n of the table is n modulo 256 and colour i starts at byte 3 * i. Colour 1 is thus 3,
    // 4, 5 and colour 255 is 253, 254, 255 as red, green, blue, and both come back in reverse.
    EXPECT_EQ(Bytes(read.GetColor(1), read.GetColor(1) + 3), (Bytes{5, 4, 3}));
    EXPECT_EQ(Bytes(read.GetColor(255), read.GetColor(255) + 3), (Bytes{255, 254, 253}));
}

TEST_F(PaletteFormats, CsvAndTxtAreReadByPythonAndReadBack) {
    MakeDocument(4, 2);
    for (const char* name : {"list.csv", "list.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        // The list returns a CSerializer, while Write() belongs to the separate IPaletteFileWriter
        // interface, so a cast at run time is needed; it gives null for a format that does not
        // write palettes.
        auto* writer = dynamic_cast<IPaletteFileWriter*>(formats.FindByPath(path, CSerializer::kCapsWrite));
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->Write(path, data));
        // Four CR LF pairs and four LF in all mean that every line ends in CR LF and no LF stands
        // alone. The file is then opened with newline='' so that the csv module sees the line ends
        // unchanged.
        const char* script = R"(
import csv, sys
delimiter = '\t' if sys.argv[1].endswith('.txt') else ','
raw = open(sys.argv[1], 'rb').read()
assert raw.count(b'\r\n') == 4 and raw.count(b'\n') == 4, raw
with open(sys.argv[1], newline='') as f:
    print(';'.join(' '.join(row) for row in csv.reader(f, delimiter=delimiter)))
)";
        std::string out;
        ASSERT_EQ(RunPython(dir, script, path, &out), 0) << out;
        // The reds start at 50, so this is palette 1, the edit palette; palette 0 would start at
        // 0.
        EXPECT_EQ(out, "50 0 255;51 3 254;52 6 253;53 9 252\n");
        CBaseDataPtrArray palettes;
        ASSERT_TRUE(LoadPaletteFile(path, palettes, formats));
        const CRuvo2Palette& read = PaletteAt(palettes, 0);
        ASSERT_EQ(read.GetColorCount(), 4);
        EXPECT_EQ(Bytes(read.GetColors(), read.GetColors() + 12),
                  Bytes(data.GetPalette(1)->GetColors(), data.GetPalette(1)->GetColors() + 12));
    }
}

TEST_F(PaletteFormats, RgbquadSourceCompilesAndPrintsTheColours) {
    MakeDocument(3, 1);
    const std::string path = dir.File("palette.cpp");
    CSerializerPaletteRgbquad rgbquad;
    // Comparing for equality also makes sure that the format does not offer to read.
    EXPECT_EQ(rgbquad.GetCaps(), int(CSerializer::kCapsWrite));
    ASSERT_TRUE(rgbquad.Write(path, data)) << rgbquad.GetErrorText();
    // Each colour is written blue, green, red and a reserved 0, the order of RGBQUAD's members,
    // with numbers padded to three places. Colour 1 is red 1, green 3, blue 254 and so gives "254,
    // 3  , 1  , 0  ,".
    EXPECT_EQ(TextOf(ReadAllBytes(path)),
              "RGBQUAD arqPalette[3] = {\r\n\t255, 0  , 0  , 0  ,\r\n"
              "\t254, 3  , 1  , 0  ,\r\n\t253, 6  , 2  , 0  ,\r\n};\r\n");
    // The program declares RGBQUAD itself, so the generated source compiles without the Windows
    // headers. It includes palette.cpp from its own folder, so both files must be in dir.
    const std::string main = R"(
#include <cstdio>
struct RGBQUAD { unsigned char rgbBlue, rgbGreen, rgbRed, rgbReserved; };
#include "palette.cpp"
int main() {
    for (const RGBQUAD& q : arqPalette) std::printf("%d %d %d %d;", q.rgbRed, q.rgbGreen, q.rgbBlue, q.rgbReserved);
}
)";
    WriteAllBytes(dir.File("main.cc"), BytesOf(main));
    std::string out;
    ASSERT_EQ(RunCommand("g++ -o " + dir.File("rgbquad") + " " + dir.File("main.cc"), &out), 0) << out;
    ASSERT_EQ(RunCommand(dir.File("rgbquad"), &out), 0);
    // The program prints red first, which turns the order of the source text round and shows that
    // each number reached the right member.
    EXPECT_EQ(out, "0 0 255 0;1 3 254 0;2 6 253 0;");
}

// Odd and damaged files: what they read as, or their error, leaving the
// caller's palettes as they were.
TEST_F(PaletteFormats, OddAndDamagedFiles) {
    Bytes act16 = Bytes(768, 1);
    // A trailer of 16 colours with index 5 transparent, high bytes first; the reader must still
    // give 256 colours.
    act16.insert(act16.end(), {0, 16, 0, 5});
    std::string jasc300 = "JASC-PAL\r\n0100\r\n300\r\n";
    for (int i = 0; i < 300; ++i) jasc300 += "1 2 3\r\n";
    Bytes crLf;
    // 2^19 pairs make one megabyte of empty lines. They read as black colours, and the reader must
    // stop at 256 of them.
    for (int i = 0; i < (1 << 19); ++i) crLf.insert(crLf.end(), {'\r', '\n'});
    // The header promises 0xFFFFFFFF bytes, but only the first two bytes of a zlib stream follow.
    // The length has to be refused before memory is set aside for it.
    Bytes hugeLength = {'R', 'U', 'V', 'O', '2', ' ', 'P', 'A', 'L', 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C};
    // The file's extension picks the reader. In CSV and TXT a colour is complete at its third
    // number or at CR LF: "1,2" alone gives nothing, "300,-1" with CR LF gives red 44, green 255,
    // blue 0, and the seventh of seven numbers is dropped. A lone LF does not end a line, so
    // "1,2,3\n4,5,6\n" is a single colour.
    struct Case {
        const char* name;
        const char* file;
        Bytes bytes;
        int colors;         // -1: an error
        Bytes firstColors;  // blue, green, red of the first colours, or the error text
        std::string message;
    } cases[] = {
        {"csv lines", "a.csv", BytesOf("1,2,3\r\n4,5,6\r\n"), 2, {3, 2, 1, 6, 5, 4}, ""},
        {"csv with tabs", "b.csv", BytesOf("1\t2\t3\r\n4\t5\t6\r\n"), 2, {3, 2, 1, 6, 5, 4}, ""},
        {"seven numbers", "c.txt", BytesOf("1,2,3,4,5,6,7"), 2, {3, 2, 1, 6, 5, 4}, ""},
        {"two numbers and CR LF", "d.csv", BytesOf("300,-1\r\n"), 1, {0, 255, 44}, ""},
        {"LF only joins lines", "e.csv", BytesOf("1,2,3\n4,5,6\n"), 1, {3, 2, 1}, ""},
        {"two numbers", "f.csv", BytesOf("1,2"), -1, {}, "１色も読み込むことが出来ませんでした。"},
        {"empty text", "g.txt", {}, -1, {}, "１色も読み込むことが出来ませんでした。"},
        {"act with trailer", "h.act", act16, 256, {1, 1, 1}, ""},
        {"act cut", "i.act", Bytes(767, 1), -1, {}, "ファイルサイズが少ないため、読み込みを中止します。"},
        {"jasc count 300", "j.pal", BytesOf(jasc300), 256, {3, 2, 1}, ""},
        {"jasc count 0",
         "k.pal",
         BytesOf("JASC-PAL\r\n0100\r\n0\r\n"),
         -1,
         {},
         "１色も読み込むことが出来ませんでした。"},
        {"jasc two spaces", "l.pal", BytesOf("JASC-PAL\r\n0100\r\n1\r\n7  9\r\n"), 1, {9, 0, 7}, ""},
        {"jasc other version",
         "m.pal",
         BytesOf("JASC-PAL\r\n0200\r\n1\r\n1 2 3\r\n"),
         -1,
         {},
         "このファイルはJASC-PAL形式ではありません。"},
        {"4 GiB stream length", "n.pal", hugeLength, -1, {}, "パレットファイルが壊れています。"},
        {"a megabyte of CR LF", "p.txt", crLf, 256, {0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.boxes.clear();
        const std::string path = dir.File(c.file);
        WriteAllBytes(path, c.bytes);
        CBaseDataPtrArray palettes;
        auto* kept = new CRuvo2Palette();
        ASSERT_TRUE(kept->Init(2, 0, false));
        // A palette already in the array shows both results: after an error it is still alone,
        // after a success the new one stands behind it at index 1.
        palettes.InsertElement(0, kept, true, true);
        const bool ok = LoadPaletteFile(path, palettes, formats);
        if (c.colors < 0) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, c.message + "\n\n" + path);
            EXPECT_EQ(palettes.GetSize(), 1);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_TRUE(host.boxes.empty());
        ASSERT_EQ(palettes.GetSize(), 2);
        const CRuvo2Palette& read = PaletteAt(palettes, 1);
        ASSERT_EQ(read.GetColorCount(), c.colors);
        // Only as many bytes are compared as the case lists, so a file of 256 colours needs just
        // its first one written down.
        EXPECT_EQ(Bytes(read.GetColors(), read.GetColors() + c.firstColors.size()), c.firstColors);
    }
}

// A save that cannot be made says why and leaves the target as it was.
TEST_F(PaletteFormats, FailedSavesKeepTheTarget) {
    CRuvo2Data empty;
    // The last argument is false, so this document has no palette at all, while the one from
    // MakeDocument() can be saved and fails only because of its path.
    ASSERT_TRUE(empty.Create(4, 4, 8, 16, 0, false));
    MakeDocument(16, 1);
    const Bytes old = BytesOf("precious");
    struct Case {
        const char* file;
        std::string openMessage;
    } cases[] = {
        {"keep.pal", "ファイルを開けませんでした。"},       {"keep.txt", "ファイルのオープンに失敗しました。"},
        {"keep.csv", "ファイルのオープンに失敗しました。"}, {"keep.cpp", "ファイルのオープンに失敗しました。"},
        {"keep.act", "ファイルを開けませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.File(c.file);
        WriteAllBytes(path, old);
        CSerializer* format = formats.FindByPath(path, CSerializer::kCapsWrite);
        auto* writer = dynamic_cast<IPaletteFileWriter*>(format);
        ASSERT_NE(writer, nullptr);
        // The own format can store zero palettes, so its save succeeds and replaces "precious";
        // the old content is therefore checked only for the other formats, which need an edit
        // palette.
        const bool ownFormat = std::string(c.file) == "keep.pal";
        EXPECT_EQ(writer->Write(path, empty), ownFormat) << "the own format writes a document without palettes";
        if (!ownFormat) {
            EXPECT_EQ(format->GetErrorText(), "編集パレットの取得に失敗しました。");
            EXPECT_EQ(ReadAllBytes(path), old);
        }
        // The folder "missing" is not there, so opening the target fails. The same format object
        // has already reported another error in most cases, so its text must be replaced by the
        // one for this failure.
        const std::string nowhere = dir.File("missing/") + c.file;
        EXPECT_FALSE(writer->Write(nowhere, data));
        EXPECT_EQ(format->GetErrorText(), c.openMessage);
        // Neither the file nor its folder may be created by the failed save.
        EXPECT_FALSE(std::filesystem::exists(nowhere));
    }
}

}  // namespace
