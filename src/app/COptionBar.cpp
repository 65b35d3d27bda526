/*
 * Builds the tool option bar: creates a widget per control id, lays out the ones asked for, and
 * carries values between them, the active view's tool and the settings. The constructor runs
 * InitControls before the connecting steps, because those look the widgets up in m_controls, the
 * id-to-widget map shared by the methods here. LayoutOptionBar then shows a chosen set at pixel
 * positions derived from dialog units. User input travels out through Qt signals, the setters
 * bring state back in, and an event filter on the controls hands Enter to the view.
 */
#include "app/COptionBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/CToolBarManager.h"
#include "controls/CColorWnd.h"
#include "controls/CFontComboBox.h"
#include "controls/CHistroyComboBox.h"
#include "controls/CNumericEdit.h"
#include "controls/CUnicodeWnd.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"
#include "view/CFillSources.h"
#include "view/CImageTool.h"
#include "view/CImageToolSelect.h"
#include "view/CImageToolSelectText.h"
#include "view/CRuvo2View.h"
#include "view/DragGeometry.h"
#include "view/OptionBarIds.h"
#include "view/ui/CViewComboBox.h"
#include "view/ui/ZoomComboBox.h"

using namespace OptionBarIds;

namespace {

// Texts of the labels, checks and buttons by id. InitControls creates one widget per entry and
// takes its type from the layout template. An id listed here must not also be a number field or a
// list, since the later steps would replace its entry in m_controls.
const std::map<int, const char*>& Captions() {
    static const std::map<int, const char*> captions = {
        {137, "ズーム"},
        {139, "ペン幅"},
        {142, "効果度"},
        {145, "形状"},
        {147, "確率"},
        {150, "ペン効果"},
        {33084, "範囲効果"},
        {153, "処理"},
        {157, "角の丸み"},
        {161, "スタイル"},
        {163, "テクスチャ"},
        {169, "グラデーション"},
        {174, "要素数"},
        {177, "精度"},
        {33172, "ぼかしモード"},
        {33188, "強度"},
        {33190, "クリッピング"},
        {221, "判別レイヤ"},
        {212, "破線"},
        {214, "段"},
        {200, "フォント名"},
        {202, "文字列"},
        {204, "文字サイズ"},
        {188, "横幅"},
        {182, "縦幅"},
        {184, "角度"},
        {33085, "選択時の色判定"},
        {152, "編集単位1使用"},
        {220, "編集単位2使用"},
        {156, "範囲背景色を透過"},
        {33089, "ドット数を揃える"},
        {160, "長方形の内側に描画"},
        {165, "中心から"},
        {168, "正方形"},
        {33154, "図形を閉じる"},
        {216, "アンチエイリアス"},
        {219, "可視レイヤと合成"},
        {228, "角の削除"},
        {180, "自動スクロール"},
        {166, "クリックした位置を中心に拡大"},
        {167, "長方形指定による拡大"},
        {196, "ウィンドウサイズを変更"},
        {207, "右側のフローティングウィンドウをクリッピング"},
        {226, "マウスカーソルを移動"},
        {227, "ダブルクリックで中央へ"},
        {217, "ランダム効果"},
        {224, "左右反転"},
        {225, "上下反転"},
        {194, "線形補間"},
        {195, "縦横比を保持"},
        {33192, "詳細..."},
        {206, "詳細設定(&S)"},
        {193, "詳細設定(&S)..."},
        {218, "詳細設定(&S)"},
        {186, "決定"},
        {187, "キャンセル"},
    };
    return captions;
}

// One row of a list. The data travels with the row, so lookups through itemData or findData do not
// depend on the row's place.
struct ListItem {
    const char* text;
    int data;
    int image = -1;  // in the command image list
};

const std::map<int, std::vector<ListItem>>& ListItems() {
    static const std::map<int, std::vector<ListItem>> items = {
        {146, {{"円形", 0, 100}, {"正方形", 1, 101}, {"水平線", 2, 102}, {"垂直線", 3, 103}}},
        {151,
         {{"無し", 0, 50},
          {"半透明", 1, 104},
          {"明るくする", 2, 105},
          {"暗くする", 3, 106},
          {"色番号を足す", 4, 107},
          {"色番号を引く", 5, 108},
          {"置き換える", 6, 109},
          {"RGB値を足す", 7, 111},
          {"RGB値を引く", 8, 112}}},
        {154, {{"新規", 0, 113}, {"加える", 1, 114}, {"削る", 2, 115}, {"交差", 3, 117}, {"枠移動", 4, 116}}},
        {33086,
         {{"無し", 0, 50},
          {"背景色は選択しない", 1, 87},
          {"背景色だけを選択", 2, 88},
          {"描画色は選択しない", 3, 89},
          {"描画色だけを選択", 4, 90}}},
        {33173, {{"通常", 0, 71}, {"こする", 1, 85}}},
        {162, {{"通常", 0, 92}, {"内縁", 1, 93}, {"外縁", 2, 94}, {"水平線", 3, 95}, {"垂直線", 4, 96}}},
        {33191,
         {{"無し", 0, 50},
          {"編集単位1", 1, 144},
          {"編集単位2", 2, 159},
          {"中グリッド", 3, 141},
          {"大グリッド", 4, 142},
          {"編集画面", 5, 143}}},
        {170,
         {{"無し", 0, 50},
          {"線形", 1, 230},
          {"長方形", 2, 231},
          {"正方形", 3, 232},
          {"円形", 4, 233},
          {"放射", 5, 234}}},
        {222, {{"編集レイヤ", 0, 237}, {"可視レイヤ", 1, 238}, {"可視（下を除く）", 2, 239}}},
        {164, {{"無し", 0}}},
    };
    return items;
}

// Numeric fields: id, up-down, range, start. The stretch-rotate tool's width,
// height and angle (181, 183, 185) are read by nothing and keep what is typed.
struct NumberField {
    // edit and upDown are the ids of the two widgets that make up one field; InitControls joins
    // them through CEditInt::Init.
    int edit, upDown, minimum, maximum, start;
};
constexpr NumberField kNumberFields[] = {
    {141, 140, 1, 100, 1},   {143, 144, 0, 0, 0},      {158, 159, 0, 100, 0},        {178, 179, 3, 10000, 60},
    {175, 176, 3, 100, 3},   {148, 149, 1, 10000, 50}, {33187, 33189, 1, 100, 50},   {203, 205, 1, 256, 16},
    {181, 189, 0, 32767, 0}, {183, 190, 0, 32767, 0},  {185, 191, -32767, 32767, 0},
};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The font list (199), the dash and step histories (213, 215), the texture
// list of open views (164) and the plain zoom list (138).
QComboBox* MakeSpecialCombo(int id, QWidget* parent) {
    if (id == 199) {
        auto* fonts = new CFontComboBox(parent);
        fonts->setEditable(true);
        return fonts;
    }
    if (id == 213 || id == 215) {
        auto* history = new CHistroyComboBox(parent);
        history->lineEdit()->setMaxLength(128);
        return history;
    }
    if (id == 164) {
        auto* views = new CViewComboBox(parent);
        views->m_hasNoneEntry = true;
        return views;
    }
    return new QComboBox(parent);
}

}  // namespace

bool ReadOptionBarOldLayout() {
    // A value that does not start with '1' selects the normal layout, not the single row.
    return CIniFile("Config\\Design.ini").GetString("General", "OptBarOld").starts_with('1');
}

void WriteOptionBarOldLayout(bool singleRow) {
    CIniFile("Config\\Design.ini").WriteString("General", "OptBarOld", singleRow ? "1" : "0");
}

namespace {

// Holds the controls' page at its full size. The bar may be narrower than the
// page, so it never forces the frame wider; the page is then cut at the right.
class COptionBarClip : public QWidget {
public:
    // As a child of the clip the page is cut off at the clip's edges by Qt, and is deleted
    // together with it.
    COptionBarClip(QWidget* page, QWidget* parent) : QWidget(parent), m_page(page) { page->setParent(this); }
    QSize sizeHint() const override { return m_page->size(); }
    // Width 0 lets the bar shrink freely, while the page's full height is still demanded.
    QSize minimumSizeHint() const override { return {0, m_page->height()}; }

private:
    QWidget* m_page;
};

}  // namespace

COptionBar::COptionBar(Owner owner, QWidget* parent)
    : QToolBar(Text("オプションバー"), parent), m_owner(std::move(owner)), m_page(new QWidget(this)) {
    setObjectName("OptionBar");
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    setFloatable(false);
    CToolBarManager::Get().FollowBarLock(*this);
    // From here on the clip is the parent of m_page. ApplySize and LayoutOptionBar call
    // updateGeometry on that parent, so the clip has to be in place before they run.
    addWidget(new COptionBarClip(m_page, this));
    const QFontMetrics metrics(m_page->font());
    // Average character width by the Windows rule for dialog units: 52 letters measuring 364
    // pixels give 364 / 26 = 14, then (14 + 1) / 2 = 7. The lower bound of 1 keeps a very small
    // font from giving a unit of 0.
    m_metrics.baseX =
        std::max(1, (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2);
    m_metrics.baseY = std::max(1, metrics.height());
    m_metrics.singleRow = ReadOptionBarOldLayout();
    InitControls();
    Connect();
    ConnectSettings();
    ConnectDrawToolOptions();
    // Fills in barHeight, so it comes before the first layout, which works from m_metrics. That
    // layout gets an empty list and leaves the controls hidden until a tool's set arrives.
    ApplySize();
    LayoutOptionBar({});
}

COptionBar::~COptionBar() = default;

void COptionBar::InitControls() {
    for (const auto& [id, caption] : Captions()) {
        const OptionBarKind kind = OptionBarTemplateControl(id).kind;
        QWidget* control = nullptr;
        if (kind == OptionBarKind::Label)
            control = new QLabel(Text(caption), m_page);
        else if (kind == OptionBarKind::Check)
            control = new QCheckBox(Text(caption), m_page);
        else
            control = new QPushButton(Text(caption), m_page);
        m_controls[id] = control;
        TakeMnemonic(control);
    }
    for (const NumberField& field : kNumberFields) {
        auto* upDown = new CUpDown(m_page);
        auto* edit = new CEditInt(m_page);
        edit->Init({}, {}, nullptr, field.start, field.minimum, field.maximum, upDown);
        m_controls[field.edit] = edit;
        m_controls[field.upDown] = upDown;
    }
    for (int id : {138, 146, 151, 154, 33086, 33173, 162, 33191, 170, 222, 164, 199, 213, 215}) {
        const auto found = ListItems().find(id);
        // Lists with fixed icon rows become CComboBoxIL. Id 164 has an entry in ListItems too but
        // offers the open views, so it is kept out; 138, 199, 213 and 215 have no entry.
        const bool icons = found != ListItems().end() && id != 164;
        QComboBox* box = icons ? new CComboBoxIL(m_page) : MakeSpecialCombo(id, m_page);
        if (id == 138) FillZoomComboBox(*box, -100);
        if (auto* views = qobject_cast<CViewComboBox*>(box)) {
            views->SyncItemCount();
            views->SelectView(nullptr);
            // Kept by pointer: a closing view has left the registry when the bar hears of it.
            connect(views, &QComboBox::activated, this, [this, views](int entry) {
                m_textureView = views->ViewOfEntry(entry);
                GetFillSources().SetTextureView(views->ViewOfEntry(entry));
                ApplyFillSourceRules();
            });
        } else if (auto* list = qobject_cast<CComboBoxIL*>(box)) {
            for (const ListItem& item : found->second) list->AddItem(Text(item.text), item.image, item.data);
            if (id == kEffectCombo || id == 33086) list->SetRemembered(1);
        } else if (found != ListItems().end()) {
            for (const ListItem& item : found->second) box->addItem(Text(item.text), item.data);
        }
        m_controls[id] = box;
    }
    m_controls[201] = new QLineEdit(m_page);
    m_textField = std::make_unique<CUnicodeEditWnd>();
    m_textField->Attach(m_controls[201]);
    m_controls[kQuickTextEdit] = new QLineEdit(m_page);
    m_quickTextField = std::make_unique<CUnicodeEditWnd>();
    m_quickTextField->Attach(m_controls[kQuickTextEdit]);
    // Runs last so that the controls of all the steps above get their id as object name, their
    // help texts and the event filter. They start hidden, and LayoutOptionBar shows the ones
    // needed.
    for (auto& [id, control] : m_controls) {
        control->setObjectName(QString::number(id));
        control->setStatusTip(QString::fromStdString(GetCommandPrompt(id)));
        if (const auto tip = GetCommandToolTip(id)) control->setToolTip(QString::fromStdString(*tip));
        control->installEventFilter(this);
        control->hide();
    }
}

void COptionBar::Connect() {
    // The tool is looked up anew at each signal, because the active view can change, or be
    // missing, after the connection is made.
    const auto tool = [this] { return ActiveTool(); };
    connect(GetEditInt(kPenSizeEdit), &CEditInt::valueEdited, this, [tool](int size) {
        if (CImageTool* t = tool()) t->SetPenSize(size);
    });
    auto* shape = static_cast<QComboBox*>(GetControl(kPenShapeCombo));
    connect(shape, &QComboBox::activated, this, [tool](int index) {
        // The shape is passed as its row number, unlike the effect below, which passes the row's
        // data. The order of the shape rows is therefore part of the meaning.
        if (CImageTool* t = tool()) t->SetPenShape(index);
    });
    auto* effect = static_cast<QComboBox*>(GetControl(kEffectCombo));
    connect(effect, &QComboBox::activated, this, [tool, effect](int index) {
        if (CImageTool* t = tool()) t->SetEffect(effect->itemData(index).toInt());
    });
    auto* unit1 = static_cast<QCheckBox*>(GetControl(kEditUnitCheck));
    auto* unit2 = static_cast<QCheckBox*>(GetControl(kEditUnit2Check));
    // The switches snap every tool; with "EditUnitEveryTool" the tool keeps them too.
    const auto exclusive = [](QCheckBox* mine, QCheckBox* other, bool first) {
        // Ticking one box turns the other off. With unit 2 ticked, a click on unit 1 unticks box 2
        // and stores its setting as false, then stores setting 1 as true. The other setting has to
        // be stored here because setChecked emits no clicked signal, so the other box's handler
        // does not run.
        const bool on = mine->isChecked();
        if (on && other->isChecked()) {
            other->setChecked(false);
            first ? SetUseEditUnit2Setting(false) : SetUseEditUnitSetting(false);
        }
        first ? SetUseEditUnitSetting(on) : SetUseEditUnit2Setting(on);
    };
    // Bound to clicked rather than toggled, so SyncEditUnitChecks can set the boxes without
    // writing the settings back.
    connect(unit1, &QCheckBox::clicked, this, [=] { exclusive(unit1, unit2, true); });
    connect(unit2, &QCheckBox::clicked, this, [=] { exclusive(unit2, unit1, false); });
    ConnectSelectionControls();
}

void COptionBar::ConnectSelectionControls() {
    auto* operation = static_cast<QComboBox*>(GetControl(kSelectOperationCombo));
    connect(operation, &QComboBox::activated, this, [operation](int index) {
        // The operation goes into the shared selection settings rather than to the active tool, so
        // no view has to be open.
        GetSelectToolSettings().operation = uint8_t(operation->itemData(index).toInt());
    });
    auto* filter = static_cast<QComboBox*>(GetControl(kSelectFilterCombo));
    connect(filter, &QComboBox::activated, this,
            [filter](int index) { GetEngineSettings().selectFilter = uint8_t(filter->itemData(index).toInt()); });
    // "詳細設定(&S)..." of the text-shape selection tool.
    if (auto* detail = qobject_cast<QPushButton*>(GetControl(193)))
        connect(detail, &QPushButton::clicked, this, [this] {
            // The cast gives null for another tool or for none, and the click then does nothing.
            if (auto* text = dynamic_cast<CImageToolSelectText*>(ActiveTool())) text->OpenTextDialog();
        });
    auto* quick = static_cast<QLineEdit*>(GetControl(kQuickTextEdit));
    // textEdited reports the user's typing only; a text placed with setText is not sent back to
    // the tool this way.
    connect(quick, &QLineEdit::textEdited, this, [this, quick] {
        if (auto* text = dynamic_cast<CImageToolSelectText*>(ActiveTool()))
            text->OnQuickTextChanged(quick->text().toStdU16String());
    });
}

QWidget* COptionBar::GetControl(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

// Null when the id is unknown or belongs to another type of control.
CEditInt* COptionBar::GetEditInt(int id) const { return qobject_cast<CEditInt*>(GetControl(id)); }

// Null when the owner gave no callback or no view is active, so callers must test the result.
CImageTool* COptionBar::ActiveTool() const {
    CRuvo2View* view = m_owner.activeView ? m_owner.activeView() : nullptr;
    return view ? view->GetTool() : nullptr;
}

// Gives the layout a control's size in pixels. The template's size in dialog units is the starting
// point, and the text or the style may widen it. An id without a widget yields an empty control.
OptionBarControl COptionBar::PixelControl(int id) const {
    OptionBarControl control = OptionBarTemplateControl(id);
    QWidget* widget = GetControl(id);
    if (!widget) return {};
    int width = m_metrics.DuX(control.width);
    int height = m_metrics.DuY(control.height);
    const QFontMetrics metrics(widget->font());
    switch (control.kind) {
    // The template's allowance for a box and its gap is narrower than some
    // styles draw them, so what the style asks for counts too.
    case OptionBarKind::Label:
        width = std::max(metrics.horizontalAdvance(static_cast<QLabel*>(widget)->text()) + m_metrics.DuX(1),
                         widget->sizeHint().width());
        break;
    case OptionBarKind::Check:
        width = std::max(metrics.horizontalAdvance(static_cast<QCheckBox*>(widget)->text()) + m_metrics.DuX(11),
                         widget->sizeHint().width());
        break;
    case OptionBarKind::List:
        // The template's height is set aside for lists; they all get 13 units.
        height = m_metrics.DuY(13);
        // The lists of fixed items show the longest of them whole.
        if (qobject_cast<CComboBoxIL*>(widget)) width = std::max(width, widget->sizeHint().width());
        break;
    // The other kinds keep the template's size.
    default: break;
    }
    return {control.kind, width, height};
}

// Sizes the page to the default for the current metrics. The width is provisional, because
// LayoutOptionBar may widen the page to fit its controls.
void COptionBar::ApplySize() {
    const OptionBarSize size = OptionBarDefaultSize(m_metrics, int(logicalDpiY()));
    m_metrics.barHeight = size.height;
    m_page->setFixedSize(size.width, size.height);
    m_page->parentWidget()->updateGeometry();
}

void COptionBar::SetOldLayout(bool singleRow) {
    // The new row mode must be in the metrics before ApplySize, which derives the bar height from
    // them, and the layout after it.
    m_metrics.singleRow = singleRow;
    ApplySize();
    // LayoutOptionBar assigns its argument to m_lastLayout, which here means to itself;
    // std::vector allows that.
    LayoutOptionBar(m_lastLayout);
    WriteOptionBarOldLayout(singleRow);
}

// Replaces the set of controls the bar shows. The ids are remembered first, so that SetOldLayout
// can repeat the layout with other metrics. Controls left out of the list end up hidden, though
// they keep their values.
void COptionBar::LayoutOptionBar(const std::vector<int>& controls) {
    m_lastLayout = controls;
    // The pattern histories are loaded only when one of their lists is about to appear.
    if (std::find(controls.begin(), controls.end(), kDashCombo) != controls.end() ||
        std::find(controls.begin(), controls.end(), kStepCombo) != controls.end())
        LoadPatternHistories();
    RefreshDrawToolOptions();
    // Painting is held back while controls are hidden, moved and shown, to avoid flicker. It must
    // be turned on again at the end, so an early return in between would leave the page frozen.
    m_page->setUpdatesEnabled(false);
    for (auto& [id, control] : m_controls) control->hide();
    // The layout measures controls through this callback, so the text and font in force at this
    // moment decide the widths.
    COptionBarLayout layout(m_metrics, [this](int id) { return PixelControl(id); });
    layout.AddIds(controls);
    for (const OptionBarPlacement& placed : layout.Placements()) {
        QWidget* control = GetControl(placed.id);
        const OptionBarRect& r = placed.rect;
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setAlignment(placed.leftAligned ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        control->setGeometry(r.x, r.y, r.width, r.height);
        control->show();
        // The up-down stands at the right end of the field the layout sized for both.
        if (auto* edit = qobject_cast<CEditInt*>(control)) {
            for (auto& [id, other] : m_controls) {
                auto* upDown = qobject_cast<CUpDown*>(other);
                if (!upDown || upDown->GetBuddy() != edit) continue;
                // The up-down takes 9 units but at most half of the field. If DuX(9) gives 16, a
                // field 60 wide is split into 44 and 16, and one 20 wide into 10 and 10.
                const int spin = std::min(r.width / 2, m_metrics.DuX(9));
                edit->setGeometry(r.x, r.y, r.width - spin, r.height);
                upDown->setGeometry(r.x + r.width - spin, r.y, spin, r.height);
                upDown->show();
            }
        }
    }
    // A wider font than the template's must not cut off the last controls.
    int right = 0;
    for (const OptionBarPlacement& placed : layout.Placements()) right = std::max(right, placed.rect.Right());
    const OptionBarSize size = OptionBarDefaultSize(m_metrics, int(logicalDpiY()));
    // Starting from the default width each time lets the page shrink again after a wide layout.
    // With a default of 900, a last control ending at 950 and DuX(6) giving 10, the page becomes
    // 960 wide.
    m_page->setFixedSize(std::max(size.width, right + m_metrics.DuX(6)), size.height);
    m_page->parentWidget()->updateGeometry();
    m_page->setUpdatesEnabled(true);
}

int COptionBar::GetOptionBarZoomIndex() { return static_cast<QComboBox*>(GetControl(kZoomCombo))->currentIndex(); }

// Applies a tool's description of the effect field. The label changes unless keepLabel is set, the
// enabled state goes to label, edit and up-down alike, and range and value are touched only with
// setUp.
void COptionBar::SetEffectField(const EffectFieldState& field) {
    CEditInt* edit = GetEditInt(kEffectDegreeEdit);
    if (!field.keepLabel)
        static_cast<QLabel*>(GetControl(kEffectDegreeLabel))->setText(QString::fromStdString(field.label));
    for (int id : {kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin}) GetControl(id)->setEnabled(field.enabled);
    if (field.setUp) {
        auto* upDown = static_cast<CUpDown*>(GetControl(kEffectDegreeSpin));
        edit->Init({}, {}, nullptr, field.initial, field.minimum, field.maximum, upDown);
        // Set after Init, which is given the start value, so that the current value is the one
        // that remains.
        edit->SetValue(field.value);
    }
}

void COptionBar::SetOptionBarCheck(int control, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(GetControl(control))) box->setChecked(checked);
    // Called once the box has its new state, and for this one control only.
    if (control == kAutoWindowSizeCheck) UpdateClipFloatWndCheck();
}

void COptionBar::SelectOptionBarComboData(int control, int value) {
    auto* box = qobject_cast<QComboBox*>(GetControl(control));
    if (!box) return;
    // Searches by the rows' data, not by position. A value the list does not have leaves the
    // selection as it was.
    const int index = box->findData(value);
    if (index >= 0) box->setCurrentIndex(index);
}

void COptionBar::SyncEditUnitChecks(bool use1, bool use2) {
    SetOptionBarCheck(kEditUnitCheck, use1);
    SetOptionBarCheck(kEditUnit2Check, use2);
}

void COptionBar::SetPenSize(int change, bool relative) {
    CEditInt* edit = GetEditInt(kPenSizeEdit);
    // isVisibleTo asks whether the field belongs to the current layout, and is true even while the
    // bar itself is hidden.
    if (!edit->isVisibleTo(this) || !edit->isEnabled()) return;
    const int size = relative ? edit->m_value + change : change;
    // A size out of range is refused, not clamped: at size 1 a relative change of -1 gives 0 and
    // the field stays at 1.
    if (size < 1 || size > 100) return;
    edit->setText(edit->FormatValue(size));
    // A pen-shaped cursor shows the new width before the mouse moves.
    if (CRuvo2View* view = m_owner.activeView ? m_owner.activeView() : nullptr) view->NudgeCursor();
}

void COptionBar::SetOptionBarText(int control, const std::u16string& text) {
    CUnicodeString value;
    value.Assign(text.c_str(), int(text.size()));
    // The quick text field is also set through its wrapper; after that, this id goes on to
    // SetDrawTextField like the others.
    if (control == kQuickTextEdit) m_quickTextField->SetTextSilentlyW(value);
    SetDrawTextField(control, QString::fromStdU16String(text));
}

void COptionBar::SetOptionBarNumber(int control, int value) {
    if (auto* edit = qobject_cast<CEditInt*>(GetControl(control))) edit->SetValue(value);
}

bool COptionBar::GetOptionBarComboData(int control, int& value) {
    auto* box = qobject_cast<QComboBox*>(GetControl(control));
    // A list that is not in the current layout, is disabled or has nothing selected gives false,
    // and value is left untouched.
    if (!box || !box->isVisibleTo(this) || !box->isEnabled() || box->currentIndex() < 0) return false;
    value = box->currentData().toInt();
    return true;
}

void COptionBar::TakeFocusFromOptionBar(CRuvo2View&) {
    // isAncestorOf(nullptr) is false, so nothing happens when no widget has the focus. Focus
    // outside the bar is left where it is.
    if (!isAncestorOf(QApplication::focusWidget()) || !m_owner.focusActiveView) return;
    // Ends an unfinished input method composition before the focus leaves the text field.
    QGuiApplication::inputMethod()->reset();
    m_owner.focusActiveView();
}

// Must run after the button has its text, because Qt installs the shortcut from the '&' when the
// text is set. Setting a new text later would bring the shortcut back.
void COptionBar::TakeMnemonic(QWidget* control) {
    // The button's own mnemonic would act in the whole frame (Alt+S of
    // "詳細設定(&S)" against the selection menu's title): the bar answers it
    // as a key of its own, with the focus inside the bar only.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setShortcut(QKeySequence());
}

QAbstractButton* COptionBar::MnemonicButton(const QKeyEvent& key) const {
    // Accepts Alt alone: Alt+Shift+S is refused, while the keypad flag is ignored. A press of the
    // Alt key itself is no mnemonic either.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key.key() == Qt::Key_Alt) return nullptr;
    const QKeySequence typed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
    for (const auto& [id, control] : m_controls) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        // Several buttons carry "(&S)", so visibility decides which one answers Alt+S. A text
        // without '&' gives an empty sequence, which cannot equal the typed one.
        if (button && button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == typed)
            return button;
    }
    return nullptr;
}

// Tells whether PressMnemonic would find a button, without pressing it.
bool COptionBar::IsMnemonic(const QKeyEvent& key) const { return MnemonicButton(key) != nullptr; }

bool COptionBar::PressMnemonic(const QKeyEvent& key) {
    QAbstractButton* button = MnemonicButton(key);
    if (!button) return false;
    button->setFocus(Qt::ShortcutFocusReason);
    // animateClick presses and releases the button, so handlers connected to clicked run as they
    // do for the mouse.
    button->animateClick();
    return true;
}

bool COptionBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // InitControls put this filter on the controls, so Enter in a field or list returns
            // the focus to the view instead of acting on the control.
            if (m_owner.focusActiveView) m_owner.focusActiveView();
            return true;  // consumed even with no view open
        }
    }
    return QToolBar::eventFilter(watched, event);
}

// Accepting the event keeps the double click from passing on to the parent window.
void COptionBar::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
