/*
 * Asks for one delay value and remembers, per settings section, both the last accepted value and
 * which starting value to offer next time. The constructor reads those settings to fill the
 * controls, and accept() writes them back, so cancelling leaves them unchanged.
 */
#include "controls/CDelayAllDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"

namespace {

constexpr const char* kDelayAllSettings = "Dialog\\DelayAll.ini";

QString U(const char* text) { return QString::fromUtf8(text); }

QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The minimum must not exceed the maximum, as std::clamp requires. The body reads m_section
// because the section parameter has already been moved from.
CDelayAllDlg::CDelayAllDlg(int initialValue, int minimum, int maximum, std::string section, QWidget* parent)
    : QDialog(parent), m_section(std::move(section)) {
    setWindowTitle(U("全ディレイ一括変更"));
    const CIniFile settings(kDelayAllSettings);
    const int mode = std::clamp(settings.GetInt(m_section, "DefMode", 0), 0, 1);
    // The stored value may lie outside this caller's range: 500 with a range of 1 to 255 becomes
    // 255.
    const int lastDelay = std::clamp(settings.GetInt(m_section, "LastDelay", 10), minimum, maximum);
    if (mode == 1) initialValue = lastDelay;

    auto* group = new QGroupBox(U("設定"), this);
    m_delay = new CEditInt(group);
    m_delay->setObjectName(QStringLiteral("edit1108"));
    auto* upDown = new CUpDown(group);
    m_delay->Init({}, {}, nullptr, std::clamp(initialValue, minimum, maximum), minimum, maximum, upDown);
    m_mode = new QComboBox(group);
    m_mode->setObjectName(QStringLiteral("combo1062"));
    m_mode->addItem(U("データの共通値を使う"));
    m_mode->addItem(U("前回入力した値を使う"));
    // The item index is the stored DefMode, so reordering the two items would change what saved
    // settings mean.
    m_mode->setCurrentIndex(mode);
    auto* grid = new QGridLayout(group);
    grid->addWidget(Label("ディレイ(&D) : ", m_delay, group), 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(m_delay);
    row->addWidget(upDown);
    grid->addLayout(row, 0, 1);
    grid->addWidget(Label("初期値(&I) :", m_mode, group), 1, 0);
    grid->addWidget(m_mode, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CDelayAllDlg::GetDelay() const { return m_delay->m_value; }

void CDelayAllDlg::accept() {
    const CIniFile settings(kDelayAllSettings);
    // An empty selection gives index -1, which is stored as 0.
    settings.WriteInt(m_section, "DefMode", std::max(0, m_mode->currentIndex()));
    settings.WriteInt(m_section, "LastDelay", m_delay->m_value);
    QDialog::accept();
}
