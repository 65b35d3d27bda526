/*
 * Shows and edits the name, grouping and frame delay of one palette or of several at once. The
 * base dialog builds the two tab pages and holds the delay in m_working as a raw value, which the
 * shown unit only converts. The single dialog steps through the palettes and stores each page in a
 * working copy before it loads the next; the multi dialog starts from what its targets have in
 * common. OK runs the edits as one undo command and then calls Finish, which sets the document's
 * delay unit, saves the tab and closes; Cancel skips all of this.
 */
#include "palette/ui/CPalettePropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/C3StateCheck.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/DelayUnit.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/FrameCombos.h"
#include "palette/CColorCopyFromOtherPalette.h"
#include "palette/CPalettePanel.h"
#include "palette/PalettePropertyEdits.h"
#include "palette/ui/CPaletteComboBox.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr const char* kSettings = "Dialog\\PaletteProperty.ini";

QString U(const char* text) { return QString::fromUtf8(text); }

// The buddy gives the & shortcut its target: Alt+N in the name label moves the focus to the name
// edit.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

CPalettePropertyDlgBase::CPalettePropertyDlgBase(IUndoRedoView& view, bool multi, QWidget* parent)
    : QDialog(parent), m_view(view) {
    setWindowTitle(U(multi ? "複数パレットのプロパティ" : "パレットプロパティ"));
    m_pickerRow = new QWidget(this);
    m_tabs = new CRuvo2TabCtrl(this);
    m_tabs->setObjectName(QStringLiteral("tab1041"));
    m_tabs->addTab(U("一般"));
    m_tabs->addTab(U("アニメーション"));

    m_general = new QWidget(this);
    m_name = new QLineEdit(m_general);
    m_name->setObjectName(QStringLiteral("edit1094"));
    m_name->setMaxLength(256);
    // Several palettes may disagree, which takes a three-state box. The multi dialog casts m_group
    // back to C3StateCheck, so it depends on this choice.
    m_group = multi ? new C3StateCheck(m_general) : new QCheckBox(m_general);
    m_group->setObjectName(QStringLiteral("check1095"));
    m_group->setText(U("前のパレットとグループ化する"));
    auto* general = new QGridLayout(m_general);
    general->addWidget(Label(m_general, "パレット名(&N) : ", m_name), 0, 0);
    general->addWidget(m_name, 0, 1);
    general->addWidget(Label(m_general, "グループ化(&G) :", m_group), 1, 0);
    general->addWidget(m_group, 1, 1);
    general->setRowStretch(2, 1);

    m_animation = new QWidget(this);
    m_delay = new CEditInt(m_animation);
    m_delay->setObjectName(QStringLiteral("edit1108"));
    auto* spin = new CUpDown(m_animation);
    spin->setObjectName(QStringLiteral("spin1040"));
    // The upper limit depends on the delay unit, so it has to be set again whenever the unit
    // changes.
    m_delay->Init({}, {}, nullptr, 0, 0, GetMaxDelay(view.GetData().GetDelayUnit()), spin);
    m_unit = new QComboBox(m_animation);
    m_unit->setObjectName(QStringLiteral("combo1109"));
    FillDelayUnitCombo(m_unit);
    SelectComboByItemData(m_unit, view.GetData().GetDelayUnit());
    auto* animation = new QGridLayout(m_animation);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(m_delay);
    delayRow->addWidget(spin);
    delayRow->addWidget(m_unit);
    animation->addWidget(Label(m_animation, "ディレイ(&D) :", m_delay), 0, 0);
    animation->addLayout(delayRow, 0, 1);
    animation->setRowStretch(1, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pickerRow);
    layout->addWidget(m_tabs);
    layout->addWidget(m_general, 1);
    layout->addWidget(m_animation, 1);
    layout->addLayout(buttons);

    {
        const QSignalBlocker block(m_tabs);
        // Only a stored 1 opens the second tab; 0, 7 or a missing entry opens the first, so an odd
        // value cannot select a tab that does not exist.
        m_tabs->setCurrentIndex(CIniFile(kSettings).GetInt("General", "Tab", 0) == 1 ? 1 : 0);
    }
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { ShowTabPage(); });
    // An edited value goes to m_working at once, in the unit selected at that moment. The accept
    // and store steps read it from there, not from the edit.
    connect(m_delay, &CEditInt::valueEdited, this, [this](int value) { m_working.SetDelay(value, SelectedUnit()); });
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { OnUnitChanged(); });
    // accept is virtual, so OK runs the single or multi dialog's own version, which applies the
    // edits.
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The tab was set with signals blocked and before the connection was made, so the first page
    // has to be shown by hand.
    ShowTabPage();
}

CPalettePropertyDlgBase::~CPalettePropertyDlgBase() = default;

// The unit is the item's data, not its position in the combo.
int CPalettePropertyDlgBase::SelectedUnit() const { return m_unit->currentData().toInt(); }

void CPalettePropertyDlgBase::ShowTabPage() {
    m_general->setVisible(m_tabs->currentIndex() == 0);
    m_animation->setVisible(m_tabs->currentIndex() == 1);
}

void CPalettePropertyDlgBase::Finish() {
    SetDocumentDelayUnit(m_view.GetData(), SelectedUnit());
    CIniFile(kSettings).WriteInt("General", "Tab", m_tabs->currentIndex());
    // Calls the QDialog version by name, since the derived accept ends in this method and a
    // virtual call would loop.
    QDialog::accept();
}

// ---- Single ----

CPalettePropertySingleDlg::CPalettePropertySingleDlg(IUndoRedoView& view, QWidget* parent)
    : CPalettePropertyDlgBase(view, false, parent),
      m_edits(std::make_unique<CPalettePropertySingleEdits>(view.GetData())) {
    m_combo = new CPaletteComboBox(m_pickerRow);
    m_combo->setObjectName(QStringLiteral("combo33310"));
    m_combo->SetData(&view.GetData());
    m_combo->setToolTip(U("プロパティ表示をしたいパレットを選んでください。"));
    m_prev = new CButtonFlat(m_pickerRow);
    m_prev->setText(QStringLiteral("<"));
    m_prev->setObjectName(QStringLiteral("button1384"));
    m_prev->setToolTip(U("一つ前のパレットのプロパティを表示します。"));
    m_next = new CButtonFlat(m_pickerRow);
    m_next->setText(QStringLiteral(">"));
    m_next->setObjectName(QStringLiteral("button1385"));
    m_next->setToolTip(U("一つ次のパレットのプロパティを表示します。"));
    for (auto [button, image] : {std::pair{m_prev, 206}, std::pair{m_next, 207}}) {
        // A button whose Init answers false shows its "<" or ">" text instead of an image.
        if (!button->Init(nullptr, image)) button->InitText();
        // In a dialog a push button with autoDefault on takes Enter while it has the focus;
        // switching it off leaves Enter to OK.
        button->setAutoDefault(false);
        button->setFixedWidth(28);
    }
    auto* row = new QHBoxLayout(m_pickerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_combo, 1);
    row->addWidget(m_prev);
    row->addWidget(m_next);
    // activated fires for the user's choice only, not for setCurrentIndex. The arrow buttons use
    // the same ShowPalette, which ignores an index outside the list.
    connect(m_combo, &QComboBox::activated, this, [this](int index) { ShowPalette(index); });
    connect(m_prev, &QPushButton::clicked, this, [this] { ShowPalette(m_combo->currentIndex() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { ShowPalette(m_combo->currentIndex() + 1); });
    ShowPalette(view.GetData().GetCurrentPaletteIndex());
}

CPalettePropertySingleDlg::~CPalettePropertySingleDlg() = default;

// The order matters: the page on show is stored under the old m_shown before m_shown moves on.
// Going from palette 2 to 3 writes the fields to copy 2 and then loads copy 3; with the steps
// swapped, palette 3 would receive palette 2's values. A negative m_shown means no page is loaded
// yet, so there is nothing to store.
void CPalettePropertySingleDlg::ShowPalette(int index) {
    if (index < 0 || index >= m_view.GetData().GetPaletteCount()) return;
    {
        const QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(index);
    }
    if (m_shown >= 0) StorePages();
    m_shown = index;
    LoadPages();
    UpdateNavigationButtons();
}

// Writes to the working copy, not to the document, which stays as it is until accept. The delay is
// taken raw from m_working, so looking at it in another unit does not round it.
void CPalettePropertySingleDlg::StorePages() {
    CRuvo2Palette& copy = m_edits->GetWorkingCopy(m_shown);
    copy.SetName(m_name->text().toStdString());
    copy.SetGrouped(m_group->isChecked());
    copy.GetFrame().SetDelayRaw(m_working.GetDelayRaw());
}

void CPalettePropertySingleDlg::LoadPages() {
    CRuvo2Palette& copy = m_edits->GetWorkingCopy(m_shown);
    m_name->setText(QString::fromStdString(copy.GetName()));
    m_group->setChecked(copy.IsGrouped());
    // The first palette has none before it to be grouped with.
    m_group->setEnabled(m_shown != 0);
    m_working.SetDelayRaw(copy.GetFrame().GetDelayRaw());
    UpdateDelayEdit();
}

void CPalettePropertySingleDlg::UpdateDelayEdit() {
    const int unit = SelectedUnit();
    // The range goes first, so that the new value meets the limit of its own unit and not that of
    // the unit before.
    m_delay->SetRange(0, GetMaxDelay(unit));
    m_delay->SetValue(m_working.GetDelay(unit));
}

void CPalettePropertySingleDlg::UpdateNavigationButtons() {
    const int selection = m_combo->currentIndex();
    m_prev->setEnabled(selection > 0);
    // With three palettes and the last one selected, 2 + 1 < 3 fails and the button is disabled.
    // With no selection, -1, both buttons are.
    m_next->setEnabled(selection >= 0 && selection + 1 < m_combo->count());
}

void CPalettePropertySingleDlg::accept() {
    // A page is otherwise stored only when another one is shown, so the last page must be stored
    // here before the command is built, or its edits would be lost.
    if (m_shown >= 0) StorePages();
    m_view.GetUndoRedoList().Execute(m_edits->BuildCommand(&m_view), false);
    Finish();
}

// ---- Multi ----

CPalettePropertyMultiDlg::CPalettePropertyMultiDlg(IUndoRedoView& view, QWidget* parent)
    : CPalettePropertyDlgBase(view, true, parent),
      m_edits(std::make_unique<CPalettePropertyMultiEdits>(view.GetData())) {
    m_pickerRow->hide();
    m_name->setText(QString::fromStdString(m_edits->GetCommonName()));
    auto* check = static_cast<C3StateCheck*>(m_group);
    // Merges each target's group flag into the one box; accept reads the result back with
    // GetCheck.
    for (unsigned index : m_edits->GetTargets()) check->MergeCheck(view.GetData().GetPalette(int(index))->IsGrouped());
    m_group->setEnabled(m_edits->IsGroupEnabled());
    const int unit = SelectedUnit();
    // When the delays differ, the working value starts at raw 500 while the edit is left blank,
    // and the blank is what accept goes by.
    const int32_t delay = m_edits->HasCommonDelay() ? m_edits->GetCommonDelayRaw() : 500;
    m_working.SetDelayRaw(delay);
    m_delay->m_default = ConvertDelayToUnit(delay, unit);
    m_delay->m_allowBlank = true;
    if (m_edits->HasCommonDelay())
        m_delay->SetValue(ConvertDelayToUnit(delay, unit));
    else
        m_delay->SetBlank();
    adjustSize();
}

CPalettePropertyMultiDlg::~CPalettePropertyMultiDlg() = default;

void CPalettePropertyMultiDlg::OnUnitChanged() {
    // The blank state is read before the range changes and put back afterwards, so choosing a unit
    // does not turn differing delays into one value. The raw delay in m_working is not touched, so
    // switching units back and forth loses nothing.
    const bool blank = m_delay->IsBlank();
    const int unit = SelectedUnit();
    m_delay->SetRange(0, GetMaxDelay(unit));
    // A blank edit offers a new frame's delay in the new unit.
    m_delay->m_default = blank ? GetDefaultDelay(unit) : m_working.GetDelay(unit);
    if (blank)
        m_delay->SetBlank();
    else
        m_delay->SetValue(m_working.GetDelay(unit));
}

void CPalettePropertyMultiDlg::accept() {
    const int32_t delay = m_working.GetDelayRaw();
    const int state = static_cast<C3StateCheck*>(m_group)->GetCheck();
    // A blank edit passes null in place of a delay. Otherwise the address of the local copy is
    // passed, which lives until the end of this method.
    auto command =
        m_edits->BuildCommand(&m_view, m_name->text().toStdString(), state, m_delay->IsBlank() ? nullptr : &delay);
    m_view.GetUndoRedoList().Execute(std::move(command), false);
    Finish();
}

// ---- The panel's dialog commands ----

bool RunPaletteDialogCommand(CPalettePanel& panel, int id, QWidget* parent) {
    enum : int { kProperty = 32832, kReplaceName = 33783, kCopyFromOther = 33088 };
    // False is kept for ids that belong elsewhere. One of these three counts as handled even when
    // there is no view to run it on.
    if (id != kProperty && id != kReplaceName && id != kCopyFromOther) return false;
    IUndoRedoView* view = panel.GetView();
    if (!view) return true;
    if (id == kCopyFromOther) {
        panel.RunCommand(std::make_unique<CUndoRedoColorCopyFromOtherPalette>(view), true);
    } else if (id == kReplaceName) {
        panel.RunCommand(std::make_unique<CUndoRedoPaletteReplaceName>(view), true);
    } else if (view->GetData().GetPalettes().GetSelectedCount() == 1) {
        // Exactly one selected palette opens this dialog; none or several lead to the multi
        // dialog.
        CPalettePropertySingleDlg dialog(*view, parent);
        dialog.exec();
    } else {
        CPalettePropertyMultiDlg dialog(*view, parent);
        dialog.exec();
    }
    // Reached after a cancelled dialog too, because the result of exec is not looked at.
    panel.OnDocumentEdited();
    return true;
}

bool UpdatePaletteDialogCommand(CPalettePanel& panel, CCmdUI& ui) {
    // These are the ids that RunPaletteDialogCommand accepts; the two lists must stay equal, or a
    // command would run without its state being kept here.
    if (ui.m_nID != 32832 && ui.m_nID != 33783 && ui.m_nID != 33088) return false;
    ui.Enable(panel.GetView() != nullptr);
    return true;
}
