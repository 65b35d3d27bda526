// The main frame's status bar and window bar: the pane table and what the
// panes show, the window bar's tabs and menu, the window list and the
// window tool bar's combo boxes of the open views.
#include <QEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <filesystem>

#include "app/CChildFrame.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COwnerDrawMenu.h"
#include "app/CQtHost.h"
#include "app/CToolBarManager.h"
#include "app/CWindowBar.h"
#include "app/CWindowListDlg.h"
#include "app/ToolBarCommandTable.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/TextFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

enum : int {
    ID_VIEW_WINDOWBAR = 32917,
    ID_WINDOW_LIST = 33329,
    ID_WINDOW_RESTORE = 33893,
    ID_WINDOW_MAXIMIZE = 33894,
    ID_WINDOW_MINIMIZE = 33895,
    ID_WINDOW_DUPLICATE = 33548,
};
enum : int { kPositionPane = 1, kSizePane = 2, kLayerPane = 3, kPagePane = 4, kPalettePane = 5 };
constexpr int kWindowBarMenu = 22;
constexpr const char* kIdleMessage = "レディ";

const std::vector<StatusPaneRow> kMainFramePanes = {
    {0, -1, -1}, {130, 116, 40}, {132, 130, 22}, {133, 120, 10}, {135, 120, 11}, {136, 120, 9},
};

std::string CountedName(int index, int count, const std::string& name) {
    return std::to_string(index + 1) + "/" + std::to_string(count) + ", " + name;
}

// Changes come in bursts (a layer command publishes several); the panes are
// refreshed once after them, when a closing view is gone from the registry.
class CStatusFollower : public IChangeSubscriber {
public:
    explicit CStatusFollower(CMainFrame& frame) : m_frame(frame) {}
    void OnChange(const ChangeEvent& event) override {
        switch (event.kind) {
        case ChangeKind::layers:
        case ChangeKind::pages:
        case ChangeKind::palettes:
        case ChangeKind::colorFormat:
        case ChangeKind::viewActivated:
        case ChangeKind::viewClosed:
            if (m_pending) return;
            m_pending = true;
            QTimer::singleShot(0, &m_frame, [this] {
                m_pending = false;
                m_frame.UpdateStatusText();
            });
            break;
        default: break;
        }
    }

private:
    CMainFrame& m_frame;
    CChangeSubscription m_subscription{this};
    bool m_pending = false;
};

}  // namespace

bool CMainFrame::CreateStatusBar() {
    m_statusBar = new CRuvo2StatusBar(this);
    if (!m_statusBar->CreateWithPanes(kMainFramePanes)) {
        AfxMessageBox("ステータスバー作成に失敗しました。", MB_OK | MB_ICONERROR);
        return false;
    }
    setStatusBar(m_statusBar);
    m_statusBar->SetPaneTextAt(0, kIdleMessage);
    if (auto* host = dynamic_cast<CQtHost*>(&Host())) host->SetStatusBar(m_statusBar);
    UpdateStatusText();
    m_statusFollower = std::make_unique<CStatusFollower>(*this);
    return true;
}

void CMainFrame::UpdateStatusText() {
    if (!m_statusBar) return;
    m_statusBar->setUpdatesEnabled(false);
    const CRuvo2View* view = m_views ? m_views->GetActiveView() : nullptr;
    const CRuvo2Data* data = view ? &view->GetDocument().GetData() : nullptr;
    const CPage* page = data ? data->GetCurrentPage() : nullptr;
    const bool layers = page && page->GetLayerCount() > 1;
    const bool pages = data && data->GetPageCount() > 1;
    const bool palettes = data && data->GetPaletteCount() > 1;
    bool changed = m_statusBar->ShowPane(kLayerPane, layers);
    changed |= m_statusBar->ShowPane(kPagePane, pages);
    changed |= m_statusBar->ShowPane(kPalettePane, palettes);
    if (changed) {
        // A rebuild gives every pane its default text; the panes kept keep theirs.
        const std::string message = m_statusBar->GetPaneText(0);
        const std::string position = m_statusBar->GetPaneText(kPositionPane);
        const std::string size = m_statusBar->GetPaneText(kSizePane);
        m_statusBar->RebuildPanes();
        m_statusBar->SetPaneTextAt(0, message);
        m_statusBar->SetPaneTextAt(kPositionPane, position);
        m_statusBar->SetPaneTextAt(kSizePane, size);
    }
    if (!view) {
        // Nothing is under the cursor and no image is open any more.
        m_statusBar->SetPaneTextAt(kPositionPane, {});
        m_statusBar->SetPaneTextAt(kSizePane, {});
    }
    if (page) {
        m_statusBar->SetPaneTextAt(kSizePane, FormatString("%d x %d, %dBit", page->GetWidth(), page->GetHeight(),
                                                           data->GetEffectiveBitDepth()));
        if (const CLayer* layer = page->GetEditLayer(); layer && layers)
            m_statusBar->SetPaneTextAt(kLayerPane,
                                       CountedName(page->GetEditLayerIndex(), page->GetLayerCount(), layer->GetName()));
        if (pages)
            m_statusBar->SetPaneTextAt(kPagePane,
                                       CountedName(data->GetCurrentPageIndex(), data->GetPageCount(), page->GetName()));
        if (const CRuvo2Palette* palette = data->GetCurrentPalette(); palette && palettes)
            m_statusBar->SetPaneTextAt(
                kPalettePane, CountedName(data->GetCurrentPaletteIndex(), data->GetPaletteCount(), palette->GetName()));
    }
    m_statusBar->setUpdatesEnabled(true);
    m_statusBar->repaint();
}

void ShowMessagePrompt(const std::string& prompt) { SetStatusText(prompt, 0); }

void EndMessagePrompt() { SetStatusText(kIdleMessage, 0); }

// The prompts of menu items and buttons go to the message pane, which keeps
// the panes beside it; leaving an item shows the idle message again.
bool CMainFrame::event(QEvent* event) {
    // A maximised document window writes its caption into the frame's title
    // from the title it found when it was maximised; the frame keeps its own.
    if (event->type() == QEvent::WindowTitleChange) RefreshTitle();
    if (event->type() == QEvent::WindowActivate) OnFrameWindowActivate();
    // The rows follow the width only.
    if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->oldSize().width() != width())
        ScheduleToolBarRows();
    if (event->type() == QEvent::StatusTip && m_statusBar) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            EndMessagePrompt();
        else
            ShowMessagePrompt(tip.toStdString());
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::CreateWindowBar() {
    m_windowBar = new CWindowBar(this);
    CWindowBar::Owner owner;
    owner.activate = [this](CRuvo2View& view) { ActivateView(view); };
    owner.showMenu = [this](const QPoint& point) {
        QMenu menu(this);
        if (!CMenuManager::Get().LoadPopup(&menu, kDropDownMenuResource, kWindowBarMenu)) return;
        if (QAction* chosen = m_ownerDrawMenu->TrackPopup(&menu, point); chosen && chosen->data().toInt() != 0)
            SendCommand(chosen->data().toInt());
    };
    if (!m_windowBar->InitBar(std::move(owner))) {
        AfxMessageBox("MDIタブバーの作成に失敗しました。", MB_OK | MB_ICONERROR);
        return false;
    }
    addToolBar(Qt::BottomToolBarArea, m_windowBar);
    FollowToolBarRows(*m_windowBar);
    return true;
}

// Before the tool bars are made, so the window tool bar's box is one.
void CMainFrame::RegisterViewComboFactory() {
    CToolBarManager::Get().RegisterComboFactory(CViewComboBox::kControlId, [](QWidget* parent) {
        auto* box = new CViewComboBox(parent);
        box->CreateBox();
        box->SyncItemCount();
        box->SelectView(GetViewManager() ? GetViewManager()->GetActiveView() : nullptr);
        return box;
    });
}

CChildFrame* CMainFrame::FindFrameOfView(const CRuvo2View& view) const {
    for (QMdiSubWindow* window : m_client->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        const auto* hosted = frame ? dynamic_cast<CRuvo2ViewWnd*>(frame->GetView()) : nullptr;
        if (hosted && &hosted->GetView() == &view) return frame;
    }
    return nullptr;
}

void CMainFrame::ActivateView(CRuvo2View& view) {
    CChildFrame* frame = FindFrameOfView(view);
    if (!frame) return;
    RestoreIfMinimised(frame);
    m_client->setActiveSubWindow(frame);
}

void CMainFrame::ShowWindowList() {
    CWindowListDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetChosenView()) return;
    ActivateView(*dialog.GetChosenView());
}

void CMainFrame::RegisterWindowCommands() {
    m_commands.Add(
        ID_VIEW_WINDOWBAR, [this](int) { m_windowBar->setVisible(m_windowBar->isHidden()); },
        [this](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(m_windowBar->isHidden() ? 0 : 1);
        });
    m_commands.Add(ID_WINDOW_LIST, [this](int) { ShowWindowList(); });
    // The window bar's menu acts on the document window its right click activated; each
    // placement is offered only where it would change the window.
    struct Placement {
        int id;
        void (*place)(QWidget*);
        bool (*offered)(const QWidget&);
    };
    const Placement placements[] = {
        {ID_WINDOW_RESTORE, &RestoreWindow, [](const QWidget& w) { return w.isMaximized() || w.isMinimized(); }},
        {ID_WINDOW_MINIMIZE, [](QWidget* w) { w->showMinimized(); }, [](const QWidget& w) { return !w.isMinimized(); }},
        {ID_WINDOW_MAXIMIZE, [](QWidget* w) { w->showMaximized(); }, [](const QWidget& w) { return !w.isMaximized(); }},
    };
    for (const Placement& placement : placements)
        m_commands.Add(
            placement.id,
            [this, place = placement.place](int) {
                if (CChildFrame* active = GetActiveFrame()) place(active);
            },
            [this, offered = placement.offered](CCmdUI& ui) {
                const CChildFrame* active = GetActiveFrame();
                ui.Enable(active && offered(*active));
            });
    m_commands.Add(
        ID_WINDOW_DUPLICATE, [this](int) { DuplicateActiveDocument(); },
        [this](CCmdUI& ui) { ui.Enable(m_views && m_views->GetActiveView()); });
    // A choice in a window combo box activates that view; the frame takes the focus.
    m_commands.Add(
        CViewComboBox::kControlId,
        [this](int) {
            for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(CViewComboBox::kControlId)) {
                auto* views = qobject_cast<CViewComboBox*>(box.data());
                CRuvo2View* view = views ? views->GetSelectedView() : nullptr;
                if (view && view != m_views->GetActiveView()) {
                    ActivateView(*view);
                    break;
                }
            }
            setFocus();
        },
        [this](CCmdUI& ui) { ui.Enable(m_views && m_views->GetViewCount() > 0); });
}

// A new window on a copy of the active document, named after its file (or
// its generated name) with "の複製".
void CMainFrame::DuplicateActiveDocument() {
    CRuvo2View* view = m_views ? m_views->GetActiveView() : nullptr;
    if (!view) return;
    CRuvo2Doc& document = view->GetDocument();
    const std::string& path = document.GetPathName();
    const std::string name = path.empty() ? document.GetDisplayName() : std::filesystem::path(path).stem().string();
    // Copied before the new window opens: opening it may have a tool draw its preview again.
    CRuvo2Data copy;
    {
        const CRuvo2Doc::PreviewsAside aside(document);
        copy.CopyFrom(document.GetData());
    }
    m_app.OpenDocumentFromData(copy, name + "の複製");
}

void CMainFrame::RebuildWindowCombos() {
    for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(CViewComboBox::kControlId))
        if (auto* views = qobject_cast<CViewComboBox*>(box.data())) {
            views->SyncItemCount();
            views->SelectView(m_views ? m_views->GetActiveView() : nullptr);
        }
}
