/*
 * Checks where COptionBarLayout puts the controls of an option bar, without creating a window. The
 * layout is given metrics and a lookup from id to kind and size, takes the ids in order and
 * returns placements. Most tests use the made-up sizes in Fixture, so positions can be worked out
 * by hand; others use the real template or check the bar's default size. In all of them 9 is the
 * left margin and 8 the gap between controls.
 */
#include <gtest/gtest.h>

#include <map>

#include "view/COptionBarLayout.h"

namespace {

using K = OptionBarKind;

// Base units 6 x 12: 5 dialog units across are 8 px, 1 down 2 px, 12 down 18 px.
OptionBarMetrics Metrics(bool singleRow) { return {6, 12, 26, singleRow}; }

struct Fixture {
    std::map<int, OptionBarControl> controls = {
        {139, {K::Label, 30, 12}},  {141, {K::Edit, 45, 20}},  {140, {K::UpDown, 14, 22}}, {145, {K::Label, 60, 12}},
        {146, {K::List, 40, 20}},   {152, {K::Check, 80, 14}}, {220, {K::Check, 60, 14}},  {156, {K::Check, 90, 14}},
        {193, {K::Button, 50, 20}}, {202, {K::Label, 20, 12}}, {201, {K::Text, 70, 20}},
    };
    // The lookup captures this, so the Fixture must outlive the layout. An id not in the map gives
    // a default control, which the layout leaves out.
    COptionBarLayout::Lookup Lookup() const {
        return [this](int id) {
            const auto found = controls.find(id);
            return found == controls.end() ? OptionBarControl{} : found->second;
        };
    }
    // Collecting by id loses the order of placement; tests that care about order read Placements
    // directly.
    std::map<int, OptionBarRect> Run(bool singleRow, const std::vector<int>& ids) const {
        COptionBarLayout layout(Metrics(singleRow), Lookup());
        layout.AddIds(ids);
        std::map<int, OptionBarRect> out;
        for (const auto& placed : layout.Placements()) out[placed.id] = placed.rect;
        return out;
    }
};

TEST(COptionBarLayout, TwoRowsStackCheckBoxesInColumns) {
    Fixture f;
    // The second check box goes under the first at 4 + 14 + 2 = 20. The third starts a new column
    // after the wider of the two: 9 + 80 + 8 = 97.
    auto r = f.Run(false, {152, 220, 156, 193});
    EXPECT_EQ(r[152], (OptionBarRect{9, 4, 80, 14}));
    EXPECT_EQ(r[220], (OptionBarRect{9, 20, 60, 14}));
    EXPECT_EQ(r[156], (OptionBarRect{97, 4, 90, 14}));
    // The button starts right of the third check box: 97 + 90 + gap 8.
    EXPECT_EQ(r[193], (OptionBarRect{195, 11, 50, 24}));

    // The label takes no width of its own here, so the text starts where the button did.
    r = f.Run(false, {152, 220, 156, 202, 201});
    EXPECT_EQ(r[201].x, 195);
}

TEST(COptionBarLayout, SingleRowCentresEverythingWithLabelsLeft) {
    Fixture f;
    COptionBarLayout layout(Metrics(true), f.Lookup());
    layout.AddIds({139, 141, 140, 152, 193});
    const auto& placed = layout.Placements();
    // Five ids give four placements, because the up-down 140 becomes part of edit 141: 45 + 14 =
    // 59 wide.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0], (OptionBarPlacement{139, {9, 7, 30, 12}, true}));
    // No gap between label and field; the field spans the edit and its up-down.
    EXPECT_EQ(placed[1], (OptionBarPlacement{141, {39, 2, 59, 22}, false}));
    EXPECT_EQ(placed[2].rect, (OptionBarRect{106, 6, 80, 14}));
    EXPECT_EQ(placed[3].rect, (OptionBarRect{194, 2, 50, 22}));
}

TEST(COptionBarLayout, WideLabelOverhangsBothSides) {
    Fixture f;
    auto r = f.Run(false, {145, 146, 152});
    // Integer division gives 150 / 150 + 2 = 3. The label is 20 wider than the list, so it starts
    // 10 further left, at -1.
    const int top = (100 * 12 + 4) / 8 / 150 + 2;
    EXPECT_EQ(r[145], (OptionBarRect{-1, top, 60, 12}));
    EXPECT_EQ(r[146], (OptionBarRect{9, top + 12, 40, 20}));
    EXPECT_EQ(r[152].x, 9 + 40 + 8);  // the control's width counts, not the label's
}

TEST(COptionBarLayout, UnknownIdsAndNoToolLeaveThingsOut) {
    Fixture f;
    auto r = f.Run(true, {152, 4242, 220});
    EXPECT_EQ(r.size(), 2u);
    // The unknown id between the two leaves no gap behind.
    EXPECT_EQ(r[220].x, 9 + 80 + 8);
    COptionBarLayout direct(Metrics(true), f.Lookup());
    direct.AddControl(4242);
    direct.AddTallControl(4243);
    EXPECT_TRUE(direct.Placements().empty());
    EXPECT_TRUE(f.Run(false, {}).empty());
}

TEST(COptionBarLayout, LineToolOrderFromTemplate) {
    COptionBarLayout layout(Metrics(false), OptionBarTemplateControl);
    layout.AddIds({139, 141, 140, 145, 146, 142, 143, 144, 150, 151, 212, 213, 214, 215, 152, 220, 216, 219, 33089});
    std::vector<int> ids;
    int lastX = -1000;
    for (const auto& placed : layout.Placements()) {
        ids.push_back(placed.id);
        // Labels are skipped because a wide one may start left of its control. Equal positions are
        // allowed, since stacked check boxes share a column.
        if (OptionBarTemplateControl(placed.id).kind != K::Label) {
            EXPECT_GE(placed.rect.x, lastX);
            lastX = placed.rect.x;
        }
    }
    // 140 and 144 are missing because each up-down is merged into the edit before it.
    EXPECT_EQ(
        ids, (std::vector<int>{139, 141, 145, 146, 142, 143, 150, 151, 212, 213, 214, 215, 152, 220, 216, 219, 33089}));
}

TEST(COptionBarLayout, DefaultSize) {
    OptionBarMetrics m = Metrics(true);
    EXPECT_EQ(OptionBarDefaultSize(m, 96), (OptionBarSize{1282, 26}));
    // Converts dialog units to pixels with rounding: (733 * 6 + 2) / 4 = 1100 and (17 * 12 + 4) /
    // 8 = 26. The width in units changes with the screen's DPI.
    EXPECT_EQ(OptionBarDefaultSize(m, 144), (OptionBarSize{(733 * 6 + 2) / 4, (17 * 12 + 4) / 8}));
    m.singleRow = false;
    EXPECT_EQ(OptionBarDefaultSize(m, 96), (OptionBarSize{(458 * 6 + 2) / 4, (25 * 12 + 4) / 8}));
    EXPECT_EQ(OptionBarDefaultSize(m, 120).width, (463 * 6 + 2) / 4);
}

}  // namespace
