/*
 * Builds the pen effects' lookup tables for true-colour and indexed engines and checks chosen
 * entries by value. A test sets the opacity, amount or index step, calls Build with an effect kind
 * and reads the result through Table. Kinds 1, 7 and 8 combine two values and use 65536 entries,
 * addressed as pen x 256 + existing; the other kinds that have a table use 256. With dithering on,
 * an indexed table has three such planes in a row: first choice, second choice and level.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTestView.h"
#include "RecordingHost.h"
#include "engine/EngineSettings.h"

namespace {
class EffectTables : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    // The settings outlive the fixture, so dithering switched on by one test is taken back here
    // before the next.
    void TearDown() override { GetEngineSettings() = EngineSettings(); }

    static const std::vector<uint8_t>& Table(CImageEditor& engine) {
        // The pointer cast yields null for another engine type and falls through; the reference
        // cast below throws if neither type fits. The returned reference is the engine's own
        // table, so a later Build changes what it shows.
        if (auto* indexed = dynamic_cast<CImageEditor8Bit*>(&engine)) return indexed->GetEffectTable();
        return dynamic_cast<CImageEditor24Bit&>(engine).GetEffectTable();
    }
    static void Build(CImageEditor& engine, uint8_t penEffect) {
        engine.m_penEffect = penEffect;
        // BuildEffectTable does nothing unless the table is marked dirty, so the flag is set by
        // hand. Opacity, amount and step must be in place before this call.
        engine.m_effectTableDirty = true;
        engine.BuildEffectTable();
    }
    RecordingHost host;
};
}  // namespace

TEST_F(EffectTables, TrueColourEntriesByKind) {
    EngineTestView view(2, 2, 24);
    CImageEditor& engine = view.Start();
    auto at = [&](int p, int e) { return int(Table(engine)[size_t(p) * 256 + size_t(e)]); };

    // At opacity 0 the existing value comes through unchanged, whatever the pen's value.
    engine.m_effectOpacity = 0;
    Build(engine, 1);
    ASSERT_EQ(Table(engine).size(), 65536u);
    for (int e = 0; e < 256; e += 17) EXPECT_EQ(at(200, e), e);
    engine.m_effectOpacity = 50;
    Build(engine, 1);
    // Half of 200 and half of 100 make 150; 255 over 0 at one half gives 127.5, cut to 127.
    EXPECT_EQ(at(200, 100), 150);
    EXPECT_EQ(at(0, 255), 127);

    engine.m_effectAmount = 30;  // 76 levels
    Build(engine, 2);
    ASSERT_EQ(Table(engine).size(), 256u);
    // 200 + 76 = 276 is limited to 255, while 100 + 76 = 176 fits. The opacity is still 50 here
    // and has no part in this kind.
    EXPECT_EQ(Table(engine)[200], 255);
    EXPECT_EQ(Table(engine)[100], 176);
    // The full amount is 255 levels, so subtracting it takes even the brightest value to 0.
    engine.m_effectAmount = 100;
    Build(engine, 3);
    EXPECT_TRUE(std::all_of(Table(engine).begin(), Table(engine).end(), [](uint8_t v) { return v == 0; }));

    Build(engine, 8);  // the pen's value minus the existing one
    EXPECT_EQ(at(200, 50), 150);
    EXPECT_EQ(at(50, 200), 0);
    // Kind 7 adds the two values: 200 + 100 is limited to 255, and 20 + 30 stays 50.
    Build(engine, 7);
    EXPECT_EQ(at(200, 100), 255);
    EXPECT_EQ(at(20, 30), 50);

    for (uint8_t kind : {4, 5, 6, 9}) {
        Build(engine, kind);
        EXPECT_TRUE(Table(engine).empty()) << int(kind);
        EXPECT_EQ(engine.m_effectTableSize, 0u);
    }
    // At full opacity kind 1 leaves the table empty, where 50 % gave 65536 entries.
    engine.m_effectOpacity = 100;
    Build(engine, 1);
    EXPECT_TRUE(Table(engine).empty());
    // The view counts up on begin and down on end, so 0 means that the calls were balanced.
    EXPECT_EQ(view.waitCursors, 0);
}

TEST_F(EffectTables, IndexedEntriesAreThePalettesNearestColours) {
    EngineTestView view(2, 2, 8);  // grey ramp: colour i is (i, i, i)
    CImageEditor& engine = view.Start();
    auto at = [&](int p, int e) { return int(Table(engine)[size_t(p) * 256 + size_t(e)]); };
    // The operands are the other way round than in true colour: pen 50 and existing 200 give 150
    // here, but 0 there.
    Build(engine, 8);  // the existing colour minus the pen colour
    EXPECT_EQ(at(50, 200), 150);
    EXPECT_EQ(at(200, 50), 0);
    Build(engine, 7);
    EXPECT_EQ(at(50, 100), 150);
    engine.m_effectOpacity = 50;
    Build(engine, 1);
    EXPECT_EQ(at(200, 100), 150);
    engine.m_effectAmount = 30;
    Build(engine, 2);
    EXPECT_EQ(Table(engine)[100], 176);
    Build(engine, 3);
    // The amount is still 30, so 100 - 76 = 24.
    EXPECT_EQ(Table(engine)[100], 24);

    view.paletteEditor->SetBackIndex(9);
    view.paletteEditor->SetDrawIndex(4);
    // Kind 6 maps the background index 9 to the drawing index 4 and leaves the other entries as
    // they are.
    Build(engine, 6);
    for (int e = 0; e < 256; ++e) EXPECT_EQ(Table(engine)[size_t(e)], e == 9 ? 4 : e) << e;
}

TEST_F(EffectTables, IndexStepsWrapWithinTheDocumentsColours) {
    EngineTestView view(2, 2, 4, 16);
    CImageEditor& engine = view.Start();
    engine.m_indexStep = 1;
    Build(engine, 4);
    EXPECT_EQ(Table(engine)[15], 0);
    EXPECT_EQ(Table(engine)[3], 4);
    Build(engine, 5);
    EXPECT_EQ(Table(engine)[0], 15);
    engine.m_indexStep = 20;
    Build(engine, 4);
    // 3 + 20 = 23 wraps to 7 in 16 colours. The backward step below gives -17, which needs 16
    // added twice to come back into range.
    EXPECT_EQ(Table(engine)[3], 7);
    Build(engine, 5);
    EXPECT_EQ(Table(engine)[3], 15);  // 3 - 20 + 32
}

TEST_F(EffectTables, SixteenColoursNeverMapPastTheDocumentsCount) {
    EngineTestView view(2, 2, 4, 16);
    // The palette holds a fine ramp past the document's 16 colours, where
    // most exact results would be found.
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    const uint8_t black[3] = {};
    palette.SetColorCount(256, black);
    // Entries 0 to 15 are greys 17 apart and later ones equal their index. Grey 100 therefore has
    // an exact match at entry 100, but within the document's colours the nearest is 102, entry 6.
    for (int i = 0; i < 256; ++i) std::fill_n(palette.GetColor(i), 3, uint8_t(i < 16 ? i * 17 : i));
    palette.RebuildColorTable();
    CImageEditor& engine = view.Start();
    for (uint8_t kind : {1, 2, 3, 7, 8}) {
        engine.m_effectOpacity = 33;
        Build(engine, kind);
        const std::vector<uint8_t>& table = Table(engine);
        // A two-dimensional table is checked for the 16 pen colours the document has; a
        // one-dimensional one has a single row.
        const int rows = table.size() == 65536 ? 16 : 1;
        for (int p = 0; p < rows; ++p)
            for (int e = 0; e < 16; ++e) EXPECT_LT(table[size_t(p) * 256 + size_t(e)], 16) << int(kind);
    }
}

TEST_F(EffectTables, DitherPlanesHoldSecondChoicesAndLevels) {
    GetEngineSettings().enableDithering = true;
    EngineTestView view(2, 2, 8, 4);
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    const uint8_t greys[4] = {0, 100, 200, 255};
    for (int i = 0; i < 4; ++i) std::fill_n(palette.GetColor(i), 3, greys[i]);
    palette.RebuildColorTable();
    CImageEditor& engine = view.Start();

    // 20 % is 51 levels: 0 + 51 lies between 100 (first) and 0 (second),
    // 49 and 51 away: level 16 - trunc(49 x 16 / 100) = 9.
    engine.m_effectAmount = 20;
    Build(engine, 2);
    const std::vector<uint8_t>& table = Table(engine);
    ASSERT_EQ(table.size(), 768u);
    // The three planes start at 0, 256 and 512. The second choice is the colour nearest the mirror
    // of the first about the target: 2 x 51 - 100 = 2, nearest 0, entry 0.
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[256], 0);
    EXPECT_EQ(table[512], 9);
    // 200 + 51 = 251 is nearest 255, and so is its mirror 247: both choices
    // are 3, equally far, level 8.
    EXPECT_EQ(table[2], 3);
    EXPECT_EQ(table[256 + 2], 3);
    EXPECT_EQ(table[512 + 2], 8);

    engine.m_indexStep = 1;
    for (uint8_t kind : {4, 5, 6}) {
        Build(engine, kind);
        ASSERT_EQ(Table(engine).size(), 768u);
        // These kinds yield an exact index, so no mixing is needed and the level is 16 throughout.
        EXPECT_TRUE(std::all_of(Table(engine).begin() + 512, Table(engine).end(), [](uint8_t v) { return v == 16; }))
            << int(kind);
    }
}

TEST_F(EffectTables, TwoDimensionalDitheringAsksToSwitchItOffWhileBuilding) {
    GetEngineSettings().enableDithering = true;
    EngineTestView view(2, 2, 8);
    CImageEditor& engine = view.Start();
    // Drops any text sent while the engine started, so the count below covers the build alone.
    host.statusTexts.clear();
    Build(engine, 7);
    EXPECT_EQ(Table(engine).size(), 196608u);
    // The first text says that dithered drawing is being prepared and can be switched off in the
    // settings; the empty second one clears it.
    ASSERT_EQ(host.statusTexts.size(), 2u);
    EXPECT_EQ(host.statusTexts[0], "ディザリング描画準備をしています。不必要な場合は設定をオフにしてください。");
    EXPECT_EQ(host.statusTexts[1], "");
    // Exact sums are hits: 16; nothing else is asked.
    EXPECT_EQ(Table(engine)[2 * 65536 + 50 * 256 + 100], 16);
    EXPECT_EQ(Table(engine)[50 * 256 + 100], 150);

    // A second build without a change does nothing.
    engine.BuildEffectTable();
    EXPECT_EQ(host.statusTexts.size(), 2u);
    EXPECT_EQ(view.waitCursors, 0);
}
