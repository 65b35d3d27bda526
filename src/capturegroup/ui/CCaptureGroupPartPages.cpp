/*
 * Builds the fields for editing capture-group parts and copies values between parts and fields.
 * The base constructor creates the controls, fills the choosers from the current group data's
 * source view and wires the lock box, while each child class adds its own way in and out. The
 * single page loads one part with ShowElement and writes the fields back with ApplyTo. The multi
 * page merges several parts in Collect and keeps the merged result, so that ApplyTo, called per
 * part, can tell which fields the user changed; Collect therefore has to run before ApplyTo.
 */
#include "capturegroup/ui/CCaptureGroupPartPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "capture/CaptureLimits.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "capture/ui/CapturePartCombos.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "controls/C3StateCheck.h"
#include "controls/CNumericEdit.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CanvasLimits.h"
#include "core/ui/DialogFunctions.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/CRuvo2View.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// Creates a number field and its spin control as separate children of the parent. The spin is
// remembered in the field's dynamic property "spin", through which SpinOf finds it again for
// layout and enabling. Only the multi page passes blank as true, because its parts may have no
// common value to show.
CEditInt* IntEdit(QWidget* parent, int id, int spinId, int defaultValue, int minimum, int maximum, bool blank) {
    auto* edit = new CEditInt(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->m_allowBlank = blank;
    auto* spin = new CUpDown(parent);
    spin->setObjectName(QStringLiteral("spin%1").arg(spinId));
    edit->setProperty("spin", QVariant::fromValue<QObject*>(spin));
    edit->Init({}, {}, nullptr, defaultValue, minimum, maximum, spin);
    edit->setMinimumWidth(60);
    return edit;
}

// Returns null for a widget without the "spin" property, so Row can pass labels, combos and check
// boxes through it as well.
CUpDown* SpinOf(const QWidget* edit) { return qobject_cast<CUpDown*>(edit->property("spin").value<QObject*>()); }

// With threeState the box is a C3StateCheck, and C3 relies on that type.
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

// Lays the widgets out from left to right and puts each number field's spin directly after it; the
// closing stretch keeps them packed to the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
        if (CUpDown* spin = SpinOf(widget)) row->addWidget(spin);
    }
    row->addStretch();
    return row;
}

// Valid only for boxes created with threeState, that is, those of the multi page: the cast is
// unchecked.
int C3(const QCheckBox* box) { return static_cast<const C3StateCheck*>(box)->GetCheck(); }

// Folds one part's 0 or 1 into the merged state, where 2 means mixed. The values 1, 1, 0 give 1,
// 1, 2. Once mixed it stays mixed, since 2 never equals a later 0 or 1.
void MergeFlag(int& merged, bool first, int value) {
    if (first)
        merged = value;
    else if (merged != value)
        merged = 2;
}

void ShowMergedFlag(QCheckBox* box, int merged) {
    box->setCheckState(merged == 2 ? Qt::PartiallyChecked : merged ? Qt::Checked : Qt::Unchecked);
}

// Null when there is no current group data or when it has no source view; the pages then work
// without page and palette choices.
CRuvo2View* SourceView() {
    CCaptureGroupGroupData* data = GetCurrentCaptureGroupData();
    return data ? data->GetSourceView() : nullptr;
}

}  // namespace

// Creates the controls in the same way for both pages; multi only switches the check boxes to
// three states and lets the number fields be blank. It does not set the enabled states, so each
// child constructor calls UpdateLockState afterwards.
CCaptureGroupPartPageBase::CCaptureGroupPartPageBase(bool multi, QWidget* parent) : QWidget(parent), m_multi(multi) {
    const CanvasLimits& limits = GetCanvasLimits();
    m_use = Check(this, 1212, "アニメーションに使用する", multi);
    m_lock = Check(this, 1096, "編集出来ないようにロックする", multi);
    m_grouped = Check(this, 1095, "上のパーツとグループ化する", multi);
    m_destX = IntEdit(this, 1135, 1043, 0, -limits.width, limits.width, multi);
    m_destY = IntEdit(this, 1136, 1044, 0, -limits.height, limits.height, multi);
    m_transparent = Check(this, 1110, "背景色部分を透過する", multi);
    m_invert = Combo(this, 1063);
    m_rotate = Combo(this, 1064);
    m_blend = Combo(this, 1065);
    FillCapturePartFlipCombo(m_invert);
    FillCapturePartRotateCombo(m_rotate);
    FillCapturePartBlendCombo(m_blend);
    m_alpha = IntEdit(this, 1137, 1045, 100, 0, 100, multi);
    auto* pages = new CPageComboBox(this);
    pages->setObjectName(QStringLiteral("combo1067"));
    m_page = pages;
    m_left = IntEdit(this, 1138, 1046, 0, 0, limits.width - 1, multi);
    m_top = IntEdit(this, 1139, 1047, 0, 0, limits.height - 1, multi);
    m_source = new QPushButton(U("元座標調節..."), this);
    m_source->setObjectName(QStringLiteral("button1084"));
    m_width = IntEdit(this, 1002, 1003, 16, 1, limits.width, multi);
    m_height = IntEdit(this, 1004, 1005, 16, 1, limits.height, multi);
    auto* palettes = new CPaletteComboBox(this);
    palettes->setObjectName(QStringLiteral("combo33310"));
    palettes->SetWithUnspecified(true);
    m_palette = palettes;

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Adds one labelled row and advances the captured row counter. The buddy is the widget that
    // the label's & shortcut focuses, so a row with several fields names its first one.
    const auto add = [&](const char* text, QWidget* buddy, QLayout* layout) {
        auto* label = new QLabel(U(text), this);
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
        grid->addLayout(layout, row++, 1);
    };
    add("使用(&U) : ", m_use, Row({m_use}));
    add("ロック(&L) :", m_lock, Row({m_lock}));
    add("グループ化(&G) :", m_grouped, Row({m_grouped}));
    add("表示先(&D) :", m_destX, Row({m_destX, new QLabel(QStringLiteral(","), this), m_destY}));
    add("透過(&T) :", m_transparent, Row({m_transparent}));
    add("反転(&I) :", m_invert, Row({m_invert}));
    add("回転(&R) :", m_rotate, Row({m_rotate}));
    add("合成方法(&B) :", m_blend, Row({m_blend}));
    add("不透明度(&A) : ", m_alpha, Row({m_alpha}));
    add("元ページ(&P) :", m_page, Row({m_page}));
    add("元座標(&O) :", m_left, Row({m_left, new QLabel(QStringLiteral(","), this), m_top, m_source}));
    add("サイズ(&S) :", m_width, Row({m_width, new QLabel(U("×"), this), m_height}));
    add("使用パレット(&E) :", m_palette, Row({m_palette}));
    // The 13 calls above used rows 0 to 12, so row is 13 here: an empty row that takes the spare
    // height and keeps the fields at the top.
    grid->setRowStretch(row, 1);
    for (QComboBox* combo : {m_page, m_palette}) combo->setMinimumWidth(160);

    // Without a source image both stay empty: an unbound palette chooser would list the palette panel's.
    m_view = SourceView();
    // The view is looked up once, here, and kept as a plain pointer for the life of the page;
    // EditSourceRect and UpdateLockState test it for null.
    if (m_view) {
        pages->Bind(m_view);
        pages->RefreshItems();
        palettes->SetData(&m_view->GetDocument().GetData());
    }
    connect(m_source, &QPushButton::clicked, this, [this] { EditSourceRect(); });
    // A three-state box needs its own notification: QCheckBox::toggled stays silent when the state
    // goes from partially checked to checked, yet that change has to disable the fields.
    if (multi)
        static_cast<C3StateCheck*>(m_lock)->SetNotify([this] { UpdateLockState(); });
    else
        connect(m_lock, &QCheckBox::toggled, this, [this] { UpdateLockState(); });
}

// Derives the enabled state of the fields from the lock box, the source view and m_first, so it
// has to run again after any of them changes.
void CCaptureGroupPartPageBase::UpdateLockState() {
    // A partially checked box counts as unlocked: with a mixed selection the fields stay usable
    // for the parts that are not locked.
    const bool unlocked = m_lock->checkState() != Qt::Checked;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_use, m_grouped, m_destX, m_destY, m_transparent, m_invert, m_rotate, m_blend,
                                         m_alpha, SpinOf(m_alpha), m_left, m_top, m_width, m_height, m_source})
        widget->setEnabled(unlocked);
    // Has to follow the loop, which has just enabled the box along with the others. The first part
    // has none above it to be grouped with.
    if (!m_multi && m_first) m_grouped->setEnabled(false);
    m_page->setEnabled(unlocked && m_view);
    m_palette->setEnabled(unlocked && m_view);
}

// Does nothing without a source view or a valid page choice. On cancel the fields keep their
// values; on accept all four are overwritten together.
void CCaptureGroupPartPageBase::EditSourceRect() {
    const int pageIndex = m_page->currentIndex();
    if (!m_view || pageIndex < 0 || pageIndex >= m_view->GetDocument().GetData().GetPageCount()) return;
    const CPage* page = m_view->GetDocument().GetData().GetPage(pageIndex);
    CRect rect(m_left->m_value, m_top->m_value, m_left->m_value + m_width->m_value, m_top->m_value + m_height->m_value);
    // The dialog gets an ordered rectangle of at least 1 x 1: left 5 and right 5 would become 5
    // and 6.
    rect.NormalizeRect();
    rect.right = std::max(rect.right, rect.left + 1);
    rect.bottom = std::max(rect.bottom, rect.top + 1);
    CCapturePartSourceDlg dialog(m_view, pageIndex, page->GetEditLayerIndex(), true, rect, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const CRect chosen = dialog.GetSourceRect();
    m_left->SetValue(chosen.left);
    m_top->SetValue(chosen.top);
    m_width->SetValue(chosen.Width());
    m_height->SetValue(chosen.Height());
    // Read by the multi page's ApplyTo, which then treats all four source fields as edited.
    m_sourceEdited = true;
}

// ---- Single ----

CCaptureGroupPartPropertySingleChild::CCaptureGroupPartPropertySingleChild(QWidget* parent)
    : CCaptureGroupPartPageBase(false, parent) {
    UpdateLockState();
}

// Loads one part into the fields. first tells that the part is the first one, which keeps the
// grouping box disabled.
void CCaptureGroupPartPropertySingleChild::ShowElement(const CCaptureGroupPart& part, bool first) {
    m_first = first;
    {
        // Blocks the toggled signal so that UpdateLockState does not run halfway through loading;
        // the call at the end does it once for the final state.
        const QSignalBlocker block(m_lock);
        m_lock->setChecked(part.m_lock != 0);
    }
    m_use->setChecked(part.m_use != 0);
    m_grouped->setChecked(part.IsGrouped());
    m_destX->SetValue(part.m_dest.x);
    m_destY->SetValue(part.m_dest.y);
    m_transparent->setChecked(part.m_transparent != 0);
    m_invert->setCurrentIndex(part.m_invert);
    // The rotation is matched by the item's data, not by its position, unlike the flip and blend
    // choosers, where index and value are the same.
    SelectComboByItemData(m_rotate, part.m_rotate);
    m_blend->setCurrentIndex(part.m_bondMode);
    m_alpha->SetValue(part.m_alpha);
    m_left->SetValue(part.m_srcRect.left);
    m_top->SetValue(part.m_srcRect.top);
    m_width->SetValue(part.m_srcRect.Width());
    m_height->SetValue(part.m_srcRect.Height());
    // A page beyond the list, or any page while the list is empty, shows as no selection, and
    // ApplyTo then leaves the part's page alone.
    m_page->setCurrentIndex(part.m_pageIndex < m_page->count() ? part.m_pageIndex : -1);
    // Item 0 stands for palette index -1, hence the shift by one: index 2 shows item 3, and
    // ApplyTo turns item 3 back into 2. With an empty list even index -1 gives no selection.
    m_palette->setCurrentIndex(part.m_paletteIndex + 1 < m_palette->count() ? part.m_paletteIndex + 1 : -1);
    UpdateLockState();
}

// Writes every field without comparing it to the old value; only the page and palette are skipped
// when nothing is selected.
void CCaptureGroupPartPropertySingleChild::ApplyTo(CCaptureGroupPart& part) const {
    part.m_use = m_use->isChecked() ? 1 : 0;
    part.m_lock = m_lock->isChecked() ? 1 : 0;
    part.SetGrouped(m_grouped->isChecked());
    part.m_dest = CPoint(m_destX->m_value, m_destY->m_value);
    part.SetTransparent(m_transparent->isChecked() ? 1 : 0, false);
    part.SetInvert(m_invert->currentIndex());
    part.m_rotate = uint8_t(m_rotate->currentData().toInt());
    part.SetBondMode(m_blend->currentIndex());
    part.SetAlpha(m_alpha->m_value);
    // The fields hold position and size, the part holds edges: left 32 and width 16 give right 48.
    part.m_srcRect =
        CRect(m_left->m_value, m_top->m_value, m_left->m_value + m_width->m_value, m_top->m_value + m_height->m_value);
    if (m_page->currentIndex() >= 0) part.m_pageIndex = m_page->currentIndex();
    if (m_palette->currentIndex() >= 0) part.m_paletteIndex = m_palette->currentIndex() - 1;
}

// ---- Multi ----

CCaptureGroupPartPropertyMultiChild::CCaptureGroupPartPropertyMultiChild(QWidget* parent)
    : CCaptureGroupPartPageBase(true, parent) {
    UpdateLockState();
}

// Merges the values of all the given parts and shows the result. The merged states stay in the
// members as the baseline for ApplyTo. It can be called again, as the states and the source-edited
// mark are reset first.
void CCaptureGroupPartPropertyMultiChild::Collect(const std::vector<const CCaptureGroupPart*>& parts) {
    for (CMultiIntState* state :
         {&m_xState, &m_yState, &m_alphaState, &m_leftState, &m_topState, &m_widthState, &m_heightState})
        state->Reset();
    for (CMultiComboState* state : {&m_invertState, &m_rotateState, &m_blendState, &m_pageState, &m_paletteState})
        state->Reset();
    m_sourceEdited = false;
    bool first = true;
    for (const CCaptureGroupPart* part : parts) {
        MergeFlag(m_useMerged, first, part->m_use ? 1 : 0);
        MergeFlag(m_lockMerged, first, part->m_lock ? 1 : 0);
        MergeFlag(m_groupedMerged, first, part->IsGrouped() ? 1 : 0);
        MergeFlag(m_transparentMerged, first, part->m_transparent ? 1 : 0);
        m_xState.Add(part->m_dest.x);
        m_yState.Add(part->m_dest.y);
        m_invertState.Add(part->m_invert);
        m_rotateState.Add(part->m_rotate);
        m_blendState.Add(part->m_bondMode);
        m_alphaState.Add(part->m_alpha);
        m_leftState.Add(part->m_srcRect.left);
        m_topState.Add(part->m_srcRect.top);
        m_widthState.Add(part->m_srcRect.Width());
        m_heightState.Add(part->m_srcRect.Height());
        m_pageState.Add(part->m_pageIndex);
        // Stored as the item index, already shifted by one, so that ApplyTo can compare it
        // directly with the chooser's current index.
        m_paletteState.Add(part->m_paletteIndex + 1);
        first = false;
    }
    // With no parts, first is still true and no flag was merged, so all four boxes show the mixed
    // state.
    if (first) m_useMerged = m_lockMerged = m_groupedMerged = m_transparentMerged = 2;
    ShowMergedFlag(m_use, m_useMerged);
    ShowMergedFlag(m_lock, m_lockMerged);
    ShowMergedFlag(m_grouped, m_groupedMerged);
    ShowMergedFlag(m_transparent, m_transparentMerged);
    m_xState.ShowIn(*m_destX);
    m_yState.ShowIn(*m_destY);
    m_invert->setCurrentIndex(m_invertState.m_value);
    // The state holds the rotation value, so the item has to be searched for; a negative state
    // means there is no value to show.
    m_rotate->setCurrentIndex(m_rotateState.m_value < 0 ? -1 : m_rotate->findData(m_rotateState.m_value));
    m_blend->setCurrentIndex(m_blendState.m_value);
    m_alphaState.ShowIn(*m_alpha);
    m_leftState.ShowIn(*m_left);
    m_topState.ShowIn(*m_top);
    m_widthState.ShowIn(*m_width);
    m_heightState.ShowIn(*m_height);
    m_page->setCurrentIndex(m_pageState.m_value < m_page->count() ? m_pageState.m_value : -1);
    m_palette->setCurrentIndex(m_paletteState.m_value < m_palette->count() ? m_paletteState.m_value : -1);
    UpdateLockState();
}

// Changes in one part only what the user changed since Collect, so values that differ between the
// parts survive an untouched field.
void CCaptureGroupPartPropertyMultiChild::ApplyTo(CCaptureGroupPart& part) const {
    // A locked part takes edits only if the lock box is cleared. With one locked and one unlocked
    // part the box shows 2: left so, only the unlocked part changes; cleared to 0, the locked part
    // is unlocked below and takes the other edits in the same call.
    if (part.m_lock && C3(m_lock) != 0) return;
    // A flag is written only if the box differs from its merged state and is not mixed. From a
    // merged 2, a box set to 1 gives every part that gets here 1, while one left at 2 lets each
    // keep its own.
    if (C3(m_use) != m_useMerged && C3(m_use) != 2) part.m_use = uint8_t(C3(m_use));
    if (C3(m_lock) != m_lockMerged && C3(m_lock) != 2) part.m_lock = uint8_t(C3(m_lock));
    if (C3(m_grouped) != m_groupedMerged && C3(m_grouped) != 2) part.SetGrouped(C3(m_grouped) == 1);
    if (m_xState.IsChangedIn(*m_destX)) part.m_dest.x = m_destX->m_value;
    if (m_yState.IsChangedIn(*m_destY)) part.m_dest.y = m_destY->m_value;
    const int transparent = C3(m_transparent);
    if (transparent != m_transparentMerged && transparent != 2) part.SetTransparent(uint8_t(transparent), true);
    const int invert = m_invert->currentIndex(), rotate = m_rotate->currentIndex(), blend = m_blend->currentIndex();
    // An index of -1 means that nothing is chosen, and the merged value means that nothing was
    // changed; both leave the part alone.
    if (invert >= 0 && invert != m_invertState.m_value) part.SetInvert(invert);
    if (rotate >= 0 && m_rotate->currentData().toInt() != m_rotateState.m_value)
        part.m_rotate = uint8_t(m_rotate->currentData().toInt());
    if (blend >= 0 && blend != m_blendState.m_value) part.SetBondMode(blend);
    if (m_alphaState.IsChangedIn(*m_alpha)) part.SetAlpha(m_alpha->m_value);
    const CRect& r = part.m_srcRect;
    // Takes the field's value if it was changed or came from the source dialog, otherwise the
    // part's own. A blank field never overwrites.
    const auto pick = [this](const CMultiIntState& state, const CEditInt* edit, int own) {
        return (m_sourceEdited || state.IsChangedIn(*edit)) && !edit->IsBlank() ? edit->m_value : own;
    };
    const int left = pick(m_leftState, m_left, r.left), top = pick(m_topState, m_top, r.top);
    const int width = pick(m_widthState, m_width, r.Width()), height = pick(m_heightState, m_height, r.Height());
    // Built from position and size, so a new left edge moves the rectangle instead of stretching
    // it: with edges 10 and 26, left 40 gives right 56. The reference r aliases this rectangle, so
    // all four values are read before the assignment.
    part.m_srcRect = CRect(left, top, left + width, top + height);
    const int page = m_page->currentIndex(), palette = m_palette->currentIndex();
    if (page >= 0 && page != m_pageState.m_value) part.m_pageIndex = page;
    if (palette >= 0 && palette != m_paletteState.m_value) part.m_paletteIndex = palette - 1;
}
