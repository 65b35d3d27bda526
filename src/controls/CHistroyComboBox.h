#pragma once
// A combo box that keeps a most-recent-first history of what was entered
// (case-insensitively unique, at most `maximum` entries) and stores it in a
// settings section as "Count" and "It%03d". (The class name is spelt so.)
#include <QComboBox>
#include <string>

class CIniFile;

class CHistroyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CHistroyComboBox(QWidget* parent = nullptr);

    // Takes the selected item's text (fromSelection) or the edited text; a
    // text other than the last committed one goes to the top of the history.
    // True when it differed.
    bool CommitText(bool fromSelection);
    // Loading works once per box; a stored count is limited to the maximum.
    // Saving writes only after a change.
    void LoadSaveHistory(bool save, const CIniFile& file, const std::string& section);

    int maximum = 10;

private:
    bool m_loaded = false;
    bool m_changed = false;
    QString m_last;
};
