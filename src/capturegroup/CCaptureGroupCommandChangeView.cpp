/*
 * Swaps the group data's source, a view or else a path, with the one the command holds. Execute
 * binds the new view; Undo, which is also Redo, first decides whether the held view can still be
 * bound and then exchanges.
 */
#include "capturegroup/CCaptureGroupCommandChangeView.h"

#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "core/CRuvo2Doc.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

void CCaptureGroupCommandChangeView::Exchange(CCaptureGroupGroupData& data, CRuvo2View* view) {
    CRuvo2View* previousView = data.GetSourceView();
    // A bound view is remembered with its document's path, so that Undo can tell whether it still
    // shows the same document.
    std::string previousPath = previousView ? previousView->GetDocument().GetPathName() : data.GetSourcePath();
    data.SetSource(view, view ? std::string() : m_path);
    m_view = previousView;
    m_viewClosed = false;
    m_path = std::move(previousPath);
    if (m_refresh) UpdateViews(0);
}

bool CCaptureGroupCommandChangeView::Execute() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data || (data->GetSourceView() && data->GetSourceView() == m_view)) return false;
    m_path.clear();
    Exchange(*data, m_view);
    return true;
}

void CCaptureGroupCommandChangeView::Undo() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) return;
    CRuvo2ViewManager* manager = GetViewManager();
    // Stays null when no view can be bound, and Exchange then binds the held path alone. The
    // manager is asked about m_view before it is dereferenced, as it may be gone.
    CRuvo2View* restore = nullptr;
    if (m_viewClosed) {
        // Its image closed: the path alone comes back.
    } else if (!m_view) {
        if (manager && !m_path.empty()) restore = manager->FindViewByPath(m_path);
    } else if (manager && manager->IndexOfView(m_view) != -1 && m_view->GetDocument().GetPathName() == m_path) {
        restore = m_view;
    }
    Exchange(*data, restore);
}

void CCaptureGroupCommandChangeView::ForgetView(const CRuvo2View* view) {
    if (!m_view || m_view != view) return;
    // The flag tells a closed view from one that was never held, which Undo would look up by path.
    m_view = nullptr;
    m_viewClosed = true;
}

void CCaptureGroupCommandChangeView::UpdateViews(uint8_t kind) {
    if (CCaptureGroupGroupData* data = GetGroupData()) data->MarkThumbnailsDirty();
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) host->UpdateSourceViewCombo();
    CCaptureGroupCommand::UpdateViews(kind);
}
