/*
 * Connects the editing views to the main frame: the constructor registers this object, its dialogs
 * and several static helpers in the views' service tables and global hooks, and the destructor
 * takes the dialog hooks back. Calls from the views are then passed on to the frame, its client
 * area or its history dialog, with the frame reference shared by all of them. View changes arrive
 * separately through the subscription and refresh the client area and window lists.
 */
#include "app/CAppViewShell.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/COwnerDrawMenu.h"
#include "app/CPopupMenuData.h"
#include "app/CViewPanelCommands.h"
#include "app/ToolBarCommandTable.h"
#include "capture/CCaptureSourceMarker.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "controls/CFloatingWnd.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CRuvo2Palette.h"
#include "effects/CFillGradation.h"
#include "effects/ui/CQtTextRasterizer.h"
#include "layers/LayerCommands.h"
#include "layers/ui/CLayerPropertyDlg.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPagePropertyDlg.h"
#include "palette/LoadPaletteFile.h"
#include "undo/ui/CHistoryDlg.h"
#include "view/CChipPalettes.h"
#include "view/CFillSources.h"

// The frame is the parent of the dialogs and must outlive this object, which keeps a reference to
// it.
CAppViewShell::CAppViewShell(CMainFrame& frame)
    : m_frame(frame),
      m_selectionFiles(&frame),
      m_selectionOptions(&frame),
      m_selectionInfo(&frame),
      m_canvasSize(&frame),
      m_textDialog(&frame),
      m_displayDialogs(&frame),
      m_imageLoader(frame.GetImageSerializers(), &frame) {
    editor.waitCursor = this;
    editor.statusBar = this;
    services.historyWindows = this;
    editor.paletteFiles = this;
    editor.floatingPanels = this;
    editor.fillSources = &GetFillSources();
    // The saved gradation settings are loaded before the renderer is handed to the fill sources.
    GetFillGradation().Load();
    GetFillSources().SetGradationRenderer(&GetFillGradation());
    // The static helpers here outlive the shell, so their registrations need no undoing in the
    // destructor. The members registered in global hooks do.
    static CQtTextRasterizer textRasterizer;
    SetTextRasterizer(&textRasterizer);
    services.imagePopup = this;
    services.selectionSaver = &m_selectionFiles;
    services.commandKeys = this;
    SetSelectionFileSource(&m_selectionFiles);
    services.selectionInfo = &m_selectionInfo;
    SetSelectionOptionsAsker(&m_selectionOptions);
    SetCanvasSizeAsker(&m_canvasSize);
    SetTextMaskRenderer(&m_textRenderer);
    SetSelectTextDialog(&m_textDialog);
    static CChipPalettes chips;
    editor.chipPalettes = &chips;
    static CLayerPicker picker;
    editor.layerPicker = &picker;
    static CViewPanelCommands layerCommands;
    SetViewLayerCommands(&layerCommands);
    // The lambda captures nothing and so doesn't depend on the shell's lifetime. The parent is
    // whichever window is active when the command runs, and other ids open no dialog.
    SetLayerDialogRunner([](CRuvo2View& view, int id) {
        QWidget* parent = QApplication::activeWindow();
        if (id == LayerCommandId::kLayerProperties) RunLayerPropertyDialog(view, parent);
        if (id == LayerCommandId::kPageProperties) RunPagePropertyDialog(view, parent);
        if (id == LayerCommandId::kPagesDelayAll) RunPageDelayAllDialog(view, parent);
    });
    editor.captureOutlines = &GetCaptureSourceMarker();
    editor.imageLoader = &m_imageLoader;
    SetViewDisplayDialogs(&m_displayDialogs);
}

bool CAppViewShell::IsCommandKeyDown(int command) {
    return m_frame.GetAccelerator().IsCommandKeyDown(command, m_frame.GetKeyboardState());
}

// A hook is cleared only while it still points to this object's member. If another object has
// installed itself since, its registration stays.
CAppViewShell::~CAppViewShell() {
    if (GetSelectionFileSource() == &m_selectionFiles) SetSelectionFileSource(nullptr);
    if (GetSelectionOptionsAsker() == &m_selectionOptions) SetSelectionOptionsAsker(nullptr);
    if (GetCanvasSizeAsker() == &m_canvasSize) SetCanvasSizeAsker(nullptr);
    if (GetTextMaskRenderer() == &m_textRenderer) SetTextMaskRenderer(nullptr);
    if (GetSelectTextDialog() == &m_textDialog) SetSelectTextDialog(nullptr);
    // The setter returns the previous pointer, so the hook is emptied first and, if it belonged to
    // someone else, put back.
    if (IViewDisplayDialogs* installed = SetViewDisplayDialogs(nullptr); installed != &m_displayDialogs)
        SetViewDisplayDialogs(installed);
}

// The customised popup when the user rearranged it, else "3:画像右クリック" of menu 149.
void CAppViewShell::ShowImagePopupMenu(CRuvo2View&) {
    // A result of 0 means that the menu was closed without a choice, and nothing is sent.
    if (const int command = GetImageSelectPopupMenu().TrackPopup(*m_frame.GetOwnerDrawMenu(), QCursor::pos(), &m_frame))
        m_frame.SendCommand(command);
}

// The frame windows are placed in the document area's coordinates, the panels on the screen.
std::vector<CRect> CAppViewShell::GetShownFloatingPanelRects() {
    // The "::" selects the free function; without it the method would call itself.
    std::vector<CRect> rects = ::GetShownFloatingPanelRects();
    if (const CMDIClientWnd* client = m_frame.GetClient()) {
        // Subtracting the viewport's screen origin gives client coordinates: with the origin at
        // (200, 100), a panel at (250, 130) moves to (50, 30). Without a client the rectangles
        // stay in screen coordinates.
        const QPoint origin = client->viewport()->mapToGlobal(QPoint(0, 0));
        for (CRect& rect : rects) rect.OffsetRect(-origin.x(), -origin.y());
    }
    return rects;
}

void CAppViewShell::OnViewMouseMove() { OnWorkAreaMouseMove(); }

void CAppViewShell::BeginWaitCursor() { m_frame.BeginWaitCursor(); }

void CAppViewShell::EndWaitCursor() { m_frame.EndWaitCursor(); }

// Pane 1 of the status bar shows the cursor position.
void CAppViewShell::SetCursorPositionText(const std::string& text) { SetStatusText(text, 1); }

void CAppViewShell::UpdateStatusPanes() { m_frame.UpdateStatusText(); }

void CAppViewShell::RepaintMdiClient() {
    // repaint draws at once, where update would wait for the event loop.
    if (CMDIClientWnd* client = m_frame.GetClient()) client->viewport()->repaint();
}

// Null when the history dialog doesn't exist, so callers must check the result.
IUndoHistoryWindow* CAppViewShell::GetHistoryWindow(CRuvo2View& view) {
    CHistoryDlg* history = m_frame.GetHistoryDlg();
    return history ? history->GetHistoryWindowFor(view) : nullptr;
}

bool CAppViewShell::LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) {
    // Again the free function, supplied with the frame's palette formats.
    return ::LoadPaletteFile(path, palettes, m_frame.GetPaletteSerializers());
}

std::string CAppViewShell::GetRegisteredPalettePath(int number) { return m_frame.GetPaletteEntries().GetPath(number); }

// The window bar follows the views itself; the window combo boxes are rebuilt
// here from the registry, whose active index is the item's index by then.
void CAppViewShell::OnChange(const ChangeEvent& event) {
    // Only activation needs the client area redrawn; opening and closing change just the list of
    // windows. Other kinds of change are ignored.
    switch (event.kind) {
    case ChangeKind::viewActivated:
        RepaintMdiClient();
        m_frame.RebuildWindowCombos();
        break;
    case ChangeKind::viewOpened:
    case ChangeKind::viewClosed: m_frame.RebuildWindowCombos(); break;
    default: break;
    }
}
