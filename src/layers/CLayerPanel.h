#pragma once
// What the layer panel does, without its window: it follows the active view,
// answers the layer commands' refreshes (replacing the default of
// ILayerPanelNotify while it lives), changes visible flags and the
// visible-layer mode directly (not recorded) and runs the panel's own
// commands. The window (ILayerPanelWindow) draws the list, the mode combo
// box and the tool bar.
#include <string>
#include <vector>

#include "layers/ILayerPanelNotify.h"

class CCmdUI;
class CImageEditor;
class CPage;
class IUndoRedoView;

class ILayerPanelWindow {
public:
    virtual ~ILayerPanelWindow() = default;
    // The panel is on screen, so its list may draw.
    virtual bool IsListShown() const = 0;
    // The list takes the edit page again; with redraw every row is drawn.
    virtual void RefreshList(bool redraw) = 0;
    // Scrolls the row into view; true when it scrolled (and, with redraw, drew).
    virtual bool EnsureRowVisible(int item, bool redraw) = 0;
    // One column (-1: all) of every row, then the area below the rows.
    virtual void RedrawRows(int column) = 0;
    // One column (-1: all) of one row, shown at once.
    virtual void RedrawRow(int item, int column) = 0;
    virtual void SetCurrentRow(int item) = 0;
    // The mode combo boxes select the mode (-1 while detached).
    virtual void SyncVisibleModeCombo(int mode) = 0;
    // The tool-bar layer combo boxes follow the edit page (emptied while detached).
    virtual void SyncLayerCombos() = 0;
    virtual void UpdateToolBars() = 0;
};

namespace LayerPanelCommandId {
enum : int {
    kModeFirst = 33039,  // to 33045: modes 0 to 6
    kModeLast = 33045,
    kVisible = 33038,
    kSameNameVisible = 34075,
    kSameNameHidden = 34076,
    kReplaceName = 33781,
    kPickAtCursor = 33897,
    kBondBasisUp = 33321,
    kBondBasisDown = 33322,
    kThumbnails = 33047,
    kThumbnailAuto = 33046,
};
}

class CLayerPanel : public ILayerPanelNotify {
public:
    static constexpr int kModeCount = 7;
    // The text of a visible-layer mode in the combo boxes.
    static const char* GetVisibleModeText(int mode);
    // The shared icon of a mode.
    static int GetVisibleModeIcon(int mode);

    explicit CLayerPanel(ILayerPanelWindow& window);
    ~CLayerPanel() override;
    // The panel made last that still lives; none without one.
    static CLayerPanel* GetInstance();

    void AttachView(IUndoRedoView* view);
    void DetachView();
    IUndoRedoView* GetView() const { return m_view; }
    // None while detached or without a current page.
    CPage* GetEditPage() const;
    CImageEditor* GetImageEditor() const;

    // index -1: every target layer. Not an undo step.
    void SetLayerVisible(int index, bool value, bool toggle, bool refresh);
    // The edit page's mode, -1 without one.
    int VisibleMode() const;
    // The edit page's mode; not an undo step.
    void SetVisibleMode(int mode);
    void UpdateAfterVisibleModeChange();
    // Every layer named exactly as the edit layer, on every page of mode 0.
    void SetSameNameLayersVisible(bool visible);
    // Scrolls the list to the layer's row.
    void EnsureLayerVisible(int index) {
        if (ListShown()) m_window.EnsureRowVisible(index, true);
    }
    // The list takes the edit page again and draws every row (a group opened or closed).
    void RefreshList() {
        if (ListShown()) m_window.RefreshList(true);
    }
    // Thumbnails after pixels changed: scope 0 the edit layer, 1 the targets, 2 every layer.
    void UpdateThumbnails(int scope);

    // Tells the user when the layer array's selection counts and the engine's
    // target list disagree, which means a refresh went missing; changes nothing.
    void CheckSelectionCounts() const;

    // The panel's own commands (visible modes and flags, names, the merge basis, thumbnails).
    bool IsPanelCommand(int id) const;
    bool RunPanelCommand(int id);
    bool UpdatePanelCommand(CCmdUI& ui);

    // ---- ILayerPanelNotify ----
    void RefreshAfterLayerChange(IUndoRedoView& view, bool scroll) override;
    void RefreshLayerList(IUndoRedoView& view, bool scroll) override;
    void UpdateAfterEditLayerChange(IUndoRedoView& view, int oldIndex, bool scroll) override;
    void UpdateAfterSelectionChange(IUndoRedoView& view, int index) override;
    void UpdateAfterLockChange(IUndoRedoView& view, int index) override;
    void RedrawLayerRows(IUndoRedoView& view) override;
    void RedrawLayerColumn(IUndoRedoView& view, int column, int index) override;
    void RefreshAfterPageChange(IUndoRedoView& view, bool layersChanged, bool scroll) override;

private:
    bool IsMine(IUndoRedoView& view) const;
    bool ListShown() const { return m_view && m_window.IsListShown(); }
    void RecomposeAndRedraw() const;
    // Pages other than the edit page whose layers' visible flags changed.
    void RebuildOtherPages(const std::vector<CPage*>& pages) const;

    ILayerPanelWindow& m_window;
    IUndoRedoView* m_view = nullptr;
    ILayerPanelNotify* m_previous = nullptr;
};
