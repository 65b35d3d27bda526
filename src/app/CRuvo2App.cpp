#include "app/CRuvo2App.h"

#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <sys/stat.h>

#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CViewDialogHost.h"
#include "app/ImageCommandDialogs.h"
#include "app/StartupTiming.h"
#include "capture/CImageToolCaptureFrame.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capturegroup/CImageToolCaptureGroupFrame.h"
#include "controls/SystemColors.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/DpiInfo.h"
#include "core/PathFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "effects/CImageToolDrawText.h"
#include "engine/CImageEditor.h"
#include "engine/DisplayDib.h"
#include "files/ExportSettings.h"
#include "files/SerializerFunctions.h"
#include "layers/FrameSourcesView.h"
#include "platform/Host.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

CRuvo2App* g_application = nullptr;

constexpr int ID_APP_ABOUT = 57664;

constexpr const char* kSettingsSubfolders[] = {
    "Dialog",
    "Dialog/File",
    "Dialog/Image",
    "Dialog/Image/Effect",
    "Dialog/Image/Effect/Color",
    "Dialog/Palette",
    "Dialog/Palette/ColorEffect",
    "Dialog/Capture",
    "FloatWnd",
    "FloatWnd/Palette",
    "ImageTool",
    "CustomToolBar",
    "CustomPopupMenu",
    "Config",
};

void MakeFolder(const std::string& path) { ::mkdir(path.c_str(), 0777); }

// Another start runs in another folder: its relative paths are made whole
// before they leave it.
std::vector<std::string> AbsolutePaths(const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        if (file.empty()) continue;
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(file, error);
        paths.push_back(error ? file : path.lexically_normal().string());
    }
    return paths;
}

// "<base>_多重<.ext>" of the file name of the path.
std::string DuplicateName(const std::string& path) {
    const std::string name = GetFileNameFromPath(path);
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    return base + "_多重" + extension;
}

}  // namespace

CRuvo2App* GetApplication() { return g_application; }

CRuvo2App::CRuvo2App(std::vector<std::string> files, Options options)
    : m_files(std::move(files)), m_options(std::move(options)) {
    g_application = this;
    if (!m_options.programFolder.empty()) {
        if (m_options.programFolder.back() != '/') m_options.programFolder += '/';
        CIniFile::SetRootFolder(MakeIniFolder(m_options.programFolder, GetWindowsUserName()));
    }
    if (!m_options.views) {
        m_ownViews = std::make_unique<CRuvo2ViewFactory>();
        m_options.views = m_ownViews.get();
    }
    m_commands.Add(ID_APP_ABOUT, [this](int) { CAboutDlg(m_frame.get()).exec(); });
}

CRuvo2App::~CRuvo2App() {
    m_frame.reset();
    m_template.reset();
    if (&MouseKeys() == &m_mouseKeys) SetMouseKeys(m_previousMouseKeys);
    if (!m_options.programFolder.empty()) CIniFile::SetRootFolder({});
    if (g_application == this) g_application = nullptr;
}

// The frame built and its stored state restored. The start reads each
// settings file once; what it writes is stored when the frame stands.
bool CRuvo2App::StartFrame() {
    const CIniWriteBatch settings;
    LoadView32Bit();
    LoadCanvasLimits();
    ExchangeExportSettings(false);
    InstallImageCommandDialogs();
    CImageToolCaptureFrame::Register();
    CImageToolCaptureGroupFrame::Register();
    CImageToolDrawText::Register();
    RegisterViewFrameSources();
    CAnimationPlayerDlg::LoadSaveInitZoomFixed(false);
    m_previousMouseKeys = SetMouseKeys(&m_mouseKeys);
    m_template = std::make_unique<CDocTemplate>(*m_options.views);

    StartupMark("settings");
    m_frame = std::make_unique<CMainFrame>(*this, *m_template);
    if (!m_frame->OnCreate()) {
        m_frame.reset();
        return false;
    }
    StartupMark("frame created");
    InstallViewDialogHost(m_frame->GetImageSerializers(), m_frame.get());
    m_frame->RestoreState();
    StartupMark("state restored");
    return true;
}

CRuvo2App::StartResult CRuvo2App::InitInstance() {
    SetDpiAwareness();
    // Drawing below the interface (image-window margins) reads them from the table.
    LoadSystemColors();
    if (!ProhibitMultipleInstances()) return StartResult::HandedOver;
    const std::string programFolder = m_options.programFolder.empty() ? GetExeFolder() : m_options.programFolder;
    CreateSettingsFolders(programFolder, GetWindowsUserName());
    // A failed test only tells the user; the program starts all the same.
    TestSettingsFolderWritable(CIniFile::GetSettingsFolder(), kAppTitle);
    // A later start brings back the window the user was working in.
    TrackLastActiveWindow();
    ReturnActivationAfterDialogs();
    if (!StartFrame()) return StartResult::Failed;
    m_frame->show();
    // A window manager keeps a tool window above its owner only when it
    // knew the owner as the tool window came on screen: the panels follow
    // the frame, which then keeps the keyboard.
    m_frame->RestorePanels();
    m_frame->activateWindow();
    StartupMark("shown");
    m_frame->OpenLastRunImages();
    OpenFilesFromCommandLine(m_files);
    if (m_instance && m_instance->IsFirst())
        m_instance->Listen([this](const std::vector<std::string>& files) {
            if (m_frame) m_frame->OnCopyData(files);
        });
    return StartResult::Running;
}

int CRuvo2App::ExitInstance(int code) {
    ExchangeExportSettings(true);
    CImageEditor::FreeSharedTables();
    return code;
}

void CRuvo2App::OnFrameDestroying() {
    // As the window property goes first: later starts no longer find this one.
    m_instance.reset();
    RemoveViewDialogHost();
}

bool CRuvo2App::ProhibitMultipleInstances() {
    m_instance = std::make_unique<CSingleInstance>(m_options.instance);
    if (m_instance->Acquire()) return true;
    if (!CIniFile("Config\\General.ini").GetBool({}, "ProhibitionMultiBoot", true)) return true;
    // Only the arguments go over, never this program's own path.
    return !m_instance->HandOver(AbsolutePaths(m_files));
}

void CRuvo2App::CreateSettingsFolders(const std::string& programFolder, const std::string& userName) {
    std::string root = programFolder;
    if (!root.empty() && root.back() != '/') root += '/';
    MakeFolder(root + "IniFiles");
    const std::string userFolder = MakeIniFolder(root, userName);
    MakeFolder(userFolder.substr(0, userFolder.size() - 1));
    for (const char* subfolder : kSettingsSubfolders) MakeFolder(userFolder + subfolder);
}

void CRuvo2App::SetDpiAwareness() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetDpiInfo(screen->logicalDotsPerInchX(), screen->devicePixelRatio());
}

CRuvo2Doc* CRuvo2App::OpenDocumentFileEx(const std::string& path, bool forceNew) {
    if (!m_template || !m_template->HasFrame()) return nullptr;
    CRuvo2Doc* document = CRuvo2Doc::GetOpenSameFile() && !forceNew && m_template->FindDocument(path)
                              ? OpenDuplicateDocument(path)
                              : m_template->OpenDocumentFile(path);
    if (document) OpenFurtherImages(*document);
    return document;
}

// A failure here is silent: the file itself is open.
void CRuvo2App::OpenFurtherImages(CRuvo2Doc& document) {
    for (CRuvo2Doc::FurtherImage& image : document.TakeFurtherImages()) OpenDocumentFromData(*image.data, image.title);
}

CRuvo2Doc* CRuvo2App::OpenInNewFrame(const std::function<bool(CRuvo2Doc&)>& fill) {
    if (!m_template || !m_template->HasFrame()) {
        AfxMessageBox("空のドキュメントの作成に失敗しました。", MB_OK | MB_ICONERROR);
        return nullptr;
    }
    CRuvo2Doc& document = m_template->CreateNewDocument();
    CChildFrame* frame = m_template->CreateNewFrame(document);
    if (!frame || !fill(document)) {
        m_template->CloseDocument(document);
        return nullptr;
    }
    m_template->InitialUpdateFrame(frame, document);
    return &document;
}

CRuvo2Doc* CRuvo2App::OpenDuplicateDocument(const std::string& path) {
    return OpenInNewFrame([&](CRuvo2Doc& document) {
        if (!document.OnOpenDocument(path)) return false;
        // The copy keeps the data under its own name and without the path.
        CRuvo2Data data;
        data.CopyFrom(document.GetData());
        document.InitFromData(data, DuplicateName(path));
        document.SetModifiedStep(false, 0);
        document.SetPathName({});
        return true;
    });
}

CRuvo2Doc* CRuvo2App::OpenDocumentFromData(const CRuvo2Data& data, const std::string& name) {
    return OpenInNewFrame([&](CRuvo2Doc& document) {
        document.InitFromData(data, name);
        return true;
    });
}

void CRuvo2App::OpenFilesFromCommandLine(const std::vector<std::string>& files) {
    // Documents keep where they came from whatever the working folder becomes.
    for (const std::string& file : AbsolutePaths(files)) OpenDocumentFile(file);
}
