// Grid and edit-unit presets: the preset file's layout and round trip, the
// one-time import of the old INI, damaged files and edit units out of range,
// applying a preset and the menu items the view builds from them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ViewHarness.h"
#include "core/CFileOperatorChunk.h"
#include "platform/CCmdUI.h"
#include "view/CGridEditUnit.h"

namespace {

// The 17 bytes that open the preset file; two zero bytes follow before the first chunk.
const std::string kMagicBytes = "RUVO2GRIDEDITUNIT";

class PresetTest : public ViewTest {
protected:
    // The preset manager and the engine settings are global, and applying a preset changes both.
    // They are saved and reset after the base set-up and put back before the base tear-down.
    void SetUp() override {
        ViewTest::SetUp();
        savedEngine = GetEngineSettings();
        GetGridEditUnitManager() = CGridEditUnitManager();
    }
    void TearDown() override {
        GetGridEditUnitManager() = CGridEditUnitManager();
        GetEngineSettings() = savedEngine;
        ViewTest::TearDown();
    }
    // Only borrows the path resolution of CIniFile; the preset file itself is binary.
    std::string DatPath() const { return CIniFile("Config\\GridEditUnitPreset.dat").GetPath(); }
    // The medium grid's spacing repeats the unit's width, so a test can see that the grids travel
    // with the preset and not only its title and unit.
    static CGridEditUnit Enabled(const std::string& title, CSize unit) {
        CGridEditUnit p;
        p.enabled = true;
        p.title = title;
        p.editUnit = unit;
        p.grids[1].CXInt = unit.cx;
        return p;
    }
    EngineSettings savedEngine;
};

class ItemProbe : public CCmdUI {
public:
    explicit ItemProbe(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int c) override { checked = c != 0; }
    void SetText(const std::string& t) override { text = t; }
    void RemoveItem() override { removed = true; }
    bool enabled = false, checked = false, removed = false;
    std::string text;
};

TEST_F(PresetTest, FileLayoutRoundTripsByteForByte) {
    CGridEditUnitManager& m = GetGridEditUnitManager();
    m.SetPreset(0, Enabled("細かい", CSize(4, 4)));
    // 0 and 19 are the first and last of the twenty slots.
    m.SetPreset(19, Enabled("粗い", CSize(32, 24)));
    ASSERT_TRUE(m.SaveFile());
    const std::vector<uint8_t> bytes = ReadAllBytes(DatPath());
    ASSERT_GT(bytes.size(), 19u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "RUVO2GRIDEDITUNIT");
    EXPECT_EQ(bytes[17], 0);
    EXPECT_EQ(bytes[18], 0);
    // The header is 17 + 2 = 19 bytes. Each slot then has a chunk, used or not: a 2-byte tag of
    // 1000 plus the slot, a 4-byte size and that many bytes of content.
    size_t pos = 19;
    for (int i = 0; i < 20; ++i) {
        ASSERT_LE(pos + 6, bytes.size());
        uint16_t tag;
        uint32_t size;
        // Copied rather than cast, since chunks may start at odd offsets.
        std::memcpy(&tag, &bytes[pos], 2);
        std::memcpy(&size, &bytes[pos + 2], 4);
        EXPECT_EQ(tag, 1000 + i);
        pos += 6 + size;
    }
    // Adding up the sizes has to end exactly at the end of the file, which rules out trailing
    // bytes.
    EXPECT_EQ(pos, bytes.size());

    CGridEditUnitManager read;
    ASSERT_TRUE(read.LoadFile());
    EXPECT_EQ(read.GetPreset(19).title, "粗い");
    EXPECT_EQ(read.GetPreset(19).editUnit, CSize(32, 24));
    EXPECT_TRUE(read.GetPreset(0).grids[1].Equals(m.GetPreset(0).grids[1]));
    // With the old file gone, the same bytes can only come from what the second manager read and
    // wrote.
    std::filesystem::remove(DatPath());
    ASSERT_TRUE(read.SaveFile());
    EXPECT_EQ(ReadAllBytes(DatPath()), bytes);
}

TEST_F(PresetTest, DamagedFileAndZeroUnits) {
    // A preset block with edit unit 0 x 9000 reads as 1 x 8000.
    CMemFile block;
    CFileOperatorChunk writer(&block);
    const int32_t units[2] = {0, 9000};
    // The unit is written ahead of the enabled flag, against the order of their tags, so the
    // reader must go by tag and not by position.
    writer.WriteChunk8Bytes(1002, units);
    writer.WriteChunkByte(1001, 1);
    // Writing left the position at the end; reading has to start from the front.
    block.SeekToBegin();
    CFileOperator reader(&block);
    CGridEditUnit preset;
    preset.ReadChunks(reader, uint32_t(block.GetLength()));
    EXPECT_EQ(preset.editUnit, CSize(1, 8000));
    EXPECT_TRUE(preset.enabled);

    // A chunk that runs past the end: nothing read, the file left alone.
    std::vector<uint8_t> bytes(kMagicBytes.begin(), kMagicBytes.end());
    // After the two zero bytes come tag 0x03E8, which is 1000 for slot 0, and a size of 255,
    // though only one byte follows.
    bytes.insert(bytes.end(), {0, 0, 0xE8, 0x03, 0xFF, 0, 0, 0, 1});
    WriteAllBytes(DatPath(), bytes);
    CGridEditUnitManager m;
    EXPECT_FALSE(m.LoadFile());
    EXPECT_FALSE(m.GetPreset(0).enabled);
    EXPECT_EQ(ReadAllBytes(DatPath()), bytes);
}

TEST_F(PresetTest, OldIniIsImportedOnceAndDeleted) {
    const CIniFile ini("Config\\GridEditUnitPreset.ini");
    ini.WriteString("General", "Title00", "旧");
    ini.WriteBool("General", "Enable00", true);
    // A width of 0 is raised to 1 on import, just as in the binary file. The second edit unit has
    // no key here and falls back to 8 x 8.
    ini.WriteInt("Preset00", "EditUnitCX", 0);
    ini.WriteInt("Preset00", "EditUnitCY", 12);
    ini.WriteInt("Preset00_Medium", "CXInt", 12);
    CGridEditUnitManager m;
    ASSERT_TRUE(m.LoadFile());
    // The import writes the new file and removes the INI, so a later load finds only the new one.
    EXPECT_FALSE(ini.Exists());
    EXPECT_TRUE(std::filesystem::exists(DatPath()));
    EXPECT_EQ(m.GetPreset(0).title, "旧");
    EXPECT_EQ(m.GetPreset(0).editUnit, CSize(1, 12));
    EXPECT_EQ(m.GetPreset(0).editUnit2, CSize(8, 8));
    EXPECT_EQ(m.GetPreset(0).grids[1].CXInt, 12);
}

TEST_F(PresetTest, MenuItemsAndApplying) {
    HarnessView& v = Open();
    CGridEditUnitManager& m = GetGridEditUnitManager();
    ItemProbe none(33526);
    v.view.OnUpdateCommand(none);
    EXPECT_EQ(none.text, "未登録");
    EXPECT_FALSE(none.enabled);

    m.SetPreset(0, Enabled("A", CSize(4, 4)));
    m.SetPreset(3, Enabled("D", CSize(6, 6)));
    std::vector<std::string> shown;
    // Twenty command ids map to the slots in order. The digit in a caption is the slot number plus
    // one, not the place in the menu: slot 3 shows as 4 though only two items remain.
    for (int id = 33526; id <= 33545; ++id) {
        ItemProbe item(id);
        v.view.OnUpdateCommand(item);
        if (!item.removed) shown.push_back(item.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A(&1)", "D(&4)"}));

    // Turned off first, so that applying a preset can be seen to turn the grids on.
    GetEngineSettings().gridMaster = false;
    v.view.OnCommand(33527);  // disabled: nothing
    EXPECT_FALSE(GetEngineSettings().gridMaster);
    // 33529 - 33526 = 3, the slot holding D. Applying it sets the edit unit and the grids and also
    // writes the grids to Grid.ini.
    v.view.OnCommand(33529);
    EXPECT_TRUE(GetEngineSettings().gridMaster);
    EXPECT_EQ(GetImageToolSettings().editUnit, CSize(6, 6));
    EXPECT_EQ(GetEngineSettings().grids[1].CXInt, 6);
    EXPECT_EQ(CIniFile("Config\\Grid.ini").GetInt("Medium", "CXInt", -1), 6);
    ItemProbe current(33529);
    v.view.OnUpdateCommand(current);
    EXPECT_TRUE(current.checked);
}

}  // namespace
