// Where the capture and capture-group lists put their cell texts, read back
// from the drawn rows: the index column, toggles and flip, rotate and blend
// texts centred, numbers right-aligned, names and the rest left-aligned.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCellEdits.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CaptureGroupCellEdits.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"

namespace {

using apptest::AppFrameTest;

enum class Align { left, centre, right };

// Used only for the wording of a failure, where the found and the wanted place are named side by
// side.
const char* Name(Align align) {
    return align == Align::left ? "left" : align == Align::centre ? "centre" : "right";
}

// Where the text of a cell sits: the ink between its first and last columns
// of pixels that differ from the cell's background, against the cell's sides.
::testing::AssertionResult TextSits(CCustomListWnd& list, int item, int column, Align expected) {
    // The rectangle is filled in by the list and read in the list's own pixels, the same ones
    // grab() draws. The cell must already be scrolled into view, or its pixels are not in the
    // picture.
    CRect r;
    if (!list.GetCellRect(r, item, column)) return ::testing::AssertionFailure() << "no cell";
    const QImage shot = list.grab().toImage();
    // The background is sampled from inside the cell itself, so the row's fill colour need not be
    // known. The sampled pixel lies above the rows scanned for ink, which start at r.top + 2.
    const QRgb back = shot.pixel(r.left + 1, r.top + 1);
    int first = -1, last = -1;
    // Columns are scanned left to right, with the cell's outermost pixels left out, since a line
    // drawn along an edge would count as ink. One differing pixel is enough for a column, hence
    // the break.
    for (int x = r.left + 1; x < r.right - 1; ++x)
        for (int y = r.top + 2; y < r.bottom - 1; ++y)
            if (shot.pixel(x, y) != back) {
                // Set once, at the leftmost inked column, while last is overwritten by each later
                // one and ends at the rightmost.
                if (first < 0) first = x;
                last = x;
                break;
            }
    // A blank cell would give meaningless gaps, so it fails whatever place was expected. Each cell
    // listed in the tests therefore has to draw something.
    if (first < 0) return ::testing::AssertionFailure() << "the cell shows no text";
    // For a cell from 100 to 140 with ink from 117 to 122 the gaps are 17 and 18, which counts as
    // centred. Ink from 104 to 115 gives 4 and 25, which counts as left.
    const int leftGap = first - r.left, rightGap = r.right - last;
    Align found = Align::centre;
    // Up to 3 pixels of difference still pass as centred, to allow for odd widths and glyph
    // shapes. Text that nearly fills its cell would read as centred too, so the texts must be
    // clearly narrower than their columns.
    if (std::abs(leftGap - rightGap) > 3) found = leftGap < rightGap ? Align::left : Align::right;
    if (found == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Name(found) << " (" << leftGap << " | " << rightGap << "), wanted "
                                         << Name(expected);
}

struct Expected {
    int column;
    Align align;
};

// Row 1 of the list (row 0 is current, so no focus frame crosses the text).
void ExpectTextPlaces(CCustomListWnd& list, const std::vector<Expected>& cells, int listKind) {
    // A misplaced cell is reported without ending the loop, so one run shows every wrong column of
    // a list.
    for (const Expected& cell : cells) {
        // Scrolling comes before the measuring because it can move the cell, and TextSits asks for
        // the rectangle afresh.
        list.EnsureCellVisible(1, cell.column);
        EXPECT_TRUE(TextSits(list, 1, cell.column, cell.align)) << "list " << listKind << ", column " << cell.column;
    }
}

class CaptureListCellAlignment : public AppFrameTest {};

TEST_F(CaptureListCellAlignment, CaptureFrameWindowLists) {
    Start();
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    dlg->resize(480, 520);
    CCaptureData& data = dlg->GetCurrentData();
    // Row 1 of the pattern list is read as well, so one pattern is not enough.
    data.AddPattern();
    CCapturePattern& pattern = *data.GetPattern(0);
    // Two frames give the frame list its row 1. The short name leaves room beside the ink, so left
    // can be told from centred.
    for (int i = 0; i < 2; ++i) {
        auto* added = new CCaptureFrame;
        added->m_name = "ab";
        pattern.AppendFrame(added);
    }
    CCaptureFrame& first = *pattern.GetFrame(0);
    for (int j = 0; j < 2; ++j) {
        auto* part = new CCapturePart;
        part->m_transparent = 1;
        first.GetParts().InsertElement(j, part, true, true);
    }
    // The part, pattern and frame lists each get row 0 as their current one, which keeps row 1
    // clear for reading.
    first.GetParts().SetCurrentIndex(0);
    data.SelectPattern(0, false);
    pattern.SelectFrame(0, false);
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    // The frames and parts went straight into the data, not through the window's commands, so the
    // lists are refreshed before their rows are read.
    dlg->RefreshAll(true);
    using FC = CaptureFrameColumn;
    using PC = CapturePartColumn;
    // Each entry pairs a list with a sample of its columns. The list's kind also serves as the
    // number printed with a failure.
    const struct {
        CaptureListKind list;
        std::vector<Expected> cells;
    } lists[] = {
        {CaptureListKind::pattern, {{0, Align::left}}},
        {CaptureListKind::frame,
         {{int(FC::number), Align::centre},
          {int(FC::name), Align::left},
          {int(FC::use), Align::centre},
          {int(FC::x), Align::right},
          {int(FC::delay), Align::right},
          {int(FC::afterMode), Align::left}}},
        {CaptureListKind::part,
         {{int(PC::number), Align::centre},
          {int(PC::destX), Align::right},
          {int(PC::visibleLayer), Align::centre},
          {int(PC::transparent), Align::centre},
          {int(PC::flip), Align::centre},
          {int(PC::blend), Align::centre},
          {int(PC::alpha), Align::right},
          {int(PC::width), Align::right}}},
    };
    for (const auto& list : lists) ExpectTextPlaces(dlg->GetList(list.list), list.cells, int(list.list));
}

TEST_F(CaptureListCellAlignment, CaptureGroupWindowLists) {
    Start();
    CCaptureGroupFrameDlg* dlg = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    dlg->resize(640, 420);
    // Groups are added only until there are two, so the test works from whatever number the
    // current data starts with.
    CCaptureGroupGroupData& groups = *dlg->GetDocuments().GetCurrentGroupData();
    while (groups.GetGroupCount() < 2) groups.AddGroup();
    groups.SelectGroup(0, false);
    for (int i = 0; i < 2; ++i) {
        auto* part = new CCaptureGroupPart;
        part->m_srcRect = CRect(0, 0, 4, 4);
        part->m_transparent = 1;
        groups.GetGroup(0)->AppendPart(part);
    }
    groups.GetGroup(0)->GetParts().SetCurrentIndex(0);
    CCaptureGroupSequenceData& sequence = *dlg->GetDocuments().GetCurrentSequenceData();
    // Frames as constructed will do here, as no name column is among those checked.
    for (int i = 0; i < 2; ++i) sequence.AppendFrame(new CCaptureGroupFrame);
    sequence.GetFrames().SetCurrentIndex(0);
    using PC = CaptureGroupPartColumn;
    using FC = CaptureGroupFrameColumn;
    const struct {
        CaptureGroupListKind list;
        std::vector<Expected> cells;
    } lists[] = {
        {CaptureGroupListKind::group, {{0, Align::centre}, {2, Align::left}}},
        {CaptureGroupListKind::part,
         {{int(PC::number), Align::centre},
          {int(PC::use), Align::centre},
          {int(PC::destX), Align::right},
          {int(PC::transparent), Align::centre},
          {int(PC::flip), Align::centre},
          {int(PC::rotate), Align::centre},
          {int(PC::alpha), Align::right},
          {int(PC::sourcePage), Align::left},
          {int(PC::height), Align::right}}},
        {CaptureGroupListKind::frame,
         {{int(FC::number), Align::centre},
          {int(FC::use), Align::centre},
          {int(FC::y), Align::right},
          {int(FC::delay), Align::right},
          {int(FC::afterMode), Align::left}}},
    };
    for (const auto& list : lists) {
        // The frame list is read in one mode, the group and part lists in the other, so the mode
        // is set anew for each list. The refresh has to follow it and precede the reading; it is
        // also the first one after the parts and frames were added.
        dlg->SetMode(list.list == CaptureGroupListKind::frame);
        dlg->RefreshAll(true);
        ExpectTextPlaces(dlg->GetList(list.list), list.cells, int(list.list));
    }
}

}  // namespace
