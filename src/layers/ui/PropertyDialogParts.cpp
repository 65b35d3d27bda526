/*
 * Supplies the small widgets and conversions that property dialogs share: labels, step buttons,
 * combo contents, the remembered tab and the delay display. MakeTabs and SaveTab must be given the
 * same settings file for the tab to be restored.
 */
#include "layers/ui/PropertyDialogParts.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>

#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "core/CFrame.h"
#include "core/CIniFile.h"
#include "core/DelayUnit.h"

namespace PropertyDialogParts {

QString U(const char* text) { return QString::fromUtf8(text); }

QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

CButtonFlat* StepButton(bool up, const char* objectName, const char* tip, QWidget* parent) {
    auto* button = new CButtonFlat(parent);
    button->setText(U(up ? "↑" : "↓"));
    // The arrow text is set first so that InitText has something to show when Init returns false.
    if (!button->Init(nullptr, up ? 206 : 207)) button->InitText();
    button->setFixedSize(24, 22);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(U(tip));
    return button;
}

void FillDelayUnitCombo(QComboBox& combo, int unit) {
    const DelayUnitItem* items = GetDelayUnitItems();
    for (int i = 0; i < kDelayUnitCount; ++i) {
        combo.addItem(U(items[i].text), items[i].unit);
        if (items[i].unit == unit) combo.setCurrentIndex(i);
    }
}

void FillAfterModeCombo(QComboBox& combo) {
    // Rows are added in mode order, so a row index can be used directly as the mode.
    for (int mode = 0; mode < kAfterModeCount; ++mode) combo.addItem(U(GetAfterModeName(mode)));
}

QTabWidget* MakeTabs(QWidget* general, QWidget* animation, const char* settings, QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QStringLiteral("tab1041"));
    tabs->addTab(general, U("一般"));
    tabs->addTab(animation, U("アニメーション"));
    // A stored 5 opens tab 1 and a stored -1 opens tab 0.
    tabs->setCurrentIndex(std::clamp(CIniFile(settings).GetInt("General", "Tab", 0), 0, 1));
    return tabs;
}

void SaveTab(const QTabWidget& tabs, const char* settings) {
    CIniFile(settings).WriteInt("General", "Tab", tabs.currentIndex());
}

void ShowFrameDelay(CEditInt& delay, int unit, bool blank, const CFrame& pending) {
    // The range comes first, because a value in the new unit may lie outside the previous unit's
    // range.
    delay.SetRange(0, GetMaxDelay(unit));
    if (blank) {
        delay.m_default = GetDefaultDelay(unit);
        delay.SetBlank();
    } else {
        delay.SetValue(pending.GetDelay(unit));
    }
}

}  // namespace PropertyDialogParts
