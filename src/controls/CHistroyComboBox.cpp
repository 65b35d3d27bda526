/*
 * CommitText reorders the list in memory and marks it changed; LoadSaveHistory carries it to and
 * from the settings section, with the newest entry as It000.
 */
#include "controls/CHistroyComboBox.h"

#include <algorithm>

#include "core/CIniFile.h"

namespace {

std::string ItemKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, "It%03d", index);
    return key;
}

}  // namespace

CHistroyComboBox::CHistroyComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

bool CHistroyComboBox::CommitText(bool fromSelection) {
    const QString text = fromSelection && currentIndex() >= 0 ? itemText(currentIndex()) : currentText();
    setEditText(text);
    if (text == m_last) return false;
    m_last = text;
    // An emptied field counts as a difference for the caller but does not enter the history.
    if (text.isEmpty()) return true;
    m_changed = true;
    // MatchFixedString ignores case, so committing "ABC" over a stored "abc" leaves one entry,
    // "ABC", at the top.
    const int same = findText(text, Qt::MatchFixedString);
    if (same >= 0) removeItem(same);
    insertItem(0, text);
    while (count() > std::max(0, maximum)) removeItem(count() - 1);
    setCurrentIndex(0);
    return true;
}

void CHistroyComboBox::LoadSaveHistory(bool save, const CIniFile& file, const std::string& section) {
    if (save) {
        if (!m_changed) return;
        m_changed = false;
        file.WriteInt(section, "Count", count());
        for (int i = 0; i < count(); ++i) file.WriteString(section, ItemKey(i), itemText(i).toStdString());
        return;
    }
    if (m_loaded) return;
    m_loaded = true;
    clear();
    // A Count of 25 with maximum 10 reads It000 to It009; a negative one reads nothing.
    const int stored = std::clamp(file.GetInt(section, "Count", 0), 0, std::max(0, maximum));
    for (int i = 0; i < stored; ++i) addItem(QString::fromStdString(file.GetString(section, ItemKey(i))));
}
