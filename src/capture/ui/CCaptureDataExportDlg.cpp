/*
 * Adds the options for exporting capture data to a file save dialog, in one of four layouts picked
 * by template id. The constructor creates just the controls that the template lists, and the later
 * steps test the control pointers for null to skip the others. OnInitDialog fills the controls
 * from the document's stored option, and SaveOptions writes the choices back to it. The frame
 * count and cell size must be in place before OnInitDialog, which derives the column limit from
 * them.
 */
#include "capture/ui/CCaptureDataExportDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <set>

#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CaptureExportDialogRules.h"
#include "controls/CLinkButton.h"
#include "controls/CNumericEdit.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "files/ExportDialogRules.h"
#include "files/ExportSettings.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CExportCaptureFrameTrimDlg.h"
#include "files/ui/ExportDialogFields.h"
#include "platform/Host.h"

namespace {

// The set holds the ids of the extra controls a template shows; an empty set leaves the plain file
// dialog.
struct ExportTemplate {
    int id;
    const char* caption;
    std::set<int> controls;
};

const ExportTemplate kTemplates[] = {
    {CCaptureDataExportDlg::kTemplateGif, "エクスポート - アニメーションGIFで書き出す", {1225, 1227}},
    {CCaptureDataExportDlg::kTemplateSheet, "エクスポート - 各フレームを1枚に並べて書き出す", {1222, 1395}},
    {CCaptureDataExportDlg::kTemplateNumbered, "エクスポート - フレーム毎に連番で書き出す", {1061, 1060, 1477, 1478}},
    {CCaptureDataExportDlg::kTemplateXml, "エクスポート - XML形式で書き出す", {}},
};

const ExportTemplate& TemplateOf(int id) {
    for (const ExportTemplate& entry : kTemplates)
        if (entry.id == id) return entry;
    // An unknown id gets the last entry, the XML one without extra controls, so this index depends
    // on the order of the table.
    return kTemplates[3];
}

}  // namespace

CCaptureDataExportDlg::CCaptureDataExportDlg(CCaptureBaseData& document, int kind, int templateId, QWidget* parent)
    : CRuvo2FileDialog(parent), m_document(document), m_kind(kind), m_template(templateId) {
    SetOpenMode(false);
    SetTitle(TemplateOf(templateId).caption);
    BuildControls();
}

CCaptureDataExportDlg::~CCaptureDataExportDlg() = default;

// Reads m_template, which the constructor sets in its initialiser list before BuildControls asks.
bool CCaptureDataExportDlg::Has(int id) const { return TemplateOf(m_template).controls.count(id) != 0; }

// Just stores the numbers. The limit and the size text are not refreshed here, so a call after
// OnInitDialog would leave them out of date.
void CCaptureDataExportDlg::SetCellSize(int width, int height) {
    m_cellWidth = width;
    m_cellHeight = height;
}

void CCaptureDataExportDlg::BuildControls() {
    QGridLayout* layout = GetOptionsLayout();
    // Rows 0 and 1 are left alone. The row advances only for controls that are created, so a
    // template without some of them has no gaps.
    int row = 2;
    if (Has(kColumns)) {
        m_columns = AddIntField(layout, row++, QStringLiteral("列数(&C) :"), kColumns);
        connect(m_columns, &CEditInt::valueEdited, this, [this] { UpdateOutputSize(); });
        m_outputSize = new QLabel;
        SetDlgItemId(m_outputSize, kOutputSize);
        layout->addWidget(m_outputSize, row++, 1);
    }
    if (Has(kLoopCount))
        m_loopCount =
            AddIntField(layout, row++, QStringLiteral("ループ回数(&L) :"), kLoopCount, QStringLiteral("(0で無限)"));
    if (Has(kScale)) m_scale = AddIntField(layout, row++, QStringLiteral("倍率(&Z) :"), kScale);
    if (Has(kSameSize)) {
        m_sameSize = new QCheckBox(QStringLiteral("全フレームを同じ画像サイズで書き出す(&A)"));
        SetDlgItemId(m_sameSize, kSameSize);
        layout->addWidget(m_sameSize, row++, 1);
        // clicked fires on user clicks but not on setChecked, which is why OnInitDialog calls
        // UpdateOptionControls itself.
        connect(m_sameSize, &QCheckBox::clicked, this, [this] { UpdateOptionControls(); });
    }
    if (Has(kTrimming)) {
        m_trimming = new QCheckBox(QStringLiteral("トリミング(&T) :"));
        SetDlgItemId(m_trimming, kTrimming);
        m_trimText = new QLabel;
        SetDlgItemId(m_trimText, kTrimText);
        m_trimDetail = new CLinkButton(QStringLiteral("詳細設定..."));
        SetDlgItemId(m_trimDetail, kTrimDetail);
        auto* box = new QHBoxLayout;
        box->addWidget(m_trimming);
        box->addWidget(m_trimText);
        box->addWidget(m_trimDetail);
        box->addStretch();
        layout->addLayout(box, row++, 1);
        connect(m_trimming, &QCheckBox::clicked, this, [this] { UpdateOptionControls(); });
        connect(m_trimDetail, &QAbstractButton::clicked, this, &CCaptureDataExportDlg::ShowTrimDialog);
    }
}

// Works out the starting values in one go from the document and the caller's data, then hands them
// to the controls that exist. The path and values are set before the base class initialises.
void CCaptureDataExportDlg::OnInitDialog() {
    CaptureExportDialogStart start;
    start.kind = m_kind;
    start.useLastPath = GetUseLastPathInFileDlg();
    start.documentPath = m_document.GetPath();
    start.callerName = m_initialName;
    start.documentTitle = m_document.GetTitle(false);
    start.frames = m_frames;
    start.cellWidth = m_cellWidth;
    start.widthLimit = GetCanvasLimits().width;
    const CCaptureDataExportOption values = InitialCaptureExportValues(m_document.FindExportOption(), start);
    SetInitialFile(values.m_path);
    m_trimRect = values.m_trimRect;
    if (m_columns) {
        m_columns->Init({}, {}, nullptr, values.m_columns, 1,
                        ExportColumnLimit(m_frames, m_cellWidth, start.widthLimit), UpDownOf(m_columns));
        UpdateOutputSize();
    }
    // 65535 is the largest value that the uint16_t cast in SaveOptions can keep.
    if (m_loopCount) m_loopCount->Init({}, {}, nullptr, values.m_loopCount, 0, 65535, UpDownOf(m_loopCount));
    if (m_scale) m_scale->Init({}, {}, nullptr, values.m_scale, 1, 8, UpDownOf(m_scale));
    if (m_sameSize) m_sameSize->setChecked(values.m_sameSize != 0);
    if (m_trimming) m_trimming->setChecked(values.m_trimming != 0);
    ShowTrimRect();
    CRuvo2FileDialog::OnInitDialog();
    // Runs after both check boxes have their state, since the enabling depends on them.
    UpdateOptionControls();
}

void CCaptureDataExportDlg::UpdateOutputSize() {
    if (!m_columns || !m_outputSize) return;
    m_outputSize->setText(
        QString::fromStdString(ExportOutputSizeText(m_frames, ValueOf(m_columns), m_cellWidth, m_cellHeight)));
}

// Trimming depends on the same size option, and the details depend on both. With trimming ticked
// and same size off, the trimming box is greyed but keeps its tick, the details button is disabled
// and the rectangle text is hidden; ticking same size again brings them back.
void CCaptureDataExportDlg::UpdateOptionControls() {
    const bool sameSize = m_sameSize && m_sameSize->isChecked();
    const bool trimming = sameSize && m_trimming && m_trimming->isChecked();
    if (m_trimming) m_trimming->setEnabled(sameSize);
    if (m_trimDetail) m_trimDetail->setEnabled(trimming);
    if (m_trimText) m_trimText->setVisible(trimming);
}

// Shows position and size rather than the two corners: left 10, top 20, right 50, bottom 60 reads
// "(10,20) [40x40]".
void CCaptureDataExportDlg::ShowTrimRect() {
    if (!m_trimText) return;
    m_trimText->setText(QStringLiteral("(%1,%2) [%3x%4]")
                            .arg(m_trimRect.left)
                            .arg(m_trimRect.top)
                            .arg(m_trimRect.right - m_trimRect.left)
                            .arg(m_trimRect.bottom - m_trimRect.top));
}

void CCaptureDataExportDlg::ShowTrimDialog() {
    // Created on first use with the current rectangle and then kept, so later openings reuse the
    // same dialog. Anything but OK leaves m_trimRect as it was.
    if (!m_trimDialog) m_trimDialog = std::make_unique<CExportCaptureFrameTrimDlg>(m_trimRect, this);
    if (m_trimDialog->DoModal() != IDOK) return;
    m_trimRect = m_trimDialog->GetRect();
    ShowTrimRect();
}

void CCaptureDataExportDlg::SaveOptions() {
    CCaptureDataExportOption values;
    values.m_path = GetPathName();
    if (m_columns) values.m_columns = uint16_t(ValueOf(m_columns));
    if (m_loopCount) values.m_loopCount = uint16_t(ValueOf(m_loopCount));
    if (m_scale) values.m_scale = uint16_t(ValueOf(m_scale));
    // A missing check box counts as off. The trimming tick is stored as it stands, even while same
    // size is off.
    values.m_sameSize = m_sameSize && m_sameSize->isChecked();
    values.m_trimming = m_trimming && m_trimming->isChecked();
    values.m_trimRect = m_trimRect;
    // Tells the store function which controls this template has, so that it can tell chosen values
    // from defaults. The last flag is true once the trim dialog has been opened, even if it was
    // cancelled.
    const CaptureExportDialogControls controls{m_columns != nullptr,  m_loopCount != nullptr, m_sameSize != nullptr,
                                               m_trimming != nullptr, m_scale != nullptr,     m_trimDialog != nullptr};
    StoreCaptureExportValues(m_document.GetExportOption(), m_kind, values, controls);
}

// The document's own working file is refused outright, before the base class gets to handle the
// overwrite.
bool CCaptureDataExportDlg::ConfirmOverwrite(const std::string& path) {
    if (IsWorkingFile(path, m_document.GetPath())) {
        AfxMessageBox("作業ファイルへ上書きする事は出来ません。", MB_ICONERROR);
        return false;
    }
    return CRuvo2FileDialog::ConfirmOverwrite(path);
}
