// The Window menu's remembered window rectangle: storing the active document
// window's rectangle, restoring it (optionally fitted to the image) and the
// placement new windows take.
#include <algorithm>

#include "app/CAppViewShell.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

// Lets the user store the active document window's rectangle, bring it back, and choose how new
// windows are placed. The values live in the view shell's editor settings; the commands change
// them there and write them out at once through ExchangeViewWindowSettings. Enabling follows the
// active child frame: it must be neither maximised nor minimised, and restoring also needs a
// rectangle that isn't empty.
enum : int {
    ID_WINDOW_REMEMBER_RECT = 34062,
    ID_WINDOW_RESTORE_RECT = 34063,
    ID_WINDOW_RESTORE_RECT_FIT = 34064,
    ID_WINDOW_INIT_AUTO = 34065,
    ID_WINDOW_INIT_FIT = 34067,
};

// A null child counts as not normal, so callers can pass GetActiveFrame() unchecked.
bool IsNormal(const CChildFrame* child) { return child && !child->isMaximized() && !child->isMinimized(); }

}  // namespace

// One routine both loads and saves, so keys and names cannot drift apart. The maximise flag has a
// file of its own; rectangle and placement mode share the frame's ini file, which may differ for
// each screen size.
void CMainFrame::ExchangeViewWindowSettings(bool save) {
    ViewValues& values = m_viewShell->values;
    EditorValues& editor = m_viewShell->editorValues;
    CIniFile("Config\\Window.ini").ExchangeBool(save, {}, "MaximizeOnNewWindow", values.maximizeOnNewWindow);
    const CIniFile window(GetWindowIniName());
    window.ExchangeRect(save, "SaveWindowRect", editor.savedWindowRect);
    window.ExchangeInt(save, {}, "InitWindowRect", editor.initWindowRectMode);
    // A number from the file may be anything, so 7 becomes 2 here. The range matches the three
    // menu ids from 34065 to 34067.
    if (!save) editor.initWindowRectMode = std::clamp(editor.initWindowRectMode, 0, 2);
}

void CMainFrame::RegisterWindowPlacementCommands() {
    const auto normal = [this](CCmdUI& ui) { ui.Enable(IsNormal(GetActiveFrame())); };
    const auto remembered = [this](CCmdUI& ui) {
        ui.Enable(IsNormal(GetActiveFrame()) && !m_viewShell->editorValues.savedWindowRect.IsRectEmpty());
    };
    m_commands.Add(
        ID_WINDOW_REMEMBER_RECT,
        [this](int) {
            CChildFrame* child = GetActiveFrame();
            if (!IsNormal(child) || AfxMessageBox("現在のウィンドウ位置・サイズを記憶します。\nよろしいですか？",
                                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            const QRect r = child->geometry();
            // CRect takes exclusive right and bottom edges, so they are computed from position and
            // size; QRect's own right() and bottom() lie one less.
            m_viewShell->editorValues.savedWindowRect = CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
            ExchangeViewWindowSettings(true);
        },
        normal);
    m_commands.Add(
        ID_WINDOW_RESTORE_RECT,
        [this](int) {
            const CRect& saved = m_viewShell->editorValues.savedWindowRect;
            CChildFrame* child = GetActiveFrame();
            if (child && !saved.IsRectEmpty()) child->setGeometry(saved.left, saved.top, saved.Width(), saved.Height());
        },
        remembered);
    m_commands.Add(
        ID_WINDOW_RESTORE_RECT_FIT,
        [this](int) {
            // A copy, because its address is handed to FitWindowToImage and should not follow
            // changes to the stored value during the call.
            const CRect saved = m_viewShell->editorValues.savedWindowRect;
            CRuvo2View* view = m_views ? m_views->GetActiveView() : nullptr;
            if (view && view->GetImageEditor() && !saved.IsRectEmpty())
                view->GetImageEditor()->FitWindowToImage(true, true, &saved);
        },
        remembered);
    // The range also takes in 34066, which has no name above.
    m_commands.AddRange(
        ID_WINDOW_INIT_AUTO, ID_WINDOW_INIT_FIT,
        [this](int id) {
            // The distance from the first id is the mode itself: 34065 gives 0, 34067 gives 2. The
            // updater's check mark uses the same sum.
            m_viewShell->editorValues.initWindowRectMode = id - ID_WINDOW_INIT_AUTO;
            ExchangeViewWindowSettings(true);
        },
        [this](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(m_viewShell->editorValues.initWindowRectMode == ui.m_nID - ID_WINDOW_INIT_AUTO ? 1 : 0);
        });
}
