/*
 * Edits page properties either one page at a time or across the selection, and turns the result
 * into a single command for the undo list. Both dialogs share the controls that
 * CPagePropertyPages::Build creates. The single dialog keeps a scratch copy for each page visited:
 * ShowPage stores the page being left, loads the next, and accept stores the last one. The
 * multiple dialog merges the selected pages' values in Load, collects only the differences in
 * Edits, and applies them to a fresh copy of each page in accept. Both keep the delay in
 * m_pendingFrame, so changing the unit only changes how it is displayed.
 */
#include "layers/ui/CPagePropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/C3StateCheck.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CanvasLimits.h"
#include "core/DelayUnit.h"
#include "layers/CUndoRedoPageProperty.h"
#include "layers/ui/CPageComboBox.h"
#include "layers/ui/PropertyDialogParts.h"
#include "palette/PalettePropertyEdits.h"
#include "palette/ui/CPaletteComboBox.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ViewImageCommands.h"

using namespace PropertyDialogParts;

namespace {
constexpr const char* kSettings = "Dialog\\PageProperty.ini";
constexpr int kNameLimit = 256;
constexpr int kDestLimit = 8000;

// The row is handed back through the reference so that callers can append to it, as the relative
// boxes and the unit combo are. It has no parent until the caller adds it to a grid.
CEditInt* IntField(const char* name, int minimum, int maximum, QWidget* parent, QHBoxLayout*& row) {
    auto* edit = new CEditInt(parent);
    edit->setObjectName(QString::fromLatin1(name));
    auto* upDown = new CUpDown(parent);
    // The 64 is pulled into the field's range: -8000 to 8000 keeps 64, while a maximum of 50 would
    // give 50. std::clamp requires minimum <= maximum.
    edit->Init({}, {}, nullptr, std::clamp(64, minimum, maximum), minimum, maximum, upDown);
    row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(upDown);
    return edit;
}
}  // namespace

void RunPagePropertyDialog(CRuvo2View& view, QWidget* parent) {
    // Both dialogs read pages by index, so an empty document opens neither.
    if (view.GetData().GetPageCount() == 0) return;
    std::vector<unsigned> selected;
    view.GetData().GetPages().GetSelectedIndices(selected);
    // With no page or one page selected the single dialog opens, and it starts on the current page
    // rather than on the selection.
    if (selected.size() > 1) {
        CPagePropertyMultiDlg dialog(view, parent);
        dialog.exec();
        return;
    }
    CPagePropertySingleDlg dialog(view, parent);
    dialog.exec();
}

CPagePropertySingleDlg::CPagePropertySingleDlg(CRuvo2View& view, QWidget* parent) : QDialog(parent), m_view(view) {
    setWindowTitle(U("ページプロパティ"));
    // One empty slot per page; ShowPage fills a slot on the first visit, so an empty slot at OK
    // means the page was never shown.
    m_scratches.resize(size_t(view.GetData().GetPageCount()));
    m_p.Build(view.GetData(), false, *this);
    // The edit is converted with the unit selected at that moment. Connecting after Build keeps
    // the filling of the unit combo from calling ShowDelay early.
    connect(m_p.delay, &CEditInt::valueEdited, this, [this](int value) { m_pendingFrame.SetDelay(value, m_p.Unit()); });
    connect(m_p.unit, &QComboBox::currentIndexChanged, this, [this] { ShowDelay(); });

    auto* pages = new CPageComboBox(this);
    pages->Bind(&view);
    pages->RefreshItems();
    m_pages = pages;
    m_pages->setObjectName(QStringLiteral("combo33424"));
    m_pages->setToolTip(U("プロパティ表示をしたいページを選んでください。"));
    m_previous = StepButton(true, "button1345", "一つ前のページのプロパティを表示します。", this);
    m_next = StepButton(false, "button1346", "一つ次のページのプロパティを表示します。", this);
    // The activated signal comes only from a user's choice, so the setCurrentIndex call inside
    // ShowPage does not start ShowPage again.
    connect(m_pages, &QComboBox::activated, this, [this](int row) { ShowPage(row); });
    connect(m_previous, &QPushButton::clicked, this, [this] { ShowPage(m_shown - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { ShowPage(m_shown + 1); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(m_pages, 1);
    chooser->addWidget(m_previous);
    chooser->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_p.tabs);
    layout->addLayout(chooser);
    layout->addWidget(buttons);
    // Comes last because ShowPage writes to the page combo and both step buttons. A negative
    // current index falls back to page 0.
    ShowPage(std::max(0, view.GetData().GetCurrentPageIndex()));
}

// Creates the controls of both tabs and gives them only their document-wide state: the palette
// flag, the coordinate base, the delay unit and the limits. Page values are loaded afterwards by
// the dialogs, which must not touch these pointers before Build has run.
void CPagePropertyPages::Build(const CRuvo2Data& data, bool multi, QDialog& dialog) {
    const auto check = [multi](const char* text, const char* id, QWidget* parent) -> QCheckBox* {
        // Three casts these boxes to C3StateCheck without a check, which is valid only because
        // multi selects that type here.
        QCheckBox* box = multi ? new C3StateCheck(parent) : new QCheckBox(parent);
        box->setText(U(text));
        box->setObjectName(QString::fromLatin1(id));
        return box;
    };
    const CSize limits = GetCanvasLimits().Size();
    auto* general = new QWidget;
    name = new QLineEdit(general);
    name->setObjectName(QStringLiteral("edit1094"));
    name->setMaxLength(kNameLimit);
    perPage = new QCheckBox(U("ページ毎にパレットを指定する"), general);
    perPage->setObjectName(QStringLiteral("check1382"));
    perPage->setChecked(data.GetPerPagePalettes());
    auto* palettes = new CPaletteComboBox(general);
    palettes->SetData(&data);
    palette = palettes;
    palette->setObjectName(QStringLiteral("combo1062"));
    // Set by hand because the box got its state before the connection below existed; toggled
    // reports only later changes.
    palette->setEnabled(perPage->isChecked());
    QObject::connect(perPage, &QCheckBox::toggled, palette, &QWidget::setEnabled);
    QHBoxLayout* widthRow = nullptr;
    QHBoxLayout* heightRow = nullptr;
    width = IntField("edit1002", 1, limits.cx, general, widthRow);
    height = IntField("edit1004", 1, limits.cy, general, heightRow);
    group = check("上のページとグループ化する", "check1095", general);
    auto* grid = new QGridLayout(general);
    grid->addWidget(Label("ページ名(&N) : ", name, general), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(perPage, 1, 1);
    grid->addWidget(Label("パレット(&P) : ", palette, general), 2, 0);
    grid->addWidget(palette, 2, 1);
    grid->addWidget(Label("幅(&W) : ", width, general), 3, 0);
    grid->addLayout(widthRow, 3, 1);
    grid->addWidget(Label("高さ(&H) : ", height, general), 4, 0);
    grid->addLayout(heightRow, 4, 1);
    grid->addWidget(Label("グループ化(&G) : ", group, general), 5, 0);
    grid->addWidget(group, 5, 1);

    auto* animation = new QWidget;
    use = check("アニメーションに使用する", "check1212", animation);
    QHBoxLayout* xRow = nullptr;
    QHBoxLayout* yRow = nullptr;
    QHBoxLayout* delayRow = nullptr;
    x = IntField("edit1135", -kDestLimit, kDestLimit, animation, xRow);
    y = IntField("edit1136", -kDestLimit, kDestLimit, animation, yRow);
    relativeX = check("相対", "check1060", animation);
    relativeY = check("相対", "check1061", animation);
    xRow->addWidget(relativeX);
    yRow->addWidget(relativeY);
    topLeft = new QRadioButton(U("左上"), animation);
    topLeft->setObjectName(QStringLiteral("radio1383"));
    centre = new QRadioButton(U("中央"), animation);
    centre->setObjectName(QStringLiteral("radio1062"));
    (data.GetFrameCoordinateSystem().GetMode() == 1 ? centre : topLeft)->setChecked(true);
    // This maximum fits the document's unit at build time; ShowFrameDelay sets the range again
    // whenever another unit is picked.
    delay = IntField("edit1108", 0, GetMaxDelay(data.GetDelayUnit()), animation, delayRow);
    unit = new QComboBox(animation);
    unit->setObjectName(QStringLiteral("combo1109"));
    FillDelayUnitCombo(*unit, data.GetDelayUnit());
    delayRow->addWidget(unit);
    transparent = check("背景色を透過させる", "check1110", animation);
    after = new QComboBox(animation);
    after->setObjectName(QStringLiteral("combo1111"));
    FillAfterModeCombo(*after);
    auto* base = new QHBoxLayout;
    base->addWidget(topLeft);
    base->addWidget(centre);
    auto* animGrid = new QGridLayout(animation);
    animGrid->addWidget(Label("使用(&U) : ", use, animation), 0, 0);
    animGrid->addWidget(use, 0, 1);
    animGrid->addWidget(Label("X(&X) : ", x, animation), 1, 0);
    animGrid->addLayout(xRow, 1, 1);
    animGrid->addWidget(Label("Y(&Y) : ", y, animation), 2, 0);
    animGrid->addLayout(yRow, 2, 1);
    animGrid->addWidget(Label("基準(&B) : ", topLeft, animation), 3, 0);
    animGrid->addLayout(base, 3, 1);
    animGrid->addWidget(Label("ディレイ(&D) :", delay, animation), 4, 0);
    animGrid->addLayout(delayRow, 4, 1);
    animGrid->addWidget(Label("透過(&T) :", transparent, animation), 5, 0);
    animGrid->addWidget(transparent, 5, 1);
    animGrid->addWidget(Label("表示後(&A) :", after, animation), 6, 0);
    animGrid->addWidget(after, 6, 1);
    // The two tab widgets were created without a parent, and adding them to the tab widget gives
    // them their owner.
    tabs = MakeTabs(general, animation, kSettings, &dialog);
}

// The unit is the item's data, not its row number, so the order of the combo's rows can change
// without affecting stored delays.
int CPagePropertyPages::Unit() const { return unit->currentData().toInt(); }

CPagePropertyChoice CPagePropertyPages::Choice() const {
    CPagePropertyChoice choice;
    choice.perPagePalettes = perPage->isChecked();
    // Mirrors Build, which checks the centre button for mode 1 and the top left one for any other
    // mode.
    choice.originMode = centre->isChecked() ? 1 : 0;
    return choice;
}

void CPagePropertySingleDlg::ShowDelay() { ShowFrameDelay(*m_p.delay, m_p.Unit(), false, m_pendingFrame); }

// Switches the controls to another page without losing what was typed on the one being left. An
// index outside the document is ignored, which also covers the step buttons passing m_shown - 1 or
// m_shown + 1 at either end.
void CPagePropertySingleDlg::ShowPage(int index) {
    if (index < 0 || index >= int(m_scratches.size())) return;
    m_pages->setCurrentIndex(index);
    // Has to run while m_shown still names the page whose values are in the controls; after the
    // assignment below, the old values would land in the new page's slot. On the first call
    // m_shown is -1 and there is nothing to store.
    if (m_shown >= 0) StorePage();
    m_shown = index;
    std::optional<CPageScratch>& slot = m_scratches[size_t(index)];
    // Only the first visit copies from the document. Going from page 2 to 3 and back finds slot 2
    // filled, so the earlier edits appear again.
    if (!slot) slot = CopyPageProperties(m_view.GetData(), index);
    const CPageScratch& scratch = *slot;
    const CPage& page = *m_view.GetData().GetPage(index);
    m_p.name->setText(QString::fromStdString(scratch.name));
    m_p.palette->setCurrentIndex(scratch.palette);
    // The defaults come from the document's page and not from the scratch, so they stay at the
    // actual size even after the fields were edited.
    m_p.width->m_default = page.GetWidth();
    m_p.height->m_default = page.GetHeight();
    m_p.width->SetValue(scratch.width);
    m_p.height->SetValue(scratch.height);
    // Page 0 has no page above it to be grouped with.
    m_p.group->setEnabled(index > 0);
    m_p.group->setChecked(scratch.grouped);
    const CPageFrame& frame = scratch.frame;
    m_p.use->setChecked(frame.GetUse() != 0);
    m_p.x->SetValue(frame.GetDestX().GetValue());
    m_p.relativeX->setChecked(frame.GetDestX().IsRelative());
    m_p.y->SetValue(frame.GetDestY().GetValue());
    m_p.relativeY->setChecked(frame.GetDestY().IsRelative());
    // Must precede ShowDelay, which takes the value to display from m_pendingFrame.
    m_pendingFrame = frame;
    ShowDelay();
    m_p.transparent->setChecked(frame.GetTransparent() != 0);
    m_p.after->setCurrentIndex(frame.GetAfterMode());
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index + 1 < m_pages->count());
}

// Copies the controls into the slot of the page shown. That slot must already be filled, since the
// optional is dereferenced unchecked; ShowPage fills it before it returns.
void CPagePropertySingleDlg::StorePage() {
    CPageScratch& scratch = *m_scratches[size_t(m_shown)];
    scratch.name = m_p.name->text().left(kNameLimit).toStdString();
    scratch.palette = m_p.palette->currentIndex();
    scratch.width = m_p.width->m_value;
    scratch.height = m_p.height->m_value;
    scratch.grouped = m_p.group->isChecked();
    CPageFrame& frame = scratch.frame;
    frame.SetUse(m_p.use->isChecked() ? 1 : 0);
    // An unedited coordinate keeps its resolved cache, so it compares equal.
    if (frame.GetDestX().GetValue() != m_p.x->m_value || frame.GetDestX().IsRelative() != m_p.relativeX->isChecked()) {
        frame.GetDestX().SetValue(m_p.x->m_value);
        frame.GetDestX().SetRelative(m_p.relativeX->isChecked());
    }
    if (frame.GetDestY().GetValue() != m_p.y->m_value || frame.GetDestY().IsRelative() != m_p.relativeY->isChecked()) {
        frame.GetDestY().SetValue(m_p.y->m_value);
        frame.GetDestY().SetRelative(m_p.relativeY->isChecked());
    }
    // Taken from the pending frame and not from the field, so a delay nobody edited keeps its
    // exact raw value even if the chosen unit shows it rounded.
    frame.SetDelayRaw(m_pendingFrame.GetDelayRaw(), true);
    frame.SetTransparent(m_p.transparent->isChecked() ? 1 : 0, true);
    // A combo without a selection reports -1, which is stored as mode 0.
    frame.SetAfterMode(std::max(0, m_p.after->currentIndex()), true);
}

void CPagePropertySingleDlg::accept() {
    // The edits of the page on screen exist only in the controls until this call; without it they
    // would be missing from the command.
    StorePage();
    CRuvo2Data& data = m_view.GetData();
    std::vector<std::pair<int, CPageScratch>> scratches;
    for (size_t i = 0; i < m_scratches.size(); ++i)
        if (m_scratches[i]) scratches.emplace_back(int(i), *m_scratches[i]);
    m_view.GetUndoRedoList().Execute(
        BuildPagePropertyCommand(data, scratches, m_p.Choice(), GetCanvasLimits().Size(), &m_view), false);
    // The unit is not among the values given to the command; it is set by a separate call after
    // the command has run.
    SetDocumentDelayUnit(data, m_p.Unit());
    SaveTab(*m_p.tabs, kSettings);
    QDialog::accept();
}

// ---- Several pages ----

namespace {
// Valid only for boxes Build made with multi set, and never for perPage, which is a plain
// QCheckBox in both dialogs.
C3StateCheck& Three(QCheckBox* box) { return *static_cast<C3StateCheck*>(box); }

// A definite state the user clicked to, or nothing while the box shows what it loaded.
std::optional<bool> Clicked(QCheckBox* box, int loaded) {
    // With 2 loaded, a box now at 1 gives true and one at 0 gives false. With 1 loaded, a box
    // clicked round to 1 again gives nothing, and neither does one left at 2.
    const int state = Three(box).GetCheck();
    if (state == loaded || state == 2) return std::nullopt;
    return state == 1;
}

// An empty result tells the caller to leave each page's own number alone, which is what lets
// differing sizes or positions survive OK.
std::optional<int> Typed(const CMultiIntState& state, const CEditInt& edit) {
    return state.IsChangedIn(edit) ? std::optional<int>(edit.m_value) : std::nullopt;
}
}  // namespace

CPagePropertyMultiDlg::CPagePropertyMultiDlg(CRuvo2View& view, QWidget* parent) : QDialog(parent), m_view(view) {
    setWindowTitle(U("複数ページのプロパティ"));
    // The targets are fixed here, and both Load and accept work through this same list.
    view.GetData().GetPages().GetSelectedIndices(m_targets);
    m_p.Build(view.GetData(), true, *this);
    connect(m_p.delay, &CEditInt::valueEdited, this, [this](int value) { m_pendingFrame.SetDelay(value, m_p.Unit()); });
    // Passing on the current blank state keeps a field for differing delays blank when the unit
    // changes, instead of filling it from the pending frame.
    connect(m_p.unit, &QComboBox::currentIndexChanged, this,
            [this] { ShowFrameDelay(*m_p.delay, m_p.Unit(), m_p.delay->IsBlank(), m_pendingFrame); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_p.tabs);
    layout->addWidget(buttons);
    Load();
}

// Folds the values of all targets into the merge states, then shows each result. The states are
// kept because Edits compares the controls with them later.
void CPagePropertyMultiDlg::Load() {
    const CRuvo2Data& data = m_view.GetData();
    const bool perPage = data.GetPerPagePalettes();
    // Without per-page palettes there is one document palette, so it is added once here and the
    // loop adds none.
    if (!perPage) m_palettes.Add(data.GetCurrentPaletteIndex());
    // The group box is disabled when page 0 is the current page or one of the targets: targets 0,
    // 2 and 3 disable it whatever page is current.
    bool firstInvolved = data.GetCurrentPageIndex() == 0;
    for (unsigned t : m_targets) {
        const CPage& page = *data.GetPage(int(t));
        const CPageFrame& frame = page.GetFrame();
        firstInvolved = firstInvolved || t == 0;
        m_names.Add(page.GetName());
        if (perPage) m_palettes.Add(data.GetPagePaletteIndex(int(t)));
        m_widths.Add(page.GetWidth());
        m_heights.Add(page.GetHeight());
        Three(m_p.group).MergeCheck(page.IsGrouped() ? 1 : 0);
        Three(m_p.use).MergeCheck(frame.GetUse() != 0 ? 1 : 0);
        Three(m_p.relativeX).MergeCheck(frame.GetDestX().IsRelative() ? 1 : 0);
        Three(m_p.relativeY).MergeCheck(frame.GetDestY().IsRelative() ? 1 : 0);
        Three(m_p.transparent).MergeCheck(frame.GetTransparent() != 0 ? 1 : 0);
        m_xs.Add(frame.GetDestX().GetValue());
        m_ys.Add(frame.GetDestY().GetValue());
        m_delays.Add(frame.GetDelayRaw());
        m_afterModes.Add(frame.GetAfterMode());
    }
    m_p.group->setEnabled(!firstInvolved);
    // Differing names leave the field empty; Edits then asks m_names whether the text was changed.
    m_p.name->setText(m_names.m_allEqual ? QString::fromStdString(m_names.m_text) : QString());
    m_p.palette->setCurrentIndex(m_palettes.m_value);
    m_widths.ShowIn(*m_p.width);
    m_heights.ShowIn(*m_p.height);
    m_xs.ShowIn(*m_p.x);
    m_ys.ShowIn(*m_p.y);
    const int unit = m_p.Unit();
    // Set before ShowFrameDelay, which blanks the field when the delays differ.
    m_p.delay->m_allowBlank = true;
    // With differing delays the pending frame keeps its initial value, which is not used unless
    // the field stops being blank.
    if (m_delays.m_allEqual) m_pendingFrame.SetDelayRaw(m_delays.m_value);
    ShowFrameDelay(*m_p.delay, unit, !m_delays.m_allEqual, m_pendingFrame);
    m_p.after->setCurrentIndex(m_afterModes.m_value);
    // This order is the index order of m_loaded that Edits relies on, from 0 for group to 4 for
    // transparent; changing it means changing both places.
    const QCheckBox* boxes[] = {m_p.group, m_p.use, m_p.relativeX, m_p.relativeY, m_p.transparent};
    // Read only after the loop has merged every page, so that a click can be told apart from what
    // was loaded.
    for (int i = 0; i < 5; ++i) m_loaded[i] = static_cast<const C3StateCheck*>(boxes[i])->GetCheck();
}

// Builds the set of changes from the difference between the controls and the loaded state. A
// member left empty means that each page keeps its own value.
CPageMultiEdits CPagePropertyMultiDlg::Edits() const {
    CPageMultiEdits edits;
    const std::string name = m_p.name->text().left(kNameLimit).toStdString();
    if (m_names.IsChanged(name)) edits.name = name;
    const int palette = m_p.palette->currentIndex();
    // Needs the per-page switch on, a selected row, and a row other than the loaded one: loaded 3
    // and still 3 is no edit.
    if (m_p.perPage->isChecked() && palette >= 0 && palette != m_palettes.m_value) edits.palette = palette;
    edits.width = Typed(m_widths, *m_p.width);
    edits.height = Typed(m_heights, *m_p.height);
    // A disabled box contributes nothing, so page 0 is not given a group flag here.
    if (m_p.group->isEnabled()) edits.grouped = Clicked(m_p.group, m_loaded[0]);
    edits.use = Clicked(m_p.use, m_loaded[1]);
    edits.relativeX = Clicked(m_p.relativeX, m_loaded[2]);
    edits.relativeY = Clicked(m_p.relativeY, m_loaded[3]);
    edits.transparent = Clicked(m_p.transparent, m_loaded[4]);
    edits.x = Typed(m_xs, *m_p.x);
    edits.y = Typed(m_ys, *m_p.y);
    // An unedited common delay is passed on too, but it is the raw value all targets already
    // share. Differing delays leave the field blank and so are kept.
    if (!m_p.delay->IsBlank()) edits.delayRaw = m_pendingFrame.GetDelayRaw();
    if (m_p.after->currentIndex() >= 0 && m_p.after->currentIndex() != m_afterModes.m_value)
        edits.afterMode = m_p.after->currentIndex();
    return edits;
}

void CPagePropertyMultiDlg::accept() {
    CRuvo2Data& data = m_view.GetData();
    const CPageMultiEdits edits = Edits();
    std::vector<std::pair<int, CPageScratch>> scratches;
    for (unsigned t : m_targets) {
        // The targets date from construction, so indices past the present page count are skipped;
        // with 3 pages, target 3 is left out.
        if (int(t) >= data.GetPageCount()) continue;
        // Each scratch starts from that page's own properties, so the shared edits overwrite only
        // the members that were set.
        scratches.emplace_back(int(t), CopyPageProperties(data, int(t)));
        ApplyPageMultiEdits(edits, scratches.back().second);
    }
    m_view.GetUndoRedoList().Execute(
        BuildPagePropertyCommand(data, scratches, m_p.Choice(), GetCanvasLimits().Size(), &m_view), false);
    SetDocumentDelayUnit(data, m_p.Unit());
    SaveTab(*m_p.tabs, kSettings);
    QDialog::accept();
}
