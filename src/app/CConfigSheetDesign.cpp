/*
 * Edits the look of the main window and the editing view: option bar layout, cursors, two
 * replaceable images and the margin colours. The controls start from the live objects, or from the
 * ini files where no live object is consulted. The image rows share one set of helpers, with
 * ImageKind indexing both the path fields and the table of built-in images. ApplyConfigPage
 * compares each value with the one in force and does the costly work, such as reloading images or
 * rebuilding the margin pattern, only for what differs.
 */
#include "app/CConfigSheetDesign.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "app/CRuvo2App.h"
#include "app/CToolBarManager.h"
#include "controls/CColorWnd.h"
#include "core/CIniFile.h"
#include "core/CSerializerList.h"
#include "core/PathFunctions.h"
#include "core/ResourceFunctions.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "files/CSerializerImagePng.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Host.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2ViewManager.h"

namespace {

constexpr const char* kDesignIni = "Config\\Design.ini";

// What one image row needs for exporting and browsing: the built-in PNG resource, the file name of
// its copy, the question asked before copying, with %s for the target path, and the ini file that
// remembers the dialog's folder.
struct ImageRow {
    int resource;
    const char* fileName;
    const char* question;
    const char* openSettings;
};

// Indexed by ImageKind, so the tool bar entry must stay first and the cursor entry second.
constexpr ImageRow kImageRows[2] = {
    {396, "ToolBar.png",
     "RUVO2独自ツールバー画像のコピーを作成し、そのファイルを開きます。\n\nコピー先 : \n%s\n\nよろしいですか？",
     "Dialog\\File\\ToolBarOpen.ini"},
    {397, "Cursor.png",
     "RUVO2独自カーソル画像のコピーを作成し、そのファイルを開きます。\n\nコピー先 : \n%s\n\nよろしいですか？",
     "Dialog\\File\\CursorOpen.ini"},
};

QColor ToQColor(const RGBTRIPLE& c) { return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue); }

// RGBTRIPLE stores blue first, so the initialiser runs blue, green, red: the colour (255, 128, 0)
// becomes {0, 128, 255}.
RGBTRIPLE ToTriple(const QColor& c) { return RGBTRIPLE{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red())}; }

// The tool bar path comes from its manager. The cursor path is read from the ini file, so it can
// be shown even when no cursor manager exists.
std::string StoredImagePath(CConfigSheetDesign::ImageKind kind) {
    if (kind == CConfigSheetDesign::kToolBarImage) return CToolBarManager::GetToolBarImagePath();
    return CIniFile(kDesignIni).GetString("General", "CursorImg");
}

}  // namespace

CConfigSheetDesign::CConfigSheetDesign(QWidget* parent) : CConfigSheet(parent) {
    const COptionBar* optionBar = GetMainFrame() ? GetMainFrame()->GetOptionBar() : nullptr;
    const CCursorManager* cursors = GetCursorManager();
    // Without a live option bar the stored layout choice is read instead.
    m_optionBarOld =
        AddCheck(1350, "オプションバーの高さをツールバーと合わせる(&O) 　　（画面の横サイズが1280以上必要）",
                 optionBar ? optionBar->IsOldLayout() : ReadOptionBarOldLayout());
    m_penShapeCursor = AddCheck(1357, "マウスカーソルをペンの形状に似せる(&S) 　　（可能な場合に限ります）",
                                cursors && cursors->IsPenShapeCursorOn());
    // The button ids are in the order reset, edit, browse; AddImageRow assigns text and action by
    // position.
    m_paths[kToolBarImage] = AddImageRow(kToolBarImage, 1415, "ツールバーとして使用する画像(&T)", {1416, 1417, 1418});
    m_paths[kCursorImage] =
        AddImageRow(kCursorImage, 1135, "カーソルとして使用する画像(&I)        *256色のPNGのみ", {1351, 1085, 1349});

    const EngineSettings& engine = GetEngineSettings();
    auto* margin = new QGroupBox("エディットウィンドウ内の余白(&M)", this);
    auto* marginLayout = new QHBoxLayout(margin);
    marginLayout->addWidget(new QLabel("色 :", margin));
    // AddSwatch creates the swatch and its button as children of the page. Adding them to this
    // layout moves them into the group box.
    m_marginColor = AddSwatch(1435, 1437, ToQColor(engine.marginBGColor));
    marginLayout->addWidget(m_marginColor);
    marginLayout->addWidget(m_marginColor->property("button").value<QWidget*>());
    m_grilleEnable = new QCheckBox("格子を表示する(&K) : ", margin);
    m_grilleEnable->setObjectName("1060");
    m_grilleEnable->setChecked(engine.marginGrilleEnable);
    marginLayout->addSpacing(16);
    marginLayout->addWidget(m_grilleEnable);
    m_grilleColor = AddSwatch(1436, 1438, ToQColor(engine.marginGrilleColor));
    m_grilleButton = m_grilleColor->property("button").value<QWidget*>();
    marginLayout->addWidget(m_grilleColor);
    marginLayout->addWidget(m_grilleButton);
    marginLayout->addStretch();
    connect(m_grilleEnable, &QCheckBox::clicked, this, [this] { EnableGrilleColor(); });
    AddWidget(margin);
    // The clicked signal fires only on user action, so the initial state has to be set by hand.
    EnableGrilleColor();
}

// Builds a captioned path field with its buttons and returns the field, which the caller keeps for
// reading the path back. The text array has three entries, so at most three ids may be passed.
QLineEdit* CConfigSheetDesign::AddImageRow(ImageKind kind, int id, const QString& label,
                                           std::initializer_list<int> buttonIds) {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* path = new QLineEdit(QString::fromStdString(StoredImagePath(kind)), box);
    path->setObjectName(QString::number(id));
    auto* caption = new QLabel(label, box);
    caption->setBuddy(path);
    layout->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(path, 1);
    const char* texts[] = {"リセット", "画像編集", "参照..."};
    int index = 0;
    for (int buttonId : buttonIds) {
        auto* button = new QPushButton(texts[index], box);
        button->setObjectName(QString::number(buttonId));
        row->addWidget(button);
        // Resetting only empties the field. An empty path also makes EditImage offer a copy of the
        // built-in image.
        if (index == 0) connect(button, &QPushButton::clicked, path, &QLineEdit::clear);
        if (index == 1) connect(button, &QPushButton::clicked, this, [this, kind] { EditImage(kind); });
        if (index == 2) connect(button, &QPushButton::clicked, this, [this, kind] { BrowseImage(kind); });
        ++index;
    }
    layout->addLayout(row);
    AddWidget(box);
    return path;
}

// Returns the swatch alone; its button travels along in the dynamic property "button", so that the
// caller can place both.
CColorWnd* CConfigSheetDesign::AddSwatch(int id, int buttonId, const QColor& color) {
    auto* swatch = new CColorWnd(this);
    swatch->setObjectName(QString::number(id));
    swatch->SetColor(color);
    swatch->setFixedSize(40, 20);
    auto* button = new QPushButton("...", this);
    button->setObjectName(QString::number(buttonId));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance("....") + 12);
    connect(button, &QPushButton::clicked, swatch, [swatch] { swatch->PickColor(); });
    // Stored explicitly as QWidget*, the same type the constructor asks for when it reads the
    // property back.
    swatch->setProperty("button", QVariant::fromValue<QWidget*>(button));
    return swatch;
}

void CConfigSheetDesign::EnableGrilleColor() {
    const bool on = m_grilleEnable->isChecked();
    m_grilleColor->Enable(on);
    m_grilleButton->setEnabled(on);
}

void CConfigSheetDesign::EditImage(ImageKind kind) {
    CRuvo2App* app = GetApplication();
    const std::string current = m_paths[kind]->text().toStdString();
    // A path in the field is opened as it stands, applied or not; the copy below is made only for
    // an empty field.
    if (!current.empty()) {
        if (app) app->OpenDocumentFile(current);
        return;
    }
    const ImageRow& row = kImageRows[kind];
    // The two strings are joined without a separator, so the settings folder has to end with one.
    const std::string target = CIniFile::GetSettingsFolder() + row.fileName;
    QString question = QString::fromUtf8(row.question);
    // The placeholder is replaced as text and not through a format function, so percent signs in
    // the path do no harm.
    question.replace("%s", QString::fromStdString(target));
    if (AfxMessageBox(question.toStdString(), MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    std::error_code error;
    // The error_code overload does not throw. If the check itself fails it returns false, and the
    // overwrite question is skipped.
    if (std::filesystem::exists(target, error) &&
        AfxMessageBox("すでにファイルが存在しています。\n\n上書きしますか？", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // The field is set only after the copy was written, so it never names a file whose export
    // failed.
    if (!SaveResourceToFile(row.resource, "PNG", target)) return;
    m_paths[kind]->setText(QString::fromStdString(target));
    if (app) app->OpenDocumentFile(target);
}

void CConfigSheetDesign::BrowseImage(ImageKind kind) {
    // Declared before the dialog, which is given its address, so the list is destroyed after the
    // dialog.
    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerImagePng>(nullptr));
    CRuvo2FileDialog dialog(this);
    dialog.SetFormats(&formats);
    const QString current = m_paths[kind]->text();
    if (!current.isEmpty()) dialog.SetInitialFile(current.toStdString());
    // The field stays unchanged when the dialog is cancelled or returns no file.
    if (!RunFromStoredFolder(dialog, CIniFile(kImageRows[kind].openSettings)) || dialog.GetPathNames().empty()) return;
    m_paths[kind]->setText(QString::fromStdString(dialog.GetPathNames().front()));
}

void CConfigSheetDesign::ApplyConfigPage() {
    CMainFrame* frame = GetMainFrame();
    COptionBar* optionBar = frame ? frame->GetOptionBar() : nullptr;
    if (optionBar && m_optionBarOld->isChecked() != optionBar->IsOldLayout())
        optionBar->SetOldLayout(m_optionBarOld->isChecked());
    CCursorManager* cursors = GetCursorManager();
    // Collects both cursor changes, shape and image, so the active view is nudged at most once.
    bool cursorsChanged = false;
    if (cursors && m_penShapeCursor->isChecked() != cursors->IsPenShapeCursorOn()) {
        cursors->SetPenShapeCursorOn(m_penShapeCursor->isChecked());
        cursors->ExchangePenShapeCursor(true);
        cursorsChanged = true;
    }
    // Names that differ only by case are different files here.
    const std::string toolBarPath = m_paths[kToolBarImage]->text().toStdString();
    if (!IsSamePath(toolBarPath, CToolBarManager::GetToolBarImagePath())) {
        // The path has to be set before LoadImages, which takes no argument and so depends on the
        // stored one.
        CToolBarManager::SetToolBarImagePath(toolBarPath);
        CToolBarManager::Get().LoadImages();
        if (frame) frame->repaint();
    }
    const std::string cursorPath = m_paths[kCursorImage]->text().toStdString();
    if (cursors && !IsSamePath(cursorPath, cursors->GetCursorImagePath())) {
        cursors->SetCursorImagePath(cursorPath);
        cursors->ReloadCursors();
        cursorsChanged = true;
    }
    // The view under the pointer shows the new cursor before the mouse moves.
    if (cursorsChanged) NudgeActiveViewCursor();

    EngineSettings& engine = GetEngineSettings();
    const RGBTRIPLE marginColor = ToTriple(m_marginColor->GetColor());
    const RGBTRIPLE grilleColor = ToTriple(m_grilleColor->GetColor());
    const bool grille = m_grilleEnable->isChecked();
    if (marginColor != engine.marginBGColor || grilleColor != engine.marginGrilleColor ||
        grille != engine.marginGrilleEnable) {
        // The engine fields are assigned first because the ini writes below take the colours from
        // them, and the margin pattern is rebuilt last, once all three values are in force.
        engine.marginBGColor = marginColor;
        engine.marginGrilleColor = grilleColor;
        engine.marginGrilleEnable = grille;
        const CIniFile design(kDesignIni);
        design.ExchangeColor(true, "", "MarginBGColor", engine.marginBGColor);
        design.ExchangeColor(true, "", "MarginGrilleColor", engine.marginGrilleColor);
        design.WriteBool({}, "MarginGrilleEnable", grille);
        CImageEditor::BuildMarginPattern(true);
    }
}
