/*
 * Fills the page from the view shell, the main frame, the engine settings and Window.ini, and
 * writes the choices back when the page is applied. Radio buttons carry their setting's value as
 * group id, counted from 0, so checkedId() can be stored without a table. The view manager and the
 * frame may be null: the constructor then shows a default, and applying leaves their settings
 * alone.
 */
#include "app/CConfigSheetWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/CBitBltBenchDlg.h"
#include "app/CMainFrame.h"
#include "core/CIniFile.h"
#include "engine/EngineSettings.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ZoomFunctions.h"
#include "view/ui/ZoomComboBox.h"

namespace {

constexpr const char* kWindowIni = "Config\\Window.ini";
constexpr const char* kZoomIni = "Config\\Zoom.ini";
constexpr int kFixedZoom = 1325;

}  // namespace

CConfigSheetWindow::CConfigSheetWindow(QWidget* parent) : CConfigSheet(parent) {
    const CRuvo2ViewManager* views = GetViewManager();
    CMainFrame* frame = GetMainFrame();
    const EngineSettings& engine = GetEngineSettings();
    m_maximize =
        AddCheck(1323, "新しいウィンドウを最大化する(&B)", views && views->GetShell().values.maximizeOnNewWindow);
    m_scrollToCenter =
        AddCheck(1324, "画像端がウィンドウ中央へ来るまでスクロール出来るようにする(&S)", engine.scrollMargeToCenter);
    // Without a frame the two restore flags show as checked; ApplyConfigPage stores them only when
    // there is a frame, so this default is not written.
    m_everyScreenSize =
        AddCheck(1213, "スクリーンサイズ毎に状態を保持する(&W)", frame ? frame->RestoreEveryScreenSizeFlag() : true);
    m_restoreImages = AddCheck(1214, "起動時に前回の作業状態（開いていた画像など）を復元(&R)",
                               frame ? frame->RestoreImgFileFlag() : true);
    m_view32Bit = AddCheck(1215, "32ビットで表示(&3) （RUVO2の再起動が必要）",
                           CIniFile(kWindowIni).GetBool({}, "View32Bit", false));
    auto* bench = new QPushButton("32Bit性能診断", this);
    bench->setObjectName("1084");
    connect(bench, &QPushButton::clicked, this, [this] { CBitBltBenchDlg(this).exec(); });
    auto* benchRow = new QWidget(this);
    auto* benchLayout = new QHBoxLayout(benchRow);
    benchLayout->setContentsMargins(0, 0, 0, 0);
    benchLayout->addWidget(bench);
    benchLayout->addStretch();
    AddWidget(benchRow);

    const ZoomSettings& zoom = engine.zoom;
    auto* newZoom = new QGroupBox("新しいウィンドウの表示倍率(&Z)", this);
    auto* newZoomLayout = new QVBoxLayout(newZoom);
    // Only the first choice comes from AddRadios, with id 0, because it shares a row with the zoom
    // list; the second is added by hand below with id 1.
    m_zoomMode = AddRadios(newZoom, {{kFixedZoom, "常に指定した倍率(&T) : "}}, zoom.initZoomMode);
    m_zoomFixed = new QComboBox(newZoom);
    m_zoomFixed->setObjectName("1328");
    FillZoomComboBox(*m_zoomFixed, GetMinZoomLevel());
    SelectZoomInComboBox(*m_zoomFixed, zoom.initZoomFixed);
    auto* fixedRow = new QHBoxLayout;
    fixedRow->addWidget(m_zoomMode->button(0));
    fixedRow->addWidget(m_zoomFixed);
    fixedRow->addStretch();
    newZoomLayout->addLayout(fixedRow);
    auto* last = new QRadioButton("最後に編集していたウィンドウの表示倍率(&L)", newZoom);
    last->setObjectName("1059");
    m_zoomMode->addButton(last, 1);
    last->setChecked(zoom.initZoomMode == 1);
    newZoomLayout->addWidget(last);
    // idClicked comes from user clicks and not from setChecked, so the starting state needs the
    // direct EnableZoomList call below.
    connect(m_zoomMode, &QButtonGroup::idClicked, this, [this] { EnableZoomList(); });
    AddWidget(newZoom);
    EnableZoomList();

    auto* keep = new QGroupBox("メニュー（キーボード）から倍率を変更する際に保持する位置(&O)", this);
    auto* keepLayout = new QVBoxLayout(keep);
    m_zoomForMenu = AddRadios(keep, {{1326, "左上(&U)"}, {1311, "中央(&E)"}}, zoom.zoomModeForMenu);
    m_zoomWithCursor = AddRadios(keep,
                                 {{1327, "マウス位置の影響を受けない(&N)"},
                                  {1101, "マウス位置を中央に倍率変更(&C)"},
                                  {1102, "マウス位置を保持して倍率変更(&A)"}},
                                 zoom.zoomModeWithCursor);
    // Each group is exclusive by itself, so the box holds one choice per row; without groups the
    // five radios of one parent would exclude each other.
    for (QButtonGroup* group : {m_zoomForMenu, m_zoomWithCursor}) {
        auto* row = new QHBoxLayout;
        for (QAbstractButton* button : group->buttons()) row->addWidget(button);
        row->addStretch();
        keepLayout->addLayout(row);
    }
    AddWidget(keep);
}

// The number in each pair becomes the object name only; the group id is the position in the list.
// With 1327, 1101, 1102 and checked 2, the button 1102 is checked and checkedId() gives 2. A
// checked value outside the list leaves the group without a choice.
QButtonGroup* CConfigSheetWindow::AddRadios(QWidget* box,
                                            const std::initializer_list<std::pair<int, const char*>>& buttons,
                                            int checked) {
    auto* group = new QButtonGroup(box);
    int value = 0;
    for (const auto& [id, text] : buttons) {
        auto* radio = new QRadioButton(text, box);
        radio->setObjectName(QString::number(id));
        radio->setChecked(value == checked);
        group->addButton(radio, value++);
    }
    return group;
}

// The list is also disabled when no radio is checked, as checkedId() is then -1.
void CConfigSheetWindow::EnableZoomList() { m_zoomFixed->setEnabled(m_zoomMode->checkedId() == 0); }

void CConfigSheetWindow::ApplyConfigPage() {
    CMainFrame* frame = GetMainFrame();
    CRuvo2ViewManager* views = GetViewManager();
    if (views && m_maximize->isChecked() != views->GetShell().values.maximizeOnNewWindow) {
        views->GetShell().values.maximizeOnNewWindow = m_maximize->isChecked();
        if (frame) frame->ExchangeViewWindowSettings(true);
    }
    EngineSettings& engine = GetEngineSettings();
    StoreIfChanged(engine.scrollMargeToCenter, m_scrollToCenter->isChecked(), kWindowIni, "ScrollMargeToCenter");
    if (frame) {
        StoreIfChanged(frame->RestoreEveryScreenSizeFlag(), m_everyScreenSize->isChecked(), kWindowIni,
                       "RestoreEveryScreenSize");
        StoreIfChanged(frame->RestoreImgFileFlag(), m_restoreImages->isChecked(), kWindowIni, "RestoreImgFile");
    }
    // Written on every apply, changed or not: the page keeps no earlier value to compare with.
    CIniFile(kWindowIni).WriteBool({}, "View32Bit", m_view32Bit->isChecked());

    ZoomSettings& zoom = engine.zoom;
    // checkedId() is -1 when the stored mode matched no button and none was clicked; max turns
    // that into 0, so a stored 5 becomes 0 on apply.
    const int mode = std::max(0, m_zoomMode->checkedId());
    if (mode != zoom.initZoomMode) {
        zoom.initZoomMode = mode;
        CIniFile(kZoomIni).WriteInt({}, "InitZoomMode", mode);
    }
    // Without a current entry the old zoom stays; an empty currentData() would give 0 instead.
    const int fixed = m_zoomFixed->currentIndex() >= 0 ? m_zoomFixed->currentData().toInt() : zoom.initZoomFixed;
    if (fixed != zoom.initZoomFixed) {
        zoom.initZoomFixed = fixed;
        CIniFile(kZoomIni).WriteInt({}, "InitZoomFixed", fixed);
    }
    StoreIfChanged(zoom.zoomModeForMenu, std::max(0, m_zoomForMenu->checkedId()), kZoomIni, "ZoomModeForMenu");
    StoreIfChanged(zoom.zoomModeWithCursor, std::max(0, m_zoomWithCursor->checkedId()), kZoomIni, "ZoomModeWithCursor");
}
