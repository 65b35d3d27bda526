#pragma once
// The view's dialog host: the export dialog and its exporter, the icon
// export dialog, the print dialog and the desktop's file manager for the
// view's file-menu commands.
#include <functional>
#include <memory>

#include "core/CSerializerList.h"
#include "files/ui/CQtExportTextRenderer.h"
#include "view/ExportCommands.h"

class CRuvo2DataExporter;
class QWidget;

class CViewDialogHost : public IViewDialogHost {
public:
    // The print dialog of a view, modal over parent.
    using PrintDialog = std::function<void(CRuvo2View& view, QWidget* parent)>;

    // formats: the program's image formats; both must outlive the host.
    CViewDialogHost(const CSerializerList& formats, QWidget* parent);
    ~CViewDialogHost() override;

    // Installs the print dialog; none leaves the print item disabled.
    void SetPrintDialog(PrintDialog dialog) { m_print = std::move(dialog); }

    bool HasExportDialog() const override { return true; }
    bool ShowExportDialog(CRuvo2View& view, const ExportDialogRequest& request) override;
    bool RunExport(CRuvo2View& view, int kind) override;
    void ReportExport(CRuvo2View& view, bool success) override;
    void UpdateRepeatExport(CRuvo2View& view, CCmdUI& ui) override;
    bool HasIconExportDialog() const override { return true; }
    void ShowIconExportDialog(CRuvo2View& view) override;
    bool HasPrintDialog() const override { return bool(m_print); }
    void ShowPrintDialog(CRuvo2View& view) override;
    void OpenFolder(const std::string& folder) override;

private:
    std::string ChooseIconFile();

    const CSerializerList& m_formats;
    CSerializerList m_gifOnly;
    CSerializerList m_iconOnly;
    QWidget* m_parent;
    CQtExportTextRenderer m_textRenderer;
    std::unique_ptr<CRuvo2DataExporter> m_exporter;
    PrintDialog m_print;
};

// The program's host, made over the main frame's image formats and
// installed as the views' dialog host; Remove uninstalls and deletes it.
CViewDialogHost& InstallViewDialogHost(const CSerializerList& formats, QWidget* parent);
void RemoveViewDialogHost();
// The installed host, or none.
CViewDialogHost* GetAppViewDialogHost();
