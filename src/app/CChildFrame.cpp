#include "app/CChildFrame.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTimer>

#include "app/CDocTemplate.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/CommandRoad.h"
#include "core/DpiInfo.h"
#include "core/ResourceFunctions.h"
#include "core/ui/IViewFactory.h"
#include "core/ui/WindowFunctions.h"

CChildFrame::CChildFrame(CDocTemplate& docTemplate, CRuvo2Doc& document, QWidget* parent)
    : QMdiSubWindow(parent), m_template(docTemplate), m_document(document) {
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(MDIMinWidth());
    KeepRestoreState(this);
    // Keys reach commands only through the program's own shortcut table.
    if (QMenu* menu = systemMenu()) {
        // Restore, move, size, minimise, maximise, stay on top, a separator, close.
        static constexpr int kSystemPrompts[] = {61202, 61185, 61184, 61186, 61187, 0, 0, 61190};
        const QList<QAction*> actions = menu->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            actions[i]->setShortcuts({});
            if (i < qsizetype(std::size(kSystemPrompts)) && kSystemPrompts[i] != 0)
                actions[i]->setStatusTip(QString::fromStdString(LoadResourceString(kSystemPrompts[i])));
        }
        // The menu is a window of its own: its prompts reach the frame's message pane directly.
        connect(menu, &QMenu::hovered, this,
                [](QAction* action) { ShowMessagePrompt(action->statusTip().toStdString()); });
        connect(menu, &QMenu::aboutToHide, this, [] { EndMessagePrompt(); });
    }
    if (CMainFrame* main = GetMainFrame()) {
        connect(this, &QWidget::windowTitleChanged, main, &CMainFrame::RefreshTitle);
        // After the window is gone from the template's list.
        connect(this, &QObject::destroyed, main, [main] { QTimer::singleShot(0, main, &CMainFrame::OnFramesChanged); });
    }
}

CChildFrame::~CChildFrame() {
    // The view closes, and says so, while its document lives: the document
    // may go with its last frame below.
    if (m_view) {
        m_document.RemoveView(*m_view);
        delete m_view->GetWidget();
        m_view = nullptr;
    }
    m_template.OnFrameDestroyed(this);
}

void CChildFrame::SetView(IHostedView* view) {
    m_view = view;
    QWidget* widget = view->GetWidget();
    setWidget(widget);
    // The view names the window after its document.
    connect(widget, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    m_document.AddView(*view);
}

int& CChildFrame::MDIMinWidth() {
    static int width = 200;
    return width;
}

void CChildFrame::ExchangeMDIMinWidth(bool save) {
    const CIniFile ini("Config\\Window.ini");
    if (!save) MDIMinWidth() = ScaleByDpi(200);
    ini.ExchangeInt(save, {}, "MDIMinWidth", MDIMinWidth());
}

void CChildFrame::ApplyMDIMinWidthToAll() {
    const CMainFrame* main = GetMainFrame();
    if (!main || !main->GetClient()) return;
    for (QMdiSubWindow* window : main->GetClient()->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(window)) frame->setMinimumWidth(MDIMinWidth());
}

bool CChildFrame::OnCommand(int id) {
    if (id == ID_FILE_CLOSE) {
        close();
        return true;
    }
    return m_document.OnCommand(id);
}

bool CChildFrame::HasCommand(int id) const {
    return id == ID_FILE_CLOSE || id == CRuvo2Doc::ID_FILE_SAVE || id == CRuvo2Doc::ID_FILE_SAVE_AS;
}

namespace {
// The active window carries Qt::WindowActive beside its state.
bool IsNormalState(Qt::WindowStates state) {
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}
}  // namespace

// The state changes before the window takes the maximised or minimised
// rectangle, and back before it takes the normal one again.
void CChildFrame::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    if (IsNormalState(windowState())) m_normalGeometry = geometry();
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    if (IsNormalState(windowState())) m_normalGeometry = geometry();
}

QRect CChildFrame::GetNormalGeometry() const {
    return IsNormalState(windowState()) || m_normalGeometry.isNull() ? geometry() : m_normalGeometry;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // A half-typed value is a change the close asks about.
    EndOpenEdits();
    if (!m_template.CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
