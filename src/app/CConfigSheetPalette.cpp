/*
 * Implements the settings pages for the palette, for the initial zoom of two windows and for the
 * tone image. Constructors fill the controls from current settings, and browse buttons change only
 * the path text; ApplyConfigPage is what stores the choices and updates the live objects. The two
 * zoom pages share a base that owns the list, and differ in where the value is kept. The tone page
 * shows a start position that is the negative of the tone's offset, so the sign is turned both on
 * reading and on applying.
 */
#include "app/CConfigSheetPalette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/CMainFrame.h"
#include "app/CRuvo2App.h"
#include "app/CToneToolBar.h"
#include "app/ToneImage.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "controls/CColorScrollBar.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CSerializerList.h"
#include "core/CanvasLimits.h"
#include "core/DpiInfo.h"
#include "core/FrameSourceViewState.h"
#include "core/PathFunctions.h"
#include "core/ResourceFunctions.h"
#include "engine/CPaletteEditor.h"
#include "files/CSerializerImagePng.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "palette/CIndexColorWnd.h"
#include "palette/ui/CPaletteDlg.h"
#include "platform/Host.h"
#include "undo/CUndoRedoImagePaste.h"
#include "view/CImageTone.h"
#include "view/CPositionWndInfo.h"
#include "view/ZoomFunctions.h"
#include "view/ui/ZoomComboBox.h"

namespace {

constexpr const char* kPaletteEditorIni = "PaletteEditor.ini";

// A path row: the label above, the text and its buttons below.
QLineEdit* AddPathRow(QWidget* owner, const QString& label, int id, const QString& text, QHBoxLayout*& buttons) {
    auto* box = new QWidget(owner);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* path = new QLineEdit(text, box);
    path->setObjectName(QString::number(id));
    auto* caption = new QLabel(label, box);
    caption->setBuddy(path);
    layout->addWidget(caption);
    // The row is handed back through the reference parameter, so callers must run this before
    // AddButton, which appends to that row. The stretch of 1 gives the path the spare width and
    // leaves the buttons at their own size.
    buttons = new QHBoxLayout;
    buttons->addWidget(path, 1);
    layout->addLayout(buttons);
    return path;
}

QPushButton* AddButton(QWidget* owner, QHBoxLayout* row, int id, const QString& text) {
    auto* button = new QPushButton(text, owner);
    button->setObjectName(QString::number(id));
    row->addWidget(button);
    return button;
}

}  // namespace

// Integer arithmetic drops the fraction: 96 dpi gives 14 by 11, and 144 dpi gives 21 by 16, since
// 11 * 144 / 96 is 16.5.
PaletteCellLimits PaletteCellLimits::ForDpi(int dpi) { return {14 * dpi / 96, 11 * dpi / 96}; }

// The default is also the smallest width allowed. At 96 dpi the range is 14 to 42, so 5 becomes 14
// and 50 becomes 42.
int PaletteCellLimits::ClampWidth(int width) const { return std::clamp(width, defaultWidth, 3 * defaultWidth); }

int PaletteCellLimits::ClampHeight(int height) const { return std::clamp(height, defaultHeight, 3 * defaultHeight); }

CConfigSheetPalette::CConfigSheetPalette(QWidget* parent)
    : CConfigSheet(parent), m_limits(PaletteCellLimits::ForDpi(GetDpiInfo().screenDpi)) {
    m_backColorOnDelete =
        AddCheck(1382, "カラー削除時に背景色で初期化する(&D)", GetPaletteEditorSettings().useBackColorOnDelete);
    m_colorBarStep = AddCheck(1060, "RGBカラーバードラッグ操作時に値を±10する（RUVO1互換）(&O)", ColorBarStepOption());

    QHBoxLayout* row = nullptr;
    auto* box = new QWidget(this);
    m_rgbModePalette =
        AddPathRow(box, "フルカラー画像など、パレットを持たない画像を開いた際に使用するパレット(&P)", 1134,
                   QString::fromStdString(CIniFile(kPaletteEditorIni).GetString("", "RGBModePal")), row);
    connect(AddButton(box, row, 1084, "参照..."), &QPushButton::clicked, this, [this] { BrowsePalette(); });
    AddWidget(box);

    const IndexColorCellMetrics& cells = GetIndexColorCellMetrics();
    auto* sizeRow = new QWidget(this);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    // The field is set up with a range from 1 to three times the default, wider at the low end
    // than the stored range. ApplyConfigPage clamps the number again, so at 96 dpi a width of 5 is
    // stored as 14.
    auto makeField = [&](int id, int spinId, int value, int fieldDefault) {
        auto* edit = new CEditInt(sizeRow);
        edit->setObjectName(QString::number(id));
        auto* upDown = new CUpDown(sizeRow);
        upDown->setObjectName(QString::number(spinId));
        edit->Init({}, {}, nullptr, fieldDefault, 1, 3 * fieldDefault, upDown);
        edit->SetValue(value);
        sizeLayout->addWidget(edit);
        sizeLayout->addWidget(upDown);
        return edit;
    };
    auto* caption = new QLabel("セルサイズ(&C) :", sizeRow);
    sizeLayout->addWidget(caption);
    m_cellWidth = makeField(1470, 1471, cells.cellWidth, m_limits.defaultWidth);
    caption->setBuddy(m_cellWidth);
    sizeLayout->addWidget(new QLabel("×", sizeRow));
    m_cellHeight = makeField(1472, 1473, cells.cellHeight, m_limits.defaultHeight);
    auto* defaults =
        new QLabel(QString("（デフォルト %1 × %2）").arg(m_limits.defaultWidth).arg(m_limits.defaultHeight), sizeRow);
    defaults->setObjectName("1477");
    sizeLayout->addWidget(defaults);
    sizeLayout->addStretch();
    AddWidget(sizeRow);
}

void CConfigSheetPalette::BrowsePalette() {
    CMainFrame* frame = GetMainFrame();
    // The list of palette formats belongs to the main frame, so without a frame there is nothing
    // to offer.
    if (!frame) return;
    CRuvo2FileDialog dialog(this);
    dialog.SetFormats(&frame->GetPaletteSerializers());
    dialog.SetInitialFile(m_rgbModePalette->text().toStdString());
    // Cancelling, or closing without a file, leaves the path text as it was.
    if (dialog.DoModal() != IDOK || dialog.GetPathNames().empty()) return;
    m_rgbModePalette->setText(QString::fromStdString(dialog.GetPathName()));
}

void CConfigSheetPalette::ApplyConfigPage() {
    StoreIfChanged(GetPaletteEditorSettings().useBackColorOnDelete, m_backColorOnDelete->isChecked(), kPaletteEditorIni,
                   "UseBackColorOnDelete");
    // The function returns a reference, so this changes the live option, which the next call then
    // saves.
    ColorBarStepOption() = m_colorBarStep->isChecked();
    ExchangeColorBarOption(true);
    CIniFile(kPaletteEditorIni).WriteString({}, "RGBModePal", m_rgbModePalette->text().toStdString());

    IndexColorCellMetrics& cells = GetIndexColorCellMetrics();
    const int width = m_limits.ClampWidth(ReadNumber(m_cellWidth));
    const int height = m_limits.ClampHeight(ReadNumber(m_cellHeight));
    // Leaves the whole method, so the cell size has to stay the last setting handled here;
    // anything added below would be skipped when the size is unchanged.
    if (width == cells.cellWidth && height == cells.cellHeight) return;
    cells.cellWidth = width;
    cells.cellHeight = height;
    // The metrics are shared and already hold the new size here, so the save and the palette
    // window's Reattach both work from it. Without a main frame or an open palette, only the
    // saving is done.
    CIndexColorWnd::ExchangeCellSettings(true);
    if (CMainFrame* frame = GetMainFrame())
        if (auto* palette = frame->findChild<CPaletteDlg*>()) palette->Reattach();
}

CConfigSheetInitZoom::CConfigSheetInitZoom(QWidget* parent, int zoom) : CConfigSheet(parent) {
    m_zoom = AddList(1328, "表示倍率の初期値(&Z)  :", {}, 0);
    // The list must be filled before a level can be selected in it.
    FillZoomComboBox(*m_zoom, GetMinZoomLevel());
    SelectZoomInComboBox(*m_zoom, zoom);
}

int CConfigSheetInitZoom::SelectedZoom(int fallback) const {
    // With no selection the index is -1 and the fallback is returned. Callers pass their present
    // value, so that case changes nothing.
    return m_zoom->currentIndex() >= 0 ? m_zoom->currentData().toInt() : fallback;
}

CConfigSheetPosition::CConfigSheetPosition(QWidget* parent)
    : CConfigSheetInitZoom(parent, CPositionWndInfo::InitZoomFixed()) {}

void CConfigSheetPosition::ApplyConfigPage() {
    // A reference to the live setting: the assignment below updates it directly, and the ini file
    // gets a copy afterwards.
    int& zoom = CPositionWndInfo::InitZoomFixed();
    zoom = SelectedZoom(zoom);
    // ExchangeChar is given a char variable, so the level is narrowed to a local copy and must fit
    // in a char.
    char stored = char(zoom);
    CIniFile("FloatWnd\\Position.ini").ExchangeChar(true, "InitZoomFixed", stored);
}

CConfigSheetAnimationPlayer::CConfigSheetAnimationPlayer(QWidget* parent)
    : CConfigSheetInitZoom(parent, FrameSourceInitialZoom()) {}

void CConfigSheetAnimationPlayer::ApplyConfigPage() {
    // The level is narrowed to eight bits, which holds -128 to 127. It is set first because the
    // save call receives no value.
    FrameSourceInitialZoom() = int8_t(SelectedZoom(FrameSourceInitialZoom()));
    CAnimationPlayerDlg::LoadSaveInitZoomFixed(true);
}

CConfigSheetTone::CConfigSheetTone(QWidget* parent) : CConfigSheet(parent) {
    QHBoxLayout* row = nullptr;
    auto* box = new QWidget(this);
    m_path = AddPathRow(box, "トーンとして使用する画像(&I)        *256色のPNGのみ", 1134,
                        QString::fromStdString(CImageTone::ReadToneImagePath()), row);
    // Only empties the text. An empty path reaches the settings when the page is applied, and it
    // also makes EditImage offer a copy of the built-in image.
    connect(AddButton(box, row, 1348, "リセット"), &QPushButton::clicked, m_path, &QLineEdit::clear);
    connect(AddButton(box, row, 1084, "画像編集"), &QPushButton::clicked, this, [this] { EditImage(); });
    connect(AddButton(box, row, 1347, "参照..."), &QPushButton::clicked, this, [this] { BrowseImage(); });
    AddWidget(box);

    const CPoint offset = GetImageTone().GetOffset();
    const CSize limits = GetCanvasLimits().Size();
    auto* start = new QGroupBox("トーンの開始位置(&O)", this);
    auto* form = new QFormLayout(start);
    auto makeField = [&](int id, int spinId, const QString& label, int value, int limit) {
        auto* edit = new CEditInt(start);
        edit->setObjectName(QString::number(id));
        auto* upDown = new CUpDown(start);
        upDown->setObjectName(QString::number(spinId));
        edit->Init({}, {}, nullptr, value, 0, limit - 1, upDown);
        // Keeps the shown position inside the canvas limit: with a limit of 1000 the range is 0 to
        // 999, and a start of 1200 is shown as 999.
        edit->SetValue(std::clamp(value, 0, limit - 1));
        auto* fieldRow = new QHBoxLayout;
        fieldRow->addWidget(edit);
        fieldRow->addWidget(upDown);
        fieldRow->addWidget(new QLabel("ドット", start));
        fieldRow->addStretch();
        auto* caption = new QLabel(label, start);
        caption->setBuddy(edit);
        form->addRow(caption, fieldRow);
        return edit;
    };
    // An offset of -5 is shown as a start of 5; ApplyConfigPage turns it back to -5.
    m_startX = makeField(1217, 1040, "X 軸(&X) :", -offset.x, limits.cx);
    m_startY = makeField(1218, 1041, "Y 軸(&Y) :", -offset.y, limits.cy);
    AddWidget(start);
}

void CConfigSheetTone::EditImage() {
    CRuvo2App* app = GetApplication();
    const std::string current = m_path->text().toStdString();
    // A path that is already entered is opened for editing right away. Only an empty one leads to
    // the built-in image being copied into the settings folder, after the user agrees.
    if (!current.empty()) {
        if (app) app->OpenDocumentFile(current);
        return;
    }
    const std::string target = CIniFile::GetSettingsFolder() + "Tone.png";
    QString question = QString::fromUtf8(
        "RUVO2独自トーン画像のコピーを作成し、そのファイルを開きます。\n\nコピー先 : \n%s\n\nよろしいですか？");
    question.replace("%s", QString::fromStdString(target));
    if (AfxMessageBox(question.toStdString(), MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    std::error_code error;
    // This overload of exists returns false on an error instead of throwing. The second question
    // appears only when a file is already at the target.
    if (std::filesystem::exists(target, error) &&
        AfxMessageBox("すでにファイルが存在しています。\n\n上書きしますか？", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // The path text changes only after the copy has been written, so a failed save leaves the
    // field empty and opens nothing.
    if (!SaveResourceToFile(395, "PNG", target)) return;
    m_path->setText(QString::fromStdString(target));
    if (app) app->OpenDocumentFile(target);
}

void CConfigSheetTone::BrowseImage() {
    // Declared before the dialog, which is given its address, so the list is destroyed after the
    // dialog.
    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerImagePng>(nullptr));
    CRuvo2FileDialog dialog(this);
    dialog.SetFormats(&formats);
    if (!m_path->text().isEmpty()) dialog.SetInitialFile(m_path->text().toStdString());
    if (!RunFromStoredFolder(dialog, CIniFile("Dialog\\File\\ImageToneOpen.ini")) || dialog.GetPathNames().empty())
        return;
    m_path->setText(QString::fromStdString(dialog.GetPathName()));
}

void CConfigSheetTone::ApplyConfigPage() {
    CImageTone& tone = GetImageTone();
    // Names that differ only by case are different files here.
    const std::string path = m_path->text().toStdString();
    // The image is loaded again only when the path differs from the stored one. The new path is
    // written first, because neither reload call below receives it.
    if (!IsSamePath(path, CImageTone::ReadToneImagePath())) {
        CImageTone::WriteToneImagePath(path);
        const CMainFrame* frame = GetMainFrame();
        // An existing tone toolbar does the reload itself; otherwise the image is loaded straight
        // into the shared tone.
        if (CToneToolBar* bar = frame ? frame->GetToneToolBar() : nullptr)
            bar->ReloadToneImage();
        else
            LoadToneImage(tone);
    }
    // Runs even when the path is unchanged, and after a possible reload, so the tone ends up with
    // the position from the fields before it is saved.
    tone.SetOffset(CPoint(-ReadNumber(m_startX), -ReadNumber(m_startY)));
    tone.ExchangeOffset(true);
}
