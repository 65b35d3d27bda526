/*
 * Builds a small dialog of labelled integer fields in two stages. AddValue creates the edit and
 * spin controls and loads their values; the first show lays them out in rows, so fields have to be
 * added before it. OK copies the field values into m_data and saves them, and GetValue reads only
 * that copy.
 */
#include "controls/CAnyValueDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"

namespace {

std::string ValueKey(int index) { return "Value" + std::to_string(index); }

}  // namespace

CAnyValueDlg::CAnyValueDlg(const QString& caption, const std::string& section, CIniFile* ini, const QString& note,
                           QWidget* parent)
    : QDialog(parent), m_caption(caption), m_section(section), m_ini(ini), m_noteText(note) {}

CAnyValueDlg::~CAnyValueDlg() = default;

bool CAnyValueDlg::AddValue(const QString& label, const QString& unit, int minimum, int maximum, int value) {
    if (GetValueCount() >= kMaxValues) return false;
    auto* edit = new CEditInt(this);
    auto* upDown = new CUpDown(this);
    // The entry goes in before Init, so the count less one is its own index: the first field gets
    // key "Value0", the second "Value1".
    m_data.push_back({edit, upDown, label, unit, minimum, maximum, value});
    edit->Init(m_section, ValueKey(GetValueCount() - 1), m_ini, value, minimum, maximum, upDown);
    // Taken from the field rather than from the argument, since Init may have loaded a stored
    // value.
    upDown->SetPos(edit->m_value);
    return true;
}

// A bad index throws std::out_of_range here, whereas GetValue returns 0.
CEditInt* CAnyValueDlg::Field(int index) const { return m_data.at(size_t(index)).edit; }

int CAnyValueDlg::GetValue(int index) const {
    if (index < 0 || index >= GetValueCount()) return 0;
    return m_data[size_t(index)].value;
}

void CAnyValueDlg::BuildRows() {
    m_built = true;
    setWindowTitle(m_caption);
    auto* group = new QGroupBox(QString::fromUtf8("設定(&S)"));
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < GetValueCount(); ++i) {
        CDataInfo& d = m_data[size_t(i)];
        auto* label = new QLabel(d.label);
        label->setBuddy(d.edit);
        grid->addWidget(label, i, 0);
        grid->addWidget(d.edit, i, 1);
        // As wide as the edit is high, which keeps the spin buttons roughly square.
        d.upDown->setFixedWidth(d.edit->sizeHint().height());
        grid->addWidget(d.upDown, i, 2);
        grid->addWidget(new QLabel(d.unit), i, 3);
    }
    m_note = new QLabel(m_noteText);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    // Done after the layout has given the label a parent; a parentless label made visible would
    // open as its own window.
    m_note->setVisible(!m_noteText.isEmpty());
}

void CAnyValueDlg::setVisible(bool visible) {
    if (visible && !m_built) BuildRows();
    QDialog::setVisible(visible);
}

// Cancel bypasses this, so GetValue then still returns what AddValue was given or the last OK
// stored.
void CAnyValueDlg::accept() {
    for (int i = 0; i < GetValueCount(); ++i) {
        CDataInfo& d = m_data[size_t(i)];
        d.value = d.edit->m_value;
        d.edit->SaveSetting();
    }
    QDialog::accept();
}
