// The floating panels' side of the frame: the keyboard map, the View-menu
// commands of the panels and the hide-all command, what the panels ask of
// the frame (tool bars, their context menus, the delay-unit rule, the
// activation back) and the delay unit of the active document.
#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "app/CAppViewShell.h"
#include "app/CCaptureFileDialogs.h"
#include "app/CColorCopyFromOtherPaletteDlg.h"
#include "app/CColorSelectMenu.h"
#include "app/CKeyboardMapDlg.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COwnerDrawMenu.h"
#include "app/CPopupMenuData.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarCustomizeDlg.h"
#include "app/CToolBarManager.h"
#include "capture/CFrameSourceCapture.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CaptureExportSupport.h"
#include "capturegroup/CFrameSourceCaptureGroup.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CColorScrollBarDlg.h"
#include "controls/CKeyCommandTarget.h"
#include "controls/VirtualKeys.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CommandState.h"
#include "core/DelayUnit.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "layers/ui/CItemColorChooserDlg.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CPageComboBox.h"
#include "layers/ui/CPageDestDlg.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CReplaceTextDlg.h"
#include "palette/FormatColorIndex.h"
#include "palette/PalettePropertyEdits.h"
#include "palette/ui/CColorIndexRangeComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "platform/CCmdUI.h"
#include "undo/ui/CIndexColorWidget.h"
#include "view/CPositionWndInfo.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ViewImageCommands.h"
#include "view/ui/CPositionDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// The document area in global coordinates, laid out even before the frame
// is first shown (panels are placed while the state is restored).
CRect DocumentArea() {
    CMainFrame* frame = GetMainFrame();
    QWidget* client = frame ? frame->GetClient() : nullptr;
    // An empty rectangle stands for "no frame or no client yet"; Follow tests for it and then
    // leaves the panels where they are.
    if (!client) return {};
    if (QLayout* layout = frame->layout()) layout->activate();
    const QPoint topLeft = client->mapToGlobal(QPoint());
    // Right and bottom lie one past the last pixel: a client at (100, 50) that is 800 wide and 600
    // high gives right 900 and bottom 650, so right minus left is the width.
    return CRect(topLeft.x(), topLeft.y(), topLeft.x() + client->width(), topLeft.y() + client->height());
}

// Panels still where they were put for want of a stored placement move
// with the document area's top-right corner when the frame changes.
class DocumentAreaFollower : public QObject {
public:
    using QObject::QObject;

protected:
    // Watches the client widget that CreatePanels installs it on. Qt sends Resize and Move after
    // the widget has taken its new geometry, so Follow can measure at once. The event is passed on
    // to the base filter and still reaches the client.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) Follow();
        return QObject::eventFilter(watched, event);
    }

private:
    // Shifts a panel by as much as the area's top-right corner has moved since the panel was last
    // placed. The two properties on the panel carry that memory from one event to the next: where
    // it was put, and the area it was put against.
    static void Follow() {
        const CRect area = DocumentArea();
        if (area.IsRectEmpty()) return;
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
            const QVariant place = panel->property("defaultPlace");
            const QRect was = panel->property("defaultArea").toRect();
            // A panel whose position no longer equals its recorded default place has been moved by
            // something else, so it stops following. Panels without the properties, or off the
            // screen, are left out too.
            if (!panel->IsOnScreen() || !place.isValid() || place.toPoint() != panel->pos() || was.isEmpty()) continue;
            // The old right edge is x plus width, because QRect::right() would be one less than
            // CRect's right. With an old area at (100, 50) 800 wide, and a new one with right 1000
            // and top 60, the panel moves by 1000 - 900 = 100 across and 60 - 50 = 10 down.
            panel->move(panel->pos() + QPoint(area.right - (was.x() + was.width()), area.top - was.y()));
            // Both properties are renewed after the move. With the old place left in, the next
            // event would take the panel for one that had been moved away and stop following; with
            // the old area left in, the same shift would be applied again.
            panel->setProperty("defaultPlace", panel->pos());
            panel->setProperty("defaultArea", QRect(area.left, area.top, area.Width(), area.Height()));
        }
    }
};

// A panel's menus and pop-ups drawn with the panel's rules, holding its lists;
// a chosen new list item of its menu bar runs as the bar's other items do.
// Only a panel's own key table gives its items keys: the main frame's keys
// do not reach a panel.
std::unique_ptr<COwnerDrawMenu> CreatePanelMenuDrawing(CFloatingWnd& panel, CKeyCommandTarget& rules) {
    // The drawing is given the address of rules, and the callbacks below hold the panel by
    // reference, so a caller has to keep both alive for as long as it uses the result.
    std::unique_ptr<COwnerDrawMenu> drawing = CreateOwnerDrawMenu(&panel, panel.GetOwnKeys(), true, &rules);
    drawing->SetMenuLists([&panel] { return panel.GetMenuLists(); },
                          [&panel](int id) {
                              panel.RunCommand(id);
                              panel.UpdateToolBars(-1, false);
                          });
    return drawing;
}

// The owner drawing of a panel bar's drop-down menus, with the panel's rules.
struct PanelDrawing : QObject {
    // A QObject just so that its parent, the tool bar, deletes it. The members' order matters:
    // rules is built before ownerDraw, which points to it, and is destroyed after it.
    PanelDrawing(QObject* parent, CFloatingWnd& panel)
        : QObject(parent), rules(panel.OwnCommandTarget()), ownerDraw(CreatePanelMenuDrawing(panel, rules)) {}
    CKeyCommandTarget rules;
    std::unique_ptr<COwnerDrawMenu> ownerDraw;
};

// Each id has two uses: tool bar boxes are registered and looked up under it, and a pick in such a
// box is sent through the frame as a command with the same number.
enum : int { kLayerCombo = 33326, kModeCombo = 33328, kPaletteCombo = 33310, kRangeCombo = 211 };

// The layer and page panels answer the layer and page commands of a document
// window and fill the tool bars' combo boxes: the first one activated builds them.
class FirstViewBuilder : public IChangeSubscriber {
public:
    explicit FirstViewBuilder(std::function<void()> build) : m_build(std::move(build)) {}
    void OnChange(const ChangeEvent& event) override {
        // The exchange empties m_build before the stored function runs. Building panels may raise
        // further events, and a second activation arriving meanwhile finds nothing to run, so the
        // build happens at most once.
        if (event.kind == ChangeKind::viewActivated && event.view && m_build) std::exchange(m_build, nullptr)();
    }

private:
    std::function<void()> m_build;
    // Declared after m_build, so it is set up last and torn down first: while the subscription
    // exists, the function that OnChange uses exists too.
    CChangeSubscription m_subscription{this};
};

// The name replacements ask their texts through the dialog while the frame lives.
CReplaceTextDialogRequest g_replaceTextRequest;
// Outlives the frame, being global, so DestroyPanels takes back the parent that CreatePanels gives
// it.
CItemColorChooserDlg g_itemColorChooser;
// Each capture window asks its file names over itself.
CCaptureFileDialogs g_captureFileDialogs;
CCaptureFileDialogs g_captureGroupFileDialogs;
CColorCopyFromOtherPaletteRunner g_colorCopyFromOther;

// A pick in a bar combo box of the panels' kinds acts only once the box's
// command passed the router: every open edit ended, its rule asked.
void RunBarComboPick(CMainFrame& frame, int kind, const std::function<void()>& act) {
    if (frame.SendCommand(kind)) act();
}

}  // namespace

// Serves the panels through IFloatingWndHost: bars, menus and context menus come from the tool bar
// and menu managers, while matters of the whole application go to the frame. CreatePanels
// registers it before it makes a panel and DestroyPanels unregisters it. It holds the frame by
// reference and must not outlive it.
class CMainFrame::CPanelHost : public IFloatingWndHost {
public:
    explicit CPanelHost(CMainFrame& frame) : m_frame(frame) {}

    // Wires the bar to the panel first and lets the manager lay out its buttons last, so the
    // command sink, tips and drop-down handler are in place when buttons appear. A bar that is not
    // a CRuvo2ToolBar is refused with false before anything is changed.
    bool SetupToolBar(CFloatingWnd& panel, QToolBar& bar, const std::vector<int>& ids, const std::string& caption,
                      const std::string& key, char mnemonic) override {
        auto* toolBar = dynamic_cast<CRuvo2ToolBar*>(&bar);
        if (!toolBar) return false;
        toolBar->setParent(&panel);
        // Buttons run through the panel, not through the frame, so the panel's own command
        // handling comes first; just the tip texts are taken from the frame.
        toolBar->SetCommandSink([&panel](int id) { panel.RunCommand(id); });
        toolBar->SetTipProvider([this](int id) { return m_frame.GetToolTipText(id); });
        // The drop-downs' items take the panel's rules, as its menus do; the drawing lives with the bar.
        auto* drawing = new PanelDrawing(toolBar, panel);
        // The menu has to be filled before PreparePopup, which works on the items it finds. False
        // means the manager had no drop-down for this id, and the menu is left undrawn.
        toolBar->SetDropDownHandler([drawing](QMenu* menu, int id) {
            if (!CToolBarManager::Get().ShowDropDownMenu(menu, id)) return false;
            drawing->ownerDraw->PreparePopup(menu);
            return true;
        });
        // The overflow popup of a narrowed panel shows the panel's rules and prompts too.
        toolBar->SetOverflowDrawing(
            [drawing, toolBar] { return CreateOwnerDrawMenu(toolBar, nullptr, true, &drawing->rules); });
        CToolBarManager& manager = CToolBarManager::Get();
        // Without a key there is no layout file, and the bar gets the given ids. With one, a panel
        // whose key name is "Layer" and a key of "Tool" lead to FloatWnd/Layer/Tool.dat. The
        // mnemonic is used in this second case alone.
        if (key.empty()) return manager.SetupToolBar(*toolBar, ids, caption, true);
        // A panel's bars share key names with the frame's; their layouts live in the panel's folder.
        return manager.SetupToolBarFromFile(*toolBar, ids, caption,
                                            "FloatWnd/" + panel.GetKeyName() + "/" + key + ".dat", true, mnemonic);
    }

    bool CustomizeToolBars(CFloatingWnd& panel, const std::vector<QToolBar*>& bars, int contextMask,
                           int menuId) override {
        // True is returned only when the dialog was accepted and the changes could be applied.
        // Bars of another class are passed over, as in SetupToolBar.
        CToolBarCustomizeDlg dialog(contextMask, menuId, &panel);
        for (QToolBar* bar : bars)
            if (auto* toolBar = dynamic_cast<CRuvo2ToolBar*>(bar)) dialog.AddToolBar(*toolBar);
        if (dialog.exec() != QDialog::Accepted || !ApplyToolBarCustomize(dialog, true)) return false;
        // Boxes the rebuilt bars made anew, on the panel's bars or the frame's, are filled at once.
        m_frame.SyncAllCombos();
        return true;
    }

    QIcon GetCommandIcon(int id) override { return CToolBarManager::Get().GetCommandIcon(id); }
    void PrepareToolBarRow(QToolBar& bar) override {
        if (auto* toolBar = dynamic_cast<CRuvo2ToolBar*>(&bar)) toolBar->UpdateMoreButton();
    }

    // Runs the menu modally at the mouse pointer and returns the chosen command id, leaving it to
    // the caller to run it. Zero stands for no choice as well as for a menu that could not be
    // loaded.
    int TrackContextMenu(CFloatingWnd& panel, int subMenu) override {
        if (subMenu == kColorSelectPopupMenu) {
            // The user may have rearranged it.
            CKeyCommandTarget rules = panel.OwnCommandTarget();
            // The drawing is a temporary that lasts until TrackPopup has returned. The rules it
            // points to are a local declared before it, so they last longer still.
            return GetColorSelectPopupMenu().TrackPopup(*CreatePanelMenuDrawing(panel, rules), QCursor::pos(), &panel);
        }
        QMenu menu(&panel);
        if (!CMenuManager::Get().LoadPopup(&menu, CFloatingWnd::ID_CONTEXT_MENU_RESOURCE, subMenu)) return 0;
        CKeyCommandTarget rules = panel.OwnCommandTarget();
        // The chosen action belongs to the menu on this stack frame, so its id is read out here
        // and the pointer is not handed on.
        const QAction* chosen = CreatePanelMenuDrawing(panel, rules)->TrackPopup(&menu, QCursor::pos());
        return chosen ? chosen->data().toInt() : 0;
    }

    void UpdateDelayUnitCommand(CCmdUI& ui) override { m_frame.UpdateDelayUnitCommand(ui); }
    void RunDelayUnitCommand(int id) override { m_frame.RunDelayUnitCommand(id); }
    // Goes straight to the frame's command table, not through SendCommand as the picks in the bar
    // boxes do.
    void RunPanelViewCommand(int id) override { m_frame.GetCommands().OnCommand(id); }
    bool UpdatePanelViewCommand(CCmdUI& ui) override { return m_frame.GetCommands().OnUpdateCommand(ui); }

    // raise() changes just the stacking order; activateWindow() is what asks for the keyboard to
    // come back to the frame.
    void ActivateMainFrame() override {
        m_frame.raise();
        m_frame.activateWindow();
    }

    // The class matters: SetupToolBar, CustomizeToolBars and PrepareToolBarRow cast a panel's bar
    // to CRuvo2ToolBar and do nothing useful with another kind.
    QToolBar* CreateToolBar(CFloatingWnd& panel) override { return new CRuvo2ToolBar(&panel); }

    // Loads the menus with the new bar, then gives them the panel's drawing and connects their
    // commands to the panel. If the menu cannot be loaded the bar is deleted at once and the
    // caller gets null.
    QMenuBar* CreateMenuBar(CFloatingWnd& panel, int menuId) override {
        auto* bar = new QMenuBar(&panel);
        std::vector<QMenu*> menus;
        if (!CMenuManager::Get().LoadMenu(menus, menuId, bar)) {
            delete bar;
            return nullptr;
        }
        // The entry is made before the drawing because the drawing keeps the address of its rules.
        // Holding entries by unique_ptr keeps that address fixed when the vector grows for another
        // panel.
        PanelMenu& panelMenu = *m_panelMenus.emplace_back(std::make_unique<PanelMenu>(panel));
        panelMenu.ownerDraw = CreatePanelMenuDrawing(panel, panelMenu.rules);
        for (QMenu* menu : menus) {
            bar->addMenu(menu);
            panelMenu.ownerDraw->Attach(menu);
            // The bar is the context object of the connections, so they end with it. The id is
            // read from the action when it is triggered, not when it is connected, and the panel's
            // bars are refreshed after the command has run.
            for (QAction* action : CommandActions(menu))
                QObject::connect(action, &QAction::triggered, bar, [&panel, action] {
                    panel.RunCommand(action->data().toInt());
                    panel.UpdateToolBars(-1, false);
                });
        }
        return bar;
    }

private:
    // A panel's menu bar: its update rules and the drawing of its items.
    struct PanelMenu {
        explicit PanelMenu(CFloatingWnd& panel) : rules(panel.OwnCommandTarget()) {}
        // Declared ahead of ownerDraw, which refers to it, and therefore destroyed after it.
        CKeyCommandTarget rules;
        std::unique_ptr<COwnerDrawMenu> ownerDraw;
    };

    CMainFrame& m_frame;
    // CreateMenuBar adds one entry for a bar it has loaded; the entries stay until the host itself
    // is destroyed.
    std::vector<std::unique_ptr<PanelMenu>> m_panelMenus;
};

// Sets up the panels in two ways. The palette and the two capture windows are constructed here,
// while the others are registered with AddLazyPanel and constructed by GetLazyPanel on first need.
// The host and the area lookup come first because panels turn to them. The order of construction
// and registration must be kept: RestorePanels repeats it when it places the panels.
void CMainFrame::CreatePanels() {
    LoadIndexColorCellSettings();
    m_panelHost = std::make_unique<CPanelHost>(*this);
    CFloatingWnd::SetHost(m_panelHost.get());
    CFloatingWnd::SetDocumentAreaLookup(&DocumentArea);
    GetClient()->installEventFilter(new DocumentAreaFollower(this));
    AddLazyPanel(kKeyboardMapSlot, "KeyboardMap", [this] { return new CKeyboardMapDlg(m_accelerator, this); });
    AddLazyPanel(kPositionSlot, "Position", [this] { return new CPositionDlg(this); });
    // The settings pages show the navigator's first zoom before the navigator is built.
    char initZoom = char(CPositionWndInfo::InitZoomFixed());
    CIniFile("FloatWnd\\Position.ini").ExchangeChar(false, "InitZoomFixed", initZoom);
    // The setting passes through a plain char, whose signedness depends on the platform; the cast
    // back to signed char keeps a negative value negative.
    CPositionWndInfo::InitZoomFixed() = static_cast<signed char>(initZoom);
    AddLazyPanel(kLayerSlot, "Layer", [this] {
        // Stored before the combo boxes are connected, because the callbacks installed there use
        // m_layer without a null test.
        m_layer = new CLayerDlg(this);
        ConnectLayerToolBarCombos();
        return m_layer;
    });
    AddLazyPanel(kPageSlot, "Page", [this] {
        auto* pages = new CPageDlg(this);
        ConnectPageToolBarCombos();
        return pages;
    });
    AddLazyPanel(kPageDestSlot, "PageDest", [this] { return new CPageDestDlg(this); });
    // Code that needs the destination image window gets it through this callback, which builds the
    // panel if it has to. The second callback answers for the menu item as long as there is no
    // window.
    SetPageDestWindowBuilder(
        [this]() -> CPageDestImageWnd* {
            return &static_cast<CPageDestDlg*>(GetLazyPanel(kPageDestSlot))->GetImageWnd();
        },
        [this](CCmdUI& ui) { UpdateUnbuiltViewCommand(ui); });
    m_firstViewBuilder = std::make_unique<FirstViewBuilder>([this] {
        GetLazyPanel(kLayerSlot);
        GetLazyPanel(kPageSlot);
    });
    // Constructed at this point between the registrations, so that lazy panels registered from
    // here on count the palette among the panels made before them.
    CreatePalettePanel();
    AddLazyPanel(kPaletteFrameSlot, "PaletteFrame", [this] { return new CPaletteFrameDlg(this); });
    CPaletteFrameDlg::SetBuilder([this] { return static_cast<CPaletteFrameDlg*>(GetLazyPanel(kPaletteFrameSlot)); });
    m_captureFrame = new CCaptureFrameDlg(this);
    // Take-in started from a capture window keeps the tool-group cycle where it was.
    const auto forward = [this](int id) {
        // Commands other than the two take-ins go the frame's normal way. A take-in needs an
        // active view; without one the answer is false and the tool stays as it is.
        if (id != CCaptureFrameDlg::ID_TAKE_IN && id != CCaptureGroupFrameDlg::ID_TAKE_IN) return SendCommand(id);
        if (!GetActiveView()) return false;
        SelectToolByCommand(id, false);
        return true;
    };
    m_captureFrame->SetCommandForward(forward);
    g_captureFileDialogs.SetParent(m_captureFrame);
    m_captureFrame->GetDocuments().SetFileDialogs(&g_captureFileDialogs);
    SetCaptureImageFormats(&m_imageFormats);
    // The image files a loaded capture document names open as views.
    m_captureFrame->GetDocuments().SetOpenImageView([this](const std::string& path) -> CRuvo2View* {
        // The document has to be open before its view can be looked up by path. Null is returned
        // when opening fails, when there is no view manager, or when no view has that path.
        if (!m_app.OpenDocumentFile(path)) return nullptr;
        return m_views ? m_views->FindViewByPath(path) : nullptr;
    });
    AddLazyPanel(kCaptureDestSlot, "CaptureFrameDest", [this] { return new CCaptureFrameDestDlg(this); });
    CCaptureFrameDestDlg::SetBuilder(
        [this] { return static_cast<CCaptureFrameDestDlg*>(GetLazyPanel(kCaptureDestSlot)); });
    auto* captureGroups = new CCaptureGroupFrameDlg(this);
    captureGroups->SetCommandForward(forward);
    g_captureGroupFileDialogs.SetParent(captureGroups);
    captureGroups->GetDocuments().SetFileDialogs(&g_captureGroupFileDialogs);
    AddLazyPanel(kCaptureGroupDestSlot, "CaptureGroupFrameDest",
                 [this] { return new CCaptureGroupFrameDestDlg(this); });
    CCaptureGroupFrameDestDlg::SetBuilder(
        [this] { return static_cast<CCaptureGroupFrameDestDlg*>(GetLazyPanel(kCaptureGroupDestSlot)); });
    // One key translator shared by the player and both capture windows, so the same keys drive the
    // player from each of them. It captures just the frame, so copies are equivalent.
    const auto playerKeys = [this](const QKeyEvent& event) {
        return TranslatePlayerKeys(*this, KeyMessageFromEvent(event));
    };
    AddLazyPanel(kPlayerSlot, "AnmPlayer", [this, playerKeys] {
        auto* player = new CAnimationPlayerDlg(this);
        player->GetPlayer().SetCaptureGroupSources(std::make_unique<CFrameSourceCaptureGroup>(),
                                                   std::make_unique<CFrameSourceCaptureGroupAllSequenceData>());
        player->SetCaptureFollower([this] { m_captureFrame->FollowPlayer(); });
        // Read when the player is built, not when it is registered, so the loader set in the view
        // shell by then is the one it gets.
        player->SetImageLoader(m_viewShell->editor.imageLoader);
        player->SetPlayerKeys(playerKeys);
        player->SetDocumentOpener([this](const CRuvo2Data& data) { m_app.OpenDocumentFromData(data, {}); });
        return player;
    });
    CAnimationPlayerDlg::SetBuilder([this] { return GetPlayerDlg(); });
    CFrameSourceCapture::SetShowEditPage([this](CRuvo2View& view, int page) {
        // A negative page leaves the view's page alone, and so does the page already shown, which
        // avoids an edit that changes nothing. The page is changed before the view is activated,
        // so those told of the activation find the wanted page.
        if (page >= 0 && page != view.GetData().GetCurrentPageIndex())
            view.GetUndoRedoList().Execute(std::make_unique<CUndoRedoPageChangeEditSingle>(page, &view), false);
        if (m_views && m_views->GetActiveView() != &view) ActivateView(view);
    });
    m_captureFrame->SetPlayerKeys(playerKeys);
    captureGroups->SetPlayerKeys(playerKeys);
    SetReplaceTextRequest(&g_replaceTextRequest);
    g_itemColorChooser.SetParent(this);
    SetItemColorChooser(&g_itemColorChooser);
    SetColorCopyFromOtherPaletteDialog(&g_colorCopyFromOther);
    // What a window reads when it is created: each panel's own settings.
    for (CFloatingWndIterator panels; panels.HasNext();) {
        CFloatingWnd* panel = panels.Next();
        panel->TakeCommandIcon();
        panel->ExchangeSettings(false);
    }
}

// Records how many panels existed at registration, which is the lazy panel's place in the start
// order. RestorePanels walks the slots by number and stops at the first whose count is too high,
// so slot numbers must rise in the order of registration. A slot skipped by the resize has no
// builder, and GetLazyPanel returns null for it.
void CMainFrame::AddLazyPanel(int slot, std::string keyName, std::function<CFloatingWnd*()> build) {
    if (m_lazyPanels.size() <= size_t(slot)) m_lazyPanels.resize(size_t(slot) + 1);
    m_lazyPanels[size_t(slot)] = {std::move(keyName), std::move(build), CFloatingWnd::GetPanels().size(), nullptr};
}

// Built now, a panel catches up with what it would have been told since the start.
CFloatingWnd* CMainFrame::GetLazyPanel(int slot) {
    // The cast also catches negative slots: -1 becomes the largest size_t and fails the test.
    if (size_t(slot) >= m_lazyPanels.size()) return nullptr;
    LazyPanel& lazy = m_lazyPanels[size_t(slot)];
    // Returns the panel if it is built. It returns null for a slot without a builder, which after
    // DestroyPanels is the case for those that were never built.
    if (lazy.panel || !lazy.build) return lazy.panel;
    // The panel is recorded only when the builder returns, so a builder must not ask for its own
    // slot, or it would run again. Nor may it call AddLazyPanel, whose resize could move the entry
    // this reference points to.
    CFloatingWnd* panel = lazy.panel = lazy.build();
    panel->TakeCommandIcon();
    panel->ExchangeSettings(false);
    // Before RestorePanels has run, placement is left to it. Afterwards the panel reads its own,
    // and is hidden last because loading the placement may have shown it while the hide-all
    // command is in force.
    if (m_panelsRestored) {
        panel->LoadWindowSettings();
        if (m_panelsHidden) panel->SetShown(false);
    }
    // The activation of the current view happened before this panel existed, so it is repeated for
    // this panel alone. The call goes through IChangeSubscriber, where OnChange is public.
    if (CRuvo2View* view = m_views ? m_views->GetActiveView() : nullptr) {
        ChangeEvent event;
        event.kind = ChangeKind::viewActivated;
        event.data = &view->GetData();
        event.view = static_cast<const CRuvo2View*>(view);
        static_cast<IChangeSubscriber*>(panel)->OnChange(event);
    }
    return panel;
}

// What a panel not built yet shows in the menu item that shows it: it is hidden.
void CMainFrame::UpdateUnbuiltViewCommand(CCmdUI& ui) const {
    ui.SetCheck(0);
    ui.Enable(!m_panelsHidden);
}

// This getter and the ones below build the panel if it is not there yet, and the cast is right
// because the slot's builder makes that type. Code that must not build, such as most menu updates,
// reads the panel pointer in m_lazyPanels instead.
CKeyboardMapDlg* CMainFrame::GetKeyboardMapDlg() {
    return static_cast<CKeyboardMapDlg*>(GetLazyPanel(kKeyboardMapSlot));
}

CPositionDlg* CMainFrame::GetPositionDlg() { return static_cast<CPositionDlg*>(GetLazyPanel(kPositionSlot)); }

CLayerDlg* CMainFrame::GetLayerDlg() { return static_cast<CLayerDlg*>(GetLazyPanel(kLayerSlot)); }

CAnimationPlayerDlg* CMainFrame::GetPlayerDlg() { return static_cast<CAnimationPlayerDlg*>(GetLazyPanel(kPlayerSlot)); }

// The panels are placed and shown in the order they were made at start; a
// panel not yet built is built only if it was left shown.
void CMainFrame::RestorePanels() {
    // Set before the loop, because the panels that GetLazyPanel builds during it load their
    // placement only when this is true.
    m_panelsRestored = true;
    // A copy, since building a lazy panel adds to the list of panels while this loop is still
    // running over it.
    const std::vector<CFloatingWnd*> built = CFloatingWnd::GetPanels();
    const CIniFile ini(CFloatingWnd::GetPlacementFileName());
    size_t next = 0;
    const auto restoreLazyUpTo = [&](size_t position) {
        // Builds the lazy panels whose turn comes before the built panel at this position. Say the
        // palette and two capture windows are the built panels 0, 1 and 2: a slot registered
        // before the palette has count 0 and is handled at position 0, and the palette frame has
        // count 1 and comes after the palette but before the first capture window.
        for (; next < m_lazyPanels.size() && m_lazyPanels[next].builtPanelsBefore <= position; ++next) {
            const LazyPanel& lazy = m_lazyPanels[next];
            // With no stored entry the default is false, so a panel that was never shown stays
            // unbuilt. GetLazyPanel loads the placement itself.
            if (!lazy.panel && ini.GetBool("Dialog\\" + lazy.keyName, "VisibleWindow", false)) GetLazyPanel(int(next));
        }
    };
    for (size_t i = 0; i < built.size(); ++i) {
        restoreLazyUpTo(i);
        built[i]->LoadWindowSettings();
    }
    // Catches the slots registered after the last built panel, whose count equals the number of
    // built panels and which the loop does not reach.
    restoreLazyUpTo(built.size());
}

// Before any tool bar is made (the frame's and the panels'), so their layer,
// page, palette and range boxes are ours; the panels fill them once they are
// built themselves.
void CMainFrame::RegisterToolBarCombos() {
    CToolBarManager& manager = CToolBarManager::Get();
    manager.RegisterComboFactory(kPaletteCombo, [](QWidget* parent) { return new CPaletteComboBox(parent); });
    manager.RegisterComboFactory(kRangeCombo, [](QWidget* parent) { return new CColorIndexRangeComboBox(parent); });
    manager.RegisterComboFactory(kLayerCombo, [](QWidget* parent) { return new CLayerComboBox(parent); });
    manager.RegisterComboFactory(CPageComboBox::ID_COMBO, [](QWidget* parent) { return new CPageComboBox(parent); });
    manager.RegisterComboFactory(kModeCombo, [](QWidget* parent) {
        // A plain box, disabled until the layer panel's mode callback hands it a mode of zero or
        // more.
        auto* box = new QComboBox(parent);
        CLayerDlg::SetUpVisibleModeCombo(*box);
        box->setEnabled(false);
        return box;
    });
}

void CMainFrame::ConnectLayerToolBarCombos() {
    // Each box is hooked once, however often it is filled.
    auto hook = [this](QComboBox& box, int kind) {
        // The mark sits on the box itself, so a box that a rebuilt tool bar made anew has none and
        // gets connected, while a second connection on an old box, which would run a pick twice,
        // is avoided.
        if (box.property("layerPanelHooked").toBool()) return;
        box.setProperty("layerPanelHooked", true);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so filling or
        // syncing the box does not come back as a command.
        connect(&box, &QComboBox::activated, this, [this, kind](int row) {
            RunBarComboPick(*this, kind, [this, kind, row] {
                if (kind == kModeCombo)
                    m_layer->GetPanel().SetVisibleMode(row);
                else
                    m_layer->GetRules().ClickFallback(row);
            });
        });
    };
    CLayerDlg::SetLayerComboSync([this, hook] {
        for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(kLayerCombo)) {
            // The list holds guarded pointers that turn null when a box is deleted; the cast of a
            // null pointer is null too, so one test covers both a deleted box and a box of another
            // class.
            auto* layers = qobject_cast<CLayerComboBox*>(box.data());
            if (!layers) continue;
            hook(*layers, kLayerCombo);
            if (m_layer->GetPanel().GetView()) {
                layers->RefreshItems();
            } else {
                // Clearing the box would announce a changed index, though nobody picked anything.
                const QSignalBlocker block(layers);
                layers->clear();
            }
        }
    });
    CLayerDlg::SetModeComboSync([hook](int mode) {
        for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(kModeCombo)) {
            if (!box) continue;
            hook(*box, kModeCombo);
            // The rows have to be there before an index can be selected. A mode of -1 then selects
            // no row, and the test below disables the box.
            if (box->count() != CLayerPanel::kModeCount) CLayerDlg::FillVisibleModeCombo(*box);
            const QSignalBlocker block(box.data());
            box->setCurrentIndex(mode);
            box->setEnabled(mode >= 0);
        }
    });
}

// The callback receives the view whose pages are shown, or null for none. It connects boxes it has
// not seen yet, then refills them, or empties and disables them when there is no view.
void CMainFrame::ConnectPageToolBarCombos() {
    CPageDlg::SetPageComboSync([this](IUndoRedoView* view) {
        for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(CPageComboBox::ID_COMBO)) {
            if (!box) continue;
            if (!box->property("pagePanelHooked").toBool()) {
                box->setProperty("pagePanelHooked", true);
                connect(box.data(), &QComboBox::activated, this, [this](int row) {
                    RunBarComboPick(*this, CPageComboBox::ID_COMBO, [row] {
                        // The panel and its view are looked up when the pick is made, since both
                        // may have changed since the box was connected.
                        CPageDlg* panel = CPageDlg::GetInstance();
                        IUndoRedoView* target = panel ? panel->GetPanel().GetView() : nullptr;
                        // The box may list pages of an earlier state, so the row is checked
                        // against the document as it is now: with three pages rows 0 to 2 pass,
                        // while -1 and 3 are dropped.
                        if (!target || row < 0 || row >= target->GetData().GetPageCount()) return;
                        target->GetUndoRedoList().Execute(std::make_unique<CUndoRedoPageChangeEditSingle>(row, target),
                                                          false);
                    });
                });
            }
            auto* pages = qobject_cast<CPageComboBox*>(box.data());
            if (view && pages) {
                pages->RefreshItems();
            } else {
                const QSignalBlocker block(box.data());
                box->clear();
            }
            box->setEnabled(view != nullptr);
        }
    });
}

void CMainFrame::CreatePalettePanel() {
    auto* palette = new CPaletteDlg(this);
    // The editors of the views reach the palette through this pointer, which DestroyPanels sets
    // back to null.
    m_viewShell->editor.palettePanel = &palette->GetPanel();
    CPaletteDlg::SetPaletteComboSync([this] {
        CPalettePanel* panel = CPalettePanel::GetInstance();
        for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(kPaletteCombo)) {
            auto* palettes = qobject_cast<CPaletteComboBox*>(box.data());
            if (!palettes || !panel) continue;
            if (!palettes->property("palettePanelHooked").toBool()) {
                palettes->setProperty("palettePanelHooked", true);
                connect(palettes, &QComboBox::activated, this, [this](int row) {
                    RunBarComboPick(*this, kPaletteCombo, [row] {
                        if (CPalettePanel* current = CPalettePanel::GetInstance()) current->SelectPaletteTab(row);
                    });
                });
            }
            palettes->FillPalettes();
        }
    });
    CPaletteDlg::SetRangeComboSync([this] {
        CPaletteDlg* panel = CPaletteDlg::GetInstance();
        for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(kRangeCombo)) {
            auto* ranges = dynamic_cast<CColorIndexRangeComboBox*>(box.data());
            if (!ranges || !panel) continue;
            if (!ranges->property("palettePanelHooked").toBool()) {
                ranges->setProperty("palettePanelHooked", true);
                connect(ranges, &QComboBox::activated, this, [this](int row) {
                    RunBarComboPick(*this, kRangeCombo, [row] {
                        if (CPaletteDlg* current = CPaletteDlg::GetInstance()) current->SelectColorRange(row);
                    });
                });
            }
            const QSignalBlocker block(ranges);
            // Index ranges have a meaning for indexed images alone; for others the box is refilled
            // from null.
            ranges->Refill(panel->GetPanel().IsIndexedImage() ? panel->GetPanel().GetData() : nullptr);
        }
    });
    palette->FillPaletteCombos();
    InstallColorSelectMenu(true);
    CColorScrollBarDlg::SetHexadecimalSource([] { return IsColorIndexHexadecimal(); });
}

// Takes back what CreatePanels registered outside the frame, since those callbacks and pointers
// would otherwise refer to a frame that is gone. The panels are not deleted here; they were
// created with the frame as parent.
void CMainFrame::DestroyPanels() {
    // Comes first so that nothing called during the rest of the teardown can build a new panel.
    // Panels already built stay reachable through their slots.
    for (LazyPanel& lazy : m_lazyPanels) lazy.build = nullptr;
    m_firstViewBuilder.reset();
    SetPageDestWindowBuilder(nullptr);
    CAnimationPlayerDlg::SetBuilder(nullptr);
    InstallColorSelectMenu(false);
    CPaletteDlg::SetPaletteComboSync(nullptr);
    CPaletteDlg::SetRangeComboSync(nullptr);
    CColorScrollBarDlg::SetHexadecimalSource(nullptr);
    // Cleared only if it is still this frame's menu; one registered by someone else stays. The
    // same kind of test guards several of the registrations below.
    if (GetPaletteFileMenu() == m_panelFileMenu.get()) SetPaletteFileMenu(nullptr);
    if (m_viewShell) m_viewShell->editor.palettePanel = nullptr;
    CPaletteFrameDlg::SetBuilder(nullptr);
    CCaptureFrameDestDlg::SetBuilder(nullptr);
    CCaptureGroupFrameDestDlg::SetBuilder(nullptr);
    CPageDlg::SetPageComboSync(nullptr);
    CLayerDlg::SetLayerComboSync(nullptr);
    CLayerDlg::SetModeComboSync(nullptr);
    if (GetReplaceTextRequest() == &g_replaceTextRequest) SetReplaceTextRequest(nullptr);
    if (GetItemColorChooser() == &g_itemColorChooser) {
        SetItemColorChooser(nullptr);
        g_itemColorChooser.SetParent(nullptr);
    }
    SetColorCopyFromOtherPaletteDialog(nullptr);
    if (CFloatingWnd::GetHost() == m_panelHost.get()) {
        CFloatingWnd::SetHost(nullptr);
        CFloatingWnd::SetDocumentAreaLookup(nullptr);
    }
    if (&GetCaptureImageFormats() == &m_imageFormats) SetCaptureImageFormats(nullptr);
}

// Gives the frame's command table a run function and an update function for each command. The
// functions look at the panels when they are called, so by then CreatePanels must have filled the
// slots that they read with at().
void CMainFrame::RegisterFloatingPanelCommands() {
    // A panel not yet built is hidden; its command builds it.
    const auto addLazyView = [this](int id, int slot) {
        m_commands.Add(
            id, [this, slot](int) { GetLazyPanel(slot)->ShowFloatingWindow(false, true); },
            [this, slot](CCmdUI& ui) {
                // Reads the slot directly, as GetLazyPanel would build the panel merely because a
                // menu was opened.
                if (const CFloatingWnd* panel = m_lazyPanels.at(size_t(slot)).panel)
                    return panel->UpdateViewCommand(ui);
                UpdateUnbuiltViewCommand(ui);
            });
    };
    addLazyView(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP, kKeyboardMapSlot);
    addLazyView(CPositionDlg::ID_VIEW_POSITION, kPositionSlot);
    addLazyView(CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME, kPaletteFrameSlot);
    // The view menu's navigator zoom runs the navigator's own commands; without
    // a document the navigator has nothing to zoom.
    for (int id : {CPositionDlg::ID_ZOOM_IN, CPositionDlg::ID_ZOOM_OUT})
        m_commands.Add(
            id,
            [this](int command) {
                // Running the command builds the navigator if necessary; its own bars are
                // refreshed afterwards because the command did not come from them.
                CPositionDlg* navigator = GetPositionDlg();
                navigator->OnCommand(command);
                navigator->UpdateToolBars(-1, false);
            },
            [this](CCmdUI& ui) {
                // Unlike the other updates, this one may build its panel: with a view open, the
                // state of the zoom items follows from the navigator's own rules. With neither
                // panel nor view the item is just disabled.
                if (m_lazyPanels.at(kPositionSlot).panel || (m_views && m_views->GetActiveView()))
                    return GetPositionDlg()->UpdateCommandUI(ui);
                ui.Enable(false);
            });
    addLazyView(CLayerDlg::ID_VIEW_LAYER, kLayerSlot);
    m_commands.Add(
        CPaletteDlg::ID_VIEW_PALETTE,
        [](int) {
            if (CPaletteDlg* palette = CPaletteDlg::GetInstance()) palette->ShowFloatingWindow(false, true);
        },
        [](CCmdUI& ui) {
            if (CPaletteDlg* palette = CPaletteDlg::GetInstance()) palette->UpdateViewCommand(ui);
        });
    addLazyView(CPageDlg::ID_VIEW_PAGE, kPageSlot);
    // "チップ毎のパレット設定": only for a document in chip mode.
    m_commands.Add(
        ImageCommandId::kChipPalette,
        [this](int) {
            CRuvo2View* view = m_views ? m_views->GetActiveView() : nullptr;
            // Tested again here and not left to the update function, because the dialog takes the
            // view by reference and needs one in chip mode.
            if (!view || !view->GetData().IsChipMode()) return;
            CImageTipPaletteDlg dialog(*view, this);
            dialog.exec();
        },
        [this](CCmdUI& ui) {
            CRuvo2View* view = m_views ? m_views->GetActiveView() : nullptr;
            ui.Enable(view && view->GetData().IsChipMode());
        });
    m_commands.Add(
        CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME, [this](int) { m_captureFrame->ShowFloatingWindow(false, true); },
        [this](CCmdUI& ui) { m_captureFrame->UpdateViewCommand(ui); });
    m_commands.Add(
        CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME,
        [](int) { CCaptureGroupFrameDlg::GetInstance()->ShowFloatingWindow(false, true); },
        [](CCmdUI& ui) { CCaptureGroupFrameDlg::GetInstance()->UpdateViewCommand(ui); });
    addLazyView(CAnimationPlayerDlg::ID_VIEW_PLAYER, kPlayerSlot);
    // The transport keys and items work without a document window too. Until
    // the player is built nothing plays: stopping is off and the rest follow
    // the active view, as the player would attached to it.
    for (int id :
         {IViewPlayerCommands::ID_PLAY, IViewPlayerCommands::ID_REWIND, IViewPlayerCommands::ID_REVERSE,
          IViewPlayerCommands::ID_STOP, IViewPlayerCommands::ID_NEXT_FRAME, IViewPlayerCommands::ID_PREVIOUS_FRAME})
        m_commands.Add(
            id, [this](int command) { GetPlayerDlg()->RunPlayerCommand(command); },
            [this](CCmdUI& ui) {
                if (auto* player = static_cast<CAnimationPlayerDlg*>(m_lazyPanels.at(kPlayerSlot).panel))
                    return player->UpdatePlayerCommand(ui);
                const bool view = m_views && m_views->GetActiveView();
                ui.Enable(view && ui.m_nID != IViewPlayerCommands::ID_STOP);
                ui.SetCheck(0);
            });
    m_commands.Add(
        ID_HIDE_ALL_PANELS,
        [this](int) {
            // Just the panels that exist are switched here. One built while the flag is set is
            // hidden by GetLazyPanel, so both kinds agree.
            m_panelsHidden = !m_panelsHidden;
            for (CFloatingWndIterator panels; panels.HasNext();) panels.Next()->SetShown(!m_panelsHidden);
        },
        [this](CCmdUI& ui) { ui.SetCheck(m_panelsHidden ? 1 : 0); });
    // One pair of functions serves these eight ids, and DelayUnitFromCommand tells which unit an
    // id means, so an id added here has to be known there as well.
    for (int id : {33068, 33069, 33070, 34027, 34028, 34029, 34030, 34031})
        m_commands.Add(
            id, [this](int command) { RunDelayUnitCommand(command); },
            [this](CCmdUI& ui) { UpdateDelayUnitCommand(ui); });
}

// The document comes from the active view window; without such a window there is none, and the
// callers below treat null as nothing to do.
CRuvo2Doc* CMainFrame::GetActiveDocument() const {
    const CRuvo2ViewWnd* window = ActiveViewWindow();
    return window ? &window->GetView().GetDocument() : nullptr;
}

void CMainFrame::RunDelayUnitCommand(int id) {
    if (CRuvo2Doc* document = GetActiveDocument()) SetDocumentDelayUnit(document->GetData(), DelayUnitFromCommand(id));
}

void CMainFrame::UpdateDelayUnitCommand(CCmdUI& ui) {
    const CRuvo2Doc* document = GetActiveDocument();
    ui.Enable(document != nullptr);
    // The item whose unit equals the document's is checked and the others are unchecked, so the
    // group reads like radio buttons. Without a document the check is left untouched.
    if (document) ui.SetCheck(document->GetData().GetDelayUnit() == DelayUnitFromCommand(ui.m_nID) ? 1 : 0);
}
