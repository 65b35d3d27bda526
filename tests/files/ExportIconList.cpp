// The lists of the icon export and the icon file they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ImageTools.h"
#include "TestFiles.h"
#include "core/CRuvo2Data.h"
#include "files/CExportIconList.h"
#include "files/CIconFile.h"
#include "files/SerializerFunctions.h"

namespace {

using Side = CExportIconList::Side;

// Flattens one side into its titles in row order, so a single comparison checks both which rows a
// side holds and how they are sorted.
std::vector<std::string> Titles(const CExportIconList& list, Side side) {
    std::vector<std::string> titles;
    for (const auto& row : list.GetRows(side)) titles.push_back(row.item.title);
    return titles;
}

std::vector<bool> Selected(const CExportIconList& list, Side side) {
    std::vector<bool> selected;
    for (const auto& row : list.GetRows(side)) selected.push_back(row.selected);
    return selected;
}

// Three images, all moved to the right list.
CExportIconList AllRight() {
    CExportIconList list;
    // The images are null because the move tests look only at titles and flags. "a" goes in with
    // its transparent flag on, which lets a test see that the list does not take the flag over.
    list.Reset({{nullptr, "a", true}, {nullptr, "b", false}, {nullptr, "c", false}});
    // Selecting a row leaves the earlier ones selected, so one MoveRight carries all three and
    // keeps their order.
    for (size_t i = 0; i < 3; ++i) list.Select(CExportIconList::kLeft, i, true);
    list.MoveRight();
    return list;
}

using Titles_ = std::vector<std::string>;

TEST(ExportIconList, ButtonsMoveTheSelectedRows) {
    CExportIconList list = AllRight();
    EXPECT_TRUE(list.GetRows(CExportIconList::kLeft).empty());
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"a", "b", "c"}));
    EXPECT_FALSE(list.GetRows(CExportIconList::kRight)[0].item.transparent);  // every image starts opaque
    // The selection is cleared first so that "c" in row 2 is the only row the buttons act on. Each
    // MoveUp then takes it one place: 2 to 1, then 1 to 0. The third call finds it at the top and
    // must change neither the order nor the selection.
    list.ClearSelection(CExportIconList::kRight);
    list.Select(CExportIconList::kRight, 2, true);
    list.MoveUp();
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"a", "c", "b"}));
    list.MoveUp();
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"c", "a", "b"}));
    list.MoveUp();
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"c", "a", "b"}));
    EXPECT_EQ(Selected(list, CExportIconList::kRight), (std::vector<bool>{true, false, false}));
    // "c" goes from row 0 to 1 to 2, and the third call meets the lower end and does nothing.
    list.MoveDown();
    list.MoveDown();
    list.MoveDown();
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"a", "b", "c"}));

    list.ClearSelection(CExportIconList::kRight);
    list.Select(CExportIconList::kRight, 0, true);
    list.Select(CExportIconList::kRight, 1, true);
    // Two selected rows already fill the top. Row 0 cannot rise, so row 1 must stay behind it; a
    // plain swap of each selected row with the one above would give b, a, c.
    list.MoveUp();
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"a", "b", "c"}));
    EXPECT_EQ(Selected(list, CExportIconList::kRight), (std::vector<bool>{true, true, false}));

    // The two rows are still selected from the step before. They arrive on the left in the same
    // order and stay selected, so the opposite button could take them straight back.
    list.MoveLeft();
    EXPECT_EQ(Titles(list, CExportIconList::kLeft), (Titles_{"a", "b"}));
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"c"}));
    EXPECT_EQ(Selected(list, CExportIconList::kLeft), (std::vector<bool>{true, true}));
}

TEST(ExportIconList, DragsReorderAndTakeBack) {
    CExportIconList list = AllRight();
    list.ClearSelection(CExportIconList::kRight);
    list.Select(CExportIconList::kRight, 0, true);
    // The target is the row to insert before, so 3, one past the last index, means the end. "a"
    // leaves row 0 and the result is b, c, a. The dragged row stays selected, which is why the
    // next drop needs no new Select.
    list.Drop(CExportIconList::kRight, 3);  // below the last row
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"b", "c", "a"}));
    list.Drop(CExportIconList::kRight, 1);
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"b", "a", "c"}));
    EXPECT_EQ(list.GetFirstSelected(CExportIconList::kRight), 1);
    list.Drop(CExportIconList::kRight, -1);  // out of the list
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"b", "c"}));
    EXPECT_EQ(Titles(list, CExportIconList::kLeft), (Titles_{"a"}));
    // The side names where the drag began, while the row is a place in the right list. "a", still
    // selected after its return to the left, is inserted before row 0, and "b" and "c" stay
    // unselected.
    list.Drop(CExportIconList::kLeft, 0);
    EXPECT_EQ(Titles(list, CExportIconList::kRight), (Titles_{"a", "b", "c"}));
    EXPECT_EQ(Selected(list, CExportIconList::kRight), (std::vector<bool>{true, false, false}));
    list.Drop(CExportIconList::kLeft, -1);
    EXPECT_EQ(list.GetRows(CExportIconList::kRight).size(), 3u);

    // The toggle goes by row index and not by selection: "b" in row 1 is changed although only "a"
    // is selected.
    list.ToggleTransparent(1);
    EXPECT_TRUE(list.GetRows(CExportIconList::kRight)[1].item.transparent);
    list.ToggleTransparent(1);
    EXPECT_FALSE(list.GetRows(CExportIconList::kRight)[1].item.transparent);
}

TEST(ExportIconList, WritesEveryImageOrNothing) {
    TempDir dir;
    // The list is given the addresses of these three, so they are declared before it and outlive
    // it. No image is ever created in "empty", which makes it the row that cannot be written.
    CRuvo2Data small, large, empty;
    std::string error;
    ASSERT_TRUE(CreateImageData(small, 16, 16, 8, 16, error));
    ASSERT_TRUE(CreateImageData(large, 48, 48, 24, 256, error));
    CExportIconList list;
    list.Reset({{&large, "large.png", false}, {&small, "small.bmp", false}, {&empty, "broken", false}});
    list.Select(CExportIconList::kLeft, 0, true);
    list.Select(CExportIconList::kLeft, 1, true);
    list.MoveRight();
    // Row 1 is the 16-colour image. The listing must still give it a depth of 4 bits, and the
    // true-colour image in row 0 a depth of 24, in the order of the rows.
    list.ToggleTransparent(1);
    const std::string path = dir.File("both.ico");
    ASSERT_TRUE(WriteExportIconFile(path, list.GetRows(CExportIconList::kRight), error)) << error;
    std::string listed;
    ASSERT_EQ(tools::Run("/usr/bin/icotool -l " + tools::Quote(path), &listed), 0) << listed;
    EXPECT_NE(listed.find("--index=1 --width=48 --height=48 --bit-depth=24"), std::string::npos) << listed;
    EXPECT_NE(listed.find("--index=2 --width=16 --height=16 --bit-depth=4"), std::string::npos) << listed;

    // After the first move "broken" is the only row left on that side, hence index 0. It joins two
    // images that were written without trouble a moment ago, and the one bad row must still keep
    // the whole file from appearing.
    list.Select(CExportIconList::kLeft, 0, true);
    list.MoveRight();
    const std::string broken = dir.File("broken.ico");
    EXPECT_FALSE(WriteExportIconFile(broken, list.GetRows(CExportIconList::kRight), error));
    EXPECT_NE(error.find("broken"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(broken));
}

}  // namespace
