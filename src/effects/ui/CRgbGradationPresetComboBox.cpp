/*
 * Keeps the named gradations in a vector and lists them by name, each item carrying its index into
 * that vector. LoadPresets fills both from the preset file. SaveCurrent and DeleteNamed change
 * only memory, so SavePresets has to follow for the file to keep the change.
 */
#include "effects/ui/CRgbGradationPresetComboBox.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdio>

#include "core/CIniFile.h"
#include "core/ResourceFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "effects/RenderGradation.h"
#include "engine/CDibSection.h"
#include "platform/Host.h"

namespace {

const char kSection[] = "General";

std::string PresetKey(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "Preset_%03d", i);
    return key;
}

}  // namespace

void EnsureGradationPresetFile() {
    const CIniFile ini(CRgbGradationPresetComboBox::kFileName);
    if (!ini.Exists()) SaveResourceToFile(CRgbGradationPresetComboBox::kResourceId, "INI", ini.GetPath());
}

// An empty size or a bitmap that cannot be created gives a null image.
QImage RgbGradationStripImage(const CRgbGradationData& gradation, QSize size) {
    CDibSection dib;
    if (size.isEmpty() || !dib.CreateEx(size.width(), size.height(), 24, 0)) return {};
    DrawRgbGradationStrip(dib, gradation);
    return DibSectionToImage(dib);
}

CRgbGradationPresetComboBox::CRgbGradationPresetComboBox(QWidget* parent) : CGradationPresetComboBox(parent) {}

QImage CRgbGradationPresetComboBox::StripImage(int index, QSize size) const {
    return RgbGradationStripImage(m_presets[size_t(index)], size);
}

void CRgbGradationPresetComboBox::LoadPresets() {
    clear();
    m_presets.clear();
    EnsureGradationPresetFile();
    const CIniFile ini(kFileName);
    // A missing count reads as -1 and becomes 0, while 5000 becomes 1000.
    const int count = std::clamp(ini.GetInt(kSection, "Count", -1), 0, kMaxPresets);
    m_presets.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        if (m_presets[size_t(i)].ReadIni(kSection, PresetKey(i), ini)) AddItem(i);
    // A combo box selects its first item when it is filled from empty; resetting the index and the
    // text leaves no preset chosen after loading.
    setCurrentIndex(-1);
    lineEdit()->clear();
}

void CRgbGradationPresetComboBox::AddItem(int index) {
    InsertByName(QString::fromStdString(m_presets[size_t(index)].name), index);
}

void CRgbGradationPresetComboBox::SavePresets() const {
    const CIniFile ini(kFileName);
    // Keys follow the vector positions. After the second of three presets is deleted, the third is
    // written as Preset_001; an old Preset_002 may stay in the file, but a count of 2 keeps it
    // from being read.
    ini.WriteInt(kSection, "Count", int(m_presets.size()));
    for (size_t i = 0; i < m_presets.size(); ++i) m_presets[i].WriteIni(kSection, PresetKey(int(i)), ini);
}

void CRgbGradationPresetComboBox::SaveCurrent(const CRgbGradationData& gradation) {
    const QString name = NameToSave();
    if (name.isEmpty()) return;
    if (const int row = FindName(name); row >= 0) {
        // Rows are in name order, so the row number cannot index the vector; the item data does.
        m_presets[size_t(itemData(row).toInt())].CopyFrom(gradation);
        RedrawStrips();
        return;
    }
    CRgbGradationData preset(gradation);
    preset.name = name.toStdString();
    m_presets.push_back(preset);
    AddItem(int(m_presets.size()) - 1);
}

void CRgbGradationPresetComboBox::DeleteNamed() {
    if (const int index = RemoveNamed(); index >= 0) m_presets.erase(m_presets.begin() + index);
}

// The pointer leads into m_presets, so it must not be kept across LoadPresets, DeleteNamed or a
// SaveCurrent that appends.
const CRgbGradationData* CRgbGradationPresetComboBox::GetSelectedPreset() const {
    const int index = SelectedIndex();
    return index < 0 ? nullptr : &m_presets[size_t(index)];
}
