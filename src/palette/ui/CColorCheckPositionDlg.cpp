/*
 * Lets the user pick which colour to look for and drives the blinking of m_check from a timer. The
 * radio buttons carry the mode values as ids, so a click goes straight to SetMode. Accepting,
 * rejecting and closing the window all end in done(), which stops the blinking, stores the mode
 * and restores the colours.
 */
#include "palette/ui/CColorCheckPositionDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/CIniFile.h"

namespace {

const char* const kSettings = "Dialog\\Palette\\ColorCheck.ini";

int StoredMode() { return CIniFile(kSettings).GetInt("General", "Mode", CColorCheckPosition::kDrawColor); }

}  // namespace

CColorCheckPositionDlg::CColorCheckPositionDlg(IUndoRedoView& view, QWidget* parent)
    : QDialog(parent), m_check(view, StoredMode()) {
    setWindowTitle(QString::fromUtf8("色の使用場所を確認"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("確認する色"), this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    const char* const texts[3] = {"描画色(&D)", "背景色(&B)", "選択範囲の色(&S)"};
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = new QRadioButton(QString::fromUtf8(texts[mode]), box);
        group->addButton(m_modes[mode], mode);
        boxLayout->addWidget(m_modes[mode]);
    }
    // Reads the mode back from m_check, which the initializer list has already given the stored
    // one. setChecked() does not emit idClicked, so SetMode is not called here.
    m_modes[m_check.GetMode()]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int mode) { m_check.SetMode(mode); });
    layout->addWidget(box);
    m_select = new QPushButton(QString::fromUtf8("領域の選択(&E)"), this);
    m_select->setToolTip(
        QString::fromUtf8("「確認する色」で指定した色をもとに、画像の領域を選択します。\n"
                          "（編集レイヤの色で判別します。）"));
    connect(m_select, &QPushButton::clicked, this, [this] { m_check.SelectArea(); });
    layout->addWidget(m_select);
    auto* close = new QPushButton(QString::fromUtf8("終了"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
    connect(&m_timer, &QTimer::timeout, this, &CColorCheckPositionDlg::OnTimer);
    m_timer.start(int(CColorCheckPosition::kPeriodMs));
}

void CColorCheckPositionDlg::OnTimer() {
    // The timer starts in the constructor, so ticks that come before the dialog is shown are
    // skipped.
    if (isVisible()) m_check.BlinkRandom();
}

void CColorCheckPositionDlg::done(int result) {
    // Stopped before Restore(), so that no later tick changes the colours again.
    m_timer.stop();
    const CIniFile ini(kSettings);
    std::error_code error;
    // The folder may not exist yet. With the error_code overload a failure is not thrown, so
    // closing still reaches Restore().
    std::filesystem::create_directories(std::filesystem::path(ini.GetPath()).parent_path(), error);
    ini.WriteInt("General", "Mode", m_check.GetMode());
    m_check.Restore();
    QDialog::done(result);
}
