#include "effects/ui/CRgbGradationPresetComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "core/CIniFile.h"
#include "core/ResourceFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "effects/RenderGradation.h"
#include "effects/ui/CGradationPresetItemDelegate.h"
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

QImage RgbGradationStripImage(const CRgbGradationData& gradation, QSize size) {
    CDibSection dib;
    if (size.isEmpty() || !dib.CreateEx(size.width(), size.height(), 24, 0)) return {};
    DrawRgbGradationStrip(dib, gradation);
    return DibSectionToImage(dib);
}

CRgbGradationPresetComboBox::CRgbGradationPresetComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    new CGradationPresetItemDelegate(*this, [this](QPainter& dc, int row, const QRect& box) {
        dc.drawImage(box.topLeft(), RgbGradationStripImage(m_presets[size_t(itemData(row).toInt())], box.size()));
    });
    connect(this, &QComboBox::activated, this, [this](int) { lineEdit()->setText(currentText()); });
}

void CRgbGradationPresetComboBox::LoadPresets() {
    clear();
    m_presets.clear();
    EnsureGradationPresetFile();
    const CIniFile ini(kFileName);
    const int count = std::clamp(ini.GetInt(kSection, "Count", -1), 0, kMaxPresets);
    m_presets.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        if (m_presets[size_t(i)].ReadIni(kSection, PresetKey(i), ini)) AddItem(i);
    setCurrentIndex(-1);
    lineEdit()->clear();
}

void CRgbGradationPresetComboBox::AddItem(int index) {
    const QString name = QString::fromStdString(m_presets[size_t(index)].name);
    int row = 0;
    while (row < count() && QString::compare(itemText(row), name, Qt::CaseInsensitive) <= 0) ++row;
    const QSignalBlocker block(this);
    insertItem(row, name, index);
}

void CRgbGradationPresetComboBox::SavePresets() const {
    const CIniFile ini(kFileName);
    ini.WriteInt(kSection, "Count", int(m_presets.size()));
    for (size_t i = 0; i < m_presets.size(); ++i) m_presets[i].WriteIni(kSection, PresetKey(int(i)), ini);
}

int CRgbGradationPresetComboBox::FindName(const QString& name) const {
    for (int row = 0; row < count(); ++row)
        if (QString::compare(itemText(row), name, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

void CRgbGradationPresetComboBox::SaveCurrent(const CRgbGradationData& gradation) {
    const QString name = lineEdit()->text();
    if (name.isEmpty()) {
        AfxMessageBox("プリセット名を入力してください。", MB_OK);
        return;
    }
    const int row = FindName(name);
    if (row >= 0) {
        const int index = itemData(row).toInt();
        m_presets[size_t(index)].CopyFrom(gradation);
        view()->viewport()->update();
        return;
    }
    CRgbGradationData preset(gradation);
    preset.name = name.toStdString();
    m_presets.push_back(preset);
    AddItem(int(m_presets.size()) - 1);
}

void CRgbGradationPresetComboBox::DeleteNamed() {
    const QString name = lineEdit()->text();
    if (name.isEmpty()) return;
    const int row = FindName(name);
    if (row < 0) {
        AfxMessageBox("指定された名前を持つデータが見つかりませんでした。", MB_OK);
        return;
    }
    const int index = itemData(row).toInt();
    m_presets.erase(m_presets.begin() + index);
    const QSignalBlocker block(this);
    removeItem(row);
    for (int r = 0; r < count(); ++r)
        if (itemData(r).toInt() >= index) setItemData(r, itemData(r).toInt() - 1);
    setCurrentIndex(-1);
    lineEdit()->clear();
}

const CRgbGradationData* CRgbGradationPresetComboBox::GetSelectedPreset() const {
    const int row = currentIndex();
    if (row < 0) return nullptr;
    return &m_presets[size_t(itemData(row).toInt())];
}
