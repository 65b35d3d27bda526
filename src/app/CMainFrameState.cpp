// The frame's state between runs: its placement, its bars, and the saving at
// exit and when the desktop session ends.
#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/CCloseAllDlg.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2ToolBar.h"
#include "controls/CFloatingWnd.h"
#include "core/CIniFile.h"
#include "core/CommandRoad.h"
#include "core/FloatingSnap.h"
#include "engine/EngineSettings.h"
#include "platform/CFile.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"
#include "view/ImageToolSettings.h"
#include "view/ZoomFunctions.h"

namespace {

// Carries the frame's layout from one run to the next through two stores, an ini file for the
// window rectangle and a binary file for Qt's bar state. Both names come from PerScreenName, so
// each screen size can keep a layout of its own. Normal exit and the end of the desktop session
// share SaveStateOnExit; the session path first ends open edits and may ask the user, who can
// still stop it.
constexpr uint32_t kShowMinimized = 2, kShowMaximized = 3, kShowNormal = 1;
// Bar state written by another Qt version or program is refused by restoreState.
constexpr int kBarStateVersion = 1;

// With perScreen set, "Window" and ".ini" on a 1920 by 1080 primary screen give
// "Window1920x1080.ini". Without a screen the default QSize gives -1 for both sides, which is
// still a usable name.
std::string PerScreenName(bool perScreen, const char* stem, const char* extension) {
    if (!perScreen) return std::string(stem) + extension;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    char name[64];
    std::snprintf(name, sizeof(name), "%s%dx%d%s", stem, size.width(), size.height(), extension);
    return name;
}

// The primary screen heads the list and is skipped in the loop, so it is not entered twice.
std::vector<CRect> ScreenRects() {
    std::vector<CRect> rects;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        rects.push_back(CRect(CPoint(primary->geometry().x(), primary->geometry().y()),
                              CSize(primary->geometry().width(), primary->geometry().height())));
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        if (screen != primary) rects.push_back(CRect(CPoint(g.x(), g.y()), CSize(g.width(), g.height())));
    }
    return rects;
}

}  // namespace

std::string CMainFrame::GetWindowIniName() const { return PerScreenName(m_restoreEveryScreenSize, "Window", ".ini"); }

std::string CMainFrame::GetBarStateFileName() const {
    return PerScreenName(m_restoreEveryScreenSize, "WindowBar", ".dat");
}

void CMainFrame::LoadBarState() {
    // Without a stored file the bars stay as they were docked.
    if (std::ifstream in(CIniFile::GetSettingsFolder() + GetBarStateFileName(), std::ios::binary); in) {
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        restoreState(QByteArray(bytes.data(), qsizetype(bytes.size())), kBarStateVersion);
    }
    // A bar whose buttons were all taken off cannot be used, whatever the stored state says.
    for (CRuvo2ToolBar* bar : m_toolBars)
        if (bar->actions().isEmpty()) bar->hide();
    ScheduleToolBarRows();
}

// The rows the wrapping made are left out: the next start wraps for its own width.
void CMainFrame::SaveBarState() {
    // saveState records tool bar breaks, so the wrapping's own must be gone before it runs. The
    // scheduled pass puts them back if the frame lives on, as after a session save.
    RemoveWrapBreaks();
    const QByteArray state = saveState(kBarStateVersion);
    ScheduleToolBarRows();
    SaveFileSafely(CIniFile::GetSettingsFolder() + GetBarStateFileName(), [&state](CFile& file) {
        file.Write(state.constData(), uint32_t(state.size()));
        return true;
    });
}

// A frame closed minimised comes back restored; without a stored placement
// it starts maximised.
void CMainFrame::LoadFramePlacement() {
    WindowPlacement placement;
    // A failed read and a length that doesn't match the structure are treated alike, so no
    // half-read placement is applied.
    if (!CIniFile(GetWindowIniName()).GetStruct("MainFrm", "WindowPlacement", &placement, sizeof(placement)) ||
        placement.length != sizeof(placement)) {
        // Restored later it fills the screen's work area too.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
        return;
    }
    CRect normal(placement.normal[0], placement.normal[1], placement.normal[2], placement.normal[3]);
    // An empty or inverted rectangle is ignored, but the stored show state below still applies.
    if (normal.Width() > 0 && normal.Height() > 0) {
        normal = MoveOntoScreens(normal, ScreenRects());
        setGeometry(normal.left, normal.top, normal.Width(), normal.Height());
    }
    // Maximising comes after setGeometry, so the frame has a normal rectangle to return to.
    if (placement.showCmd == kShowMaximized) setWindowState(Qt::WindowMaximized);
}

void CMainFrame::SaveStateOnExit() {
    // Held until the function returns, so its scope spans all the settings written below.
    const CIniWriteBatch batch;
    WindowPlacement placement;
    placement.showCmd = isMaximized() ? kShowMaximized : isMinimized() ? kShowMinimized : kShowNormal;
    // For a maximised or minimised frame geometry() is not the rectangle to come back to;
    // normalGeometry() is.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    placement.normal[0] = normal.left();
    placement.normal[1] = normal.top();
    // Right and bottom are stored as exclusive edges, which the loader's Width() and Height() rely
    // on. Left 100 and width 800 store 900, where QRect::right() would give 899.
    placement.normal[2] = normal.left() + normal.width();
    placement.normal[3] = normal.top() + normal.height();
    CIniFile(GetWindowIniName()).WriteStruct("MainFrm", "WindowPlacement", &placement, sizeof(placement));
    SaveBarState();
    ExchangeFileHistories(true);
    // Tool, editor and zoom settings are written only when the view manager exists, and only then
    // is the state marked as saved.
    if (m_views) {
        ExchangeImageToolSettings(true);
        LoadSaveEditorSettings(true);
        ExchangeZoomSettings(true);
        m_stateSaved = true;
    }
    for (CFloatingWndIterator panels; panels.HasNext();) {
        CFloatingWnd* panel = panels.Next();
        panel->SaveWindowSettings();
        panel->ExchangeSettings(true);
    }
}

// Open edits are ended before the question, so the dialog deals with finished documents. Any
// answer but IDOK returns false with nothing saved; when asking isn't allowed, the state is saved
// without a question.
bool CMainFrame::CommitSessionData(bool mayAsk) {
    EndOpenEdits();
    if (mayAsk && CCloseAllDlg(CCloseAllDlg::kModeWithCapture, this).DoModal() != IDOK) return false;
    SaveStateOnExit();
    return true;
}

void CMainFrame::OnCommitData(QSessionManager& manager) {
    // Qt lets a program show dialogs during a session end only after this call grants it, so it
    // must come before CommitSessionData.
    const bool mayAsk = manager.allowsInteraction();
    const bool committed = CommitSessionData(mayAsk);
    // The permission to interact is handed back once the dialog is done. A cancel can follow only
    // a refused dialog, because a commit without questions returns true.
    if (mayAsk) manager.release();
    if (!committed) manager.cancel();
}
