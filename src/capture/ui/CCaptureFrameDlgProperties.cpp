// The capture frame window's property dialogs, all delays and interpolation.
#include <vector>

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureFrameBatch.h"
#include "capture/ui/CCaptureBatchDlgs.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "capture/ui/CCapturePropertyDlgs.h"
#include "core/DelayUnit.h"
#include "platform/CCmdUI.h"

namespace {

// The index is checked against the pattern count before the lookup, so an empty document or a
// document without a current pattern gives null. The callers here take null as nothing to work on.
CCapturePattern* CurrentPatternOf(CCaptureData& data) {
    const int index = data.GetPatterns().GetCurrentIndex();
    return index >= 0 && index < data.GetPatternCount() ? data.GetPattern(index) : nullptr;
}

// The part list's source rectangle columns: left, top, width, height.
constexpr int kPartSourceColumnFirst = 13, kPartSourceColumnLast = 16;

// The two dialog types share only a constructor that takes the parent, so no element is passed in
// and the selection is not handed over. The result of exec is dropped: nothing is applied here
// once the dialog has closed.
template <typename Single, typename Multi>
void RunPropertyDialog(QWidget* parent, bool single) {
    if (single) {
        Single dialog(parent);
        dialog.exec();
    } else {
        Multi dialog(parent);
        dialog.exec();
    }
}

}  // namespace

// Opens the dialog for one element or for several, by the size of the selection in the given list.
// A list without an array or without rows opens nothing, so the dialogs can count on at least one
// element being there.
void CCaptureFrameDlg::ShowProperties(CaptureListKind kind) {
    const CBaseDataPtrArray* items = GetList(kind).GetItemArray();
    if (!items || items->GetSize() == 0) return;
    std::vector<unsigned> selected;
    items->GetSelectedIndices(selected);
    // No selected row counts as single too, so 0 or 1 selected opens the single dialog and 2 or
    // more the multi dialog.
    const bool single = selected.size() <= 1;
    switch (kind) {
    case CaptureListKind::pattern:
        RunPropertyDialog<CCapturePatternPropertySingleDlg, CCapturePatternPropertyMultiDlg>(this, single);
        break;
    case CaptureListKind::frame:
        RunPropertyDialog<CCaptureFramePropertySingleDlg, CCaptureFramePropertyMultiDlg>(this, single);
        break;
    case CaptureListKind::part:
        RunPropertyDialog<CCapturePartPropertySingleDlg, CCapturePartPropertyMultiDlg>(this, single);
        break;
    default: return;
    }
}

// True tells the caller that the double click is used up; false leaves it to the caller's own
// handling. Patterns are declined at once, so their name cell is not taken over here.
bool CCaptureFrameDlg::OnListDoubleClick(CaptureListKind kind, int item, int column) {
    if (item < 0 || kind == CaptureListKind::pattern) return false;
    if (column <= 1) {
        ShowProperties(kind);
        return true;
    }
    // These are the positions of sourceX, sourceY, width and height among the part columns that
    // InitColumns adds. Inserting a column before them moves the range.
    if (kind != CaptureListKind::part || column < kPartSourceColumnFirst || column > kPartSourceColumnLast)
        return false;
    CCaptureData& data = GetCurrentData();
    CCapturePattern* pattern = CurrentPatternOf(data);
    const int frameIndex = pattern ? pattern->GetFrames().GetCurrentIndex() : -1;
    CCaptureFrame* frame =
        frameIndex >= 0 && frameIndex < pattern->GetFrameCount() ? pattern->GetFrame(frameIndex) : nullptr;
    // The row came from the list, so it is checked against the frame as it is now. The click still
    // counts as handled when the part is gone.
    if (!frame || item >= frame->GetPartCount()) return true;
    // No command means there is nothing to execute, and the document stays as it is.
    if (auto command = AdjustPartSourceRect(*frame->GetPart(item), item, frameIndex, this))
        ExecuteCommand(std::move(command), false);
    return true;
}

// Handles the properties, the common delay and, for any other id, the interpolation. Conditions
// are tested again here rather than left to the enabled state, and each refusal or cancelled
// dialog still returns true.
bool CCaptureFrameDlg::OnPropertyCommand(int id) {
    CCaptureData& data = GetCurrentData();
    CCapturePattern* pattern = CurrentPatternOf(data);
    const int unit = data.GetDelayUnit();
    std::unique_ptr<CCaptureCommandFrameProperty> command;
    if (id == ID_PROPERTIES) {
        ShowProperties(m_documents.GetActiveCaptureList());
        return true;
    }
    if (id == ID_DELAY_ALL) {
        if (!pattern || pattern->GetFrameCount() == 0) return true;
        // The start value, the upper limit and the command built below all use the same unit.
        // Mixing units here would store a delay other than the one entered.
        CDelayAllDlg dialog(GetCommonFrameDelay(*pattern, unit), 0, GetMaxDelay(unit), "CaptureFrame", this);
        if (dialog.exec() != QDialog::Accepted) return true;
        command = BuildDelayAllCommand(*pattern, dialog.GetDelay(), unit);
    } else {
        // Three frames are the fewest that leave one between a start and an end: with frames 0, 1
        // and 2 that is frame 1.
        if (!pattern || pattern->GetFrameCount() <= 2) return true;
        std::vector<unsigned> selected;
        pattern->GetFrames().GetSelectedIndices(selected);
        CCaptureFrameInterpolateDlg dialog(this);
        // Only the first and last listed index are passed on: a selection listed as 2, 4, 5
        // presets start 2 and end 5. Without a selection the dialog keeps its own presets.
        if (!selected.empty()) dialog.m_start = int(selected.front()), dialog.m_end = int(selected.back());
        if (dialog.exec() != QDialog::Accepted) return true;
        command = BuildInterpolateCommand(*pattern,
                                          {dialog.m_start, dialog.m_end, dialog.m_x, dialog.m_y, dialog.m_delay}, unit);
    }
    if (command) ExecuteCommand(std::move(command), true);
    return true;
}

// The frame limits must match those in OnPropertyCommand, or an enabled command would do nothing.
// Here 1 frame enables the common delay, and 3 are needed for interpolation.
bool CCaptureFrameDlg::UpdatePropertyCommandUI(CCmdUI& ui) {
    CCaptureData& data = GetCurrentData();
    const CCapturePattern* pattern = CurrentPatternOf(data);
    const int frames = pattern ? pattern->GetFrameCount() : 0;
    switch (ui.m_nID) {
    case ID_PROPERTIES: {
        const CBaseDataPtrArray* items = GetList(m_documents.GetActiveCaptureList()).GetItemArray();
        ui.Enable(items && items->GetSize() > 0);
        return true;
    }
    case ID_DELAY_ALL: ui.Enable(frames > 0); return true;
    case ID_INTERPOLATE: ui.Enable(frames > 2); return true;
    default: return false;
    }
}
