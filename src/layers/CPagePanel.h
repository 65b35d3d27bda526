#pragma once
// What the page panel does, without its window: it follows the active view,
// answers the page commands' refreshes (the page half of ILayerPanelNotify)
// and redraws the thumbnails after pixel changes. The window
// (IPagePanelWindow) draws the list.
#include "layers/ILayerPanelNotify.h"
#include "undo/IUndoRedoView.h"

class CImageEditor;
class CRuvo2Data;

class IPagePanelWindow {
public:
    virtual ~IPagePanelWindow() = default;
    // The panel is on screen, so its list may draw.
    virtual bool IsListShown() const = 0;
    // The list takes the pages again; with redraw every row is drawn.
    virtual void RefreshList(bool redraw) = 0;
    virtual bool EnsureRowVisible(int item, bool redraw) = 0;
    // One column (-1: all) of every row.
    virtual void RedrawRows(int column) = 0;
    // One column (-1: all) of one row.
    virtual void RedrawRow(int item, int column) = 0;
    virtual void UpdateToolBars() = 0;
    // The tool bars' page choosers take the pages and the edit page again.
    virtual void RefreshPageCombos() {}
};

class CPagePanel : public IPageListNotify, public IPageChangeListener {
public:
    explicit CPagePanel(IPagePanelWindow& window);
    ~CPagePanel() override;

    void AttachView(IUndoRedoView* view);
    void DetachView();
    IUndoRedoView* GetView() const { return m_view; }
    // None while detached.
    CRuvo2Data* GetData() const;
    CImageEditor* GetImageEditor() const;

    // Thumbnails after pixels changed: scope 0 the edit page, 1 the selected pages, 2 every page.
    void UpdateThumbnails(int scope);
    // With per-page palettes every page is linked to its palette again; with
    // redraw the palette column follows.
    void CheckPagePalettes(bool redraw);
    bool GetThumbnailAutoUpdate() const { return m_thumbnailAutoUpdate; }
    void SetThumbnailAutoUpdate(bool on) { m_thumbnailAutoUpdate = on; }

    // ---- IPageListNotify ----
    void OnPagesChanged(IUndoRedoView& view, bool layersChanged, bool scroll) override;
    void OnPageSelectionChanged(IUndoRedoView& view, int index) override;
    void OnPageColumnChanged(IUndoRedoView& view, int column, int index) override;

    // ---- IPageChangeListener ----
    void OnPageContentChanged(IUndoRedoView& view, int scope) override;

private:
    bool ListShown() const { return m_view && m_window.IsListShown(); }

    IPagePanelWindow& m_window;
    IUndoRedoView* m_view = nullptr;
    IPageListNotify* m_previous = nullptr;
    IPageChangeListener* m_previousListener = nullptr;
    bool m_thumbnailAutoUpdate = true;
};
