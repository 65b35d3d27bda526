/*
 * Checks the onion skin, which blends neighbouring pages, a layer or a picture into an overlay
 * under the current page. The page tests give each page one grey column at its own index, so a red
 * value in the overlay tells which page landed there and how strongly. A test prepares the
 * document, calls Start(), picks a mode with SelectMode() and then reads the page list or the
 * overlay. Changes made afterwards to settings, loop or page positions are followed by Rebuild()
 * before the overlay is read again. Engine and onion skin settings are global, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "EngineTestView.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"

namespace {
class Onionskin : public ::testing::Test {
protected:
    void SetUp() override {
        GetEngineSettings() = EngineSettings();
        GetOnionskinSettings() = OnionskinSettings();
    }
    void TearDown() override {
        GetEngineSettings() = EngineSettings();
        GetOnionskinSettings() = OnionskinSettings();
        // One test points the ini files at a temporary folder; without this, later tests would
        // keep using that path.
        CIniFile::SetRootFolder("");
    }

    // A true-colour document of pages 6 x 1 (black back colour); page i has
    // the grey g at column i and is current at index current.
    static void MakePages(EngineTestView& view, int count, int current, uint8_t g = 200) {
        // The view already has page 0, so inserting starts at 1. Page i writes at column i, so
        // count may not exceed the page width of 6.
        for (int i = 1; i < count; ++i) view.data.InsertNewPage(i, 6, 1);
        for (int i = 0; i < count; ++i) std::memset(view.Layer(0, i).GetPixels() + 3 * i, g, 3);
        // Set last, so that inserting pages cannot move the current page away from the wanted one.
        view.data.GetPages().SetCurrentIndex(current);
    }
    // The pages of the list by index, -1 for an empty place.
    static std::vector<int> Places(EngineTestView& view, const COnionskinPageList& list) {
        std::vector<int> places;
        // An entry that matches no page of the document, such as a null one, keeps -1. Order is
        // preserved, because the tests check which place a page takes.
        for (const COnionskinPageEntry& e : list.entries) {
            int index = -1;
            for (int i = 0; i < view.data.GetPageCount(); ++i)
                if (e.page == view.data.GetPage(i)) index = i;
            places.push_back(index);
        }
        return places;
    }
    // Returns an empty list if there is no overlay, which the comparisons then report as a
    // mismatch instead of a crash. Pixels are packed three bytes each with no row padding, red
    // being the third.
    static std::vector<int> OverlayReds(const COnionskin& onion, CSize size) {
        std::vector<int> reds;
        const uint8_t* overlay = onion.GetOverlay(size);
        if (!overlay) return reds;
        for (int i = 0; i < size.cx * size.cy; ++i) reds.push_back(overlay[i * 3 + 2]);
        return reds;
    }
};
}  // namespace

TEST_F(Onionskin, CollectsNeighbouringPagesByModeLoopAndUse) {
    struct Case {
        uint8_t mode;
        int current;
        bool loop, skipUnused;
        std::vector<int> places;
        int before;
    };
    GetOnionskinSettings().pageCustomBefore = 3;
    GetOnionskinSettings().pageCustomAfter = 0;
    // Places run from the farthest page before to the nearest, then on to the pages after, and
    // before counts the first group. Custom mode at page 1 with three before gives {-1, -1, 0}, as
    // only page 0 exists there; with the loop the two gaps wrap round to pages 3 and 4.
    const Case cases[] = {
        {COnionskin::kModePageBoth, 0, false, false, {-1, 1}, 1},
        {COnionskin::kModePageBoth, 0, true, false, {4, 1}, 1},
        {COnionskin::kModePageCustom, 1, false, false, {-1, -1, 0}, 3},
        {COnionskin::kModePageCustom, 1, true, false, {3, 4, 0}, 3},
        // Page 3 is not an animation frame: skipped without counting.
        {COnionskin::kModePageCustom, 4, false, true, {0, 1, 2}, 3},
        {COnionskin::kModePageAfter, 2, false, true, {4}, 0},
        {COnionskin::kModePageBefore, 0, false, false, {-1}, 1},
    };
    for (const Case& c : cases) {
        EngineTestView view(6, 1, 24);
        MakePages(view, 5, c.current);
        // Set in every case but of effect only with skipUnused: the looping custom case still
        // lists page 3.
        view.Page(3).GetFrame().SetUse(0);
        view.Start();
        COnionskin& onion = *view.engine->GetOnionskin();
        onion.SetLoop(c.loop);
        onion.SetSkipUnused(c.skipUnused);
        onion.SelectMode(c.mode);
        COnionskinPageList list;
        const bool any = onion.CollectPages(list);
        EXPECT_EQ(Places(view, list), c.places) << int(c.mode) << " at " << c.current;
        EXPECT_EQ(list.before, c.before);
        // Empty places keep their slot but do not count as content, so a list of nothing but -1
        // makes CollectPages() return false and leaves the onion skin inactive.
        EXPECT_EQ(any, std::count_if(c.places.begin(), c.places.end(), [](int p) { return p >= 0; }) > 0);
        EXPECT_EQ(onion.IsActive(), any);
    }
}

TEST_F(Onionskin, TwoPagesWithLoopShowTheOtherPageOnce) {
    for (bool loop : {false, true}) {
        EngineTestView view(6, 1, 24);
        MakePages(view, 2, 1);
        view.Start();
        COnionskin& onion = *view.engine->GetOnionskin();
        onion.SetLoop(loop);
        // With the loop on, page 0 is both the page before and the page after page 1. It must fill
        // only the first place, or it would be blended twice; without the loop nothing follows
        // page 1, so both runs expect the same list.
        onion.SelectMode(COnionskin::kModePageBoth);
        COnionskinPageList list;
        onion.CollectPages(list);
        EXPECT_EQ(Places(view, list), (std::vector<int>{0, -1})) << loop;
    }
}

TEST_F(Onionskin, CustomPagesFadeWithDistance) {
    OnionskinSettings& s = GetOnionskinSettings();
    s.pageCustomBefore = 3;
    s.pageCustomAfter = 2;
    s.alpha = 50;
    s.pageCustomAlphaMin = 20;
    EngineTestView view(6, 1, 24);
    MakePages(view, 6, 3);
    view.Start();
    COnionskin& onion = *view.engine->GetOnionskin();
    // With three pages before, alpha climbs from 20 to 50 in two steps of 15. The black around
    // each grey column is the back colour and does not dim other pages: column 0 keeps 200 * 20 /
    // 100 = 40 although pages 1 and 2 cover it too. Column 3 stays 0 because the current page is
    // not part of the overlay.
    onion.SelectMode(COnionskin::kModePageCustom);
    // alpha[a][200] for the alphas 20, 35, 50 before and 50, 20 after.
    EXPECT_EQ(OverlayReds(onion, {6, 1}), (std::vector<int>{40, 70, 100, 0, 100, 40}));
    s.pageCustomAlphaFade = false;
    // The settings are global and changing them does not touch a finished overlay, so it is
    // rebuilt by hand.
    onion.Rebuild(false);
    EXPECT_EQ(OverlayReds(onion, {6, 1}), (std::vector<int>{100, 100, 100, 0, 100, 100}));
    // From page 1: [empty, empty, page 0 | page 2, page 3]; the nearest page
    // before still gets "Alpha", page 3 the minimum.
    s.pageCustomAlphaFade = true;
    view.data.GetPages().SetCurrentIndex(1);
    // The page was switched in the page list itself, so the engine is reset for it before the
    // onion skin is rebuilt.
    view.engine->ResetAll(false);
    onion.Rebuild(false);
    EXPECT_EQ(OverlayReds(onion, {6, 1}), (std::vector<int>{100, 0, 100, 40, 0, 0}));
}

TEST_F(Onionskin, PagesThatDoNotMeetLeaveTheBackColour) {
    EngineTestView view(6, 1, 24);
    // The back colour differs from the black of page 0, so 9 marks places that no page reached,
    // while blended black shows as 4.
    view.data.GetBackColor().m_color = RGBTRIPLE{9, 9, 9};
    MakePages(view, 2, 1);
    // The page is 6 wide, so a shift of 100 moves it wholly out of view. The onion skin still
    // counts as active, and the overlay is plain back colour.
    view.Page(0).GetFrame().GetDestX().SetValue(100);
    view.Start();
    COnionskin& onion = *view.engine->GetOnionskin();
    onion.SelectMode(COnionskin::kModePageBefore);
    ASSERT_TRUE(onion.IsActive());
    EXPECT_EQ(OverlayReds(onion, {6, 1}), (std::vector<int>(6, 9)));
    // A shifted page meets in part: its columns 0..3 land on 2..5.
    view.Page(0).GetFrame().GetDestX().SetValue(2);
    onion.Rebuild(false);
    // At 50 % over the back colour 9: page 0's grey gives 4 + 100, its black 4.
    EXPECT_EQ(OverlayReds(onion, {6, 1}), (std::vector<int>{9, 9, 104, 4, 4, 4}));
}

TEST_F(Onionskin, LayerModesPickANeighbourNotAlreadyShown) {
    EngineTestView view(2, 1, 8);
    view.Page().AddLayer(0);
    view.Page().AddLayer(0);
    view.Page().SetVisibleMode(1);
    // The neighbours expected below are counted from layer 0, so the current layer is fixed after
    // the layers are added.
    view.Page().GetLayers().SetCurrentIndex(0);
    view.Start();
    COnionskin& onion = *view.engine->GetOnionskin();
    onion.SelectMode(COnionskin::kModeLayerAbove);
    EXPECT_FALSE(onion.IsActive());  // the top layer has none above it
    // With the loop, the search above layer 0 wraps round to layer 2, the last one.
    onion.SetLoop(true);
    onion.Rebuild(false);
    EXPECT_EQ(onion.GetShownLayer(&view.Page()), &view.Layer(2));
    onion.SelectMode(COnionskin::kModeLayerBelow);
    EXPECT_EQ(onion.GetShownLayer(&view.Page()), &view.Layer(1));
    // Shown in the edit composite already: nothing.
    view.Page().SetVisibleMode(0);
    // The visible mode was changed directly on the page, so the composites are rebuilt before the
    // onion skin is asked again.
    view.engine->RebuildLayerComposites();
    EXPECT_FALSE(onion.IsActive());
    // Selecting the current mode again switches off.
    onion.SelectMode(COnionskin::kModeLayerBelow);
    EXPECT_FALSE(onion.IsOn());
    EXPECT_EQ(onion.GetMode(), COnionskin::kModeNone);
}

TEST_F(Onionskin, PicturesAreCentredAndCut) {
    EngineTestView view(10, 4, 24);
    CSimpleImage picture;
    ASSERT_TRUE(picture.SetTrueColor(15, 2, std::vector<uint8_t>(15 * 2 * 3, 200)));
    view.imageLoader.pictures["/pictures/wide.png"] = picture;
    // Selecting the image mode asks the loader for a path, so the answer has to be in place before
    // SelectMode().
    view.imageLoader.chosen = "/pictures/wide.png";
    view.Start();
    COnionskin& onion = *view.engine->GetOnionskin();
    onion.SelectMode(COnionskin::kModeImage);
    ASSERT_TRUE(onion.IsActive());
    EXPECT_EQ(onion.GetImagePath(), "/pictures/wide.png");
    COnionskin::ImagePlacement p;
    // The picture is 5 columns too wide, so (15 - 10) / 2 = 2 are skipped on the left. It is 2
    // rows too low, so it starts at row (4 - 2) / 2 = 1.
    ASSERT_TRUE(onion.ComputeImagePlacement(p));
    EXPECT_EQ(p.destination, CPoint(0, 1));
    EXPECT_EQ(p.source, CPoint(2, 0));
    EXPECT_EQ(p.size, CSize(10, 2));
    // Rows 1 and 2 hold the picture at 50 % over black; rows 0 and 3 black.
    const std::vector<int> reds = OverlayReds(onion, {10, 4});
    EXPECT_EQ(reds[0], 0);
    EXPECT_EQ(reds[10], 100);
    EXPECT_EQ(reds[29], 100);
    EXPECT_EQ(reds[30], 0);

    // A cancelled choice or a failed reload keeps the picture.
    view.imageLoader.chosen.clear();
    onion.ChooseImage();
    // The path in use is handed to the chooser as its starting point.
    EXPECT_EQ(view.imageLoader.offered.back(), "/pictures/wide.png");
    view.imageLoader.pictures.clear();
    onion.ReloadImage();
    EXPECT_EQ(onion.GetImagePath(), "/pictures/wide.png");
    EXPECT_TRUE(onion.IsActive());
}

TEST_F(Onionskin, NoPictureChosenLeavesTheImageModeOff) {
    EngineTestView view(4, 4, 8);
    view.Start();
    COnionskin& onion = *view.engine->GetOnionskin();
    onion.SelectMode(COnionskin::kModeImage);
    // Without a picture the mode falls back to none instead of staying on with nothing to show.
    EXPECT_FALSE(onion.IsOn());
    EXPECT_EQ(onion.GetMode(), COnionskin::kModeNone);
}

TEST_F(Onionskin, RestoredStateLoadsOnlyExistingPictures) {
    TempDir dir;
    const std::string path = (dir.Path() / "picture.bmp").string();
    // The file only has to exist. Its content is not a picture, as the test loader supplies the
    // pixels by path; the temporary stream closes at the end of this statement.
    std::ofstream(path) << "x";
    EngineTestView view(4, 4, 8);
    CSimpleImage picture;
    const uint8_t palette[3] = {0, 0, 255};
    ASSERT_TRUE(picture.SetIndexed(2, 2, std::vector<uint8_t>(4, 0), palette, 1));
    view.imageLoader.pictures[path] = picture;
    view.Start();
    COnionskin& onion = *view.engine->GetOnionskin();
    onion.RestoreState(true, COnionskin::kModeImage, path + ".gone", true, false);
    EXPECT_FALSE(onion.IsOn());
    // The missing file is noticed before the loader is asked, so no load is recorded.
    EXPECT_TRUE(view.imageLoader.loads.empty());
    onion.RestoreState(true, COnionskin::kModeImage, path, true, true);
    EXPECT_TRUE(onion.IsActive());
    EXPECT_TRUE(onion.GetLoop());
    // The 2 x 2 picture is centred at (1, 1). A row of the overlay takes 4 * 3 = 12 bytes, so the
    // offset is one row, one pixel and two bytes to the red.
    EXPECT_EQ(onion.GetOverlay({4, 4})[1 * 12 + 3 + 2], 127);  // red 255 at 50 % over black
    // Another mode discards the picture.
    onion.SelectMode(COnionskin::kModePageBefore);
    EXPECT_EQ(onion.GetImagePath(), "");
}

TEST_F(Onionskin, SettingsOutsideTheirRangesAreLimited) {
    TempDir dir;
    // Comes before the values are written, so that this ini object and LoadSaveSettings() use the
    // same file in the temporary folder.
    CIniFile::SetRootFolder(dir.Path().string() + "/");
    const CIniFile ini("Onionskin.ini");
    ini.WriteInt("", "Alpha", 300);
    ini.WriteInt("", "PageCustomBefore", 70000);
    ini.WriteInt("", "PageCustomAfter", -4);
    ini.WriteInt("", "PageCustomAlphaMin", 0);
    ini.WriteBool("", "PageCustomAlphaFade", false);
    // False loads and true saves. Each value above lies outside its range and is moved to the
    // nearest limit: 300 to 100, 70000 to 10, -4 to 0 and 0 to 1.
    COnionskin::LoadSaveSettings(false);
    const OnionskinSettings& s = GetOnionskinSettings();
    EXPECT_EQ(s.alpha, 100);
    EXPECT_EQ(s.pageCustomBefore, 10);
    EXPECT_EQ(s.pageCustomAfter, 0);
    EXPECT_EQ(s.pageCustomAlphaMin, 1);
    EXPECT_FALSE(s.pageCustomAlphaFade);
    GetOnionskinSettings().alpha = 30;
    COnionskin::LoadSaveSettings(true);
    EXPECT_EQ(ini.GetInt("", "Alpha", 0), 30);

    // Even a value set around the file never indexes past the table.
    GetOnionskinSettings().alpha = 250;
    EXPECT_EQ(COnionskin::GetAlpha(), 100);
    EngineTestView view(6, 1, 24);
    MakePages(view, 2, 1);
    view.Start();
    view.engine->GetOnionskin()->SelectMode(COnionskin::kModePageBefore);
    // Limited to 100 %, page 0 replaces the black completely and its grey stays 200.
    EXPECT_EQ(OverlayReds(*view.engine->GetOnionskin(), {6, 1}), (std::vector<int>{200, 0, 0, 0, 0, 0}));
}

TEST(OnionskinPageList, ListsWithoutEntriesDiffer) {
    COnionskinPageList a, b;
    // Two empty lists count as different, so a comparison with a list that was never filled
    // reports a change.
    EXPECT_TRUE(a.Differs(b));
    CPage page;
    a.SetCount(2);
    b.SetCount(2);
    a.entries[1].page = &page;
    b.entries[1].page = &page;
    EXPECT_FALSE(a.Differs(b));
    EXPECT_TRUE(a.Contains(&page));
    EXPECT_FALSE(a.HasSelectedPage());
    // The list holds a pointer, so a selection made after the page was entered is seen at once.
    page.SetSelected(true);
    EXPECT_TRUE(a.HasSelectedPage());
    b.before = 1;
    EXPECT_TRUE(a.Differs(b));
    // Put back so that only the destination differs in the next comparison.
    b.before = 0;
    b.entries[1].destination = CPoint(1, 0);
    EXPECT_TRUE(a.Differs(b));
    a.SetCount(2);  // same count: the entries stay
    EXPECT_TRUE(a.Contains(&page));
    // Another count starts over with empty entries, so pages have to be entered again.
    a.SetCount(3);
    EXPECT_FALSE(a.Contains(&page));
}
