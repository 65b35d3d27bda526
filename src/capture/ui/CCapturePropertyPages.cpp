/*
 * Builds the pages of the property dialogs and moves values between their fields and patterns,
 * frames or parts. A single page shows one element and writes every field back. A multi page first
 * merges its elements in Collect, shows differing values as blank, partly checked or unselected,
 * and in ApplyTo compares the fields with that merged state to write only what was changed. So
 * ShowElement or Collect has to run before ApplyTo. Delays are kept in the helper frame m_edited,
 * free of the unit on show, and the source of a part in the helper m_template, from which the
 * combos are filled.
 */
#include "capture/ui/CCapturePropertyPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureLimits.h"
#include "capture/ui/CapturePartCombos.h"
#include "controls/C3StateCheck.h"
#include "controls/CNumericEdit.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/DelayUnit.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/FrameCombos.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/CRuvo2View.h"
#include "view/ui/CViewComboBox.h"

namespace {

// QLineEdit counts UTF-16 units while the stored name is UTF-8, so 256 kana take 768 bytes.
constexpr int kNameLimit = 256;

QString U(const char* text) { return QString::fromUtf8(text); }

QLineEdit* NameEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edit1094"));
    edit->setMaxLength(kNameLimit);
    return edit;
}

// Makes a number field with its spin control. The spin is kept in a property of the field, so that
// SpinOf can find it again for Reinit and Row.
CEditInt* IntEdit(QWidget* parent, int id, int defaultValue, int minimum, int maximum, bool blank) {
    auto* edit = new CEditInt(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->m_allowBlank = blank;
    auto* spin = new CUpDown(parent);
    spin->setObjectName(QStringLiteral("spin%1").arg(id));
    edit->setProperty("spin", QVariant::fromValue<QObject*>(spin));
    edit->Init({}, {}, nullptr, defaultValue, minimum, maximum, spin);
    edit->setMinimumWidth(60);
    return edit;
}

// Gives null for a widget without the property, which is how Row tells number fields from other
// widgets.
CUpDown* SpinOf(const QWidget* edit) { return qobject_cast<CUpDown*>(edit->property("spin").value<QObject*>()); }

// Sets the field up again (new default and range) with its own spin control.
void Reinit(CEditInt* edit, int defaultValue, int minimum, int maximum) {
    edit->Init({}, {}, nullptr, defaultValue, minimum, maximum, SpinOf(edit));
}

QCheckBox* Check(QWidget* parent, int id, const char* text, bool threeState) {
    QCheckBox* box = threeState ? new C3StateCheck(parent) : new QCheckBox(parent);
    box->setText(U(text));
    box->setObjectName(QStringLiteral("check%1").arg(id));
    return box;
}

QComboBox* Combo(QWidget* parent, int id) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    return combo;
}

QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
        // The spin control goes right after its field, so callers list only the fields.
        if (CUpDown* spin = SpinOf(widget)) row->addWidget(spin);
    }
    row->addStretch();
    return row;
}

// The cast is unchecked: the box must have been made by Check with threeState set, as on the multi
// pages.
int C3(const QCheckBox* box) { return static_cast<const C3StateCheck*>(box)->GetCheck(); }

// The merged state of a flag: 0 or 1 when all agree, else 2.
void MergeFlag(int& merged, bool first, int value) {
    // The first value replaces what an earlier Collect left. Flags 1, 1, 0, 0 give 1, 1, 2, 2:
    // once 2, the state stays there, since no flag equals 2.
    if (first)
        merged = value;
    else if (merged != value)
        merged = 2;
}

void ShowMergedFlag(QCheckBox* box, int merged) {
    box->setCheckState(merged == 2 ? Qt::PartiallyChecked : merged ? Qt::Checked : Qt::Unchecked);
}

void ShowMergedText(QLineEdit* edit, const CMultiStringState& state) {
    // Differing texts give an empty field, which TextChanged then reads as untouched.
    edit->setText(QString::fromStdString(state.m_allEqual ? state.m_text : std::string()));
}

// When the texts differed, an empty field means no change: for names A and B, typing C renames
// both, and leaving the field empty keeps both. When they agreed, the typed text is compared with
// the common one.
bool TextChanged(const QLineEdit* edit, const CMultiStringState& state) {
    const std::string typed = edit->text().toStdString();
    return state.m_allEqual ? state.IsChanged(typed) : !typed.empty();
}

}  // namespace

// ---- Patterns ----

CCapturePatternPropertySingleChild::CCapturePatternPropertySingleChild(QWidget* parent) : QWidget(parent) {
    m_name = NameEdit(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, "パターン名(&N) : ", m_name), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->setRowStretch(1, 1);
}

void CCapturePatternPropertySingleChild::ShowElement(const CCapturePattern& pattern) {
    m_name->setText(QString::fromStdString(pattern.m_name));
}

void CCapturePatternPropertySingleChild::ApplyTo(CCapturePattern& pattern) const {
    pattern.m_name = m_name->text().toStdString();
}

CCapturePatternPropertyMultiChild::CCapturePatternPropertyMultiChild(QWidget* parent) : QWidget(parent) {
    m_name = NameEdit(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, "パターン名(&N) : ", m_name), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->setRowStretch(1, 1);
}

void CCapturePatternPropertyMultiChild::Collect(const std::vector<const CCapturePattern*>& patterns) {
    // The state is started afresh, so Collect can be called again for another set.
    m_nameState = {};
    for (const CCapturePattern* pattern : patterns) m_nameState.Add(pattern->m_name);
    ShowMergedText(m_name, m_nameState);
}

void CCapturePatternPropertyMultiChild::ApplyTo(CCapturePattern& pattern) const {
    // An unchanged field leaves each pattern its own name.
    if (TextChanged(m_name, m_nameState)) pattern.m_name = m_name->text().toStdString();
}

// ---- Frames ----

CCaptureFramePageBase::CCaptureFramePageBase(int unit, bool multi, QWidget* parent) : QWidget(parent) {
    m_name = NameEdit(this);
    m_use = Check(this, 1212, "アニメーションに使用する", multi);
    m_x = IntEdit(this, 1135, 0, -kCaptureFramePositionLimit, kCaptureFramePositionLimit, multi);
    m_xRelative = Check(this, 1060, "相対", multi);
    m_y = IntEdit(this, 1136, 0, -kCaptureFramePositionLimit, kCaptureFramePositionLimit, multi);
    m_yRelative = Check(this, 1061, "相対", multi);
    // The upper limit depends on the unit, so the field has to be set up again when the unit
    // changes.
    m_delay = IntEdit(this, 1108, 0, 0, GetMaxDelay(unit), multi);
    m_unit = Combo(this, 1109);
    m_after = Combo(this, 1111);
    FillAfterModeCombo(m_after);
    FillDelayUnitCombo(m_unit);
    SelectComboByItemData(m_unit, unit);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, "フレーム名(&N) : ", m_name), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(Label(this, "使用(&U) : ", m_use), 1, 0);
    grid->addWidget(m_use, 1, 1);
    grid->addWidget(Label(this, "表示先(&P) :", m_x), 2, 0);
    grid->addLayout(Row({m_x, new QLabel(QStringLiteral(","), this), m_y}), 2, 1);
    grid->addLayout(Row({m_xRelative, m_yRelative}), 3, 1);
    grid->addWidget(Label(this, "ディレイ(&D) :", m_delay), 4, 0);
    grid->addLayout(Row({m_delay, m_unit}), 4, 1);
    grid->addWidget(Label(this, "表示後(&A) :", m_after), 5, 0);
    grid->addWidget(m_after, 5, 1);
    grid->setRowStretch(6, 1);

    // A typed delay goes into m_edited together with the unit it was typed in. ApplyTo takes the
    // delay from there, not from the number in the field.
    connect(m_delay, &CEditInt::valueEdited, this,
            [this](int value) { m_edited.SetDelay(value, GetSelectedUnit(), false); });
    // Connected last, since filling the combo and selecting the unit above would otherwise call
    // OnUnitChanged in the middle of construction.
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { OnUnitChanged(); });
}

int CCaptureFramePageBase::GetSelectedUnit() const { return m_unit->currentData().toInt(); }

CCaptureFramePropertySingleChild::CCaptureFramePropertySingleChild(int unit, QWidget* parent)
    : CCaptureFramePageBase(unit, false, parent) {}

void CCaptureFramePropertySingleChild::ShowElement(const CCaptureFrame& copy, const CCaptureFrame& listFrame) {
    m_name->setText(QString::fromStdString(copy.m_name));
    m_use->setChecked(copy.m_use != 0);
    m_x->SetValue(copy.m_x.GetValue());
    m_xRelative->setChecked(copy.m_x.IsRelative());
    m_y->SetValue(copy.m_y.GetValue());
    m_yRelative->setChecked(copy.m_y.IsRelative());
    // Both helper frames must be set before ShowDelay, which reads them.
    m_edited = copy;
    m_unedited = listFrame;
    ShowDelay();
    m_after->setCurrentIndex(copy.GetAfterMode());
}

// Shows the edited delay in the selected unit. The default comes from the document's frame and the
// value from the working copy, so the two differ after an edit.
void CCaptureFramePropertySingleChild::ShowDelay() {
    const int unit = GetSelectedUnit();
    Reinit(m_delay, m_unedited.GetDelay(unit), 0, GetMaxDelay(unit));
    m_delay->SetValue(m_edited.GetDelay(unit));
}

void CCaptureFramePropertySingleChild::ApplyTo(CCaptureFrame& frame) const {
    frame.m_name = m_name->text().toStdString();
    frame.m_use = m_use->isChecked() ? 1 : 0;
    frame.m_x.SetValue(m_x->m_value);
    frame.m_x.SetRelative(m_xRelative->isChecked());
    frame.m_y.SetValue(m_y->m_value);
    frame.m_y.SetRelative(m_yRelative->isChecked());
    // The raw delay is copied, because the number in the field depends on the selected unit.
    frame.SetDelayRaw(m_edited.GetDelayRaw());
    // A combo without a selection gives -1, which is taken as mode 0.
    frame.SetAfterMode(std::max(0, m_after->currentIndex()), true);
}

CCaptureFramePropertyMultiChild::CCaptureFramePropertyMultiChild(int unit, QWidget* parent)
    : CCaptureFramePageBase(unit, true, parent) {}

// Merges the frames into one state per field and shows the result. The states are kept as members,
// because ApplyTo compares the fields with them to find what the user changed.
void CCaptureFramePropertyMultiChild::Collect(const std::vector<const CCaptureFrame*>& frames) {
    m_nameState = {};
    // These states add up over calls and must be emptied first; the merged flags need no reset, as
    // the first frame overwrites them.
    m_xState.Reset(), m_yState.Reset(), m_delayState.Reset(), m_afterState.Reset();
    bool first = true;
    for (const CCaptureFrame* frame : frames) {
        m_nameState.Add(frame->m_name);
        MergeFlag(m_useMerged, first, frame->m_use ? 1 : 0);
        MergeFlag(m_xRelMerged, first, frame->m_x.IsRelative() ? 1 : 0);
        MergeFlag(m_yRelMerged, first, frame->m_y.IsRelative() ? 1 : 0);
        m_xState.Add(frame->m_x.GetValue());
        m_yState.Add(frame->m_y.GetValue());
        m_delayState.Add(frame->GetDelayRaw());
        m_afterState.Add(frame->GetAfterMode());
        first = false;
    }
    ShowMergedText(m_name, m_nameState);
    ShowMergedFlag(m_use, m_useMerged);
    ShowMergedFlag(m_xRelative, m_xRelMerged);
    ShowMergedFlag(m_yRelative, m_yRelMerged);
    m_xState.ShowIn(*m_x);
    m_yState.ShowIn(*m_y);
    const int unit = GetSelectedUnit();
    // With differing delays 500 serves as the raw delay behind the field.
    const int delay = m_delayState.GetValueOr(500);
    Reinit(m_delay, ConvertDelayToUnit(delay, unit), 0, GetMaxDelay(unit));
    m_delay->m_allowBlank = true;
    // For differing delays this holds the fallback, which does not reach a frame as long as the
    // field stays blank.
    m_edited.SetDelayRaw(delay);
    if (m_delayState.m_allEqual)
        m_delay->SetValue(ConvertDelayToUnit(delay, unit));
    else
        m_delay->SetBlank();
    m_after->setCurrentIndex(m_afterState.m_value);
}

// Sets the delay field up for the new unit. Whether it was blank is read first, because the setup
// gives it a number; a blank field is blanked again at the end, so changing the unit alone gives
// differing frames no common delay.
void CCaptureFramePropertyMultiChild::OnUnitChanged() {
    const bool blank = m_delay->IsBlank();
    const int unit = GetSelectedUnit();
    m_delay->m_allowBlank = false;
    // A blank field has no delay of its own to convert, so the unit's default is used for the
    // setup.
    Reinit(m_delay, blank ? GetDefaultDelay(unit) : m_edited.GetDelay(unit), 0, GetMaxDelay(unit));
    m_delay->m_allowBlank = true;
    if (blank) m_delay->SetBlank();
}

void CCaptureFramePropertyMultiChild::ApplyTo(CCaptureFrame& frame) const {
    if (TextChanged(m_name, m_nameState)) frame.m_name = m_name->text().toStdString();
    // A box still in its merged state was not touched. If the frames differ and the box stays
    // partly checked, each keeps its flag; once it is checked, all of them get 1.
    if (C3(m_use) != m_useMerged) frame.m_use = C3(m_use) == 1 ? 1 : 0;
    if (m_xState.IsChangedIn(*m_x)) frame.m_x.SetValue(m_x->m_value);
    if (C3(m_xRelative) != m_xRelMerged) frame.m_x.SetRelative(C3(m_xRelative) == 1);
    if (m_yState.IsChangedIn(*m_y)) frame.m_y.SetValue(m_y->m_value);
    if (C3(m_yRelative) != m_yRelMerged) frame.m_y.SetRelative(C3(m_yRelative) == 1);
    // This asks only whether the field is blank. An untouched common delay is written back as it
    // was.
    if (!m_delay->IsBlank()) frame.SetDelayRaw(m_edited.GetDelayRaw(), true);
    // No selection means the modes differ and none was chosen, so the frame keeps its own.
    if (m_after->currentIndex() >= 0 && m_after->currentIndex() != m_afterState.m_value)
        frame.SetAfterMode(m_after->currentIndex(), true);
}

// ---- Parts ----

namespace {

// Emptied and disabled until FillSourceCombos finds a source to fill it from; the block keeps the
// clearing from being taken for a change.
void Clear(QComboBox* combo) {
    const QSignalBlocker block(combo);
    combo->clear();
    combo->setEnabled(false);
}

}  // namespace

// Makes the fields of both part pages and links the source combos. A user's choice in one of these
// goes into m_template first, and the combos that depend on it are then filled again from there.
CCapturePartPageBase::CCapturePartPageBase(bool multi, QWidget* parent) : QWidget(parent), m_multi(multi) {
    const CanvasLimits& limits = GetCanvasLimits();
    m_destX = IntEdit(this, 1135, 0, -limits.width, limits.width, multi);
    m_destY = IntEdit(this, 1136, 0, -limits.height, limits.height, multi);
    m_visibleLayer = new QRadioButton(U("可視レイヤ"), this);
    m_visibleLayer->setObjectName(QStringLiteral("radio1407"));
    m_chosenLayer = new QRadioButton(U("指定レイヤ"), this);
    m_chosenLayer->setObjectName(QStringLiteral("radio1311"));
    m_transparent = Check(this, 1110, "背景色部分を透過する", multi);
    m_invert = Combo(this, 1063);
    m_rotate = Combo(this, 1064);
    m_blend = Combo(this, 1065);
    FillCapturePartFlipCombo(m_invert);
    FillCapturePartRotateCombo(m_rotate);
    FillCapturePartBlendCombo(m_blend);
    m_alpha = IntEdit(this, 1137, 100, 0, 100, multi);
    m_view = new CViewComboBox(this);
    m_view->setObjectName(QStringLiteral("combo1066"));
    m_page = new CPageComboBox(this);
    m_page->setObjectName(QStringLiteral("combo1067"));
    m_layer = new CLayerComboBox(this);
    m_layer->setObjectName(QStringLiteral("combo1068"));
    m_palette = new CPaletteComboBox(this);
    m_palette->setObjectName(QStringLiteral("combo33310"));
    // Adds an entry for no particular palette at the top, so palette n is entry n + 1 in the code
    // below.
    m_palette->SetWithUnspecified(true);
    // A corner can be at most the limit minus 1, and a size at least 1, so the rectangle is never
    // empty.
    m_left = IntEdit(this, 1138, 0, 0, limits.width - 1, multi);
    m_top = IntEdit(this, 1139, 0, 0, limits.height - 1, multi);
    m_width = IntEdit(this, 1002, 16, 1, limits.width, multi);
    m_height = IntEdit(this, 1004, 16, 1, limits.height, multi);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // The row advances in the second call, so a label and its fields land in the same row.
    const auto add = [&](const char* label, QWidget* buddy, QLayout* layout) {
        grid->addWidget(Label(this, label, buddy), row, 0);
        grid->addLayout(layout, row++, 1);
    };
    add("表示先(&D) :", m_destX, Row({m_destX, new QLabel(QStringLiteral(","), this), m_destY}));
    add("使用レイヤ(&L) :", m_visibleLayer, Row({m_visibleLayer, m_chosenLayer}));
    add("透過(&T) :", m_transparent, Row({m_transparent}));
    add("反転(&I) :", m_invert, Row({m_invert}));
    add("回転(&R) :", m_rotate, Row({m_rotate}));
    add("合成方法(&B) :", m_blend, Row({m_blend}));
    add("不透明度(&A) : ", m_alpha, Row({m_alpha}));
    add("元画像(&F) :", m_view, Row({m_view}));
    add("元ページ(&P) :", m_page, Row({m_page}));
    add("元レイヤ(&Y) :", m_layer, Row({m_layer}));
    add("元座標(&O) :", m_left, Row({m_left, new QLabel(QStringLiteral(","), this), m_top}));
    add("サイズ(&S) :", m_width, Row({m_width, new QLabel(U("×"), this), m_height}));
    add("使用パレット(&E) :", m_palette, Row({m_palette}));
    grid->setRowStretch(row, 1);
    for (QComboBox* combo : std::initializer_list<QComboBox*>{m_view, m_page, m_layer, m_palette})
        combo->setMinimumWidth(160);

    m_view->SyncItemCount();

    // The signal activated comes only from the user, so filling the combos from code does not lead
    // back here.
    connect(m_view, &QComboBox::activated, this, [this](int entry) {
        m_template.m_view = m_view->ViewOfEntry(entry);
        // The single page resolves its links at once; the multi page leaves that to
        // FillSourceCombos, which resolves them as it fills each combo.
        if (!m_multi) m_template.Relink(nullptr);
        FillSourceCombos();
    });
    connect(m_page, &QComboBox::activated, this, [this](int entry) {
        if (!m_template.m_view) return;
        const CRuvo2Data& data = m_template.m_view->GetDocument().GetData();
        if (entry < 0 || entry >= data.GetPageCount()) return;
        // Links go by number and combo entries by position, so the entry is translated through the
        // page.
        m_template.m_pageLink.SetNumber(data.GetPage(entry)->GetNumber());
        if (!m_multi) m_template.ResolvePageLink(), m_template.ResolveLayerLink();
        // The layer list belongs to the page, so it has to be filled again.
        FillSourceCombos();
    });
    // No other combo depends on the layer, so nothing is filled again here.
    connect(m_layer, &QComboBox::activated, this, [this](int entry) {
        const CPage* page = m_template.GetSourcePage();
        if (!page || entry < 0 || entry >= page->GetLayerCount()) return;
        m_template.m_layerLink.SetNumber(page->GetLayer(entry)->GetNumber());
        if (!m_multi) m_template.ResolveLayerLink();
    });
    connect(m_palette, &QComboBox::activated, this, [this](int entry) {
        if (!m_template.m_view) return;
        const CRuvo2Data& data = m_template.m_view->GetDocument().GetData();
        // Entry 0 stores -1 for no particular palette; entry 3 stores the number of the palette at
        // index 2.
        if (entry == 0)
            m_template.m_paletteLink.SetNumber(-1);
        else if (entry - 1 < data.GetPaletteCount())
            m_template.m_paletteLink.SetNumber(data.GetPalette(entry - 1)->GetNumber());
        if (!m_multi) m_template.ResolvePaletteLink();
    });
}

// Fills the source combos from m_template, going from the view down to the page and then to the
// layer, since each list depends on the choice before it. The palettes depend on the view only. It
// first clears everything, so a step that finds no source leaves the combos after it empty and
// disabled.
void CCapturePartPageBase::FillSourceCombos() {
    {
        const QSignalBlocker block(m_view);
        m_view->setCurrentIndex(-1);
    }
    Clear(m_page);
    Clear(m_layer);
    Clear(m_palette);
    CRuvo2View* view = m_template.m_view;
    // The multi page gets here without a view when its parts come from different ones.
    if (!view) return;
    m_view->SelectView(view);
    const CRuvo2Data& data = view->GetDocument().GetData();
    {
        const QSignalBlocker block(m_page);
        m_page->Bind(view);
        m_page->RefreshItems();
        m_page->setEnabled(true);
        if (m_multi) m_template.ResolvePageLink();
        // The pages are listed but none is selected, unless the page link below leads to a page.
        m_page->setCurrentIndex(-1);
    }
    if (CPage* page = m_template.GetSourcePage()) {
        const QSignalBlocker blockPage(m_page), blockLayer(m_layer);
        m_page->setCurrentIndex(m_template.m_pageLink.GetIndex());
        m_layer->Bind(view, page);
        m_layer->RefreshItems();
        m_layer->setEnabled(true);
        if (m_multi) m_template.ResolveLayerLink();
        // A layer link that finds no layer in this page leaves the combo without a selection
        // instead of showing a wrong one.
        m_layer->setCurrentIndex(m_template.GetSourceLayer(page) ? m_template.m_layerLink.GetIndex() : -1);
    }
    const QSignalBlocker block(m_palette);
    m_palette->SetData(&data);
    m_palette->setEnabled(true);
    if (m_multi) m_template.ResolvePaletteLink();
    // The number -1 is the entry for no particular palette. The multi page stores -2 for differing
    // palettes, so that a mixture is not shown as that entry.
    if (m_template.m_paletteLink.GetNumber() == -1)
        m_palette->setCurrentIndex(0);
    else if (m_template.GetSourcePalette(true))
        m_palette->setCurrentIndex(m_template.m_paletteLink.GetIndex() + 1);
    else
        m_palette->setCurrentIndex(-1);
}

// Writes the combos' selections into the part's source. What has no selection is left as it is in
// the part, which is how parts with differing pages, layers or palettes keep their own on the
// multi page.
void CCapturePartPageBase::ApplySource(CCapturePart& part) const {
    CRuvo2View* view = m_view->GetSelectedView();
    // Without a view the other entries have nothing to refer to, so the part's source is left
    // alone.
    if (!view) return;
    part.m_view = view;
    const CRuvo2Data& data = view->GetDocument().GetData();
    const int pageEntry = m_page->currentIndex();
    if (pageEntry >= 0 && pageEntry < data.GetPageCount()) {
        const CPage* page = data.GetPage(pageEntry);
        part.m_pageLink.Set(page->GetNumber(), pageEntry);
        // A layer entry counts within the selected page, so it is read only when there is one.
        const int layerEntry = m_layer->currentIndex();
        if (layerEntry >= 0 && layerEntry < page->GetLayerCount())
            part.m_layerLink.Set(page->GetLayer(layerEntry)->GetNumber(), layerEntry);
    }
    const int paletteEntry = m_palette->currentIndex();
    // The top entry becomes the link (-1, -1); entry 3 links to the palette at index 2.
    if (paletteEntry == 0)
        part.m_paletteLink.Set(-1, -1);
    else if (paletteEntry > 0 && paletteEntry - 1 < data.GetPaletteCount())
        part.m_paletteLink.Set(data.GetPalette(paletteEntry - 1)->GetNumber(), paletteEntry - 1);
}

CCapturePartPropertySingleChild::CCapturePartPropertySingleChild(QWidget* parent)
    : CCapturePartPageBase(false, parent) {}

void CCapturePartPropertySingleChild::ShowElement(const CCapturePart& part) {
    // The copy must come before FillSourceCombos, which takes view, page, layer and palette from
    // it.
    m_template.CopyFrom(part);
    m_destX->SetValue(part.m_dest.x);
    m_destY->SetValue(part.m_dest.y);
    (part.m_visibleLayer ? m_visibleLayer : m_chosenLayer)->setChecked(true);
    m_transparent->setChecked(part.m_transparent != 0);
    m_invert->setCurrentIndex(part.m_invert);
    // The rotation is looked up by the data of the combo's items, while flip and blend use the
    // position directly; ApplyTo reads them back in the same way.
    SelectComboByItemData(m_rotate, part.m_rotate);
    m_blend->setCurrentIndex(part.m_bondMode);
    m_alpha->SetValue(part.m_alpha);
    FillSourceCombos();
    m_left->SetValue(part.m_srcRect.left);
    m_top->SetValue(part.m_srcRect.top);
    m_width->SetValue(part.m_srcRect.Width());
    m_height->SetValue(part.m_srcRect.Height());
}

// Writes every field to the part, changed or not. That does no harm, as the dialog compares the
// part with the document before it makes a record.
void CCapturePartPropertySingleChild::ApplyTo(CCapturePart& part) const {
    part.m_dest = CPoint(m_destX->m_value, m_destY->m_value);
    part.SetVisibleLayer(m_visibleLayer->isChecked() ? 1 : 0, false);
    part.SetTransparent(m_transparent->isChecked() ? 1 : 0, false);
    // No selection is -1, which would turn into 255 in a uint8_t, so it is raised to 0.
    part.m_invert = uint8_t(std::max(0, m_invert->currentIndex()));
    part.m_rotate = uint8_t(m_rotate->currentData().toInt());
    part.m_bondMode = uint8_t(std::max(0, m_blend->currentIndex()));
    part.m_alpha = uint8_t(m_alpha->m_value);
    // The fields hold a corner and a size: left 8 with width 16 gives a right edge of 24.
    part.m_srcRect = CRect(CPoint(m_left->m_value, m_top->m_value), CSize(m_width->m_value, m_height->m_value));
    ApplySource(part);
}

// The cast holds because the base is built with multi set and therefore makes a three-state box.
CCapturePartPropertyMultiChild::CCapturePartPropertyMultiChild(QWidget* parent)
    : CCapturePartPageBase(true, parent), m_transparent3(static_cast<C3StateCheck*>(m_transparent)) {}

// Merges the parts into one state per field, shows them, and sets up m_template with the source
// they share. The dialogs call it again for each new set, so the states are reset first.
void CCapturePartPropertyMultiChild::Collect(const std::vector<const CCapturePart*>& parts) {
    for (CMultiIntState* state :
         {&m_xState, &m_yState, &m_radioState, &m_alphaState, &m_leftState, &m_topState, &m_widthState, &m_heightState})
        state->Reset();
    for (CMultiComboState* state : {&m_invertState, &m_rotateState, &m_blendState}) state->Reset();
    // Only needed here: their result goes into m_template, and ApplySource later reads the combos.
    CMultiIntState page, layer, palette;
    bool first = true, sameView = true;
    CRuvo2View* view = nullptr;
    for (const CCapturePart* part : parts) {
        m_xState.Add(part->m_dest.x);
        m_yState.Add(part->m_dest.y);
        // 0 stands for the visible layer and 1 for the chosen one, as read back when the radio
        // buttons are set below.
        m_radioState.Add(part->m_visibleLayer ? 0 : 1);
        MergeFlag(m_transparentMerged, first, part->m_transparent ? 1 : 0);
        m_invertState.Add(part->m_invert);
        m_rotateState.Add(part->m_rotate);
        m_blendState.Add(part->m_bondMode);
        m_alphaState.Add(part->m_alpha);
        m_leftState.Add(part->m_srcRect.left);
        m_topState.Add(part->m_srcRect.top);
        m_widthState.Add(part->m_srcRect.Width());
        m_heightState.Add(part->m_srcRect.Height());
        // The first part gives the view, and a single part with another one is enough to drop it.
        if (first)
            view = part->m_view;
        else if (view != part->m_view)
            sameView = false;
        page.Add(part->m_pageLink.GetNumber());
        layer.Add(part->m_layerLink.GetNumber());
        palette.Add(part->m_paletteLink.GetNumber());
        first = false;
    }
    m_xState.ShowIn(*m_destX);
    m_yState.ShowIn(*m_destY);
    {
        const QSignalBlocker a(m_visibleLayer), b(m_chosenLayer);
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness
        // is off while both may have to be cleared for differing parts. It is turned on again so
        // that the user can choose only one.
        m_visibleLayer->setAutoExclusive(false);
        m_chosenLayer->setAutoExclusive(false);
        m_visibleLayer->setChecked(m_radioState.m_allEqual && m_radioState.m_value == 0);
        m_chosenLayer->setChecked(m_radioState.m_allEqual && m_radioState.m_value == 1);
        m_visibleLayer->setAutoExclusive(true);
        m_chosenLayer->setAutoExclusive(true);
    }
    ShowMergedFlag(m_transparent, m_transparentMerged);
    m_invert->setCurrentIndex(m_invertState.m_value);
    // The merged value is a rotation, not a position, so the item is searched by its data; a
    // negative value selects nothing.
    m_rotate->setCurrentIndex(m_rotateState.m_value < 0 ? -1 : m_rotate->findData(m_rotateState.m_value));
    m_blend->setCurrentIndex(m_blendState.m_value);
    m_alphaState.ShowIn(*m_alpha);
    m_leftState.ShowIn(*m_left);
    m_topState.ShowIn(*m_top);
    m_widthState.ShowIn(*m_width);
    m_heightState.ShowIn(*m_height);
    // An empty part clears what the last Collect or a user's choice left in the template.
    m_template.CopyFrom(CCapturePart());
    // With differing views the source combos stay empty, because page and layer entries make sense
    // only within one view.
    m_template.m_view = sameView ? view : nullptr;
    m_template.m_pageLink.SetNumber(page.GetValueOr(-1));
    m_template.m_layerLink.SetNumber(layer.GetValueOr(-1));
    // Here -2 marks differing palettes, since -1 already means no particular palette.
    m_template.m_paletteLink.SetNumber(palette.GetValueOr(-2));
    FillSourceCombos();
}

// Writes only the fields that were changed since Collect, so it can be run on each part in turn
// and leaves them their differing values elsewhere.
void CCapturePartPropertyMultiChild::ApplyTo(CCapturePart& part) const {
    if (m_xState.IsChangedIn(*m_destX)) part.m_dest.x = m_destX->m_value;
    if (m_yState.IsChangedIn(*m_destY)) part.m_dest.y = m_destY->m_value;
    // Neither button is checked while the parts differ and none was chosen, and the part then
    // keeps its setting.
    if (m_visibleLayer->isChecked() || m_chosenLayer->isChecked())
        part.SetVisibleLayer(m_visibleLayer->isChecked() ? 1 : 0, false);
    const int transparent = m_transparent3->GetCheck();
    if (transparent != m_transparentMerged) part.SetTransparent(transparent == 1 ? 1 : 0, true);
    const int invert = m_invert->currentIndex(), rotate = m_rotate->currentIndex(), blend = m_blend->currentIndex();
    if (invert >= 0 && invert != m_invertState.m_value) part.m_invert = uint8_t(invert);
    // Compared by item data, because the merged state holds the rotation and not its position in
    // the combo.
    if (rotate >= 0 && m_rotate->currentData().toInt() != m_rotateState.m_value)
        part.m_rotate = uint8_t(m_rotate->currentData().toInt());
    if (blend >= 0 && blend != m_blendState.m_value) part.m_bondMode = uint8_t(blend);
    if (m_alphaState.IsChangedIn(*m_alpha)) part.m_alpha = uint8_t(m_alpha->m_value);
    const CRect& r = part.m_srcRect;
    // Corner and size are taken separately, each from the field if changed and else from the part.
    // A part from (10, 10) to (26, 26) with left set to 40 becomes (40, 10) to (56, 26): it moves
    // and keeps its own width of 16.
    const int left = m_leftState.IsChangedIn(*m_left) ? m_left->m_value : r.left;
    const int top = m_topState.IsChangedIn(*m_top) ? m_top->m_value : r.top;
    const int width = m_widthState.IsChangedIn(*m_width) ? m_width->m_value : r.Width();
    const int height = m_heightState.IsChangedIn(*m_height) ? m_height->m_value : r.Height();
    part.m_srcRect = CRect(left, top, left + width, top + height);
    ApplySource(part);
}
