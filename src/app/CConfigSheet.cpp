/*
 * Lays out labelled controls for a settings page and stores changed values. m_column ends in a
 * stretch, and new widgets, groups and forms go in just before it, so call order is display order.
 * m_form is the form that lists and numbers currently join: Form makes it on demand, BeginGroup
 * replaces it and AddWidget drops it.
 */
#include "app/CConfigSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"

CConfigSheet::CConfigSheet(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->addStretch();
}

QFormLayout* CConfigSheet::Form() {
    if (!m_form) {
        m_form = new QFormLayout;
        // count() - 1 is the index of the stretch, so the form lands above it and the rows stay
        // packed at the top.
        m_column->insertLayout(m_column->count() - 1, m_form);
    }
    return m_form;
}

void CConfigSheet::BeginGroup(const QString& caption) {
    auto* group = new QGroupBox(caption, this);
    m_column->insertWidget(m_column->count() - 1, group);
    m_form = new QFormLayout(group);
}

QCheckBox* CConfigSheet::AddCheck(int id, const QString& text, bool checked) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setChecked(checked);
    AddWidget(box);
    return box;
}

void CConfigSheet::AddWidget(QWidget* widget) {
    m_column->insertWidget(m_column->count() - 1, widget);
    // The next list or number starts a new form below this widget rather than joining the one
    // above it.
    m_form = nullptr;
}

QComboBox* CConfigSheet::AddList(int id, const QString& label, const QStringList& items, int current) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::number(id));
    list->addItems(items);
    // An index outside the list, such as 5 with three items, selects the first entry.
    list->setCurrentIndex(current >= 0 && current < items.size() ? current : 0);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(list);
    Form()->addRow(caption, list);
    return list;
}

CEditInt* CConfigSheet::AddNumber(int id, const QString& label, int value, int minimum, int maximum, int fieldDefault,
                                  const QString& unit) {
    auto* edit = new CEditInt(this);
    edit->setObjectName(QString::number(id));
    auto* upDown = new CUpDown(this);
    edit->Init({}, {}, nullptr, fieldDefault, minimum, maximum, upDown);
    edit->SetValue(value);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(upDown);
    if (!unit.isEmpty()) row->addWidget(new QLabel(unit, this));
    row->addStretch();
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    Form()->addRow(caption, row);
    return edit;
}

bool CConfigSheet::StoreIfChanged(bool& live, bool value, const char* file, const char* key) {
    if (live == value) return false;
    live = value;
    CIniFile(file).WriteBool({}, key, value);
    return true;
}

bool CConfigSheet::StoreIfChanged(uint8_t& live, int value, const char* file, const char* key) {
    if (live == value) return false;
    // value is expected in 0 to 255, since live holds eight bits while the file gets the whole
    // int.
    live = uint8_t(value);
    CIniFile(file).WriteInt({}, key, value);
    return true;
}

int CConfigSheet::ReadNumber(CEditInt* edit) {
    // Takes in typed text that may not have reached m_value yet.
    edit->UpdateFromText();
    return edit->m_value;
}
