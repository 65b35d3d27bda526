/*
 * Registers the selected area of the active view as a new part of the current group, in one
 * undoable step. Execute first ties the group data to the view if it has no source view, then adds
 * a group if there is none, and inserts the part last; the first two are nested commands that
 * exist only when they were needed. Undo goes back through the same steps in reverse and keeps the
 * part for Redo.
 */
#include "capturegroup/CCaptureGroupCommandTakeIn.h"

#include <algorithm>
#include <stdexcept>

#include "capture/CaptureArrays.h"
#include "capturegroup/CCaptureGroupCommandChangeView.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "core/CImageSelector.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/PathFunctions.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

const char kOtherImage[] = "複数のビューからパーツを登録する事はできません。\n\nページ機構などを利用してください。";

CRuvo2View* ActiveView() {
    CRuvo2ViewManager* manager = GetViewManager();
    return manager ? manager->GetActiveView() : nullptr;
}

// Group data that keeps only a path takes parts from the image of that path
// alone, so that one group data never mixes images.
bool IsImageOfPath(CRuvo2View& view, const std::string& path) {
    const std::string& own = view.GetDocument().GetPathName();
    // A document without a path matches nothing, not even another one without a path.
    return !own.empty() && IsSamePath(own, path);
}

}  // namespace

CCaptureGroupCommandTakeIn::CCaptureGroupCommandTakeIn() = default;
CCaptureGroupCommandTakeIn::~CCaptureGroupCommandTakeIn() = default;

bool CCaptureGroupCommandTakeIn::Execute() {
    CCaptureGroupGroupData* data = GetGroupData();
    CRuvo2View* view = ActiveView();
    if (!data || !view || !view->GetImageEditor()) return false;
    const bool bindable = data->GetSourcePath().empty() || IsImageOfPath(*view, data->GetSourcePath());
    // Refused in two cases: the data is tied to another view, or it has no view but keeps a path
    // that is not this image's. With neither view nor path, any view will do.
    if ((data->GetSourceView() && data->GetSourceView() != view) || (!data->GetSourceView() && !bindable)) {
        CaptureErrorText() = kOtherImage;
        return false;
    }
    if (!data->GetSourceView()) {
        m_change = std::make_unique<CCaptureGroupCommandChangeView>(view);
        m_change->SetRefresh(false);
        if (!m_change->Execute()) {
            m_change.reset();
            return false;
        }
    }
    if (data->GetGroupCount() == 0) {
        m_add = std::make_unique<CCaptureGroupCommandGroupAdd>();
        m_add->SetRefresh(false);
        if (!m_add->Execute()) {
            m_add.reset();
            // The tie to the view is undone too, so a refused command leaves nothing half done.
            if (m_change) m_change->Undo();
            m_change.reset();
            return false;
        }
    }
    // The window keeps a group current whenever groups exist; should none
    // be, the first one receives the part.
    if (data->GetGroups().GetCurrentIndex() < 0) data->SelectGroup(0, false);
    m_groupIndex = data->GetGroups().GetCurrentIndex();
    CCaptureGroupGroup& group = *data->GetGroup(m_groupIndex);
    // Without a current part the index is -1 and the new part goes to the start; with part 3
    // current it takes place 3 and the old one moves to 4.
    m_partIndex = std::max(group.GetParts().GetCurrentIndex(), 0);
    auto* part = new CCaptureGroupPart;
    part->m_pageIndex = view->GetData().GetCurrentPageIndex();
    part->m_srcRect = view->GetImageEditor()->GetShapeSelector().GetBounds();
    group.GetParts().InsertElement(m_partIndex, part, true, false);
    SelectOnly(group.GetParts(), m_partIndex, false);
    Refresh();
    return true;
}

void CCaptureGroupCommandTakeIn::Undo() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data || m_groupIndex >= data->GetGroupCount()) throw std::out_of_range("the receiving group is gone");
    data->SelectGroup(m_groupIndex, false);
    CBaseDataPtrArray& parts = data->GetGroup(m_groupIndex)->GetParts();
    if (m_partIndex >= parts.GetSize()) throw std::out_of_range("the taken-in part is gone");
    parts.DeselectAll();
    // The part itself is kept, not rebuilt later, because the view's page and selection may be
    // different by the time of a redo.
    m_kept.reset(parts.RemoveElement(m_partIndex, false));
    // The group can go only after the part has been taken out of it, and the tie to the view, made
    // first, is undone last.
    if (m_add) m_add->Undo();
    if (m_change) m_change->Undo();
    Refresh();
}

void CCaptureGroupCommandTakeIn::Redo() {
    CCaptureGroupGroupData* data = GetGroupData();
    // Undo fills m_kept and Redo empties it, so a redo without an undo before it throws.
    if (!data || !m_kept) throw std::out_of_range("nothing to take in again");
    if (m_change) m_change->Redo();
    if (m_add) m_add->Redo();
    if (m_groupIndex >= data->GetGroupCount()) throw std::out_of_range("the receiving group is gone");
    CBaseDataPtrArray& parts = data->GetGroup(m_groupIndex)->GetParts();
    // An index equal to the size is allowed here, since a part can be appended, whereas Undo needs
    // an element at that place.
    if (m_partIndex > parts.GetSize()) throw std::out_of_range("the part's place is gone");
    parts.InsertElement(m_partIndex, m_kept.release(), true, false);
    data->SelectGroup(m_groupIndex, true);
    SelectOnly(parts, m_partIndex, false);
    Refresh();
}

int64_t CCaptureGroupCommandTakeIn::GetSize() const {
    int64_t size = sizeof(*this);
    if (m_change) size += m_change->GetSize();
    if (m_add) size += m_add->GetSize();
    // The part counts only while it is undone; otherwise it belongs to the group's array.
    if (m_kept) size += static_cast<const CCaptureGroupPart&>(*m_kept).GetSize(true);
    return size;
}

void CCaptureGroupCommandTakeIn::Refresh() {
    // The nested change was told not to refresh by itself, so its update runs here, once the whole
    // step is finished.
    if (m_change)
        m_change->UpdateViews(0);
    else
        UpdateViews(0);
}

void CCaptureGroupCommandTakeIn::UpdateViews(uint8_t kind) {
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) host->AddGroupChange();
    CCaptureGroupGroupData* data = GetGroupData();
    // After an undo that also took the added group away, the index points past the end, so there
    // is no thumbnail to mark.
    if (data && m_groupIndex >= 0 && m_groupIndex < data->GetGroupCount())
        data->GetGroup(m_groupIndex)->MarkThumbnailDirty();
    CCaptureGroupCommand::UpdateViews(kind);
}

void CCaptureGroupCommandTakeIn::ForgetView(const CRuvo2View* view) {
    // The change command was given the view pointer, so the notice is passed on to it.
    if (m_change) m_change->ForgetView(view);
}
