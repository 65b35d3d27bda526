/*
 * Links the attached view's edit page and engine to the panel window. A command writes visible
 * flags or the mode on the page, the engine recomposes, and then the window redraws rows, tool
 * bars and combo boxes; a notification refreshes the window if it concerns the attached view. The
 * shared state is m_view: while it is null, the page and engine lookups answer null and the mode
 * is -1. After attaching, list updates depend on ListShown, whereas tool bars and combo boxes
 * follow even with the list off screen.
 */
#include "layers/CLayerPanel.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CUndoRedoLayerProperty.h"
#include "layers/LayerPanelSettings.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"
#include "view/CRuvo2View.h"
#include "view/PicksBesidePreviews.h"

using namespace LayerPanelCommandId;

namespace {

// The position in kModes is the mode number stored in the page, and also the command id minus
// kModeFirst, so rows can't be reordered without changing the meaning of both.
struct ModeRow {
    const char* text;
    int icon;
};

constexpr ModeRow kModes[CLayerPanel::kModeCount] = {
    {"レイヤ毎に可視を設定する", 52},
    {"編集レイヤのみ表示", 132},
    {"編集レイヤと一つ上のレイヤ", 133},
    {"編集レイヤと一つ下のレイヤ", 134},
    {"編集レイヤ以上", 135},
    {"編集レイヤ以下", 136},
    {"編集グループ", 313},
};

// Returned by reference so that the constructor and destructor write the same pointer that
// GetInstance reads.
CLayerPanel*& Instance() {
    static CLayerPanel* panel = nullptr;
    return panel;
}

}  // namespace

CLayerPanel* CLayerPanel::GetInstance() { return Instance(); }

// The range test also catches the -1 that VisibleMode gives without a page, which would otherwise
// index before the table.
const char* CLayerPanel::GetVisibleModeText(int mode) {
    return mode >= 0 && mode < kModeCount ? kModes[mode].text : "";
}

int CLayerPanel::GetVisibleModeIcon(int mode) { return mode >= 0 && mode < kModeCount ? kModes[mode].icon : -1; }

// The notify object that was installed before is kept, because the destructor has to put it back.
CLayerPanel::CLayerPanel(ILayerPanelWindow& window) : m_window(window) {
    m_previous = SetLayerPanelNotify(this);
    Instance() = this;
}

// Each registration is undone only if it still points here. A panel destroyed after a newer one
// was made leaves the newer one's registrations in place.
CLayerPanel::~CLayerPanel() {
    if (&GetLayerPanelNotify() == this) SetLayerPanelNotify(m_previous);
    if (Instance() == this) Instance() = nullptr;
}

// The view is set before the window is called, since the mode and the selection check are read
// through it. The list is refreshed even while hidden, so it does not keep rows of the previous
// view's page.
void CLayerPanel::AttachView(IUndoRedoView* view) {
    m_view = view;
    m_window.RefreshList(true);
    m_window.UpdateToolBars();
    m_window.SyncLayerCombos();
    m_window.SyncVisibleModeCombo(VisibleMode());
    CheckSelectionCounts();
}

// The layer array and the engine keep their counts separately, so a mismatch shows that one of
// them was not updated. It is called at the end of the refreshes, when both should have settled.
void CLayerPanel::CheckSelectionCounts() const {
    const CPage* page = GetEditPage();
    const CImageEditor* engine = GetImageEditor();
    if (!page || !engine) return;
    const CBaseDataPtrArray& layers = page->GetLayers();
    if (layers.GetSelectedCount() != int(engine->GetTargetLayers().size()))
        Host().MessageBox("選択データ数　自動更新に不具合を検出", MB_OK, "");
    // Compared on its own, because equal totals can hide a difference in how many of the selected
    // layers are grouped.
    if (layers.GetSelectedGroupedCount() != engine->GetGroupedTargetCount())
        Host().MessageBox("選択＆グループデータ数　自動更新に不具合を検出", MB_OK, "");
}

// The view is cleared first, so the refreshes that follow find no page and the list, combo boxes
// and tool bars empty themselves.
void CLayerPanel::DetachView() {
    m_view = nullptr;
    m_window.RefreshList(true);
    m_window.UpdateToolBars();
    m_window.SyncVisibleModeCombo(-1);
    m_window.SyncLayerCombos();
}

CPage* CLayerPanel::GetEditPage() const { return m_view ? m_view->GetData().GetCurrentPage() : nullptr; }

CImageEditor* CLayerPanel::GetImageEditor() const { return m_view ? m_view->GetImageEditor() : nullptr; }

int CLayerPanel::VisibleMode() const {
    const CPage* page = GetEditPage();
    return page ? page->GetVisibleMode() : -1;
}

// Notifications arrive for whichever view ran a command. Comparing addresses keeps another view's
// row numbers from being applied to this list.
bool CLayerPanel::IsMine(IUndoRedoView& view) const { return m_view == &view; }

// The destination window draws the edit page from its merged image too.
void CLayerPanel::RecomposeAndRedraw() const {
    // The composites are rebuilt before the redraw that shows them; the other way round, the image
    // would lag one change behind.
    if (CImageEditor* engine = GetImageEditor()) {
        engine->RebuildLayerComposites();
        engine->RedrawImageAndNavigator();
        RefreshPageDestWindow(m_view);
    }
}

// ---- Visible flags and modes ----

void CLayerPanel::SetLayerVisible(int index, bool value, bool toggle, bool refresh) {
    CPage* page = GetEditPage();
    if (!page) return;
    // With index -1, value goes to the selected layers and toggle is ignored. A single layer
    // either flips or takes value, and an index past the last layer returns before anything
    // changes.
    if (index >= 0) {
        if (index >= page->GetLayerCount()) return;
        CLayer* layer = page->GetLayer(index);
        layer->SetVisible(toggle ? !layer->IsVisible() : value);
    } else {
        std::vector<unsigned> targets;
        page->GetLayers().GetSelectedIndices(targets);
        for (unsigned t : targets) page->GetLayer(int(t))->SetVisible(value);
    }
    // Without refresh only the flags have changed: the composites, the engine's target list and
    // the rows stay as they were until the caller updates them.
    if (!refresh) return;
    RecomposeAndRedraw();
    // Done before UpdateToolBars, because the check mark of kVisible compares the engine's count
    // of visible targets with its target list.
    if (CImageEditor* engine = GetImageEditor()) engine->CollectTargetLayers();
    if (ListShown()) {
        // A group head's flag changes what its whole group shows.
        if (index >= 0 && page->GetLayer(index)->IsGrouped())
            m_window.RedrawRow(index, 1);
        else
            m_window.RedrawRows(1);
    }
    m_window.UpdateToolBars();
}

// Modes outside 0 to 6 are ignored, so the narrowing to uint8_t loses nothing and the stored mode
// stays a valid index into kModes.
void CLayerPanel::SetVisibleMode(int mode) {
    CPage* page = GetEditPage();
    if (!page || mode < 0 || mode >= kModeCount) return;
    page->SetVisibleMode(uint8_t(mode));
    UpdateAfterVisibleModeChange();
}

void CLayerPanel::UpdateAfterVisibleModeChange() {
    RecomposeAndRedraw();
    if (ListShown()) m_window.RedrawRows(-1);
    m_window.SyncVisibleModeCombo(VisibleMode());
    m_window.UpdateToolBars();
}

// Pages in another mode than 0 are skipped, the edit page included. Other changed pages are
// gathered for RebuildOtherPages, while RecomposeAndRedraw covers the edit page: with a match on
// pages 0, 1 and 2 and page 1 being edited, the list holds 0 and 2.
void CLayerPanel::SetSameNameLayersVisible(bool visible) {
    const CPage* edit = GetEditPage();
    const CLayer* layer = edit ? edit->GetEditLayer() : nullptr;
    if (!layer) return;
    const std::string name = layer->GetName();
    CRuvo2Data& data = m_view->GetData();
    std::vector<CPage*> changed;
    for (int p = 0; p < data.GetPageCount(); ++p) {
        CPage* page = data.GetPage(p);
        if (page->GetVisibleMode() != 0) continue;
        bool pageChanged = false;
        for (int i = 0; i < page->GetLayerCount(); ++i) {
            CLayer* same = page->GetLayer(i);
            // Layers already in the wanted state don't count as a change, which spares their page
            // a new composite.
            if (same->GetName() != name || same->IsVisible() == visible) continue;
            same->SetVisible(visible);
            pageChanged = true;
        }
        if (pageChanged && page != edit) changed.push_back(page);
    }
    RebuildOtherPages(changed);
    RecomposeAndRedraw();
    if (CImageEditor* engine = GetImageEditor()) engine->CollectTargetLayers();
    if (ListShown()) m_window.RedrawRows(1);
    m_window.UpdateToolBars();
}

// Thumbnails, the destination window, a page onion skin, captures and
// exports all read a page's merged image.
void CLayerPanel::RebuildOtherPages(const std::vector<CPage*>& pages) const {
    // The composites come first because the onion skin, the page thumbnails and the destination
    // window are then refreshed from them.
    CImageEditor* engine = GetImageEditor();
    if (!engine || pages.empty()) return;
    for (CPage* page : pages) engine->UpdatePageComposite(*page, false, false);
    // An onion skin that is not in page mode does not depend on these pages and is left alone.
    if (COnionskin* onionskin = engine->GetOnionskin(); onionskin && onionskin->IsPageMode()) onionskin->Rebuild(false);
    if (IImageEditorHost* host = engine->GetView()) host->RefreshPageThumbnails(2);
    RefreshPageDestWindow(m_view);
}

void CLayerPanel::UpdateThumbnails(int scope) {
    const CPage* page = GetEditPage();
    if (!page || !ListShown() || !GetLayerPanelSettings().thumbnailAutoUpdate) return;
    if (scope == 2) {
        m_window.RedrawRows(0);
        return;
    }
    std::vector<unsigned> targets;
    page->GetLayers().GetSelectedIndices(targets);
    // Scope 1 needs at least two selected layers to take this branch. With layers 2 and 5
    // selected, rows 2 and 5 are redrawn; with one or none, the edit layer's row is, as for scope
    // 0.
    if (scope == 1 && targets.size() > 1) {
        for (unsigned t : targets) m_window.RedrawRow(int(t), 0);
        return;
    }
    m_window.RedrawRow(page->GetEditLayerIndex(), 0);
}

// ---- The panel's commands ----

bool CLayerPanel::IsPanelCommand(int id) const {
    return (id >= kModeFirst && id <= kModeLast) || id == kVisible || id == kSameNameVisible || id == kSameNameHidden ||
           id == kReplaceName || id == kPickAtCursor || id == kBondBasisUp || id == kBondBasisDown ||
           id == kThumbnails || id == kThumbnailAuto;
}

// The result tells whether the id belongs to the panel, not whether something happened: a page
// command while detached returns true and does nothing. The merge basis and automatic thumbnails
// are plain settings, so they are handled before the page is needed.
bool CLayerPanel::RunPanelCommand(int id) {
    LayerPanelSettings& settings = GetLayerPanelSettings();
    switch (id) {
    case kBondBasisUp:
    case kBondBasisDown: settings.bondBasisLayerIsUp = id == kBondBasisUp; return true;
    case kThumbnailAuto: settings.thumbnailAutoUpdate = !settings.thumbnailAutoUpdate; return true;
    default: break;
    }
    if (!IsPanelCommand(id)) return false;
    CImageEditor* engine = GetImageEditor();
    if (!GetEditPage() || !engine) return true;
    if (id >= kModeFirst && id <= kModeLast) {
        SetVisibleMode(id - kModeFirst);
    } else if (id == kVisible) {
        // The targets are collected first so that the two counts compared next are current.
        engine->CollectTargetLayers();
        // Shows the targets unless all are visible already. With 2 of 3 visible, 2 != 3 gives true
        // and all three are shown; run again, 3 != 3 gives false and all three are hidden.
        SetLayerVisible(-1, engine->GetVisibleTargetCount() != int(engine->GetTargetLayers().size()), false, true);
    } else if (id == kSameNameVisible || id == kSameNameHidden) {
        SetSameNameLayersVisible(id == kSameNameVisible);
    } else if (id == kReplaceName) {
        // Renaming goes through the undo list, unlike the visible flags and modes, which are
        // written straight to the page.
        m_view->GetUndoRedoList().Execute(std::make_unique<CUndoRedoLayerReplaceName>(m_view), true);
    } else if (id == kPickAtCursor) {
        // A tool's preview sits in the layers under the cursor and would always be found first.
        if (auto* view = dynamic_cast<CRuvo2View*>(m_view))
            PickEditLayerBesidePreviews(*view);
        else
            engine->PickEditLayerAtCursor();
    } else if (id == kThumbnails && ListShown()) {
        m_window.RedrawRows(0);
    }
    return true;
}

bool CLayerPanel::UpdatePanelCommand(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    const LayerPanelSettings& settings = GetLayerPanelSettings();
    if (id == kBondBasisUp || id == kBondBasisDown) {
        ui.Enable(true);
        ui.SetCheck(settings.bondBasisLayerIsUp == (id == kBondBasisUp) ? 1 : 0);
        return true;
    }
    if (id == kThumbnailAuto) {
        ui.Enable(true);
        ui.SetCheck(settings.thumbnailAutoUpdate ? 1 : 0);
        return true;
    }
    if (!IsPanelCommand(id)) return false;
    CImageEditor* engine = GetImageEditor();
    const int mode = VisibleMode();
    // A mode of 0 or more implies an edit page, so this covers page and engine together, and the
    // tests below may use the engine once open is true.
    const bool open = engine && mode >= 0;
    if (id >= kModeFirst && id <= kModeLast) {
        ui.Enable(open);
        ui.SetCheck(open && mode == id - kModeFirst ? 1 : 0);
    } else if (id == kVisible) {
        // The visible flags can be changed by command just in mode 0, where they are set layer by
        // layer.
        ui.Enable(open && mode == 0);
        ui.SetCheck(open && engine->GetVisibleTargetCount() == int(engine->GetTargetLayers().size()) ? 1 : 0);
    } else if (id == kSameNameVisible || id == kSameNameHidden) {
        ui.Enable(open && mode == 0);
    } else {
        ui.Enable(open);
    }
    return true;
}

// ---- Refreshes after the layer commands ----

void CLayerPanel::RefreshAfterLayerChange(IUndoRedoView& view, bool scroll) {
    // The base handling runs for whichever view changed; RefreshLayerList then drops views that
    // are not attached here.
    ILayerPanelNotify::RefreshAfterLayerChange(view, scroll);
    RefreshLayerList(view, scroll);
}

void CLayerPanel::RefreshLayerList(IUndoRedoView& view, bool scroll) {
    if (!IsMine(view)) return;
    if (ListShown()) {
        // The list takes the layers without drawing, then scrolls, and is drawn once at its final
        // position by RedrawRows.
        m_window.RefreshList(false);
        if (scroll) m_window.EnsureRowVisible(GetEditPage()->GetEditLayerIndex(), false);
        m_window.RedrawRows(-1);
    }
    m_window.UpdateToolBars();
    m_window.SyncLayerCombos();
    CheckSelectionCounts();
}

void CLayerPanel::UpdateAfterEditLayerChange(IUndoRedoView& view, int oldIndex, bool scroll) {
    ILayerPanelNotify::UpdateAfterEditLayerChange(view, oldIndex, scroll);
    if (!IsMine(view)) return;
    const int edit = GetEditPage() ? GetEditPage()->GetEditLayerIndex() : -1;
    if (ListShown()) {
        m_window.SetCurrentRow(edit);
        // A scroll that happened has already drawn the rows. If scrolling was not asked for or not
        // needed, the old and new edit rows are drawn singly, since both change their look.
        if (!(scroll && m_window.EnsureRowVisible(edit, true))) {
            m_window.RedrawRow(oldIndex, -1);
            m_window.RedrawRow(edit, -1);
            // The modes that follow the edit layer show other layers now.
            m_window.RedrawRows(1);
        }
    }
    m_window.UpdateToolBars();
    m_window.SyncLayerCombos();
    CheckSelectionCounts();
}

void CLayerPanel::UpdateAfterSelectionChange(IUndoRedoView& view, int index) {
    ILayerPanelNotify::UpdateAfterSelectionChange(view, index);
    if (!IsMine(view)) return;
    if (ListShown()) {
        // A negative index stands for a change to more than one layer, so the whole list is taken
        // again.
        if (index < 0)
            m_window.RefreshList(true);
        else
            m_window.RedrawRow(index, -1);
    }
    m_window.UpdateToolBars();
    CheckSelectionCounts();
}

void CLayerPanel::UpdateAfterLockChange(IUndoRedoView& view, int index) {
    ILayerPanelNotify::UpdateAfterLockChange(view, index);
    if (!IsMine(view)) return;
    // Column 3 is the lock column; the other cells keep their contents.
    if (ListShown()) {
        if (index < 0)
            m_window.RedrawRows(3);
        else
            m_window.RedrawRow(index, 3);
    }
    m_window.UpdateToolBars();
}

void CLayerPanel::RedrawLayerRows(IUndoRedoView& view) {
    if (IsMine(view) && ListShown()) m_window.RedrawRows(-1);
}

void CLayerPanel::RedrawLayerColumn(IUndoRedoView& view, int column, int index) {
    if (!IsMine(view)) return;
    if (ListShown()) {
        if (index < 0)
            m_window.RedrawRows(column);
        else
            m_window.RedrawRow(index, column);
    }
    // Column 2 holds the names, which the layer combo boxes follow. It stands outside the
    // ListShown test so that a rename reaches them while the list is hidden.
    if (column == 2) m_window.SyncLayerCombos();
}

void CLayerPanel::RefreshAfterPageChange(IUndoRedoView& view, bool layersChanged, bool scroll) {
    ILayerPanelNotify::RefreshAfterPageChange(view, layersChanged, scroll);
    if (!IsMine(view)) return;
    if (ListShown()) m_window.RefreshList(true);
    // The mode belongs to the page, so a page change can bring a different one.
    m_window.SyncVisibleModeCombo(VisibleMode());
    m_window.SyncLayerCombos();
    m_window.UpdateToolBars();
}
