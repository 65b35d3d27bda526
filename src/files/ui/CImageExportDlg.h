#pragma once
// The file dialog of the nine export kinds: each kind shows only the options
// it uses and edits the document's export option on OK.
#include <memory>
#include <string>

#include "files/ExportDialogRules.h"
#include "files/ui/CRuvo2FileDialog.h"

class CEditInt;
class CExportPageDrawInfoDlg;
class CLinkButton;
class CRuvo2Data;
class QCheckBox;
class QLabel;

class CImageExportDlg : public CRuvo2FileDialog {
    Q_OBJECT
public:
    enum : int {
        kTransparent = 1110,
        kMergeLayers = 1060,
        kMergeKind = 1062,
        kNameFormat = 1064,
        kColumns = 1222,
        kOutputSize = 1395,
        kLoopCount = 1225,
        kZoom = 1227,
        kDrawPageInfo = 1212,
        kDetail = 1084,
        kWriteXml = 1061,
    };

    // kind: 200 to 400; the document's file path (empty before its first
    // save) and name give the initial file and the working file no export
    // may replace.
    CImageExportDlg(CRuvo2Data& data, int kind, const std::string& documentPath, const std::string& documentName,
                    QWidget* parent = nullptr);
    ~CImageExportDlg() override;

    // A sheet kind's cell and the number of frames it lays out.
    void SetCellSize(int width, int height);
    void SetFrameCount(int frames) { m_frames = frames; }
    // The detail button's click.
    void ShowDetail();
    CExportPageDrawInfoDlg* GetDetailDialog() const { return m_detail.get(); }

protected:
    void OnInitDialog() override;
    void SaveOptions() override;
    void UpdateOptionControls() override;
    bool ConfirmOverwrite(const std::string& path) override;

private:
    void BuildControls();
    void UpdateOutputSize();
    bool Has(int id) const;

    CRuvo2Data& m_data;
    int m_kind;
    std::string m_documentPath;
    std::string m_documentName;
    int m_cellWidth = 1, m_cellHeight = 1, m_frames = 1;
    ExportDialogValues m_values;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_mergeLayers = nullptr;
    QComboBox* m_mergeKind = nullptr;
    QComboBox* m_nameFormat = nullptr;
    CEditInt* m_columns = nullptr;
    QLabel* m_outputSize = nullptr;
    CEditInt* m_loopCount = nullptr;
    CEditInt* m_zoom = nullptr;
    QCheckBox* m_drawPageInfo = nullptr;
    CLinkButton* m_detailButton = nullptr;
    QCheckBox* m_writeXml = nullptr;
    std::unique_ptr<CExportPageDrawInfoDlg> m_detail;
};
