#include "app/CMainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/AppColorPickers.h"
#include "app/AppFrameMenuServices.h"
#include "app/CAppViewShell.h"
#include "app/CChildFrame.h"
#include "app/CCloseAllDlg.h"
#include "app/CConfigDlg.h"
#include "app/CDocTemplate.h"
#include "app/CMDIClientWnd.h"
#include "app/CMenuManager.h"
#include "app/COptionBar.h"
#include "app/COwnerDrawMenu.h"
#include "app/CPopupMenuData.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToneToolBar.h"
#include "app/CToolBarManager.h"
#include "app/CToolGroup.h"
#include "app/MenuResource.h"
#include "app/PaletteFileCommands.h"
#include "app/StartupTiming.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CColorScrollBar.h"
#include "controls/CCommandImageList.h"
#include "controls/CFloatingWnd.h"
#include "controls/CRuvo2StatusBar.h"
#include "controls/CWinCtrlImage.h"
#include "controls/ProgramCursors.h"
#include "controls/VirtualKeys.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/CSerializer.h"
#include "core/CommandRoad.h"
#include "core/ui/CDocInitializeDlg.h"
#include "core/ui/IViewFactory.h"
#include "core/ui/WindowFunctions.h"
#include "effects/GeometricEffects.h"
#include "effects/ImageEffectCommands.h"
#include "effects/ui/CEffectDialogs.h"
#include "effects/ui/CReduceColorCommand.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "files/CSusiePluginManager.h"
#include "files/ImageSerializers.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CAlphaChannelDlg.h"
#include "files/ui/CAppPrinter.h"
#include "files/ui/CFileHistoryDlg.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "files/ui/CImportMultiFilePageDlg.h"
#include "layers/LayerPanelSettings.h"
#include "platform/Host.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CHistoryDlg.h"
#include "view/CBackupManager.h"
#include "view/CCursorManager.h"
#include "view/CGridEditUnit.h"
#include "view/CImageTone.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ImageToolFactory.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ViewImageCommands.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CQtCursorPlatform.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

CMainFrame* g_mainFrame = nullptr;

constexpr const char* kAppTitle = "RUVO2";
constexpr const char* kFullTitle = "ドット絵エディタ RUVO2";

enum : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_PRINT_SETUP = 57606,
    ID_APP_EXIT = 57665,
    ID_WINDOW_CASCADE = 32969,
    ID_WINDOW_TILE = 32970,
    ID_WINDOW_NEXT = 32873,
    ID_WINDOW_PREVIOUS = 32874,
    ID_FILE_MRU_FIRST = 32920,
    ID_FILE_MRU_LAST = 32939,
    ID_GROUP_MRU_FIRST = 33622,
    ID_GRID_PRESET_FIRST = 33526,
    ID_FILE_CATALOGUE = 32968,
    ID_IMPORT_PAGES = 33476,
    ID_IMPORT_LAYERS = 33787,
    ID_APP_CONFIG = 32982,
    ID_PALETTE_CONFIG = 33421,
};
constexpr int kPaletteConfigPage = 5;
constexpr int kGridPresetItems = 20;

}  // namespace

CMainFrame* GetMainFrame() { return g_mainFrame; }

void SetStatusText(const std::string& text, int pane) {
    if (!g_mainFrame) return;
    if (g_mainFrame->m_statusBar) g_mainFrame->m_statusBar->SetPaneTextAt(pane, text);
}

CMainFrame::CMainFrame(IApplication& app, CDocTemplate& docTemplate)
    : m_app(app),
      m_template(docTemplate),
      m_router([this] { return CommandChain(); }),
      m_toolGroups(std::make_unique<CToolGroupManager>()) {
    g_mainFrame = this;
    qApp->installEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::ScheduleToolBarUpdate);
}

CMainFrame::~CMainFrame() {
    const CIniWriteBatch batch;
    SetCommandRoad({});
    qApp->removeEventFilter(this);
    m_template.CloseAllDocuments();
    // A frame that never closed (its start failed) keeps what the tools set.
    if (m_views && !m_stateSaved) {
        ExchangeImageToolSettings(true);
        ExchangeZoomSettings(true);
    }
    if (m_cursors) m_cursors->ExchangePenShapeCursor(true);
    DestroyPanels();
    CToolBarManager::Get().ClearComboFactories();
    m_backups.reset();
    m_views.reset();
    m_viewShell.reset();
    // Uninstalls itself; no view is left to show its cursors.
    m_cursors.reset();
    CFloatingWnd::SetPlacementFileLookup(nullptr);
    if (g_mainFrame == this) g_mainFrame = nullptr;
}

bool CMainFrame::OnCreate() {
    RegisterImageToolSettings(SetupImageSelectPopupMenu);
    ExchangeImageToolSettings(false);
    ExchangeZoomSettings(false);
    m_viewShell = std::make_unique<CAppViewShell>(*this);
    m_views = std::make_unique<CRuvo2ViewManager>(*m_viewShell);
    m_backups = std::make_unique<CBackupManager>(*m_views);
    m_backups->LoadSaveSettings(false);
    m_viewShell->services.backups = m_backups.get();
    m_viewShell->services.commands = &GetImageEffectViewCommands();
    RegisterImageEffectCommands();
    InstallEffectDialogs();
    InstallColorReducer(&m_paletteEntries);
    InstallAppColorPickers();
    InstallAppFrameMenuServices();
    GetImageTone().ExchangeOffset(false);
    m_viewShell->editorValues.screenTone = &GetImageTone();
    GetGridEditUnitManager().LoadFile();

    StartupMark("frame settings");
    m_client = new CMDIClientWnd([this](int id) { SendCommand(id); }, this);
    m_client->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_client->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_client);
    connect(m_client, &QMdiArea::subWindowActivated, this, &CMainFrame::OnFramesChanged);
    m_template.SetFrame(this, m_client);

    m_winCtrlImage = std::make_unique<CWinCtrlImage>();
    if (!m_winCtrlImage->Load() || !CToolBarManager::Get().Init()) return false;
    StartupMark("tool-bar images");
    if (!CreateStatusBar()) return false;

    if (!CreateCursors()) {
        AfxMessageBox("カーソルの初期化に失敗しました。", MB_OK | MB_ICONERROR);
        return false;
    }
    StartupMark("status bar, cursors");
    RegisterViewComboFactory();
    RegisterToolBarCombos();
    if (!CreateToolBars()) return false;
    StartupMark("tool bars");
    // It reads the tone image.
    CreateToneToolBar();
    if (!CreateWindowBar()) return false;
    DockToolBars();
    // Below the tool bars, on a row of its own.
    if (!CreateOptionBar()) return false;
    StartupMark("other bars");
    m_accelerator.LoadOrDefault(kMainFrameAccelerators, CIniFile::GetSettingsFolder() + "Accelerator.dat");
    m_ownerDrawMenu = CreateOwnerDrawMenu(this, &m_accelerator, false, &m_router);
    m_ownerDrawMenu->SetMenuLists([this] { return GetMenuLists(); }, [this](int id) { SendCommand(id); });
    // Commands given beside the menus, bars and keys (a history click, a repeat) take the router too.
    SetCommandRoad([this](int id) { return SendCommand(id); });

    // The document menu is built when the first document window needs it;
    // a damaged one still ends the start.
    std::vector<MenuItem> documentMenu;
    if (!LoadMenuResource(kMenuDocument, documentMenu) || !BuildMenus(m_menuNoDocument, kMenuNoDocument)) return false;
    ShowMenu(kMenuNoDocument);
    StartupMark("menus");

    setWindowTitle(QString::fromUtf8(kFullTitle));
    setAcceptDrops(true);
    m_history = new CHistoryDlg(this);
    StartupMark("history");
    CreatePanels();
    StartupMark("panels");
    connect(qApp, &QGuiApplication::commitDataRequest, this, &CMainFrame::OnCommitData);
    RegisterSerializers();
    StartupMark("serializers");
    RegisterCommands();
    return true;
}

// The zoom and tool settings (the loaders' first and fifth rows) are read by
// the creation, before the views' registry makes its first tool from them.
void CMainFrame::RestoreState() {
    CRuvo2ToolBar::ExchangeExecuteOnPress(false);
    const CIniFile window("Config\\Window.ini");
    window.ExchangeBool(false, {}, "RestoreEveryScreenSize", m_restoreEveryScreenSize);
    window.ExchangeBool(false, {}, "RestoreImgFile", m_restoreImages);
    CFloatingWnd::SetPlacementFileLookup([this] { return GetWindowIniName(); });
    LoadBarState();
    LoadFramePlacement();
    update();
    m_toolGroups->Load();
    SetupColorSelectPopupMenu();

    LoadSaveEditorSettings(false);
    // The plug-in folder's row loads nothing: no code is taken from a settings folder.
    ExchangeUndoSettings(false);
    ExchangeLayerPanelSettings(false);
    ExchangePasteSettings(false);
    ExchangeScalingSettings(false);
    CRuvo2Doc::LoadDocumentSettings();
    m_paletteEntries.Load();
    LoadPaletteEditorSettings();
    COnionskin::LoadSaveSettings(false);
    ExchangeColorBarOption(false);
    CToolBarManager::Get().ExchangeBarLock(false);
    CChildFrame::ExchangeMDIMinWidth(false);
    ExchangeAutoMainFrmFocus(false);
    ExchangeViewWindowSettings(false);

    ExchangeFileHistories(false);
    if (m_optionBar) m_optionBar->RefreshFromSettings();
}

void CMainFrame::ExchangeFileHistories(bool save) {
    const CIniFile files("FileHistory.ini"), groups("GroupHistory.ini");
    if (save) {
        m_fileHistory.Save("FileHistory", files);
        m_groupHistory.Save("GroupHistory", groups);
    } else {
        m_fileHistory.Load("FileHistory", files);
        m_groupHistory.Load("GroupHistory", groups);
    }
    const CIniFile palettes("FloatWnd\\Palette\\Palette.ini");
    if (save)
        m_paletteHistory.Save("FileHistroy", palettes);
    else
        m_paletteHistory.Load("FileHistroy", palettes);
}

void CMainFrame::RegisterSerializers() {
    m_alphaQuestion = std::make_unique<CAlphaChannelQuestion>(this);
    CSerializerServices services;
    services.alphaChannelQuestion = m_alphaQuestion.get();
    SusiePluginManager().LoadSettings();
    SusiePluginManager().LoadPlugins();
    RegisterImageSerializers(m_imageFormats, services);
    RegisterPaletteSerializers(m_paletteFormats);
}

void CMainFrame::RegisterCommands() {
    const auto withView = [this](CCmdUI& ui) { ui.Enable(GetActiveView() != nullptr); };
    const auto anyView = [this](CCmdUI& ui) { ui.Enable(m_template.GetFrameCount() > 0); };
    m_commands.Add(ID_FILE_NEW, [this](int) { m_template.OpenNewDocument(); });
    m_commands.Add(ID_FILE_OPEN, [this](int) { OpenFileDialog(); });
    m_commands.Add(ID_FILE_PRINT_SETUP, [this](int) { CAppPrinter::Get().RunSetupDialog(this); });
    m_commands.Add(ID_APP_EXIT, [this](int) { close(); });
    m_commands.Add(
        ID_WINDOW_CASCADE, [this](int) { m_client->cascadeSubWindows(); }, withView);
    m_commands.Add(
        ID_WINDOW_TILE, [this](int) { m_client->tileSubWindows(); }, withView);
    m_commands.Add(
        ID_WINDOW_NEXT, [this](int) { ActivateNeighbour(1); }, anyView);
    m_commands.Add(
        ID_WINDOW_PREVIOUS, [this](int) { ActivateNeighbour(-1); }, anyView);
    RegisterToolCommands();
    RegisterPanelCommands();
    RegisterToolBarCommands();
    RegisterToneBarCommands();
    RegisterWindowCommands();
    RegisterWindowPlacementCommands();
    RegisterHistoryCommands();
    RegisterFloatingPanelCommands();
    RegisterPaletteCommands();
    RegisterPenSizeCommands();
    m_commands.Add(ID_APP_CONFIG, [this](int) { CConfigDlg(0, this).exec(); });
    m_commands.Add(ID_PALETTE_CONFIG, [this](int) { CConfigDlg(kPaletteConfigPage, this).exec(); });
    RegisterDocumentCommands();
    RegisterWorkspaceCommands();
}

// The recent files of the File menu and their catalogue.
void CMainFrame::RegisterHistoryCommands() {
    const auto open = [this](int id) {
        const int index = id - ID_FILE_MRU_FIRST;
        if (index < m_fileHistory.GetCount()) m_app.OpenFiles({m_fileHistory.GetAt(index)});
    };
    m_commands.AddRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, open, [this](CCmdUI& ui) {
        if (!m_fileHistory.UpdateCmdUI(ui, ID_FILE_MRU_FIRST, {}, true)) ui.Enable(false);
    });
    m_commands.Add(ID_IMPORT_PAGES, [this](int) {
        CImportMultiFilePageDlg dialog(&m_imageFormats, this);
        if (dialog.exec() == QDialog::Accepted)
            dialog.RunImport([this](const CRuvo2Data& data) { m_app.OpenDocumentFromData(data, {}); });
    });
    m_commands.Add(ID_IMPORT_LAYERS, [this](int) {
        CImportMultiFileLayerDlg dialog(&m_imageFormats, this);
        if (dialog.exec() == QDialog::Accepted)
            dialog.RunImport([this](const CRuvo2Data& data) { m_app.OpenDocumentFromData(data, {}); });
    });
    m_commands.Add(ID_FILE_CATALOGUE, [this](int) {
        CFileHistoryDlg dialog(
            m_fileHistory.GetPaths(), m_imageFormats, [this](const std::string& path) { m_app.OpenFiles({path}); },
            this);
        dialog.exec();
    });
}

bool CMainFrame::CreateCursors() {
    m_cursorPlatform = std::make_unique<CQtCursorPlatform>();
    m_cursors = std::make_unique<CCursorManager>(*m_cursorPlatform);
    SetCursorManager(m_cursors.get());
    m_cursors->ExchangePenShapeCursor(false);
    SetProgramCursorLookup([](int index) -> std::optional<QCursor> {
        const CCursorManager* manager = GetCursorManager();
        const auto* cursor = manager ? dynamic_cast<const CQtCursor*>(manager->GetCursor(index)) : nullptr;
        return cursor ? std::optional<QCursor>(cursor->GetCursor()) : std::nullopt;
    });
    return m_cursors->ReloadCursors();
}

// The floating panels' show/hide commands: checked while the panel shows.
void CMainFrame::RegisterPanelCommands() {
    m_commands.Add(
        CHistoryDlg::ID_VIEW_HISTORY, [this](int) { m_history->ShowFloatingWindow(false, true); },
        [this](CCmdUI& ui) { m_history->UpdateViewCommand(ui); });
}

CRuvo2ViewWnd* CMainFrame::ActiveViewWindow() const { return dynamic_cast<CRuvo2ViewWnd*>(GetActiveView()); }

// Each tool this build has: chosen for every view, enabled while a view is
// open, checked for the active view's tool.
void CMainFrame::RegisterToolCommands() {
    for (int index = 0; index <= kToolMove; ++index) {
        const int command = CommandFromToolIndex(index);
        if (command == 0 || !HasImageTool(index)) continue;
        const auto choose = [this](int id) { SelectToolByCommand(id, true); };
        const auto update = [this, index](CCmdUI& ui) {
            CRuvo2ViewWnd* window = ActiveViewWindow();
            ui.Enable(GetActiveView() != nullptr &&
                      (index != kToolStamp || (window && IsStampCommandAllowed(window->GetView()))));
            ui.SetCheck(ActiveToolIndex() == index ? 1 : 0);
        };
        m_commands.Add(command, choose, update);
    }
}

void CMainFrame::SelectToolByCommand(int command, bool forgetGroup) {
    const int index = ToolIndexFromCommand(command);
    if (const CImageTool* current = m_views->GetPrototype(); current && current->GetToolIndex() == index) return;
    bool temporary = false;
    // Made first: the factory sets the temporary flag.
    std::unique_ptr<CImageTool> tool = CreateImageTool(index, temporary);
    if (!tool) return;
    if (index == kToolDrawBezier) SetStatusText("左ドラッグにて始点と終点を指定してください。");
    m_views->SetTool(std::move(tool), temporary);
    if (forgetGroup) m_toolGroups->ForgetLastGroup();
    // Their take-in buttons show whether take-in is on.
    if (m_captureFrame) m_captureFrame->UpdateToolBars(-1, true);
    if (CCaptureGroupFrameDlg* groups = CCaptureGroupFrameDlg::GetInstance()) groups->UpdateToolBars(-1, true);
}

int CMainFrame::ActiveToolIndex() const {
    // As the buttons' enabling: no tick while no document window is active.
    if (!ActiveViewWindow()) return kToolNone;
    const int index = m_views ? m_views->GetActiveToolIndex() : -1;
    return index >= 0 ? index : kToolNone;
}

std::vector<ICommandTarget*> CMainFrame::CommandChain() {
    std::vector<ICommandTarget*> chain;
    if (CChildFrame* frame = GetActiveFrame()) {
        if (IHostedView* view = frame->GetView())
            if (ICommandTarget* target = view->GetCommandTarget()) chain.push_back(target);
        chain.push_back(frame);
    }
    chain.push_back(&m_commands);
    chain.push_back(&m_app.GetCommandTarget());
    return chain;
}

CChildFrame* CMainFrame::GetActiveFrame() const {
    return m_client ? qobject_cast<CChildFrame*>(m_client->activeSubWindow()) : nullptr;
}

IHostedView* CMainFrame::GetActiveView() const {
    const CChildFrame* frame = GetActiveFrame();
    return frame ? frame->GetView() : nullptr;
}

bool CMainFrame::SendCommand(int id) {
    const bool ran = m_router.Execute(id);
    ScheduleToolBarUpdate();
    return ran;
}

bool CMainFrame::TranslatePlayerKeys(CMainFrame& frame, const KeyMessage& message) {
    static constexpr int kPlayerCommands[] = {33692, 33693, 33694, 33695, 33730, 33731};
    const int command = frame.m_accelerator.CommandFromKeyMessage(message);
    if (std::find(std::begin(kPlayerCommands), std::end(kPlayerCommands), command) == std::end(kPlayerCommands))
        return false;
    frame.SendCommand(command);
    return true;
}

void CMainFrame::ActivateNeighbour(int step) {
    // The document windows in the order they were opened.
    const QList<QMdiSubWindow*> windows = m_client->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    setFocus();
    const qsizetype count = windows.size();
    const qsizetype current = windows.indexOf(m_client->activeSubWindow());
    const qsizetype next = current < 0 ? 0 : (current + step + count) % count;
    RestoreIfMinimised(windows[next]);
    m_client->setActiveSubWindow(windows[next]);
}

void CMainFrame::OpenFileDialog() {
    const CIniFile ini("Dialog\\File\\ImageOpen.ini");
    CRuvo2FileDialog dialog(this);
    dialog.SetMultipleSelection(true);
    dialog.SetFormats(&m_imageFormats);
    if (!RunFromStoredFolder(dialog, ini)) return;
    m_app.OpenFiles(dialog.GetPathNames());
}

bool CMainFrame::CanAddView() const { return m_views && m_views->CanAddView(); }

bool CMainFrame::RunNewImageDialog(CDocInitializeOptions& options) {
    options.m_widthLimit = GetCanvasLimits().width;
    options.m_heightLimit = GetCanvasLimits().height;
    CDocInitializeDlg dialog(options, &m_paletteEntries, this);
    dialog.SetPresetIcons(GetCommandImageList().GetIcon(2), GetCommandImageList().GetIcon(50));
    if (dialog.DoModal() != IDOK) return false;
    options = dialog.GetOptions();
    return true;
}

bool CMainFrame::RunImageSaveDialog(ImageSaveDialogRequest& request) {
    CImageSaveFileDlg dialog(request.data, this);
    dialog.SetFormats(&m_imageFormats);
    dialog.SetTypeIndex(request.fileType);
    dialog.SetInitialFile(request.fileName);
    dialog.SetInitialFolder(request.folder);
    if (dialog.DoModal() != IDOK) return false;
    request.path = dialog.GetPathName();
    request.fileType = dialog.GetTypeIndex();
    request.folder = dialog.GetCurrentFolder();
    return true;
}

void CMainFrame::OnDocumentSaved(const std::string& path) {
    // The view under the pointer shows the new cursors before the mouse moves.
    if (m_cursors && m_cursors->OnDocumentSaved(path)) NudgeActiveViewCursor();
    if (CToneToolBar* tones = GetToneToolBar()) tones->OnDocumentSaved(path);
    if (CToolBarManager::Get().OnDocumentSaved(path)) update();
}

void CMainFrame::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void CMainFrame::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

void CMainFrame::ShowMenu(int resourceId) {
    if (m_shownMenu == resourceId) return;
    m_shownMenu = resourceId;
    menuBar()->clear();
    for (QMenu* menu : GetMenus(resourceId)) menuBar()->addMenu(menu);
}

const std::vector<QMenu*>& CMainFrame::GetMenus(int resourceId) {
    if (resourceId != kMenuDocument) return m_menuNoDocument;
    if (m_menuDocument.empty()) BuildMenus(m_menuDocument, kMenuDocument);
    return m_menuDocument;
}

bool CMainFrame::BuildMenus(std::vector<QMenu*>& menus, int resourceId) {
    if (!CMenuManager::Get().LoadMenu(menus, resourceId, this)) return false;
    for (QMenu* menu : menus) {
        m_ownerDrawMenu->Attach(menu);
        // A chosen item runs its command through the route, as its key would.
        for (QAction* action : CommandActions(menu))
            connect(action, &QAction::triggered, this, [this, action] { SendCommand(action->data().toInt()); });
    }
    return true;
}

void CMainFrame::UpdateMenus() {
    for (QMenu* menu : GetMenus(m_shownMenu)) UpdateMenu(menu);
}

std::vector<MenuList> CMainFrame::GetMenuLists() const {
    std::vector<MenuList> lists{
        {ID_FILE_MRU_FIRST, CFileHistory::kMaxEntries, [this] { return m_fileHistory.GetMenuItemCount(); }},
        {ID_GROUP_MRU_FIRST, CFileHistory::kMaxEntries, [this] { return m_groupHistory.GetMenuItemCount(); }},
        // Every preset has its item; the view's rule removes those not registered.
        {ID_GRID_PRESET_FIRST, kGridPresetItems, nullptr},
    };
    AddPaletteMenuLists(lists);
    AddWorkspaceMenuLists(lists);
    return lists;
}

void CMainFrame::UpdateMenu(QMenu* menu) {
    // As when it opens: lists, records, update rules and the key texts of the table.
    m_ownerDrawMenu->PrepareMenu(menu);
    for (QAction* action : menu->actions())
        if (action->menu()) UpdateMenu(action->menu());
}

void CMainFrame::OnFramesChanged() {
    CChildFrame* active = GetActiveFrame();
    const bool changed = active != m_lastActive.data();
    if (changed)
        if (auto* last = qobject_cast<CChildFrame*>(m_lastActive.data()); last && last->GetView())
            last->GetView()->OnActivateView(false);
    // The registry's active view is the area's active window's however the
    // area came to it: Qt may activate a window without the signal, or
    // before its view is there, and the pass after that sees no change.
    const CRuvo2ViewWnd* window = ActiveViewWindow();
    const bool registryBehind = window && m_views && m_views->GetActiveView() != &window->GetView();
    if (active && active->GetView() && (changed || registryBehind)) active->GetView()->OnActivateView(true);
    if (changed) {
        m_lastActive = active;
        GiveActiveFrameTheFocus();
        // The title follows the active window's caption (zoom, modified mark) and state.
        disconnect(m_activeTitleWatch);
        disconnect(m_activeStateWatch);
        if (active) {
            m_activeTitleWatch = connect(active, &QWidget::windowTitleChanged, this, &CMainFrame::RefreshTitle);
            m_activeStateWatch = connect(active, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::RefreshTitle);
        }
    }
    ShowMenu(m_template.GetFrameCount() > 0 ? kMenuDocument : kMenuNoDocument);
    RefreshTitle();
    ScheduleToolBarUpdate();
}

QString CMainFrame::FrameTitle() const {
    const CChildFrame* active = GetActiveFrame();
    if (!active) return QString::fromUtf8(kFullTitle);
    // A maximised document window has no caption of its own: the frame's shows it in brackets.
    const QString caption =
        active->isMaximized() ? QStringLiteral("[%1]").arg(active->windowTitle()) : active->windowTitle();
    return QString::fromUtf8(kAppTitle) + QStringLiteral(" - ") + caption;
}

void CMainFrame::RefreshTitle() {
    if (const QString title = FrameTitle(); windowTitle() != title) setWindowTitle(title);
}

void CMainFrame::OnCopyData(const std::vector<std::string>& files) {
    ForceForegroundWindow(this);
    m_pendingFiles.insert(m_pendingFiles.end(), files.begin(), files.end());
    OpenPendingFiles();
}

void CMainFrame::SchedulePendingFiles() {
    if (!m_pendingFiles.empty()) QTimer::singleShot(0, this, &CMainFrame::OpenPendingFiles);
}

void CMainFrame::OpenPendingFiles() {
    if (m_pendingFiles.empty()) return;
    // Opening now would run under the dialog; the files wait until it closes.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (m_watchedModal != modal) {
            m_watchedModal = modal;
            connect(modal, &QObject::destroyed, this, &CMainFrame::SchedulePendingFiles);
        }
        return;
    }
    m_watchedModal = nullptr;
    const std::vector<std::string> files = std::move(m_pendingFiles);
    m_pendingFiles.clear();
    m_app.OpenFiles(files);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every window's keys, the panels' and dialogs' too: the held mouse
        // keys count wherever a mouse operation asks them.
        if (!key->isAutoRepeat()) {
            const unsigned code = VirtualKeyFromQtKey(key->key(), key->modifiers());
            m_keyboard.OnKey(code, event->type() == QEvent::KeyPress);
            m_keyboard.SetModifiers(AcceleratorModifiers(key->modifiers()));
            if (code) MouseKeys().OnKey(code, event->type() == QEvent::KeyPress);
        }
        ScheduleToolBarUpdate();
        return PreTranslateKey(watched, key);
    }
    case QEvent::ShortcutOverride: return OverridesShortcut(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ApplicationDeactivate:
        m_keyboard.Clear();
        MouseKeys().ReleaseAllKeys();
        break;
    // The buttons follow the state after each burst of input.
    case QEvent::MouseButtonPress:
        if (auto* bar = qobject_cast<QToolBar*>(watched); bar && bar->parentWidget() == this)
            m_pressedBarPlace = bar->isFloating() ? QRect() : bar->geometry();
        break;
    case QEvent::MouseButtonRelease:
        // A bar dragged by its handle: the rows as the user left them are the user's.
        if (auto* bar = qobject_cast<QToolBar*>(watched); bar && bar->parentWidget() == this) {
            if (m_pressedBarPlace.isValid() && bar->geometry() != m_pressedBarPlace) m_wrapBreaks.clear();
            ScheduleToolBarRows();
        }
        [[fallthrough]];
    case QEvent::Wheel:
    case QEvent::WindowActivate: ScheduleToolBarUpdate(); break;
    case QEvent::Hide:
        if (watched == m_watchedModal) SchedulePendingFiles();
        break;
    case QEvent::Show:
        // A dialog is never narrower than its title, also one that names
        // itself only as it comes up.
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->windowType() == Qt::Dialog) {
            WidenToTitle(dialog);
            QTimer::singleShot(0, dialog, [dialog] { WidenToTitle(dialog); });
        }
        break;
    default: break;
    }
    return false;
}

bool CMainFrame::IsFocusKey(QObject* watched) const {
    // Only while the frame itself is the active window: a floating panel, a
    // dialog or an open menu handles its own keys.
    if (QApplication::activeWindow() != this || QApplication::activePopupWidget()) return false;
    // A key event travels up from the focus widget; it is looked at once.
    const QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (watched != first) return false;
    // The menu bar walked with the keyboard keeps its keys.
    return !qobject_cast<const QMenuBar*>(first) && !QWidget::keyboardGrabber();
}

bool CMainFrame::IsOptionBarKey(QObject* watched) const {
    return IsFocusKey(watched) && m_optionBar && m_optionBar->isAncestorOf(QApplication::focusWidget());
}

bool CMainFrame::TakesKeysOf(QObject* watched) const {
    // A focused control of the option bar keeps its keys (digits, arrows, Enter).
    return IsFocusKey(watched) && !IsOptionBarKey(watched);
}

bool CMainFrame::OverridesShortcut(QObject* watched, QKeyEvent* event) {
    // With the focus in the option bar its buttons' mnemonics come first.
    if (IsOptionBarKey(watched) && m_optionBar->IsMnemonic(*event)) {
        event->accept();
        return true;
    }
    // A chord of the table comes as a key: a menu title's letter or a
    // control's mnemonic does not take a key the user bound.
    if (!TakesKeysOf(watched)) return false;
    QKeyEvent press(QEvent::KeyPress, event->key(), event->modifiers());
    KeyMessage message = KeyMessageFromEvent(press);
    message.windowMinimised = isMinimized();
    if (m_accelerator.CommandFromKeyMessage(message) == 0) return false;
    event->accept();
    return true;
}

bool CMainFrame::PreTranslateKey(QObject* watched, QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress && IsOptionBarKey(watched) && m_optionBar->PressMnemonic(*event)) return true;
    if (!TakesKeysOf(watched)) return false;
    KeyMessage message = KeyMessageFromEvent(*event);
    message.windowMinimised = isMinimized();
    const bool down = message.type == KeyMessage::KeyDown || message.type == KeyMessage::SysKeyDown;
    if (IHostedView* view = GetActiveView(); view && message.key != 0 && view->OnToolKey(message.key, down))
        return true;
    if (m_accelerator.TranslateKeyMessage(m_router, message)) return true;
    return down && TranslateMdiSystemKey(message);
}

// The client area's own keys: Ctrl+F4 closes the active document window,
// Ctrl+F6 and Ctrl+Tab go to the next one, with Shift to the previous one.
bool CMainFrame::TranslateMdiSystemKey(const KeyMessage& message) {
    constexpr unsigned kTab = 0x09, kF4 = 0x73, kF6 = 0x75;
    // As the table's keys: a drag keeps the window it runs in.
    if (message.mouseCaptured) return false;
    if (message.key == kF4 && message.modifiers == kAccelCtrl) {
        if (CChildFrame* frame = GetActiveFrame()) frame->close();
        return true;
    }
    if ((message.key == kF6 || message.key == kTab) && (message.modifiers & ~kAccelShift) == kAccelCtrl) {
        ActivateNeighbour(message.modifiers & kAccelShift ? -1 : 1);
        return true;
    }
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A half-typed value is a change the close list asks about.
    EndOpenEdits();
    if (CCloseAllDlg(CCloseAllDlg::kModeWithCapture, this).DoModal() != IDOK) {
        event->ignore();
        return;
    }
    if (m_restoreImages) SaveWorkGroup(RestoreGroupPath(), false, false);
    // Later starts no longer find this one.
    m_app.OnFrameDestroying();
    m_template.CloseAllDocuments();
    SaveStateOnExit();
    // The panels are windows of their own: left shown, they would keep the
    // closed documents on screen and the program running. Hidden, the frame is
    // the last window, and the application's loop ends with it (an explicit
    // exit here would also end every dialog loop opened after it).
    for (CFloatingWndIterator panels; panels.HasNext();) panels.Next()->hide();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    if (!files.empty() && OpenDroppedPaletteFile(files.front())) return;
    m_app.OpenFiles(files);
}
