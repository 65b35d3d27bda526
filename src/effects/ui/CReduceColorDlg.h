#pragma once
// The colour reduction's settings: how the palette is made (kept, median cut,
// a registered palette), how pixels are mapped (none, pattern, error
// diffusion) and whether the background colour is protected. Stored in
// "Dialog\ReduceColor.ini". Controls carry their template ids as object names.
#include <QDialog>
#include <memory>

#include "effects/CReduceColor.h"

class CEditInt;
class CUpDown;
class IRegisteredPaletteList;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

class CReduceColorDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSettingsFile = "Dialog\\ReduceColor.ini";

    CReduceColorDlg(int colorCount, int pageCount, const IRegisteredPaletteList* palettes, QWidget* parent = nullptr);
    ~CReduceColorDlg() override;

    int DoModal() { return exec(); }
    // After OK; the caller owns it.
    std::unique_ptr<CReduceColor> CreateReduceColor(ReducePaletteReader reader = {}) const;
    bool CanProtectBGColor() const;

    void accept() override;

private:
    void LoadSettings();
    void SaveSettings() const;
    void EnableControls();

    int m_colorCount;
    int m_pageCount;
    const IRegisteredPaletteList* m_palettes;
    QButtonGroup* m_paletteMode;
    QButtonGroup* m_ditherKind;
    QCheckBox* m_perPage;
    QCheckBox* m_speed;
    QCheckBox* m_wide;
    QCheckBox* m_protect;
    QComboBox* m_paletteList;
    QLabel* m_levelLabel;
    CEditInt* m_level;
    CUpDown* m_levelUpDown;
};
