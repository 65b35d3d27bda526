#pragma once
// What the editing views need of the main frame, as far as this frame has
// it: the wait cursor, the status bar's cursor position and panes, the history window
// and palette files with the registered palettes, the floating panels'
// rectangles and their rule on every mouse move over a view as services;
// the client area's repaint on each activation as a subscriber. The panels and bars the
// other services name are not part of the frame yet; the views go without
// them.
#include "app/CSelectionFileDialogs.h"
#include "app/CSimpleImageFileLoader.h"
#include "app/CViewDisplayDialogs.h"
#include "core/ChangeNotifications.h"
#include "undo/ui/CImageResizeCanvasDlg.h"
#include "undo/ui/CSelectionOptionDialogs.h"
#include "view/CViewShell.h"
#include "view/ui/CSelectTextQt.h"
#include "view/ui/CSelectionInfoDlg.h"

class CMainFrame;

class CAppViewShell : public CViewShell,
                      public IWaitCursor,
                      public IStatusBar,
                      public IHistoryWindows,
                      public IPaletteFiles,
                      public IFloatingPanels,
                      public IImagePopupMenu,
                      public ICommandKeys,
                      public IChangeSubscriber {
public:
    explicit CAppViewShell(CMainFrame& frame);
    ~CAppViewShell() override;

    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetCursorPositionText(const std::string& text) override;
    void UpdateStatusPanes() override;
    IUndoHistoryWindow* GetHistoryWindow(CRuvo2View& view) override;
    // Through the frame's palette formats; failures are shown.
    bool LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) override;
    std::string GetRegisteredPalettePath(int number) override;
    void OnChange(const ChangeEvent& event) override;
    // The floating panels around the views.
    std::vector<CRect> GetShownFloatingPanelRects() override;
    void OnViewMouseMove() override;
    // "画像右クリック" of menu 149 at the cursor; the chosen command goes to the frame.
    void ShowImagePopupMenu(CRuvo2View& view) override;
    // Through the frame's shortcut keys and the keys it saw go down.
    bool IsCommandKeyDown(int command) override;

private:
    void RepaintMdiClient();

    CMainFrame& m_frame;
    // The selection-read command's file source and the view's selection saver.
    CSelectionFileDialogs m_selectionFiles;
    // The dialogs of the selection menu's rule and shape commands, and its
    // information report.
    CSelectionOptionsAsker m_selectionOptions;
    CSelectionInfoWindow m_selectionInfo;
    CCanvasSizeAsker m_canvasSize;
    // The text-shape selection's renderer and style dialog.
    CQtTextMaskRenderer m_textRenderer;
    CSelectTextDialogAsker m_textDialog;
    CViewDisplayDialogs m_displayDialogs;
    // Pictures for the onion skin and the colour-to-image substitution.
    CSimpleImageFileLoader m_imageLoader;
    CChangeSubscription m_subscription{this};
};
