/*
 * Lets the user edit the shared random settings of the stamp: a switch with a plus and a minus
 * range for each effect, and an interpolation option for rotation. The constructor builds the rows
 * from one table and fills them from the settings, which it only reads. EnableRows greys out
 * whatever is switched off. Only accept writes back, so Cancel leaves the settings untouched.
 */
#include "view/ui/CStampRandomEffectDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CNumericEdit.h"
#include "view/CStampShareInfo.h"

namespace {

struct RowInfo {
    const char* caption;
    int checkId, plusId, minusId, labelId;
    int maximum;
    int bit;
    CPlusMinus StampRandomSettings::*range;
};

// The position in this table is also the index into m_rows, so the rotation entry must stay at
// kRotate. Each up-down takes the id after its field, and the minus label the id after the plus
// label: rotation uses 1001 and 1002 for plus, 1003 and 1004 for minus, 1020 and 1021 for the
// labels.
constexpr RowInfo kRowInfo[] = {
    {"回転(&R) :", 1000, 1001, 1003, 1020, 360, StampRandomSettings::kRotate, &StampRandomSettings::rotate},
    {"色相(&H) :", 1005, 1006, 1008, 1022, 359, StampRandomSettings::kHue, &StampRandomSettings::hue},
    {"輝度(&L) :", 1010, 1011, 1013, 1024, 255, StampRandomSettings::kLightness, &StampRandomSettings::lightness},
    {"彩度(&S) :", 1015, 1016, 1018, 1026, 255, StampRandomSettings::kSaturation, &StampRandomSettings::saturation},
};

}  // namespace

CStampRandomEffectDlg::CStampRandomEffectDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("ランダム効果　詳細設定");
    const StampRandomSettings& settings = GetStampRandomSettings();
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox("ランダム処理の設定(&T)", this);
    auto* grid = new QGridLayout(group);
    column->addWidget(group);
    // Counted apart from row, since the interpolation box takes a grid line of its own after
    // rotation and moves the later rows down by one.
    int line = 0;
    for (int row = 0; row < kRowCount; ++row) {
        const RowInfo& info = kRowInfo[row];
        RowControls& controls = m_rows[size_t(row)];
        controls.check = new QCheckBox(info.caption, group);
        controls.check->setObjectName(QString::number(info.checkId));
        controls.check->setChecked(settings.switches & info.bit);
        connect(controls.check, &QCheckBox::clicked, this, [this] { EnableRows(); });
        grid->addWidget(controls.check, line, 0);
        const CPlusMinus& range = settings.*info.range;
        // Builds label, field and up-down in three neighbouring columns, from 1 for plus and from
        // 4 for minus. Label and up-down go into others at slots 0 and 1, or 2 and 3, for
        // EnableRows; the field itself is returned.
        const auto field = [&](int id, int labelId, const char* sign, int value, int gridColumn, int other) {
            auto* label = new QLabel(sign, group);
            label->setObjectName(QString::number(labelId));
            auto* edit = new CEditInt(group);
            edit->setObjectName(QString::number(id));
            auto* upDown = new CUpDown(group);
            upDown->setObjectName(QString::number(id + 1));
            edit->Init({}, {}, nullptr, value, 0, info.maximum, upDown);
            label->setBuddy(edit);
            grid->addWidget(label, line, gridColumn);
            grid->addWidget(edit, line, gridColumn + 1);
            grid->addWidget(upDown, line, gridColumn + 2);
            controls.others[size_t(other)] = label;
            controls.others[size_t(other + 1)] = upDown;
            return edit;
        };
        controls.plus = field(info.plusId, info.labelId, "＋", range.GetPlus(), 1, 0);
        controls.minus = field(info.minusId, info.labelId + 1, "－", range.GetMinus(), 4, 2);
        ++line;
        if (row == kRotate) {
            m_interpolate = new QCheckBox("線形補間(&I)", group);
            m_interpolate->setObjectName("1060");
            m_interpolate->setChecked(settings.rotateInterpolating);
            grid->addWidget(m_interpolate, line++, 1, 1, 6);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    // accept is virtual, so this connection reaches the override below, which stores the settings.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // setChecked does not emit clicked, so the first state has to be applied by hand.
    EnableRows();
}

void CStampRandomEffectDlg::EnableRows() {
    for (const RowControls& row : m_rows) {
        const bool on = row.check->isChecked();
        row.plus->setEnabled(on);
        row.minus->setEnabled(on);
        for (QWidget* other : row.others) other->setEnabled(on);
    }
    m_interpolate->setEnabled(m_rows[kRotate].check->isChecked());
}

void CStampRandomEffectDlg::accept() {
    StampRandomSettings& settings = GetStampRandomSettings();
    settings.rotateInterpolating = m_interpolate->isChecked();
    // Cleared first because the loop only adds bits; a row switched off would otherwise keep its
    // old bit.
    settings.switches = 0;
    for (int row = 0; row < kRowCount; ++row) {
        const RowControls& controls = m_rows[size_t(row)];
        if (controls.check->isChecked()) settings.switches |= kRowInfo[row].bit;
        // Takes over what is typed in the field before m_value is read. This is done for unchecked
        // rows too, so their ranges are kept for when they are switched on again.
        controls.plus->UpdateFromText();
        controls.minus->UpdateFromText();
        (settings.*kRowInfo[row].range).Set(controls.plus->m_value, controls.minus->m_value);
    }
    // Comes after the loop, when all the new settings are in place, and before the dialog closes.
    ExchangeStampSettings(true);
    QDialog::accept();
}
