/*
 * Opens the dialogs behind the view's export, icon export, print and folder commands, and keeps
 * the one host object the program registers for them. An export runs in steps: ShowExportDialog
 * asks the user, RunExport makes an exporter and runs it, and ReportExport lets that same exporter
 * report the result before it is dropped. Printing goes through a replaceable function that the
 * constructor sets to the standard print dialog. The install and remove functions at the end keep
 * the registered pointer and the owned object in step.
 */
#include "app/CViewDialogHost.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "controls/ProgramCursors.h"
#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "files/CRuvo2DataExporter.h"
#include "files/CSerializerImageGif.h"
#include "files/CSerializerImageIcon.h"
#include "files/ExportSettings.h"
#include "files/ui/CExportIconDlg.h"
#include "files/ui/CImageExportDlg.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "files/ui/CRuvo2PrintDlg.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

CViewDialogHost::CViewDialogHost(const CSerializerList& formats, QWidget* parent)
    : m_formats(formats), m_parent(parent) {
    m_gifOnly.Add(std::make_unique<CSerializerImageGif>());
    m_iconOnly.Add(std::make_unique<CSerializerImageIcon>());
    // A view without an image editor gets no dialog. The dialog works on references into the view,
    // so the view must stay open until exec returns.
    m_print = [](CRuvo2View& view, QWidget* owner) {
        CImageEditor* engine = view.GetImageEditor();
        if (!engine) return;
        CRuvo2PrintDlg dialog(view.GetData(), *engine, owner);
        CRuvo2Doc& document = view.GetDocument();
        dialog.SetReadScope([&document](const std::function<void()>& read) {
            // The guard lives just as long as one read() call, not for the whole time the dialog
            // is open.
            const CRuvo2Doc::PreviewsAside aside(document);
            read();
        });
        dialog.OfferPdfBeside(view.GetDocument().GetPathName(), view.GetDocument().GetDisplayName());
        dialog.exec();
    };
}

CViewDialogHost::~CViewDialogHost() = default;

bool CViewDialogHost::ShowExportDialog(CRuvo2View& view, const ExportDialogRequest& request) {
    const CRuvo2Doc& document = view.GetDocument();
    CImageExportDlg dialog(view.GetData(), request.kind, document.GetPathName(), document.GetDisplayName(), m_parent);
    dialog.SetTitle(request.caption);
    dialog.SetFormats(request.gifOnly ? &m_gifOnly : &m_formats);
    // With zero frames neither the cell size nor the frame count is set; the two belong together.
    if (request.frames > 0) {
        dialog.SetCellSize(request.cellSize.cx, request.cellSize.cy);
        dialog.SetFrameCount(request.frames);
    }
    return dialog.DoModal() == IDOK;
}

bool CViewDialogHost::RunExport(CRuvo2View& view, int kind) {
    // Held in a member because ReportExport needs this same exporter after the call returns.
    // Another run replaces an exporter that was not reported.
    m_exporter = std::make_unique<CRuvo2DataExporter>(m_formats, &m_textRenderer);
    return m_exporter->Export(kind, view.GetData());
}

void CViewDialogHost::ReportExport(CRuvo2View& view, bool success) {
    // Without a preceding RunExport there is nothing to report, and the reset makes a second call
    // do nothing.
    if (m_exporter) m_exporter->ReportResult(success, view.GetData());
    m_exporter.reset();
}

void CViewDialogHost::UpdateRepeatExport(CRuvo2View& view, CCmdUI& ui) {
    UpdateRepeatExportCmdUI(view.GetData().FindExportOption(), ui, true);
}

std::string CViewDialogHost::ChooseIconFile() {
    CRuvo2FileDialog dialog(m_parent);
    dialog.SetOpenMode(false);
    dialog.SetFormats(&m_iconOnly);
    dialog.SetTitle("アイコンファイルへ書き出す");
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

void CViewDialogHost::ShowIconExportDialog(CRuvo2View&) {
    std::vector<CExportIconList::CItemInfo> images;
    if (CRuvo2ViewManager* views = GetViewManager())
        for (int i = 0; i < views->GetViewCount(); ++i) {
            CRuvo2View* view = views->GetView(i);
            if (!view) continue;
            CExportIconList::CItemInfo item;
            // Points into the view's own data, so the listed views must stay open until the dialog
            // returns.
            item.data = &view->GetData();
            item.title = view->GetDocument().GetDisplayName();
            images.push_back(item);
        }
    // The dialog offers the images of every view.
    const auto readAside = [](const std::function<void()>& read) {
        const AllPreviewsAside aside;
        read();
    };
    CExportIconDlg dialog(
        images, [this] { return ChooseIconFile(); }, m_parent, readAside);
    dialog.SetCursorSource(FindProgramCursor);
    dialog.exec();
}

void CViewDialogHost::ShowPrintDialog(CRuvo2View& view) {
    if (m_print) m_print(view, m_parent);
}

void CViewDialogHost::OpenFolder(const std::string& folder) {
    const QString path = QString::fromStdString(folder);
    if (!QFileInfo(path).isDir()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {

std::unique_ptr<CViewDialogHost>& AppHost() {
    static std::unique_ptr<CViewDialogHost> host;
    return host;
}

}  // namespace

CViewDialogHost& InstallViewDialogHost(const CSerializerList& formats, QWidget* parent) {
    // The old host is unregistered first; otherwise the assignment below would delete it while the
    // views' pointer still led to it.
    RemoveViewDialogHost();
    AppHost() = std::make_unique<CViewDialogHost>(formats, parent);
    SetViewDialogHost(AppHost().get());
    return *AppHost();
}

void RemoveViewDialogHost() {
    // Clears the registration only if it is this host's, so a different registered host stays.
    // This comes before the reset so that the registered pointer does not dangle.
    if (GetViewDialogHost() == AppHost().get()) SetViewDialogHost(nullptr);
    AppHost().reset();
}

CViewDialogHost* GetAppViewDialogHost() { return AppHost().get(); }
