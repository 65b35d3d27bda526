#pragma once
#include <functional>
// The one application object. Its start keeps the program to one instance,
// builds the settings folder tree and checks that it can be written, makes
// the document template and the main frame and opens the files named on the
// command line; later it opens every file another start hands over. It also
// opens a second copy of a file that is open already when the user asked for
// that, and makes documents from image data built in memory.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommandRegistry.h"
#include "app/CMainFrame.h"
#include "app/CMouseKey.h"
#include "app/CSingleInstance.h"

class CDocTemplate;
class CRuvo2Data;
class CRuvo2Doc;
class IViewFactory;

class CRuvo2App : public QObject, public CMainFrame::IApplication {
    Q_OBJECT
public:
    struct Options {
        // The folder the settings tree "IniFiles/<user>/" goes below; empty:
        // the program file's folder.
        std::string programFolder;
        CSingleInstance::Options instance;
        // Makes the views of document windows; null: the editing view.
        IViewFactory* views = nullptr;
    };
    enum class StartResult { Running, HandedOver, Failed };
    static constexpr const char* kAppTitle = "RUVO2";

    // files: the command line's arguments, the program's path not among them.
    CRuvo2App(std::vector<std::string> files, Options options);
    explicit CRuvo2App(std::vector<std::string> files) : CRuvo2App(std::move(files), Options{}) {}
    ~CRuvo2App() override;

    StartResult InitInstance();
    // Frees the engine's shared tables; returns the exit code.
    int ExitInstance(int code);

    CRuvo2Doc* OpenDocumentFile(const std::string& path) override { return OpenDocumentFileEx(path, false); }
    // With "OpenSameFile" on and force-new off, a file that is open already
    // opens once more as an independent copy.
    CRuvo2Doc* OpenDocumentFileEx(const std::string& path, bool forceNew);
    // The file as a new, independent document named "<base>_多重<.ext>"
    // without a path, so that saving asks for one.
    CRuvo2Doc* OpenDuplicateDocument(const std::string& path);
    // Makes a document with its window, lets fill load it, then shows it;
    // a failure closes both.
    CRuvo2Doc* OpenInNewFrame(const std::function<bool(CRuvo2Doc&)>& fill);
    // A new, modified document and window for data built in memory; an empty
    // name gives "Ruvo%d".
    CRuvo2Doc* OpenDocumentFromData(const CRuvo2Data& data, const std::string& name) override;
    // The further images the document's file brought (an icon file's second
    // and later images), each as a document of its own.
    void OpenFurtherImages(CRuvo2Doc& document);
    // Opens each file in order; one that cannot be opened has reported why,
    // and the others still open.
    void OpenFilesFromCommandLine(const std::vector<std::string>& files);

    // True when this process is to go on starting.
    bool ProhibitMultipleInstances();
    // "IniFiles", the user's folder and its subfolders below the program
    // folder; failures are ignored.
    static void CreateSettingsFolders(const std::string& programFolder, const std::string& userName);
    void SetDpiAwareness();

    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    CDocTemplate* GetDocTemplate() const { return m_template.get(); }
    CSingleInstance* GetSingleInstance() const { return m_instance.get(); }

    // CMainFrame::IApplication
    ICommandTarget& GetCommandTarget() override { return m_commands; }
    void OpenFiles(const std::vector<std::string>& files) override { OpenFilesFromCommandLine(files); }
    void OnFrameDestroying() override;

private:
    bool StartFrame();

    std::vector<std::string> m_files;
    Options m_options;
    std::unique_ptr<IViewFactory> m_ownViews;
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CDocTemplate> m_template;
    std::unique_ptr<CMainFrame> m_frame;
    CMouseKey m_mouseKeys;
    IMouseKeys* m_previousMouseKeys = nullptr;
    CCommandRegistry m_commands;
};

// The one application object; null when there is none.
CRuvo2App* GetApplication();
