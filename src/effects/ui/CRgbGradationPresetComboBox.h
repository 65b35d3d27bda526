#pragma once
// The RGB editor's preset list: the named gradations of "GradPreset.ini"
// (section "General", "Count" and "Preset_%03d"), listed in name order with
// their strips. Item data is the index into every preset read, also the ones
// whose text was unreadable (not listed, but written back in their place).
#include <vector>

#include "effects/CRgbGradationData.h"
#include "effects/ui/CGradationPresetComboBox.h"

class CRgbGradationPresetComboBox : public CGradationPresetComboBox {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "GradPreset.ini";
    static constexpr int kResourceId = 399;
    // A "Count" beyond this is taken as this.
    static constexpr int kMaxPresets = 1000;

    explicit CRgbGradationPresetComboBox(QWidget* parent = nullptr);

    // Writes the built-in file first when there is none.
    void LoadPresets();
    void SavePresets() const;
    // Under the edit text: replaces the stops of a preset of that name (any
    // letter case), else appends a new preset.
    void SaveCurrent(const CRgbGradationData& gradation);
    void DeleteNamed();
    const CRgbGradationData* GetSelectedPreset() const;
    const std::vector<CRgbGradationData>& Presets() const { return m_presets; }

private:
    QImage StripImage(int index, QSize size) const override;
    void AddItem(int index);

    std::vector<CRgbGradationData> m_presets;
};

// The preset file is written from the built-in resource when missing.
void EnsureGradationPresetFile();
// A strip image of the gradation (for list items).
QImage RgbGradationStripImage(const CRgbGradationData& gradation, QSize size);
