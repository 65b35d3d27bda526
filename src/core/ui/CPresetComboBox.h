#pragma once
// CPresetComboBox: the preset names of a dialog in an editable, sorted combo
// box over CPresetList.
#include <QComboBox>
#include <string>

#include "core/CPresetList.h"

class CIniFile;

class CPresetComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CPresetComboBox(QWidget* parent = nullptr);

    void LoadList(const CIniFile& ini);
    bool SaveList(const CIniFile& ini) const { return m_list.SaveList(ini); }
    // The typed name; section is its escaped name ("Preset\" + it is the
    // owner's section). Empty names are refused with a message.
    bool AddPreset(std::string& section);
    // Also deletes the preset's own section from the file.
    bool DeletePreset(const CIniFile& ini, std::string& section);
    std::string GetSelectedSection() const;

private:
    void Fill();

    CPresetList m_list;
};
