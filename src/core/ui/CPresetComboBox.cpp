/*
 * Keeps the combo box in step with the preset list: adding and deleting change m_list first and
 * refill the box only on success. Saving the list is a separate call for the owner.
 */
#include "core/ui/CPresetComboBox.h"

CPresetComboBox::CPresetComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void CPresetComboBox::LoadList(const CIniFile& ini) {
    m_list.LoadList(ini);
    Fill();
}

void CPresetComboBox::Fill() {
    const QString typed = currentText();
    clear();
    QStringList names;
    for (const std::string& name : m_list.GetNames()) names << QString::fromStdString(name);
    names.sort(Qt::CaseInsensitive);
    addItems(names);
    // addItems on an empty box selects the first name, so the selection is cleared. The typed text
    // goes back last, because clearing also empties the edit.
    setCurrentIndex(-1);
    setEditText(typed);
}

bool CPresetComboBox::AddPreset(std::string& section) {
    if (!m_list.AddPreset(currentText().toStdString(), section)) return false;
    Fill();
    return true;
}

bool CPresetComboBox::DeletePreset(const CIniFile& ini, std::string& section) {
    if (!m_list.DeletePreset(currentText().toStdString(), section)) return false;
    CPresetList::DeletePresetSection(ini, section);
    Fill();
    setEditText({});
    return true;
}

std::string CPresetComboBox::GetSelectedSection() const {
    // Typed text without a selected item gives an empty section.
    if (currentIndex() < 0) return {};
    return CPresetList::EscapeSectionName(itemText(currentIndex()).toStdString());
}
