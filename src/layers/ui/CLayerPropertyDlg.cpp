/*
 * Shows and applies layer properties, with one dialog for a single layer and another for several.
 * Both build the same two tabs through CLayerPropertyPages::Build, work on CLayerScratch copies
 * and touch the page only in accept, so Cancel has nothing to undo. The single dialog copies a
 * layer when it is first shown and writes the controls back before moving on; the other merges its
 * targets into one set of controls and leaves mixed values alone. On OK the visible mode goes
 * first, then the visible flags, then one undo command, then the document's delay unit.
 */
#include "layers/ui/CLayerPropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/C3StateCheck.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DelayUnit.h"
#include "layers/CLayerPanel.h"
#include "layers/CUndoRedoLayerProperty.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/PropertyDialogParts.h"
#include "palette/PalettePropertyEdits.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"

using namespace PropertyDialogParts;

namespace {
constexpr const char* kSettings = "Dialog\\LayerProperty.ini";
constexpr int kNameLimit = 256;

// The panel counts only while it is bound to this very view. Otherwise callers get null and change
// the page directly, so another document's panel is never driven from here.
CLayerPanel* PanelOf(CRuvo2View& view) {
    CLayerPanel* panel = CLayerPanel::GetInstance();
    return panel && panel->GetView() == &view ? panel : nullptr;
}

// Not undo steps: the page's mode and the layers' visible flags.
void ApplyVisibleMode(CRuvo2View& view, CPage& page, int mode) {
    // An unchanged mode returns early, so pressing OK without touching it does not reach the panel
    // or the page.
    if (mode == page.GetVisibleMode()) return;
    if (CLayerPanel* panel = PanelOf(view))
        panel->SetVisibleMode(mode);
    else
        page.SetVisibleMode(uint8_t(mode));
}

void ApplyVisible(CRuvo2View& view, CPage& page, int index, bool visible) {
    // Flags are written only in mode 0, judged by the page's current mode. ApplyVisibleMode
    // therefore has to run first, or a switch to or from mode 0 in the same OK would be judged by
    // the old mode.
    if (page.GetVisibleMode() != 0 || page.GetLayer(index)->IsVisible() == visible) return;
    if (CLayerPanel* panel = PanelOf(view))
        panel->SetLayerVisible(index, visible, false, true);
    else
        page.GetLayer(index)->SetVisible(visible);
}

}  // namespace

void RunLayerPropertyDialog(CRuvo2View& view, QWidget* parent) {
    if (!view.GetData().GetCurrentPage()) return;
    std::vector<unsigned> targets;
    view.GetData().GetCurrentPage()->GetLayers().GetSelectedIndices(targets);
    // With no layer selected, or just one, the single dialog opens, and it starts on the edit
    // layer rather than on the selected one.
    if (targets.size() > 1) {
        CLayerPropertyMultiDlg dialog(view, parent);
        dialog.exec();
        return;
    }
    CLayerPropertySingleDlg dialog(view, parent);
    dialog.exec();
}

CLayerPropertySingleDlg::CLayerPropertySingleDlg(CRuvo2View& view, QWidget* parent)
    : QDialog(parent), m_view(view), m_page(view.GetData().GetCurrentPage()) {
    setWindowTitle(U("レイヤプロパティ"));
    m_pendingMode = m_page->GetVisibleMode();
    // One empty slot per layer; a slot is filled only when its layer is shown, so accept can tell
    // visited layers from untouched ones.
    m_scratches.resize(size_t(m_page->GetLayerCount()));
    m_p.Build(view.GetData().GetDelayUnit(), false, *this);
    // Typing updates the pending frame in the unit chosen at that moment. Changing the unit only
    // shows the same delay again and does not alter it.
    connect(m_p.delay, &CEditInt::valueEdited, this, [this](int value) { m_pendingFrame.SetDelay(value, m_p.Unit()); });
    connect(m_p.unit, &QComboBox::currentIndexChanged, this, [this] { ShowDelay(); });

    auto* layers = new CLayerComboBox(this);
    layers->Bind(&view, m_page);
    layers->RefreshItems();
    m_layers = layers;
    m_layers->setObjectName(QStringLiteral("combo33326"));
    m_layers->setToolTip(U("プロパティ表示をしたいレイヤを選んでください。"));
    m_up = StepButton(true, "button1106", "一つ上のレイヤのプロパティを表示します。", this);
    m_down = StepButton(false, "button1105", "一つ下のレイヤのプロパティを表示します。", this);
    // The activated signal comes only from a choice by the user, so the setCurrentIndex call
    // inside ShowLayer does not lead back here.
    connect(m_layers, &QComboBox::activated, this, [this](int row) { ShowLayer(row); });
    connect(m_up, &QPushButton::clicked, this, [this] { ShowLayer(m_shown - 1); });
    connect(m_down, &QPushButton::clicked, this, [this] { ShowLayer(m_shown + 1); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(m_layers, 1);
    chooser->addWidget(m_up);
    chooser->addWidget(m_down);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_p.tabs);
    layout->addLayout(chooser);
    layout->addWidget(buttons);
    // Comes last because ShowLayer fills the controls, the chooser and both step buttons. A
    // negative edit index falls back to layer 0.
    ShowLayer(std::max(0, m_page->GetEditLayerIndex()));
}

void CLayerPropertyPages::Build(int delayUnit, bool multi, QDialog& dialog) {
    const auto check = [multi](const char* text, const char* id, QWidget* parent) -> QCheckBox* {
        // The several-layer dialog casts these boxes to C3StateCheck without a check, so every box
        // built with multi set must be of that type.
        QCheckBox* box = multi ? new C3StateCheck(parent) : new QCheckBox(parent);
        box->setText(U(text));
        box->setObjectName(QString::fromLatin1(id));
        return box;
    };
    auto* general = new QWidget;
    name = new QLineEdit(general);
    name->setObjectName(QStringLiteral("edit1094"));
    name->setMaxLength(kNameLimit);
    mode = new QComboBox(general);
    mode->setObjectName(QStringLiteral("combo1052"));
    CLayerDlg::FillVisibleModeCombo(*mode);
    visible = check("可視(&S)", "check1060", general);
    lock = check("編集出来ないようにロックする", "check1096", general);
    group = check("上のレイヤとグループ化する", "check1095", general);
    // The visible box has an effect only in mode 0. The signal fires only when the index changes,
    // which is why the dialogs also set the enabled state themselves when they load.
    QObject::connect(mode, &QComboBox::currentIndexChanged, visible, [this](int m) { visible->setEnabled(m == 0); });
    auto* grid = new QGridLayout(general);
    grid->addWidget(Label("レイヤ名(&N) : ", name, general), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(Label("可視(&V) :", mode, general), 1, 0);
    grid->addWidget(mode, 1, 1);
    grid->addWidget(visible, 2, 1);
    grid->addWidget(Label("ロック(&L) :", lock, general), 3, 0);
    grid->addWidget(lock, 3, 1);
    grid->addWidget(Label("グループ化(&G) :", group, general), 4, 0);
    grid->addWidget(group, 4, 1);

    auto* animation = new QWidget;
    use = check("アニメーションに使用する", "check1212", animation);
    delay = new CEditInt(animation);
    delay->setObjectName(QStringLiteral("edit1108"));
    auto* upDown = new CUpDown(animation);
    // The upper limit of the delay is taken from the unit the document had when the dialog opened.
    delay->Init({}, {}, nullptr, 0, 0, GetMaxDelay(delayUnit), upDown);
    unit = new QComboBox(animation);
    unit->setObjectName(QStringLiteral("combo1109"));
    FillDelayUnitCombo(*unit, delayUnit);
    transparent = check("背景色を透過させる", "check1110", animation);
    after = new QComboBox(animation);
    after->setObjectName(QStringLiteral("combo1111"));
    FillAfterModeCombo(*after);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(delay);
    delayRow->addWidget(upDown);
    delayRow->addWidget(unit);
    auto* animGrid = new QGridLayout(animation);
    animGrid->addWidget(Label("使用(&U) : ", use, animation), 0, 0);
    animGrid->addWidget(use, 0, 1);
    animGrid->addWidget(Label("ディレイ(&D) :", delay, animation), 1, 0);
    animGrid->addLayout(delayRow, 1, 1);
    animGrid->addWidget(Label("透過(&T) :", transparent, animation), 2, 0);
    animGrid->addWidget(transparent, 2, 1);
    animGrid->addWidget(Label("表示後(&A) :", after, animation), 3, 0);
    animGrid->addWidget(after, 3, 1);
    tabs = MakeTabs(general, animation, kSettings, &dialog);
}

int CLayerPropertyPages::Unit() const { return unit->currentData().toInt(); }

void CLayerPropertySingleDlg::ShowDelay() { ShowFrameDelay(*m_p.delay, m_p.Unit(), false, m_pendingFrame); }

void CLayerPropertySingleDlg::ShowLayer(int index) {
    // Also stops the step buttons from leaving the range: one step up from layer 0 asks for -1 and
    // is ignored.
    if (index < 0 || index >= int(m_scratches.size())) return;
    // The controls still hold the previous layer here, so they are saved before m_shown moves. On
    // the first call m_shown is -1 and there is nothing to save.
    if (m_shown >= 0) StoreLayer();
    m_shown = index;
    std::optional<CLayerScratch>& slot = m_scratches[size_t(index)];
    // The layer is copied only on the first visit; coming back shows what was edited earlier in
    // the dialog, not the page's values.
    if (!slot) slot = CopyLayerProperties(*m_page->GetLayer(index));
    const CLayerScratch& scratch = *slot;
    m_layers->setCurrentIndex(index);
    m_p.mode->setCurrentIndex(m_pendingMode);
    m_p.visible->setChecked(scratch.visible);
    m_p.visible->setEnabled(m_pendingMode == 0);
    m_p.group->setChecked(scratch.grouped);
    // Grouping joins a layer with the one above it, and layer 0 has none above.
    m_p.group->setEnabled(index > 0);
    m_p.lock->setChecked(scratch.locked);
    m_p.name->setText(QString::fromStdString(scratch.name));
    // Must precede ShowDelay, which reads the pending frame rather than the scratch.
    m_pendingFrame = scratch.frame;
    ShowDelay();
    m_p.use->setChecked(scratch.frame.GetUse() != 0);
    m_p.transparent->setChecked(scratch.frame.GetTransparent() != 0);
    m_p.after->setCurrentIndex(scratch.frame.GetAfterMode());
    m_up->setEnabled(index > 0);
    // With three layers, index 1 leaves both buttons on, while index 2 turns this one off since 2
    // + 1 is not below 3.
    m_down->setEnabled(index + 1 < m_layers->count());
}

void CLayerPropertySingleDlg::StoreLayer() {
    // The slot of the shown layer is known to be filled, as ShowLayer fills it right after setting
    // m_shown.
    CLayerScratch& scratch = *m_scratches[size_t(m_shown)];
    scratch.name = m_p.name->text().left(kNameLimit).toStdString();
    // The mode belongs to the page, not to a layer, so it is kept once and carried from layer to
    // layer.
    m_pendingMode = std::max(0, m_p.mode->currentIndex());
    // In other modes the box is disabled, so the flag held in the scratch is left as it was.
    if (m_pendingMode == 0) scratch.visible = m_p.visible->isChecked();
    scratch.grouped = m_p.group->isChecked();
    scratch.locked = m_p.lock->isChecked();
    scratch.frame.SetUse(m_p.use->isChecked() ? 1 : 0);
    // Taken from the raw delay and not from the field, so a value rounded for display in another
    // unit does not replace the exact one.
    scratch.frame.SetDelayRaw(m_pendingFrame.GetDelayRaw());
    scratch.frame.SetTransparent(m_p.transparent->isChecked() ? 1 : 0);
    scratch.frame.SetAfterMode(std::max(0, m_p.after->currentIndex()));
}

void CLayerPropertySingleDlg::accept() {
    // The layer on screen has not been stored yet, since storing otherwise happens only on a move
    // to another layer.
    StoreLayer();
    ApplyVisibleMode(m_view, *m_page, m_pendingMode);
    std::vector<std::pair<int, CLayerScratch>> scratches;
    for (size_t i = 0; i < m_scratches.size(); ++i) {
        // Layers that were never shown have no scratch and stay out of the command.
        if (!m_scratches[i]) continue;
        if (int(i) < m_page->GetLayerCount()) ApplyVisible(m_view, *m_page, int(i), m_scratches[i]->visible);
        scratches.emplace_back(int(i), *m_scratches[i]);
    }
    auto command = BuildLayerPropertyCommand(*m_page, scratches, &m_view);
    // A command without properties is dropped, so OK with no such change adds no empty undo step.
    if (command->GetPropertyCount() > 0) m_view.GetUndoRedoList().Execute(std::move(command), false);
    SetDocumentDelayUnit(m_view.GetData(), m_p.Unit());
    SaveTab(*m_p.tabs, kSettings);
    QDialog::accept();
}

// ---- Several layers ----

CLayerPropertyMultiDlg::CLayerPropertyMultiDlg(CRuvo2View& view, QWidget* parent)
    : QDialog(parent), m_view(view), m_page(view.GetData().GetCurrentPage()) {
    setWindowTitle(U("複数レイヤのプロパティ"));
    m_page->GetLayers().GetSelectedIndices(m_targets);
    m_p.Build(view.GetData().GetDelayUnit(), true, *this);
    // Set before Load, which leaves the field blank when the targets' delays differ.
    m_p.delay->m_allowBlank = true;
    connect(m_p.delay, &CEditInt::valueEdited, this, [this](int value) { m_pendingFrame.SetDelay(value, m_p.Unit()); });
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

void CLayerPropertyMultiDlg::Load() {
    const int unit = m_p.Unit();
    m_p.mode->setCurrentIndex(m_page->GetVisibleMode());
    m_p.visible->setEnabled(m_page->GetVisibleMode() == 0);
    auto merge = [](QCheckBox* box, bool value) { static_cast<C3StateCheck*>(box)->MergeCheck(value ? 1 : 0); };
    // Grouping is disabled if layer 0 is among the targets or is the edit layer, as nothing lies
    // above it to group with.
    bool topSelected = m_page->GetEditLayerIndex() == 0;
    for (unsigned t : m_targets) {
        const CLayer& layer = *m_page->GetLayer(int(t));
        topSelected = topSelected || t == 0;
        m_names.Add(layer.GetName());
        merge(m_p.visible, layer.IsVisible());
        merge(m_p.group, layer.IsGrouped());
        merge(m_p.lock, layer.IsLocked());
        merge(m_p.use, layer.GetFrame().GetUse() != 0);
        merge(m_p.transparent, layer.GetFrame().GetTransparent() != 0);
        m_delays.Add(layer.GetFrame().GetDelayRaw());
        m_afterModes.Add(layer.GetFrame().GetAfterMode());
    }
    m_p.group->setEnabled(!topSelected);
    m_p.name->setText(m_names.m_allEqual ? QString::fromStdString(m_names.m_text) : QString());
    m_p.after->setCurrentIndex(m_afterModes.m_value);
    // Differing delays leave the pending frame at its default, which is harmless because a blank
    // field is not read by Edits.
    if (m_delays.m_allEqual) m_pendingFrame.SetDelayRaw(m_delays.m_value);
    ShowFrameDelay(*m_p.delay, unit, !m_delays.m_allEqual, m_pendingFrame);
    const QCheckBox* boxes[] = {m_p.visible, m_p.lock, m_p.group, m_p.use, m_p.transparent};
    // Kept in the order visible, lock, group, use, transparent; Edits picks entries by these same
    // positions, so both lists must change together.
    for (int i = 0; i < 5; ++i) m_loaded[i] = State(boxes[i]);
}

int CLayerPropertyMultiDlg::State(const QCheckBox* box) const {
    return static_cast<const C3StateCheck*>(box)->GetCheck();
}

CLayerMultiEdits CLayerPropertyMultiDlg::Edits() const {
    CLayerMultiEdits edits;
    const std::string name = m_p.name->text().left(kNameLimit).toStdString();
    if (m_names.IsChanged(name)) edits.name = name;
    const auto changed = [this](const QCheckBox* box, int loaded) -> std::optional<bool> {
        const int state = State(box);
        // State 2 stands for mixed values and is no edit, nor is a box back in its loaded state.
        // Loaded as 2 and ending at 1 sets the property on every target; loaded as 1 and ending at
        // 2 changes nothing.
        if (state == loaded || state == 2) return std::nullopt;
        return state == 1;
    };
    // Tests the mode chosen in the dialog, which may differ from the one the page had at loading.
    if (m_p.mode->currentIndex() == 0) edits.visible = changed(m_p.visible, m_loaded[0]);
    edits.locked = changed(m_p.lock, m_loaded[1]);
    if (m_p.group->isEnabled()) edits.grouped = changed(m_p.group, m_loaded[2]);
    edits.use = changed(m_p.use, m_loaded[3]);
    edits.transparent = changed(m_p.transparent, m_loaded[4]);
    // An untouched common delay is passed on too, but it equals what each target already holds.
    if (!m_p.delay->IsBlank()) edits.delayRaw = m_pendingFrame.GetDelayRaw();
    // Index -1 means no entry is chosen, so the targets keep their own modes.
    if (m_p.after->currentIndex() >= 0 && m_p.after->currentIndex() != m_afterModes.m_value)
        edits.afterMode = m_p.after->currentIndex();
    return edits;
}

void CLayerPropertyMultiDlg::accept() {
    ApplyVisibleMode(m_view, *m_page, std::max(0, m_p.mode->currentIndex()));
    const CLayerMultiEdits edits = Edits();
    std::vector<std::pair<int, CLayerScratch>> scratches;
    for (unsigned t : m_targets) {
        if (int(t) >= m_page->GetLayerCount()) continue;
        // Each target starts from its own current properties and only the fields set in edits are
        // replaced, so differences between layers survive in the rest.
        CLayerScratch scratch = CopyLayerProperties(*m_page->GetLayer(int(t)));
        ApplyLayerMultiEdits(edits, scratch);
        ApplyVisible(m_view, *m_page, int(t), scratch.visible);
        scratches.emplace_back(int(t), std::move(scratch));
    }
    auto command = BuildLayerPropertyCommand(*m_page, scratches, &m_view);
    if (command->GetPropertyCount() > 0) m_view.GetUndoRedoList().Execute(std::move(command), false);
    SetDocumentDelayUnit(m_view.GetData(), m_p.Unit());
    SaveTab(*m_p.tabs, kSettings);
    QDialog::accept();
}
