/*
 * Asks which pages, layers and area the colour search covers and holds the answer in m_result. The
 * constructor turns the given target into checked buttons, ReadControls turns the buttons back
 * into ids, and accept() writes these to m_result. The search reaches the dialog through an
 * installed IColorSearchTargetDialog, which copies the result to the caller's target only after
 * OK.
 */
#include "palette/ui/CColorSearchUseColorTargetDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/CRuvo2Data.h"
#include "platform/Host.h"

namespace {

// Button ids count from 0 in the order of texts, so that order must match the values kept in the
// target. Inserting or moving a text shifts the meaning of the ids after it.
QButtonGroup* AddGroup(QWidget* dialog, QGridLayout* layout, int column, const char* title,
                       std::initializer_list<const char*> texts) {
    auto* box = new QGroupBox(QString::fromUtf8(title), dialog);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    int id = 0;
    for (const char* text : texts) {
        auto* button = new QRadioButton(QString::fromUtf8(text), box);
        group->addButton(button, id++);
        boxLayout->addWidget(button);
    }
    // The groups share one grid row but have different numbers of buttons; the stretch keeps the
    // buttons of the shorter ones at the top.
    boxLayout->addStretch();
    layout->addWidget(box, 0, column);
    return group;
}

void Choose(QButtonGroup* group, int id) {
    // An id without a button checks nothing, and checkedId() then gives -1 for that group until
    // the user chooses.
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

class CColorSearchTargetDialog : public IColorSearchTargetDialog {
public:
    bool Run(CColorSearchUseColorTarget& target, const CRuvo2Data& data, bool fromMenu) override {
        CColorSearchUseColorTargetDlg dialog(target, data, fromMenu, QApplication::activeWindow());
        // On cancel the caller's target keeps its former values.
        if (dialog.DoModal() != QDialog::Accepted) return false;
        target = dialog.GetResult();
        return true;
    }
};

}  // namespace

CColorSearchUseColorTargetDlg::CColorSearchUseColorTargetDlg(const CColorSearchUseColorTarget& target,
                                                             const CRuvo2Data& data, bool fromMenu, QWidget* parent)
    : QDialog(parent), m_result(target), m_data(data), m_fromMenu(fromMenu) {
    setWindowTitle(QString::fromUtf8("使用・未使用色検索対象の設定（画像ごと）"));
    auto* layout = new QGridLayout(this);
    m_pages = AddGroup(this, layout, 0, "対象ページ",
                       {"編集ページのみ", "このパレットの使用を\n指定しているページ", "選択ページ", "全ページ"});
    m_layers = AddGroup(this, layout, 1, "対象レイヤ", {"編集レイヤのみ", "選択レイヤ", "全レイヤ"});
    m_area = AddGroup(this, layout, 2, "対象領域", {"選択範囲内のみ", "全体"});
    m_everyTime = new QCheckBox(QString::fromUtf8("毎回この設定を使う(&U)"), this);
    layout->addWidget(m_everyTime, 1, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 2, 0, 1, 3);

    const ColorSearchTargetGroups groups = InitialTargetGroups(target, data.GetPerPagePalettes());
    // This choice is open only while the document has palettes per page. The button is found by
    // its id, which is why kPagesUsingPalette has to be its position in the list above.
    m_pages->button(CColorSearchUseColorTarget::kPagesUsingPalette)->setEnabled(data.GetPerPagePalettes());
    for (QButtonGroup* group : {m_pages, m_layers, m_area}) group->setExclusive(false);
    Choose(m_pages, groups.pages);
    Choose(m_layers, groups.layers);
    Choose(m_area, groups.area);
    // Exclusivity must be back on before the user clicks, or several buttons of one group could be
    // checked together.
    for (QButtonGroup* group : {m_pages, m_layers, m_area}) group->setExclusive(true);
    m_everyTime->setChecked(groups.everyTime);
}

int CColorSearchUseColorTargetDlg::DoModal() {
    // Closing at once keeps the bytes as they are.
    if (!m_fromMenu && TargetDialogClosesAtOnce(ReadControls(), m_data)) return QDialog::Accepted;
    return exec();
}

ColorSearchTargetGroups CColorSearchUseColorTargetDlg::ReadControls() const {
    ColorSearchTargetGroups groups;
    groups.pages = m_pages->checkedId();
    groups.layers = m_layers->checkedId();
    groups.area = m_area->checkedId();
    groups.everyTime = m_everyTime->isChecked();
    return groups;
}

void CColorSearchUseColorTargetDlg::accept() {
    // When the choice is refused, the message is shown and QDialog::accept() is not reached, so
    // the dialog stays open for another try.
    if (!ReadTargetGroups(ReadControls(), m_result)) {
        AfxMessageBox(kColorSearchTargetIncomplete, MB_OK);
        return;
    }
    QDialog::accept();
}

void InstallColorSearchTargetDialog() {
    static CColorSearchTargetDialog dialog;
    // The first installed dialog wins, so calling this again has no effect; the static object
    // keeps the pointer valid until the program ends.
    if (!GetColorSearchTargetDialog()) SetColorSearchTargetDialog(&dialog);
}
