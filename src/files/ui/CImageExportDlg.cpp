/*
 * Builds the option area of the export dialog from a table that maps an export kind to the ids of
 * its controls. A control the kind lacks stays a null pointer, and later steps test that pointer
 * instead of the kind. The constructor creates the controls, OnInitDialog fills them,
 * UpdateOptionControls enables them by file type and check state, and SaveOptions writes them to
 * the document's export option. Set the cell size and frame count before the dialog initialises,
 * because the column limit is computed there.
 */
#include "files/ui/CImageExportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <set>

#include "controls/CLinkButton.h"
#include "controls/CNumericEdit.h"
#include "core/CRuvo2Data.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "files/ExportSettings.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CExportPageDrawInfoDlg.h"
#include "files/ui/ExportDialogFields.h"
#include "platform/Host.h"

namespace {

// The ids in controls decide what BuildControls creates. The size label (1395) and the detail
// button (1084) are made together with the column field (1222) and the page info check (1212), so
// their own ids are not tested.
struct ExportTemplate {
    int kind;
    const char* caption;
    std::set<int> controls;
};

// 1060 of the GIF kinds stays hidden: "最適化（未実装）".
const ExportTemplate kTemplates[] = {
    {200, "レイヤを結合して書き出す", {1062, 1110, 1227}},
    {201, "レイヤ毎に連番で書き出す", {1064, 1110}},
    {202, "各レイヤを1枚に並べて書き出す", {1110, 1222, 1395}},
    {203, "レイヤアニメーションをアニメーションGIFで書き出す", {1225, 1227, 1060}},
    {204, "レイヤを結合して選択範囲を書き出す", {1062, 1110, 1227}},
    {300, "ページ毎に連番で書き出す", {1110, 1060, 1062, 1212, 1084}},
    {301, "各ページを1枚に並べて書き出す", {1110, 1060, 1062, 1212, 1084, 1061, 1222, 1395}},
    {302, "ページアニメーションをアニメーションGIFで書き出す", {1062, 1225, 1227, 1212, 1084, 1060}},
    {400, "パレットアニメーションをアニメーションGIFで書き出す", {1062, 1225}},
};

// An unknown kind falls back to the first row, so a caller gets a usable reference: 999 would show
// the caption and controls of 200.
const ExportTemplate& TemplateOf(int kind) {
    for (const ExportTemplate& entry : kTemplates)
        if (entry.kind == kind) return entry;
    return kTemplates[0];
}

// Decides how the 1060 check box is shown. Kind 400 also writes a GIF but has no such box, so it
// needs no place here.
bool IsGifKind(int kind) { return kind == 203 || kind == 302; }

}  // namespace

// The dialog keeps a reference to data, which must outlive it. BuildControls relies on m_kind,
// already set by the initialiser list.
CImageExportDlg::CImageExportDlg(CRuvo2Data& data, int kind, const std::string& documentPath,
                                 const std::string& documentName, QWidget* parent)
    : CRuvo2FileDialog(parent), m_data(data), m_kind(kind), m_documentPath(documentPath), m_documentName(documentName) {
    SetOpenMode(false);
    SetTitle(std::string("エクスポート - ") + TemplateOf(kind).caption);
    BuildControls();
}

// Defined here, where CExportPageDrawInfoDlg is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
CImageExportDlg::~CImageExportDlg() = default;

bool CImageExportDlg::Has(int id) const { return TemplateOf(m_kind).controls.count(id) != 0; }

void CImageExportDlg::SetCellSize(int width, int height) {
    m_cellWidth = width;
    m_cellHeight = height;
}

void CImageExportDlg::BuildControls() {
    QGridLayout* layout = GetOptionsLayout();
    // The row number advances when a control is added, so missing controls leave no gaps. Kind 200
    // gets transparency in row 2, the merge choice in row 3 and the zoom in row 4.
    int row = 2;
    auto check = [&](int id, const QString& text) {
        auto* box = new QCheckBox(text);
        SetDlgItemId(box, id);
        layout->addWidget(box, row++, 1);
        return box;
    };
    auto list = [&](int id, const QStringList& items) {
        auto* combo = new QComboBox;
        combo->addItems(items);
        SetDlgItemId(combo, id);
        layout->addWidget(combo, row++, 1);
        return combo;
    };
    if (Has(kTransparent)) m_transparent = check(kTransparent, QStringLiteral("背景色を透過(&T)"));
    if (Has(kMergeLayers)) {
        m_mergeLayers = check(kMergeLayers, IsGifKind(m_kind) ? QStringLiteral("最適化（未実装）")
                                                              : QStringLiteral("レイヤを結合(&B) : "));
        // The box is hidden but still exists, so the value set in OnInitDialog comes back out
        // unchanged in SaveOptions.
        if (IsGifKind(m_kind)) m_mergeLayers->hide();
        // The clicked signal comes from the user and not from setChecked, which is why
        // OnInitDialog calls UpdateOptionControls itself after filling the boxes.
        connect(m_mergeLayers, &QCheckBox::clicked, this, [this] { UpdateOptionControls(); });
    }
    if (Has(kMergeKind))
        m_mergeKind = list(kMergeKind, {QStringLiteral("編集レイヤのみ"), QStringLiteral("可視レイヤを結合"),
                                        QStringLiteral("全レイヤを結合")});
    if (Has(kNameFormat))
        m_nameFormat = list(kNameFormat, {QStringLiteral("ファイル名_連番"), QStringLiteral("ファイル名_連番_レイヤ名"),
                                          QStringLiteral("ファイル名_レイヤ名")});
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
    if (Has(kZoom)) m_zoom = AddIntField(layout, row++, QStringLiteral("倍率(&Z) :"), kZoom);
    if (Has(kDrawPageInfo)) {
        m_drawPageInfo = new QCheckBox(QStringLiteral("ページ情報を描画する(&P) :  "));
        SetDlgItemId(m_drawPageInfo, kDrawPageInfo);
        m_detailButton = new CLinkButton(QStringLiteral("詳細設定..."));
        SetDlgItemId(m_detailButton, kDetail);
        auto* box = new QHBoxLayout;
        box->addWidget(m_drawPageInfo);
        box->addWidget(m_detailButton);
        box->addStretch();
        layout->addLayout(box, row++, 1);
        connect(m_drawPageInfo, &QCheckBox::clicked, this, [this] { UpdateOptionControls(); });
        connect(m_detailButton, &QAbstractButton::clicked, this, &CImageExportDlg::ShowDetail);
    }
    if (Has(kWriteXml)) m_writeXml = check(kWriteXml, QStringLiteral("ページ情報をXMLで出力する(X)  "));
}

void CImageExportDlg::OnInitDialog() {
    // Gathers what the starting values depend on besides the stored option: the kind, the
    // document's path and name, and the sheet layout with the canvas width limit.
    ExportDialogStart start;
    start.kind = m_kind;
    start.useLastPath = GetUseLastPathInFileDlg();
    start.documentPath = m_documentPath;
    start.documentName = m_documentName;
    start.frames = m_frames;
    start.cellWidth = m_cellWidth;
    start.widthLimit = GetCanvasLimits().width;
    m_values = InitialExportValues(m_data.FindExportOption(), start);
    // The initial file is handed over before the base class initialises, whereas the two combo
    // boxes get their index after it.
    SetInitialFile(m_values.path);
    if (m_transparent) m_transparent->setChecked(m_values.transparent);
    if (m_mergeLayers) m_mergeLayers->setChecked(m_values.mergeLayers);
    if (m_writeXml) m_writeXml->setChecked(m_values.writeXml);
    if (m_columns) {
        // At least one column; the upper bound follows from the frame count, the cell width and
        // the canvas width limit, the same limit the starting values were computed with.
        m_columns->Init({}, {}, nullptr, m_values.columns, 1,
                        ExportColumnLimit(m_frames, m_cellWidth, start.widthLimit), UpDownOf(m_columns));
        UpdateOutputSize();
    }
    // Zero is allowed because it means an endless loop, as the label says; 65535 is the largest
    // unsigned 16-bit number.
    if (m_loopCount) m_loopCount->Init({}, {}, nullptr, m_values.loopCount, 0, 65535, UpDownOf(m_loopCount));
    if (m_zoom) m_zoom->Init({}, {}, nullptr, m_values.zoom, 1, 8, UpDownOf(m_zoom));
    if (m_drawPageInfo) m_drawPageInfo->setChecked(m_values.drawPageInfo);
    CRuvo2FileDialog::OnInitDialog();
    if (m_mergeKind) m_mergeKind->setCurrentIndex(m_values.mergeKind);
    if (m_nameFormat) m_nameFormat->setCurrentIndex(m_values.nameFormat);
    // Comes last because the enabled states depend on the checks set above.
    UpdateOptionControls();
}

void CImageExportDlg::UpdateOutputSize() {
    if (!m_columns || !m_outputSize) return;
    m_outputSize->setText(
        QString::fromStdString(ExportOutputSizeText(m_frames, ValueOf(m_columns), m_cellWidth, m_cellHeight)));
}

void CImageExportDlg::UpdateOptionControls() {
    const FileTypeEntry* type = GetSelectedType();
    // With no type selected the format is null, and a check box this kind lacks counts as
    // unchecked.
    const ExportOptionEnables enables = GetExportOptionEnables(type ? type->format : nullptr, m_mergeLayers != nullptr,
                                                               m_mergeLayers && m_mergeLayers->isChecked(),
                                                               m_drawPageInfo && m_drawPageInfo->isChecked());
    if (m_transparent) m_transparent->setEnabled(enables.transparent);
    // The unimplemented GIF option stays disabled whatever the selected format allows.
    if (m_mergeLayers) m_mergeLayers->setEnabled(enables.mergeLayers && !IsGifKind(m_kind));
    if (m_mergeKind) m_mergeKind->setEnabled(enables.mergeKind);
    if (m_detailButton) m_detailButton->setEnabled(enables.detail);
}

void CImageExportDlg::ShowDetail() {
    // The detail dialog is created on the first click and then kept, so reopening it shows the
    // same object instead of reading the stored settings again. Without stored settings it starts
    // from the defaults.
    if (!m_detail) {
        const CExportPageDrawInfo* stored = m_data.GetExportOption().GetPageDrawInfo();
        m_detail = std::make_unique<CExportPageDrawInfoDlg>(stored ? *stored : CExportPageDrawInfo(), this);
    }
    m_detail->DoModal();
}

// Absent check boxes are saved as false and absent combo boxes as index 0, while absent number
// fields keep the defaults of ExportDialogValues.
void CImageExportDlg::SaveOptions() {
    ExportDialogValues values;
    values.path = GetPathName();
    values.transparent = m_transparent && m_transparent->isChecked();
    values.mergeLayers = m_mergeLayers && m_mergeLayers->isChecked();
    values.nameFormat = m_nameFormat ? m_nameFormat->currentIndex() : 0;
    values.writeXml = m_writeXml && m_writeXml->isChecked();
    if (m_columns) values.columns = ValueOf(m_columns);
    if (m_loopCount) values.loopCount = ValueOf(m_loopCount);
    if (m_zoom) values.zoom = ValueOf(m_zoom);
    values.mergeKind = m_mergeKind ? m_mergeKind->currentIndex() : 0;
    values.drawPageInfo = m_drawPageInfo && m_drawPageInfo->isChecked();
    // Tells StoreExportValues which controls this kind really has, so that a placeholder can be
    // told from a user's choice. For kind 200 the flags are false, false, true, true, false: zoom
    // and merge kind exist, the others do not.
    ExportDialogControls controls{m_columns != nullptr, m_loopCount != nullptr, m_zoom != nullptr,
                                  m_mergeKind != nullptr, m_detailButton != nullptr};
    // Stays empty unless the detail dialog was created, which separates untouched page info
    // settings from ones taken from that dialog.
    std::optional<CExportPageDrawInfo> info;
    if (m_detail) info = m_detail->GetInfo();
    StoreExportValues(m_data.GetExportOption(), m_kind, values, controls, info);
}

bool CImageExportDlg::ConfirmOverwrite(const std::string& path) {
    // The document's own file is refused before the base class is asked, so this check cannot be
    // overridden by confirming the overwrite.
    if (IsWorkingFile(path, m_documentPath)) {
        AfxMessageBox("作業ファイルへ上書きする事は出来ません。", MB_ICONERROR);
        return false;
    }
    return CRuvo2FileDialog::ConfirmOverwrite(path);
}
