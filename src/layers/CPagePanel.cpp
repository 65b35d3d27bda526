/*
 * Links the attached document view to the page list window: page notifications come in, and
 * refreshes of rows, tool bars and page combos go out. The panel registers for the notifications
 * on construction and gives the places back on destruction. List notifications from a view other
 * than the attached one are dropped. While attached, rows are touched just when the list is shown,
 * but tool bars and combos follow even when it is hidden.
 */
#include "layers/CPagePanel.h"

#include <vector>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CPageListRules.h"
#include "undo/IUndoRedoView.h"

CPagePanel::CPagePanel(IPagePanelWindow& window) : m_window(window) {
    // Each Set call returns the listener registered before, kept so that the destructor can put it
    // back.
    m_previous = SetPageListNotify(this);
    m_previousListener = SetPageChangeListener(this);
}

CPagePanel::~CPagePanel() {
    // A place is handed back only while this panel still holds it, so a listener registered later
    // is not pushed out.
    if (GetPageListNotify() == this) SetPageListNotify(m_previous);
    if (GetPageChangeListener() == this) SetPageChangeListener(m_previousListener);
}

void CPagePanel::AttachView(IUndoRedoView* view) {
    m_view = view;
    m_window.RefreshList(true);
    m_window.UpdateToolBars();
    m_window.RefreshPageCombos();
}

void CPagePanel::DetachView() {
    m_view = nullptr;
    m_window.RefreshList(true);
    m_window.UpdateToolBars();
    m_window.RefreshPageCombos();
}

void CPagePanel::CheckPagePalettes(bool redraw) {
    CRuvo2Data* data = GetData();
    if (!data || !data->GetPerPagePalettes()) return;
    data->ResolvePagePalettes();
    // The links are resolved even while the list is hidden; only the redraw depends on it being
    // shown.
    if (redraw && ListShown()) m_window.RedrawRows(4);
}

CRuvo2Data* CPagePanel::GetData() const { return m_view ? &m_view->GetData() : nullptr; }

CImageEditor* CPagePanel::GetImageEditor() const { return m_view ? m_view->GetImageEditor() : nullptr; }

void CPagePanel::UpdateThumbnails(int scope) {
    const CRuvo2Data* data = GetData();
    if (!data || !ListShown() || !m_thumbnailAutoUpdate) return;
    if (scope == 2) {
        m_window.RedrawRows(1);
        return;
    }
    const int edit = data->GetPages().GetCurrentIndex();
    // The edit page is left out of the loop because it is redrawn once below, selected or not.
    // With pages 1 and 3 selected and 3 the edit page, the loop redraws row 1 and the last call
    // row 3.
    if (scope == 1) {
        for (int i = 0; i < data->GetPageCount(); ++i)
            if (i != edit && data->GetPage(i)->IsSelected()) m_window.RedrawRow(i, 1);
    }
    if (edit >= 0) m_window.RedrawRow(edit, 1);
}

void CPagePanel::OnPagesChanged(IUndoRedoView& view, bool, bool scroll) {
    if (&view != m_view) return;
    if (ListShown()) {
        // The list takes the new pages undrawn first, so that the row to scroll to exists and the
        // rows are drawn at their final position.
        m_window.RefreshList(false);
        if (scroll) m_window.EnsureRowVisible(view.GetData().GetPages().GetCurrentIndex(), false);
        m_window.RedrawRows(-1);
    }
    m_window.UpdateToolBars();
    m_window.RefreshPageCombos();
}

void CPagePanel::OnPageSelectionChanged(IUndoRedoView& view, int index) {
    if (&view != m_view) return;
    if (ListShown()) {
        // A negative index means the change is not limited to one page.
        if (index < 0)
            m_window.RefreshList(true);
        else
            m_window.RedrawRow(index, -1);
    }
    m_window.UpdateToolBars();
    m_window.RefreshPageCombos();
}

void CPagePanel::OnPageColumnChanged(IUndoRedoView& view, int column, int index) {
    if (&view != m_view) return;
    if (ListShown()) {
        if (index < 0)
            m_window.RedrawRows(column);
        else
            m_window.RedrawRow(index, column);
    }
    if (column == PageListColumn::kName || column < 0) m_window.RefreshPageCombos();
}

void CPagePanel::OnPageContentChanged(IUndoRedoView& view, int scope) {
    // The engine was rebuilt before this was called.
    GetLayerPanelNotify().RefreshLayerList(view, false);
    // The layer list refresh above and the destination window below run for any view, not just the
    // attached one.
    if (&view == m_view && ListShown()) {
        const CRuvo2Data& data = view.GetData();
        std::vector<unsigned> targets;
        data.GetPages().GetTargetIndices(targets, scope);
        if (targets.size() < 2)
            m_window.RedrawRow(data.GetPages().GetCurrentIndex(), -1);
        else
            m_window.RefreshList(true);
    }
    RefreshPageDestWindow(&view);
}
