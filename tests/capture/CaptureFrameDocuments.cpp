// The document set of the capture frame window: untitled names, closing,
// tab moves, the untouched untitled document and undo through the host.
#include <gtest/gtest.h>

#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureArrays.h"

namespace {

// The names in tab order, without the mark for changes that GetTitle can add.
std::vector<std::string> Names(const CCaptureFrameDocuments& documents) {
    std::vector<std::string> names;
    for (int i = 0; i < documents.GetCount(); ++i) names.push_back(documents.GetDocument(i).GetName());
    return names;
}

TEST(CaptureFrameDocuments, UntitledNamesCountOnAfterClosing) {
    CCaptureFrameDocuments documents;
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo1.anm"}));
    documents.NewDocument();
    documents.NewDocument();
    // Closes Ruvo2. Its number is not given out again: the next document is Ruvo4.
    documents.CloseDocument(1);
    documents.NewDocument();
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo1.anm", "Ruvo3.anm", "Ruvo4.anm"}));
    EXPECT_EQ(documents.GetCurrentIndex(), 2);

    // Closing before the current one keeps the same document current.
    documents.ShowDocument(2);
    // The current document moves from index 2 to 1, so the index has to be lowered along with the
    // tabs.
    documents.CloseDocument(0);
    EXPECT_EQ(documents.GetCurrentData().GetName(), "Ruvo4.anm");
    documents.CloseDocument(1);
    // Closing the last tab makes a fresh untitled document, so the set is never left empty here;
    // the count reaches Ruvo5.
    documents.CloseDocument(0);
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo5.anm"}));
    EXPECT_FALSE(documents.ShowDocument(1));
}

// Every new document, also the one left after closing the last, starts with
// a current first pattern, so a take-in has somewhere to go at once.
TEST(CaptureFrameDocuments, NewDocumentsStartWithTheirFirstPattern) {
    CCaptureFrameDocuments documents;
    documents.NewDocument();
    documents.CloseDocument(1);
    documents.CloseDocument(0);
    ASSERT_EQ(documents.GetCount(), 1);
    // A braced list is evaluated from left to right, so the first pointer is the lone document,
    // taken before NewDocument makes another one current. It is used after the set has grown, so
    // documents must keep their address when one is added.
    for (CCaptureData* data : {&documents.GetCurrentData(), &documents.NewDocument()}) {
        ASSERT_EQ(data->GetPatternCount(), 1);
        ASSERT_NE(data->GetCurrentPattern(), nullptr);
        EXPECT_EQ(data->GetCurrentPattern()->m_name, "Pattern01");
        EXPECT_EQ(data->GetCurrentPattern()->GetFrameCount(), 0);
        EXPECT_FALSE(data->IsModified());
        EXPECT_FALSE(data->GetCommandList().IsUsed());
    }
    EXPECT_TRUE(documents.ShowDocument(0));
    documents.CloseDocument(1);
    EXPECT_TRUE(documents.HoldsUntouchedUntitled());
}

TEST(CaptureFrameDocuments, MovedTabKeepsTheCurrentDocument) {
    CCaptureFrameDocuments documents;
    documents.NewDocument();
    documents.NewDocument();
    documents.ShowDocument(0);
    // The target is the index after the move: Ruvo1 goes from 0 to 2, the others slide down, and
    // the current index follows it.
    documents.MoveDocument(0, 2);
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo2.anm", "Ruvo3.anm", "Ruvo1.anm"}));
    EXPECT_EQ(documents.GetCurrentIndex(), 2);
}

TEST(CaptureFrameDocuments, IsTheHostOfTheCommandsAndCountsUndoAndRedo) {
    CCaptureFrameDocuments documents;
    // Installed so that the refresh a command asks for reaches the callback set below, where each
    // call is noted.
    ICaptureHost* previous = SetCaptureHost(&documents);
    std::vector<int> updates;
    documents.SetUpdateViews([&](uint8_t kind) { updates.push_back(kind); });
    EXPECT_TRUE(documents.HoldsUntouchedUntitled());

    CCaptureData& data = documents.GetCurrentData();
    int changes = 0;
    ASSERT_TRUE(data.GetCommandList().Execute(new CCaptureCommandPatternAdd, false, &changes));
    // Execute only reports its change count; the caller adds it to the document. Undo and Redo on
    // the set do this counting themselves, which is why the mark goes and returns below without
    // AddChange.
    data.AddChange(changes);
    EXPECT_EQ(data.GetPatternCount(), 2);
    EXPECT_FALSE(documents.HoldsUntouchedUntitled());
    EXPECT_EQ(data.GetTitle(true), "Ruvo1.anm *");

    // Undo and redo show the change through the command's own refresh alone.
    updates.clear();
    ASSERT_TRUE(documents.Undo());
    EXPECT_EQ(data.GetPatternCount(), 1);
    EXPECT_EQ(data.GetTitle(true), "Ruvo1.anm");
    EXPECT_EQ(updates.size(), 1u);
    // Nothing is left to undo, so this returns false and must not refresh: the total after the
    // redo is 2, one for the undo and one for the redo.
    EXPECT_FALSE(documents.Undo());
    ASSERT_TRUE(documents.Redo());
    EXPECT_EQ(data.GetPatternCount(), 2);
    EXPECT_TRUE(data.IsModified());
    EXPECT_EQ(updates.size(), 2u);
    // Must come before documents and updates go out of scope, or the host pointer would be left
    // dangling.
    SetCaptureHost(previous);
}

}  // namespace

namespace {

// A list of patterns used just for its selection state, which Marks turns into text with one
// character for each row.
struct Rows {
    CBaseDataPtrArray array;
    explicit Rows(int count) {
        for (int i = 0; i < count; ++i) array.InsertElement(i, new CCapturePattern, false, false);
    }
    // "*" is the current row, "1" a selected one and "0" the rest. The current row is tested
    // first, so its own selection does not show here.
    std::string Marks() const {
        std::string text;
        for (int i = 0; i < array.GetSize(); ++i)
            text += array.GetCurrentIndex() == i ? '*' : (array.GetAt(i)->IsSelected() ? '1' : '0');
        return text;
    }
};

TEST(CaptureListSelection, ShiftRangesCtrlTogglesAndSelectAllToggles) {
    Rows rows(9);
    SelectOnly(rows.array, 3, false);
    SelectRange(rows.array, 7);
    EXPECT_EQ(rows.Marks(), "000*11110");
    // The range starts at the current row, 3, which stays put. Going to 1 selects 1 to 3 and drops
    // 4 to 7 from the range before.
    SelectRange(rows.array, 1);
    EXPECT_EQ(rows.Marks(), "011*00000");
    // Ctrl on the current element changes nothing.
    EXPECT_FALSE(ToggleSelection(rows.array, 3));
    EXPECT_TRUE(ToggleSelection(rows.array, 2));
    EXPECT_EQ(rows.Marks(), "010*00000");
    SelectAllOrNone(rows.array);
    EXPECT_EQ(rows.Marks(), "111*11111");
    // Counts the current row as well, which Marks cannot show.
    EXPECT_EQ(rows.array.GetSelectedCount(), 9);
    // With everything selected the call goes the other way, but the current row remains.
    SelectAllOrNone(rows.array);
    EXPECT_EQ(rows.Marks(), "000*00000");
}

TEST(CaptureListSelection, RowColours) {
    const uint32_t white = 0xFFFFFF, blue = 0x0078D7;
    struct Case {
        bool current, selected, active;
        uint32_t back;
    };
    // The window's accent colour is used only for the current row while active; inactive rows turn
    // grey. A selected row that is not current gets a quarter of the accent over white, byte by
    // byte: 255 * 3/4 + 0x78 / 4 is 221, or DD.
    for (const Case& c :
         {Case{true, true, true, blue}, Case{true, true, false, 0x969696}, Case{false, true, false, 0xC0C0C0},
          Case{false, true, true, 0xBFDDF5}, Case{false, false, true, white}, Case{false, false, false, white}})
        EXPECT_EQ(CaptureRowBackColor(c.current, c.selected, c.active, white, blue), c.back)
            << c.current << c.selected << c.active;
}

}  // namespace
