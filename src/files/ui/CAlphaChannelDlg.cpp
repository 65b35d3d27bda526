/*
 * Lets the user choose how alpha is treated, with a combo box whose item index is the mode number
 * itself. The dialog is filled from the given settings, and GetSettings reads the widgets back.
 * Ask wraps both in one modal call and writes to the caller's settings after OK, never after a
 * cancel.
 */
#include "files/ui/CAlphaChannelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// In the order of the modes.
const char* const kModeTexts[kAlphaModeCount] = {
    "白色と合成する", "黒色と合成する",       "赤色と合成する",
    "緑色と合成する", "青色と合成する",       "アルファ値が255未満なら、白にする",
    "紫色と合成する", "アルファ値を削除する",
};
}  // namespace

CAlphaChannelDlg::CAlphaChannelDlg(const std::string& message, const CAlphaChannelSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_message(new QLabel(QString::fromStdString(message), this)),
      m_mode(new QComboBox(this)),
      m_confirm(new QCheckBox("次回も確認する(&C)", this)) {
    setWindowTitle("アルファチャンネルの設定");
    m_message->setObjectName("message");
    m_mode->setObjectName("mode");
    m_confirm->setObjectName("confirm");
    // The texts go in unsorted, because the position in the box is what GetSettings returns as the
    // mode.
    for (const char* text : kModeTexts) m_mode->addItem(text);
    // A mode outside 0 to kAlphaModeCount - 1, such as -1, selects the first entry; otherwise the
    // box could end up with no selection.
    m_mode->setCurrentIndex(settings.mode >= 0 && settings.mode < kAlphaModeCount ? settings.mode : 0);
    m_confirm->setChecked(settings.confirm);

    auto* label = new QLabel("加工方法(&E) :", this);
    label->setBuddy(m_mode);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_mode, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(row);
    layout->addWidget(m_confirm);
    layout->addWidget(buttons);
    m_mode->setFocus();
}

CAlphaChannelSettings CAlphaChannelDlg::GetSettings() const {
    return CAlphaChannelSettings{m_mode->currentIndex(), m_confirm->isChecked()};
}

// On cancel the function returns before the assignment, so settings keeps the values it came in
// with.
bool CAlphaChannelQuestion::Ask(const std::string& message, CAlphaChannelSettings& settings) {
    CAlphaChannelDlg dialog(message, settings, m_parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = dialog.GetSettings();
    return true;
}
