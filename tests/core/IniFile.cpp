/*
 * Checks the settings files, both through the values read back and through the exact text on disk.
 * The fixture points the static settings folder at a temporary one, so each CIniFile is named
 * relative to it. The Exchange functions go both ways by their first argument: true stores the
 * variable, false loads it and leaves the variable alone when the key is missing. A write normally
 * replaces the file at once, but within a CIniWriteBatch it waits until the outermost batch ends.
 * Inode numbers show whether a file was replaced or left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CItemIDList.h"
#include "core/CPlusMinus.h"
#include "core/CUnicodeString.h"

namespace {

// Gives the whole file, so comparisons also catch changed comments, blank lines and line ends.
std::string Text(const std::string& path) {
    const auto bytes = ReadAllBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A file replaced by a new one gets another inode, even when its text is the same. Returns 0 when
// the file cannot be examined.
ino_t ReadInode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

void WriteText(const std::string& path, const std::string& text) {
    WriteAllBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Points the settings folder at a temporary folder for its lifetime.
struct SettingsRoot {
    explicit SettingsRoot(const TempDir& dir) { CIniFile::SetRootFolder(dir.Path().string()); }
    // The root is shared by the whole process. The last test checks the default folder without
    // this fixture and needs the root to be unset again.
    ~SettingsRoot() { CIniFile::SetRootFolder({}); }
};

const char* const kPresetsForBatch = "[General]\nCount=2\n[Preset]\nW=5\n";

class IniFileTest : public ::testing::Test {
protected:
    // Puts a raw value into "Test.ini" as another program would have left it.
    void Store(const std::string& value) { WriteText(ini.GetPath(), "[General]\nKey=" + value + "\n"); }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // root points to it, and the root is reset before the folder goes.
    TempDir dir;
    SettingsRoot root{dir};
    CIniFile ini{"Test.ini"};
};

TEST_F(IniFileTest, PathIsSettingsFolderPlusRelativeNameWithBackslashesAsFolders) {
    // Writing does not create missing folders, so Config has to be there before the first write.
    std::filesystem::create_directories(dir.Path() / "Config");
    const CIniFile general("Config\\General.ini");
    EXPECT_EQ(general.GetPath(), (dir.Path() / "Config" / "General.ini").string());
    EXPECT_FALSE(general.Exists());
    EXPECT_TRUE(general.WriteInt("", "A", 1));
    EXPECT_TRUE(general.Exists());
    EXPECT_EQ(Text(general.GetPath()), "[General]\nA=1\n");
    EXPECT_TRUE(general.RemoveFile());
    EXPECT_FALSE(general.Exists());
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCaseAndRewritesReplaceTheLine) {
    WriteText(ini.GetPath(), "; settings\n[Window]\nLeft=5\n\n[Other]\nLeft=7\n");
    EXPECT_EQ(ini.GetInt("window", "LEFT", 0), 5);
    // The rewritten line takes the key's spelling from the call, "left", while the section header
    // keeps the one in the file. The new key Top goes before the blank line that ends the section,
    // and a new section goes to the end of the file.
    EXPECT_TRUE(ini.WriteInt("WINDOW", "left", 9));
    EXPECT_TRUE(ini.WriteInt("Window", "Top", 3));
    EXPECT_TRUE(ini.WriteString("New", "Name", "名前"));
    // The comment, the blank line and the other section survive untouched.
    EXPECT_EQ(Text(ini.GetPath()), "; settings\n[Window]\nleft=9\nTop=3\n\n[Other]\nLeft=7\n[New]\nName=名前\n");
    EXPECT_EQ(ini.GetString("new", "name"), "名前");
}

// Owners store every setting when they close; a value the file already holds
// must not replace the file (each replacement is a synced rewrite).
TEST_F(IniFileTest, WritingTheValueTheFileHoldsLeavesTheFileAlone) {
    WriteText(ini.GetPath(), "[Window]\nLeft=5\nName=\"a b\"\n");
    // Read anew at each call, since the number is compared before and after writes.
    const auto inode = [&] { return ReadInode(ini.GetPath()); };
    const auto before = inode();
    EXPECT_TRUE(ini.WriteInt("window", "left", 5));
    // Compared by value and not by text: the file holds the name in quotes, yet it equals the
    // plain a b given here. Likewise the other case of "left" above is no reason to rewrite the
    // line.
    EXPECT_TRUE(ini.WriteString("Window", "Name", "a b"));
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(Text(ini.GetPath()), "[Window]\nLeft=5\nName=\"a b\"\n");
    EXPECT_TRUE(ini.WriteInt("Window", "Left", 6));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(ini.GetInt("Window", "Left", 0), 6);
}

// Storing every setting on exit writes each file once, at the end of the
// outermost batch; until then reads see the batched values and the disk the old.
TEST_F(IniFileTest, ABatchReplacesEachChangedFileOnceWhenTheOutermostEnds) {
    WriteText(ini.GetPath(), kPresetsForBatch);
    const CIniFile fresh("Fresh.ini"), untouched("Untouched.ini");
    WriteText(untouched.GetPath(), "[General]\nA=1\n");
    const ino_t before = ReadInode(ini.GetPath()), untouchedBefore = ReadInode(untouched.GetPath());
    {
        CIniWriteBatch outer;
        {
            CIniWriteBatch inner;
            EXPECT_TRUE(ini.WriteInt("General", "Count", 3));
            EXPECT_TRUE(ini.DeleteSection("Preset"));
            EXPECT_TRUE(fresh.WriteString("S", "K", "v"));
            // The value is the one already stored, so this file takes part in the batch without
            // becoming changed.
            EXPECT_TRUE(untouched.WriteInt("", "A", 1));
        }
        EXPECT_EQ(Text(ini.GetPath()), kPresetsForBatch) << "the inner batch's end writes nothing";
        EXPECT_EQ(ini.GetInt("", "Count", 0), 3);
        // The deleted section is gone for readers at once: W gives the default 0, although the
        // disk still holds 5.
        EXPECT_EQ(ini.GetInt("Preset", "W", 0), 0);
        EXPECT_FALSE(std::filesystem::exists(fresh.GetPath()));
        // Within the batch a file counts as existing once something was written to it, even though
        // the check above finds nothing on disk.
        EXPECT_TRUE(fresh.Exists());
        EXPECT_EQ(fresh.GetString("S", "K"), "v");
    }
    EXPECT_EQ(Text(ini.GetPath()), "[General]\nCount=3\n");
    EXPECT_NE(ReadInode(ini.GetPath()), before);
    EXPECT_EQ(Text(fresh.GetPath()), "[S]\nK=v\n");
    EXPECT_EQ(ReadInode(untouched.GetPath()), untouchedBefore) << "an unchanged file is left alone";
    // After the batch, writes go to the file at once again.
    EXPECT_TRUE(ini.WriteInt("", "Count", 4));
    EXPECT_EQ(Text(ini.GetPath()), "[General]\nCount=4\n");
}

TEST_F(IniFileTest, ABatchReadsEachFileOnceAndStoresOnlyWhatChanged) {
    WriteText(ini.GetPath(), "[General]\nA=1\n");
    const CIniFile missing("Missing.ini");
    {
        const CIniWriteBatch batch;
        EXPECT_EQ(ini.GetInt("", "A", 0), 1);
        // That the file is missing is remembered as well. The read must not make it exist, as
        // checked below.
        EXPECT_EQ(missing.GetInt("", "A", 7), 7);
        // Read once: what the file says later is not seen before the batch ends.
        WriteText(ini.GetPath(), "[General]\nA=2\n");
        EXPECT_EQ(ini.GetInt("", "A", 0), 1);
        EXPECT_FALSE(missing.Exists());
        // A write turns the missing file into one that is stored at the end of the batch.
        EXPECT_TRUE(missing.WriteInt("", "B", 5));
        EXPECT_EQ(missing.GetInt("", "B", 0), 5);
    }
    // Had the batch stored its own copy, A would be back at 1 and the change made meanwhile would
    // be lost.
    EXPECT_EQ(Text(ini.GetPath()), "[General]\nA=2\n") << "a file only read is not stored";
    EXPECT_EQ(Text(missing.GetPath()), "[General]\nB=5\n");
    // With the batch over, the value comes from the disk again.
    EXPECT_EQ(ini.GetInt("", "A", 0), 2);
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(ini.GetString("S", "K", "def"), "def");
    EXPECT_EQ(ini.GetInt("S", "K", 42), 42);
    // Creates the file and the section, so the following reads miss just the key or just the
    // section.
    ini.WriteInt("S", "Other", 1);
    EXPECT_EQ(ini.GetInt("S", "K", 42), 42);
    EXPECT_EQ(ini.GetInt("T", "Other", 42), 42);
    EXPECT_EQ(ini.GetString("", "Other", "def"), "def");  // empty section means General
}

TEST_F(IniFileTest, EmptySectionMeansGeneral) {
    ini.WriteString("", "K", "v");
    EXPECT_EQ(ini.GetString("General", "K"), "v");
    int value = 0;
    ini.WriteInt("General", "Check", 1);
    // This call has no section argument and uses General. A value of 0 afterwards would mean it
    // looked elsewhere.
    ini.ExchangeCheck(false, "Check", value);
    EXPECT_EQ(value, 1);
}

// One raw value as it stands in the file, with the default passed to the read and the result it
// must give.
struct BoolCase {
    const char* stored;
    bool def;
    bool expected;
};

// Joins the settings folder of the fixture with one BoolCase for each run.
class IniBoolTest : public IniFileTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(IniBoolTest, TrueExactlyWhenTheFirstCharacterIsOne) {
    Store(GetParam().stored);
    EXPECT_EQ(ini.GetBool("", "Key", GetParam().def), GetParam().expected);
}

// The default is mostly the opposite of the expected result, which proves that the text decided.
// Only an empty value gives the default, so it appears with both.
INSTANTIATE_TEST_SUITE_P(Values, IniBoolTest,
                         ::testing::Values(BoolCase{"1", false, true}, BoolCase{"0", true, false},
                                           BoolCase{"yes", true, false}, BoolCase{"true", true, false},
                                           BoolCase{"10", false, true}, BoolCase{"", true, true},
                                           BoolCase{"", false, false}));

TEST_F(IniFileTest, BoolWritesOneOrZero) {
    ini.WriteBool("", "A", true);
    ini.WriteBool("", "B", false);
    EXPECT_EQ(Text(ini.GetPath()), "[General]\nA=1\nB=0\n");
}

TEST_F(IniFileTest, IntegersReadLikeTheProfileReaderAndNarrowToTheVariable) {
    Store("-17");
    EXPECT_EQ(ini.GetInt("", "Key", 0), -17);
    Store("abc");
    // Text without digits reads as 0 and not as the default of 5. The default is used for an empty
    // value, as the next check shows.
    EXPECT_EQ(ini.GetInt("", "Key", 5), 0);
    Store("");
    EXPECT_EQ(ini.GetInt("", "Key", 5), 5);
    Store("300");
    uint8_t byte = 1;
    ini.ExchangeByte(false, "", "Key", byte);
    // Only the low byte is kept: 300 - 256 = 44. The word below loses its upper part in the same
    // way.
    EXPECT_EQ(byte, 44);
    Store("70000");
    uint16_t word = 1;
    ini.ExchangeWord(false, "", "Key", word);
    EXPECT_EQ(word, 70000 - 65536);
    // A negative value must keep its sign through the file and the narrowing.
    int16_t shortValue = -3;
    ini.ExchangeShort(true, "Short", shortValue);
    shortValue = 0;
    ini.ExchangeShort(false, "Short", shortValue);
    EXPECT_EQ(shortValue, -3);
}

TEST_F(IniFileTest, ExchangeOnLoadLeavesVariablesUnchangedWhenKeysAreMissing) {
    // None of these starting values is a plain zero or empty one, so a load that clears a variable
    // is noticed.
    int i = 7;
    bool b = true;
    std::string s = "keep";
    float f = 2.5f;
    char c = 'x';
    ini.ExchangeInt(false, "", "I", i);
    ini.ExchangeBool(false, "", "B", b);
    ini.ExchangeString(false, "", "S", s);
    ini.ExchangeFloat(false, "", "F", f);
    ini.ExchangeChar(false, "C", c);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(c, 'x');
}

TEST_F(IniFileTest, ColourIsWrittenRedGreenBlueAndReadBackIntoTheSameBytes) {
    // The bytes in memory are in the order blue, green, red, so the text has to reverse them: 30,
    // 20, 10.
    uint8_t bgr[3] = {0x10, 0x20, 0x30};
    ini.ExchangeColor(true, "", "Key", bgr);
    EXPECT_EQ(ini.GetString("", "Key"), "302010");
    uint8_t back[3] = {0, 0, 0};
    ini.ExchangeColor(false, "", "Key", back);
    EXPECT_EQ(back[0], 0x10);
    EXPECT_EQ(back[1], 0x20);
    EXPECT_EQ(back[2], 0x30);
}

TEST_F(IniFileTest, ColourOfTheWrongFormLeavesTheVariableUnchanged) {
    // Five digits, seven digits, nothing, and six characters that are not all hexadecimal. The
    // last one ends in valid digits, so checking all three bytes shows that no part of a bad
    // colour is taken over.
    for (const char* stored : {"30201", "3020100", "", "zz2010"}) {
        Store(stored);
        uint8_t bgr[3] = {1, 2, 3};
        ini.ExchangeColor(false, "", "Key", bgr);
        EXPECT_EQ(bgr[0], 1) << stored;
        EXPECT_EQ(bgr[1], 2) << stored;
        EXPECT_EQ(bgr[2], 3) << stored;
    }
}

TEST_F(IniFileTest, BackgroundColourAndColourWithAlpha) {
    // Here red is the highest of the three bytes, so the hexadecimal digits match the text without
    // reversal.
    ini.WriteBGColor("", 0x00302010);
    EXPECT_EQ(ini.GetString("", "BGColor"), "302010");
    EXPECT_EQ(ini.GetBGColor("", 0), 0x00302010u);
    EXPECT_EQ(ini.GetBGColor("Missing", 0x00ABCDEF), 0x00ABCDEFu);

    // Alpha sits in the top byte of the number but comes last in the text: 0x80102030 becomes
    // 10203080.
    ini.WriteColorRgba("", "Rgba", 0x80102030);
    EXPECT_EQ(ini.GetString("", "Rgba"), "10203080");
    EXPECT_EQ(ini.GetColorRgba("", "Rgba", 0), 0x80102030u);
    // Six digits lack the alpha part. The value is refused as a whole and the default is returned.
    ini.WriteString("", "Rgba", "102030");
    EXPECT_EQ(ini.GetColorRgba("", "Rgba", 0x12345678), 0x12345678u);
}

TEST_F(IniFileTest, PointSizeAndRectangleNeedTheirExactFieldCount) {
    CPoint offset(1, 2);
    // One field too many is refused rather than cut off. A blank after the comma, as in the next
    // value, is accepted.
    ini.WriteString("S", "Offset", "3,4,5");
    ini.ExchangeOffset(false, "S", offset);
    EXPECT_EQ(offset, CPoint(1, 2));
    ini.WriteString("S", "Offset", "-3, 4");
    ini.ExchangeOffset(false, "S", offset);
    EXPECT_EQ(offset, CPoint(-3, 4));

    CSize size(10, 20);
    ini.ExchangeFixedSize(true, size);
    EXPECT_EQ(ini.GetString("", "FixedSize"), "10,20");
    CSize back;
    ini.ExchangeFixedSize(false, back);
    EXPECT_EQ(back, CSize(10, 20));

    CRect rect(1, 2, 3, 4);
    ini.ExchangeRect(true, "Rect", rect);
    EXPECT_EQ(ini.GetString("", "Rect"), "1,2,3,4");
    // With one field missing no coordinate changes, not even the three that could be read.
    ini.WriteString("", "Rect", "5,6,7");
    ini.ExchangeRect(false, "Rect", rect);
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
}

TEST_F(IniFileTest, FloatingPointUsesADotWhateverTheLocale) {
    float f = 1.5f;
    ini.ExchangeFloat(true, "", "F", f);
    ini.WriteDouble("", "D", -0.25);
    // Floating-point values are written with six decimals.
    EXPECT_EQ(ini.GetString("", "F"), "1.500000");
    EXPECT_EQ(ini.GetString("", "D"), "-0.250000");
    f = 0;
    ini.ExchangeFloat(false, "", "F", f);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(ini.GetDouble("", "D", 9), -0.25);
    ini.WriteString("", "D", "nan");
    // Text that is no number gives 0.0 and not the default of 9, just as for integers.
    EXPECT_EQ(ini.GetDouble("", "D", 9), 0.0);
}

TEST_F(IniFileTest, LongValuesAreReadWhole) {
    // Long enough to show a read cut short by a fixed buffer of a few hundred bytes. The repeated
    // alphabet makes a loss in the middle visible.
    std::string value;
    for (int i = 0; i < 1000; ++i) value += char('a' + i % 26);
    EXPECT_TRUE(ini.WriteString("", "Long", value));
    EXPECT_EQ(ini.GetString("", "Long"), value);
    std::string exchanged;
    ini.ExchangeString(false, "", "Long", exchanged);
    EXPECT_EQ(exchanged, value);
}

TEST_F(IniFileTest, SpacesAndQuotesAroundValuesRoundTrip) {
    // Each value would change if it were written bare and then trimmed or stripped of its quotes.
    // The empty one must come back empty and not as the default.
    for (const char* value : {" lead", "trail ", "\"quoted\"", "\"", "a \"b\" c", ""}) {
        EXPECT_TRUE(ini.WriteString("", "V", value));
        EXPECT_EQ(ini.GetString("", "V", "default"), value);
    }
    // As the profile functions read text written by hand.
    Store("  \"x y\"  ");
    // The outer blanks go first, then the one pair of quotes around the rest.
    EXPECT_EQ(ini.GetString("", "Key"), "x y");
}

TEST_F(IniFileTest, LineBreakOptionKeepsMultiLineTextOnOneLine) {
    ini.WriteString("", "Text", "one\r\ntwo", true);
    // The pair of carriage return and line feed becomes a single marker. Reading without the
    // option, as below, returns the marker as plain text, so both sides must use the same setting.
    EXPECT_EQ(Text(ini.GetPath()), "[General]\nText=one___LF___two\n");
    EXPECT_EQ(ini.GetString("", "Text", "", true), "one\r\ntwo");
    EXPECT_EQ(ini.GetString("", "Text"), "one___LF___two");
    // Without the option a line break would split the file's line: refused.
    EXPECT_FALSE(ini.WriteString("", "Other", "a\nb"));
    EXPECT_EQ(ini.GetString("", "Other", "none"), "none");
}

TEST_F(IniFileTest, StructRoundTripsAndRejectsDamage) {
    std::vector<uint8_t> bytes(500);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37);
    EXPECT_TRUE(ini.WriteStruct("", "Block", bytes.data(), bytes.size()));
    // Two hexadecimal digits for each byte and two for the checksum: 500 * 2 + 2 = 1002.
    EXPECT_EQ(ini.GetString("", "Block").size(), 1002u);
    std::vector<uint8_t> back(500);
    EXPECT_TRUE(ini.GetStruct("", "Block", back.data(), back.size()));
    EXPECT_EQ(back, bytes);

    const uint8_t small[3] = {1, 2, 0xFF};
    ini.WriteStruct("", "Small", small, 3);
    EXPECT_EQ(ini.GetString("", "Small"), "0102FF02");  // checksum 0x102 & 0xFF

    // Passed to each of the failing reads below, to show that the target is written only after
    // size, digits and checksum have all passed.
    uint8_t untouched[3] = {9, 9, 9};
    EXPECT_FALSE(ini.GetStruct("", "Small", untouched, 2));  // other size
    ini.WriteString("", "Small", "0102FF03");                // bad checksum
    EXPECT_FALSE(ini.GetStruct("", "Small", untouched, 3));
    ini.WriteString("", "Small", "01G2FF02");  // not hexadecimal
    EXPECT_FALSE(ini.GetStruct("", "Small", untouched, 3));
    EXPECT_FALSE(ini.GetStruct("", "Missing", untouched, 3));
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(untouched[2], 9);
}

TEST_F(IniFileTest, ItemIdListIsStoredAsReadablePathAndItsByteLength) {
    const CItemIDList folder("/home/user/画像");
    EXPECT_TRUE(ini.WriteItemIDList("Dlg", "PIDLSize", "PIDL", folder));
    // The length is counted in bytes and not in characters: 11 for "/home/user/" and 6 for the two
    // characters after it in UTF-8, so 17.
    EXPECT_EQ(Text(ini.GetPath()),
              "[Dlg]\nPIDLSize=" + std::to_string(folder.GetPath().size()) + "\nPIDL=/home/user/画像\n");
    EXPECT_EQ(ini.GetItemIDList("Dlg", "PIDLSize", "PIDL").GetPath(), "/home/user/画像");

    // Outer blanks come back exactly.
    EXPECT_TRUE(ini.WriteItemIDList("Dlg", "PIDLSize", "PIDL", CItemIDList("/tmp/ end ")));
    EXPECT_EQ(ini.GetItemIDList("Dlg", "PIDLSize", "PIDL").GetPath(), "/tmp/ end ");

    EXPECT_TRUE(ini.GetItemIDList("Other", "PIDLSize", "PIDL").IsEmpty());
    ini.WriteInt("Dlg", "PIDLSize", 2000000000);  // absurd size: nothing allocated, empty list
    EXPECT_TRUE(ini.GetItemIDList("Dlg", "PIDLSize", "PIDL").IsEmpty());
    // The stored path "/tmp/ end " has 10 bytes. A length that does not match gives an empty list
    // and not a shortened path.
    ini.WriteInt("Dlg", "PIDLSize", 3);  // a size the text does not have
    EXPECT_TRUE(ini.GetItemIDList("Dlg", "PIDLSize", "PIDL").IsEmpty());
}

TEST_F(IniFileTest, ItemIdListOfTheHexadecimalFormIsStillRead) {
    // "/tmp" as the byte block of earlier files: 2F 74 6D 70 and the checksum
    // 0x180 & 0xFF.
    WriteText(ini.GetPath(), "[Dlg]\nPIDLSize=4\nPIDL=2F746D7080\n");
    EXPECT_EQ(ini.GetItemIDList("Dlg", "PIDLSize", "PIDL").GetPath(), "/tmp");
    // The last byte is the checksum, here one too high. The list comes back empty and the digits
    // are not taken for a path.
    WriteText(ini.GetPath(), "[Dlg]\nPIDLSize=4\nPIDL=2F746D7081\n");  // bad checksum
    EXPECT_TRUE(ini.GetItemIDList("Dlg", "PIDLSize", "PIDL").IsEmpty());

    // A folder name with a line break cannot stand as a value: it is kept in
    // the block form and read back whole.
    const CItemIDList odd("/tmp/two\nlines");
    EXPECT_TRUE(ini.WriteItemIDList("Dlg", "PIDLSize", "PIDL", odd));
    // The path has 14 bytes, so the block is 14 * 2 + 2 = 30 digits long, checksum included.
    EXPECT_EQ(ini.GetString("Dlg", "PIDL").size(), odd.GetPath().size() * 2 + 2);
    EXPECT_EQ(ini.GetItemIDList("Dlg", "PIDLSize", "PIDL"), odd);
}

TEST_F(IniFileTest, RandomRangeIsStoredUpperThenLowerInSectionRandom) {
    // The values differ, so a swapped order would show both in the text and in the range read
    // back.
    CPlusMinus range(180, 90);
    ini.ExchangeRandom(true, "Rotate", range);
    EXPECT_EQ(ini.GetString("Random", "Rotate"), "180,90");
    CPlusMinus back;
    ini.ExchangeRandom(false, "Rotate", back);
    EXPECT_EQ(back, range);
}

TEST_F(IniFileTest, UnicodeStringMissingEmptyAndRoundTrip) {
    CUnicodeString text(u"keep");
    ini.ExchangeUnicodeString(false, text);
    EXPECT_EQ(text.Str(), u"keep");

    // A stored length of 0 empties the string, whereas the missing key above left it alone.
    ini.WriteInt("", "UnicodeStrByte", 0);
    ini.ExchangeUnicodeString(false, text);
    EXPECT_TRUE(text.IsEmpty());

    const CUnicodeString rich(u"a\u00e9\u6f22\U0001F600");
    CUnicodeString copy = rich;
    ini.ExchangeUnicodeString(true, copy);
    // The key counts UTF-16 units, whatever its name says: three characters of one unit each and
    // one surrogate pair make 5.
    EXPECT_EQ(ini.GetInt("", "UnicodeStrByte", 0), 5);
    CUnicodeString back(u"x");
    ini.ExchangeUnicodeString(false, back);
    EXPECT_EQ(back.Str(), rich.Str());

    ini.WriteInt("", "UnicodeStrByte", 6);  // block too short for the length: unchanged
    ini.ExchangeUnicodeString(false, back);
    EXPECT_EQ(back.Str(), rich.Str());
}

TEST_F(IniFileTest, CheckStateIsSetOnlyWhenStored) {
    // 2 is neither of the values a box stores here, so it shows whether the load touched the
    // variable.
    int state = 2;
    ini.ExchangeCheck(false, "Box", state);
    EXPECT_EQ(state, 2);
    state = 0;
    ini.ExchangeCheck(true, "Box", state);
    state = 2;
    ini.ExchangeCheck(false, "Box", state);
    EXPECT_EQ(state, 0);
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    const CIniFile missing("NoSuchFolder\\A.ini");
    // The write reports failure to its caller, and the missing folder is not made on the way.
    EXPECT_FALSE(missing.WriteInt("", "K", 1));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "NoSuchFolder"));
}

// Sub-sections are named with backslashes. Photos merely begins with the same letters as Photo,
// and one sub-section is spelled in another case, so the deletion has to match whole name parts
// and ignore case.
const char* const kPresets =
    "[General]\nCount=2\n\n[Preset\\Photo]\nW=1\n\n[Preset\\Photo\\Small]\nW=2\n[Preset\\Photos]\nW=3\n"
    "[preset\\PHOTO\\Big]\nW=4\n[Preset]\nW=5\n";

TEST_F(IniFileTest, DeleteSectionRemovesTheSectionAndItsSubSectionsOnly) {
    WriteText(ini.GetPath(), kPresets);
    EXPECT_TRUE(ini.DeleteSection("Preset\\Photo"));
    // Photos and the parent section Preset stay, while the sub-section in the other spelling is
    // gone. Blank lines are dropped here too, even the one after Count=2, unlike with an ordinary
    // write.
    EXPECT_EQ(Text(ini.GetPath()), "[General]\nCount=2\n[Preset\\Photos]\nW=3\n[Preset]\nW=5\n");

    WriteText(ini.GetPath(), kPresets);
    // Deleting the parent takes all levels below it along, Photos included.
    EXPECT_TRUE(ini.DeleteSection("Preset"));
    EXPECT_EQ(Text(ini.GetPath()), "[General]\nCount=2\n");
    // The folder holds the settings file and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

TEST_F(IniFileTest, DeleteSectionOfAMissingFileDoesNothing) {
    RecordingHost host;
    // There is nothing to delete, which counts as success: no file is created and no message is
    // shown.
    EXPECT_TRUE(ini.DeleteSection("Preset"));
    EXPECT_FALSE(ini.Exists());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(IniFileTest, FailedDeleteSectionKeepsTheOldFileAndSaysSo) {
    RecordingHost host;
    // A name so long that no temporary name beside it is possible: the new
    // text cannot be written beside the file.
    const CIniFile longName(std::string(240, 'n') + ".ini");
    WriteText(longName.GetPath(), kPresets);
    EXPECT_FALSE(longName.DeleteSection("Preset\\Photo"));
    EXPECT_EQ(Text(longName.GetPath()), kPresets);
    // Checked before the ordinary write below, so the one message belongs to the failed deletion.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "iniファイルのセクション削除に失敗しました。");
    // An ordinary write fails the same way and keeps the file too.
    EXPECT_FALSE(longName.WriteInt("", "Count", 3));
    EXPECT_EQ(Text(longName.GetPath()), kPresets);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(IniFileTest, SettingsFolderWriteTest) {
    RecordingHost host;
    // The test file must be gone again afterwards, and success shows no message.
    EXPECT_TRUE(TestSettingsFolderWritable(dir.Path().string(), "Ruvo2"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Test.dat"));
    EXPECT_TRUE(host.boxes.empty());

    EXPECT_FALSE(TestSettingsFolderWritable((dir.Path() / "missing").string(), "Ruvo2"));
    ASSERT_EQ(host.boxes.size(), 1u);
    // The message begins its sentence with the program name passed by the caller.
    EXPECT_NE(host.boxes[0].text.find("Ruvo2 は書き込み可能なフォルダへ配置してください。"), std::string::npos);
}

TEST(IniFileFolder, DefaultFolderIsIniFilesAndUserBelowTheProgram) {
    const std::string folder = CIniFile::GetSettingsFolder();
    // On Linux this link leads to the running program, so the expected folder does not depend on
    // the current directory.
    const std::string exeFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. The user's part follows it, and callers may append a file name directly because of
    // the closing slash.
    EXPECT_EQ(folder.rfind(exeFolder + "/IniFiles/", 0), 0u) << folder;
    EXPECT_EQ(folder.back(), '/');
}

}  // namespace
