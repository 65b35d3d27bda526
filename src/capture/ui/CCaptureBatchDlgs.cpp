/*
 * Asks for two frames and which of X, Y and delay to interpolate between them. exec loads the
 * preset range into the pickers, and accept checks the choice and copies it to the public fields
 * before closing. The caller sets the range before exec and reads the fields after OK; Cancel
 * leaves them unchanged.
 */
#include "capture/ui/CCaptureBatchDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "capture/ui/CCaptureElementComboBox.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "platform/Host.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// accept is virtual, so although the connection names QDialog::accept, OK runs the override of the
// dialog passed in, with its checks.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The buddy gets the focus when the key marked with & in the text is pressed, such as Alt+B for
// the start frame.
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

CCaptureFrameInterpolateDlg::CCaptureFrameInterpolateDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(U("フレームパラメータ補間"));
    auto* range = new QGroupBox(U("範囲"), this);
    m_startPicker = new CCaptureFrameComboBox(range);
    m_startPicker->setObjectName(QStringLiteral("combo1467"));
    m_endPicker = new CCaptureFrameComboBox(range);
    m_endPicker->setObjectName(QStringLiteral("combo1409"));
    auto* form = new QGridLayout(range);
    form->addWidget(Label("開始フレーム(&B) : ", m_startPicker, range), 0, 0);
    form->addWidget(m_startPicker, 0, 1);
    form->addWidget(Label("終了フレーム(&E) : ", m_endPicker, range), 1, 0);
    form->addWidget(m_endPicker, 1, 1);
    auto* values = new QGroupBox(U("補間するパラメータ"), this);
    m_xBox = new QCheckBox(U("&X"), values);
    m_yBox = new QCheckBox(U("&Y"), values);
    m_delayBox = new QCheckBox(U("ディレイ(&D)"), values);
    auto* boxes = new QHBoxLayout(values);
    boxes->addWidget(m_xBox);
    boxes->addWidget(m_yBox);
    boxes->addWidget(m_delayBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(values);
    layout->addWidget(OkCancel(this));
}

int CCaptureFrameInterpolateDlg::exec() {
    // The items are refreshed first, since an index can only select an entry that is already in
    // the list.
    for (CCaptureFrameComboBox* picker : {m_startPicker, m_endPicker}) picker->RefreshItems();
    m_startPicker->setCurrentIndex(m_start);
    m_endPicker->setCurrentIndex(m_end);
    return QDialog::exec();
}

void CCaptureFrameInterpolateDlg::accept() {
    const int start = m_startPicker->currentIndex(), end = m_endPicker->currentIndex();
    // At least one frame must lie between the two: 3 and 4 differ by 1 and are refused, 3 and 5
    // leave frame 4 to fill. Returning without the base accept keeps the dialog open.
    if (std::abs(start - end) <= 1) {
        AfxMessageBox("補間対象のフレームがありません。\n範囲を確認してください。", MB_OK);
        return;
    }
    if (!m_xBox->isChecked() && !m_yBox->isChecked() && !m_delayBox->isChecked()) {
        AfxMessageBox("補間するパラメータを選んでください。", MB_OK);
        return;
    }
    // The ends are stored as picked, not sorted, so the start may be greater than the end.
    m_start = start;
    m_end = end;
    m_x = m_xBox->isChecked();
    m_y = m_yBox->isChecked();
    m_delay = m_delayBox->isChecked();
    QDialog::accept();
}
