// The capture-group window's property dialogs: the frames in sequence mode,
// in group mode the groups or the parts, whichever list is active.
#include <vector>

#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupPropertyDlgs.h"

namespace {

// The result points into the document's own array and is not a copy. It is null without data for
// the shown mode and, when the parts are wanted, without a current group; the group list needs no
// current group.
const CBaseDataPtrArray* PropertyItems(CCaptureGroupDocuments& documents, bool groupListActive) {
    if (documents.IsSequenceShown()) {
        CCaptureGroupSequenceData* data = documents.GetCurrentSequenceData();
        return data ? &data->GetFrames() : nullptr;
    }
    CCaptureGroupGroupData* data = documents.GetCurrentGroupData();
    if (!data) return nullptr;
    if (groupListActive) return &data->GetGroups();
    CCaptureGroupGroup* group = data->GetCurrentGroup();
    return group ? &group->GetParts() : nullptr;
}

// Both dialog types need only a constructor that takes the parent and an exec().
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

// At least one element selected; the current one counts as selected.
bool CCaptureGroupFrameDlg::CanShowProperties() {
    const CBaseDataPtrArray* items = PropertyItems(m_documents, m_groupListActive);
    return items && items->GetSelectedCount() > 0;
}

void CCaptureGroupFrameDlg::ShowProperties() {
    const CBaseDataPtrArray* items = PropertyItems(m_documents, m_groupListActive);
    // CanShowProperties makes the same lookup as the line above, so passing it also proves that
    // items is not null.
    if (!CanShowProperties()) return;
    std::vector<unsigned> selected;
    items->GetSelectedIndices(selected);
    // An empty selection has been refused above, so this means exactly one element; two or more
    // open the multi dialog.
    const bool single = selected.size() <= 1;
    // The shown mode is asked first, because m_groupListActive has a meaning for the choice only
    // in group mode.
    if (m_documents.IsSequenceShown())
        RunPropertyDialog<CCaptureGroupFramePropertySingleDlg, CCaptureGroupFramePropertyMultiDlg>(this, single);
    else if (m_groupListActive)
        RunPropertyDialog<CCaptureGroupGroupPropertySingleDlg, CCaptureGroupGroupPropertyMultiDlg>(this, single);
    else
        RunPropertyDialog<CCaptureGroupPartPropertySingleDlg, CCaptureGroupPartPropertyMultiDlg>(this, single);
}
