#pragma once
// The export dialog of capture, group-data and sequence-data documents: the
// program's file dialog with the options of one export kind (numbered images,
// sheet, animated GIF or XML), which OK keeps in the document's export option.
#include <memory>
#include <string>

#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Geometry.h"

class CCaptureBaseData;
class CEditInt;
class CExportCaptureFrameTrimDlg;
class CLinkButton;
class QCheckBox;
class QLabel;

class CCaptureDataExportDlg : public CRuvo2FileDialog {
    Q_OBJECT
public:
    enum : int {
        kColumns = 1222,
        kOutputSize = 1395,
        kLoopCount = 1225,
        kSameSize = 1061,
        kTrimming = 1060,
        kTrimDetail = 1477,
        kTrimText = 1478,
        kScale = 1227,
    };
    enum : int { kTemplateGif = 318, kTemplateSheet = 319, kTemplateNumbered = 320, kTemplateXml = 366 };

    // kind: 100 to 103; templateId: the controls and caption of 318, 319, 320 or 366.
    CCaptureDataExportDlg(CCaptureBaseData& document, int kind, int templateId, QWidget* parent = nullptr);
    ~CCaptureDataExportDlg() override;

    // The sheet: the cell (the whole animation's size) and the frames it lays out.
    void SetCellSize(int width, int height);
    void SetFrameCount(int frames) { m_frames = frames; }
    // A name offered when the document has no file and the last export was another kind.
    void SetInitialName(const std::string& name) { m_initialName = name; }
    // The trimming link's click.
    void ShowTrimDialog();
    CExportCaptureFrameTrimDlg* GetTrimDialog() const { return m_trimDialog.get(); }

protected:
    void OnInitDialog() override;
    void SaveOptions() override;
    void UpdateOptionControls() override;
    bool ConfirmOverwrite(const std::string& path) override;

private:
    void BuildControls();
    void UpdateOutputSize();
    void ShowTrimRect();
    bool Has(int id) const;

    CCaptureBaseData& m_document;
    int m_kind;
    int m_template;
    int m_cellWidth = 1, m_cellHeight = 1, m_frames = 1;
    std::string m_initialName;
    CRect m_trimRect;
    CEditInt* m_columns = nullptr;
    QLabel* m_outputSize = nullptr;
    CEditInt* m_loopCount = nullptr;
    QCheckBox* m_sameSize = nullptr;
    QCheckBox* m_trimming = nullptr;
    CLinkButton* m_trimDetail = nullptr;
    QLabel* m_trimText = nullptr;
    CEditInt* m_scale = nullptr;
    std::unique_ptr<CExportCaptureFrameTrimDlg> m_trimDialog;
};
