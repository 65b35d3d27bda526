#pragma once
// The embedded colour setting of the effect dialogs: a choice of black,
// white, the drawing colour, the background colour or a specified colour,
// its swatch and values, and the buttons that specify one. It takes the
// place of a placeholder of the host dialog and keeps its choice and colour
// in the host's settings file.
#include <QWidget>
#include <string>

#include "effects/ComboColorChoice.h"

class CButtonFlat;
struct PickedColor;
class CChooseColorComboDlg;
class CColorWnd;
class CIniFile;
class QComboBox;
class QLabel;

// The host's side: a preview restarts on a change and stops before the
// image picker shows the image.
class CChooseColorComboEvent {
public:
    virtual ~CChooseColorComboEvent() = default;
    virtual void OnComboColorChanged(CChooseColorComboDlg& dialog) = 0;
    virtual void OnBeforePickFromImage(CChooseColorComboDlg& dialog) = 0;
};

class CChooseColorComboDlg : public QWidget {
    Q_OBJECT
public:
    enum : int {
        kCombo = 1373,
        kSwatch = 1155,
        kFromPalette = 1074,
        kFromImage = 1075,
        kByValues = 1076,
        kText = 1374
    };

    CChooseColorComboDlg() = default;
    // Replaces the placeholder (hidden) at its top-left corner; reads the
    // choice (default choice when absent) and the colour from the file.
    bool Create(QWidget* host, CChooseColorComboEvent* sink, QWidget* placeholder, const CIniFile* settings,
                std::string choiceKey, std::string colorKey, int defaultChoice);
    // The colour for true-colour documents, the index for indexed ones.
    const EffectColorRecord& GetColorRecord() const { return m_record; }
    int GetChoice() const;
    // The host's OK: the colour record and the choice go to its file.
    void SaveSettings() const;
    void EnableControls(bool enable);

    QComboBox* Combo() const { return m_combo; }
    CButtonFlat* Button(int id) const;
    CColorWnd* Swatch() const { return m_swatch; }
    QLabel* ValueText() const { return m_text; }

private:
    void Layout();
    void UpdateFromChoice();
    void ShowRecord();
    // After a button: the colour shown, "指定" chosen, the host told.
    void Specified();
    void PickByValues();
    void PickFrom(int id);
    void TakePicked(const PickedColor& picked);

    ComboColorDocument m_document;
    EffectColorRecord m_record;
    const CIniFile* m_settings = nullptr;
    std::string m_choiceKey;
    std::string m_colorKey;
    CChooseColorComboEvent* m_sink = nullptr;
    QComboBox* m_combo = nullptr;
    CColorWnd* m_swatch = nullptr;
    CButtonFlat* m_buttons[3] = {};
    QLabel* m_text = nullptr;
};
