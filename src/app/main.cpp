// The editor's entry point: the process-wide objects, the resources, the
// host services, then the application object's start and the event loop.
#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStyleFactory>
#include <QTimer>
#include <fontconfig/fontconfig.h>

#include <thread>

#include "app/CIconCachingStyle.h"
#include "app/CMainFrame.h"
#include "app/CQtHost.h"
#include "app/CRuvo2App.h"
#include "app/QtTranslation.h"
#include "app/StartupTiming.h"
#include "core/IResourceProvider.h"
#include "core/StartupGlobals.h"
#include "core/ui/CQtClipboard.h"
#include "core/ui/CQtResourceProvider.h"
#include "files/ui/FileAssociation.h"
#include "files/ui/FileTypeNames.h"

int main(int argc, char** argv) {
    StartupMark("main");
    // Fontconfig reads its configuration and font caches on first use, which
    // is the first text the frame measures; it reads them while Qt connects.
    std::thread fontConfig([] { FcInit(); });
    QApplication application(argc, argv);
    fontConfig.join();
    StartupMark("QApplication");
    QApplication::setStyle(new CIconCachingStyle(QStyleFactory::create(QApplication::style()->name())));
    QApplication::setApplicationName(QStringLiteral("ruvo2"));
    // Named as PNG: a file without a suffix sends Qt loading every image plug-in to identify it.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/ICON/128"), "PNG"))));
    // Without it Qt's own buttons and dialogs stay in English; nothing else changes.
    InstallQtTranslation(application);
    // The interface is Japanese whatever the session's locale; texts Qt takes
    // from the system (the MIME types' descriptions) follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    InstallFileTypeNames();
    InitializeStartupGlobals();
    CQtResourceProvider resources;
    SetResourceProvider(&resources);
    CQtClipboard clipboard;
    SetClipboard(&clipboard);
    CQtHost host(QString::fromLatin1(CRuvo2App::kAppTitle));

    // Qt has taken its own options out of argv; the rest are files, kept as
    // the bytes this system names them with.
    std::vector<std::string> files(argv + 1, argv + argc);

    StartupMark("globals");
    CRuvo2App app(std::move(files));
    switch (app.InitInstance()) {
    case CRuvo2App::StartResult::HandedOver: return 0;
    case CRuvo2App::StartResult::Failed: return 1;
    case CRuvo2App::StartResult::Running: break;
    }
    host.SetStatusBar(app.GetMainFrame()->statusBar());
    RegisterDocumentType("MK_Ruvo2.Document", QCoreApplication::applicationFilePath().toStdString(),
                         "ドット絵エディタRuvo2 ドキュメント");
    StartupMark("started");
    QTimer::singleShot(0, [] { StartupMark("event loop"); });
    return app.ExitInstance(application.exec());
}
