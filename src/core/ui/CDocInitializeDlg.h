#pragma once
// The new-image dialog ("新規作成"): size, colour mode, colour count, palette,
// colour precision and background of a new image, with named presets. The
// last choice is remembered in the section "Default" of "Dialog\NewImage.ini";
// a first start writes that file with the built-in presets.
#include <QDialog>
#include <string>

#include "core/CDocInitializeOptions.h"
#include "core/CIniFile.h"

class CEditInt;
class CPresetComboBox;
class CUpDown;
class QComboBox;
class QIcon;
class QLabel;
class QLayout;
class QToolButton;
class IRegisteredPaletteList;

class CDocInitializeDlg : public QDialog {
    Q_OBJECT
public:
    // options: the limits and the values shown before "Default" is read;
    // palettes: the registered palettes, or null when there are none.
    explicit CDocInitializeDlg(const CDocInitializeOptions& options, IRegisteredPaletteList* palettes = nullptr,
                               QWidget* parent = nullptr);

    // The pictures of the preset buttons "S" and "D" (the letters stay as the
    // shown text while a picture is null).
    void SetPresetIcons(const QIcon& save, const QIcon& remove);
    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();
    // The choices; after OK they are what the new image is made of.
    const CDocInitializeOptions& GetOptions() const { return m_options; }

    void accept() override;

private:
    void BuildControls();
    // A numeric field with its up-down arrows beside it.
    QLayout* AddNumberField(CEditInt*& field, CUpDown*& upDown, const char* name, int value, int minimum, int maximum);
    void SetToolTips();
    void FillPrecisionList();
    void FillPaletteList(const std::string& remembered);
    // The controls from the options, as after a colour mode change.
    void UpdateControls();
    void TakeControlValues();

    void OnColorModeChanged(int index);
    void OnColorCountChanged(int value);
    void OnColorCountLeft();
    void OnPrecisionChanged(int index);
    void OnPaletteChanged(int index);
    void OnPresetChosen();
    void OnSavePreset();
    void OnDeletePreset();

    CDocInitializeOptions m_options;
    IRegisteredPaletteList* m_palettes;
    CIniFile m_ini;
    bool m_updating = false;

    CEditInt* m_width;
    CEditInt* m_height;
    QComboBox* m_colorMode;
    CEditInt* m_colorCount;
    CUpDown* m_colorCountUpDown;
    QLabel* m_colorUnit;
    QLabel* m_sampleLabel;
    QComboBox* m_palette;
    QComboBox* m_precision;
    QComboBox* m_background;
    CPresetComboBox* m_preset;
    QToolButton* m_savePreset;
    QToolButton* m_deletePreset;
};
