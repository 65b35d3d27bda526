/*
 * Edits a private copy of the page text settings: page name or number, start number, font and
 * size. The constructor and DoModal both load the controls from m_info through FillControls, and
 * accept alone writes them back. A cancelled run therefore leaves m_info as it was, and GetInfo
 * returns the new values once DoModal has given IDOK.
 */
#include "files/ui/CExportPageDrawInfoDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "controls/CFontComboBox.h"
#include "controls/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"
#include "platform/Host.h"

namespace {

// The trailing stretch keeps the edit and its up-down control side by side at the left when the
// grid column is wider than both.
QHBoxLayout* WithUpDown(CEditInt* edit, CUpDown* upDown) {
    auto* box = new QHBoxLayout;
    box->addWidget(edit);
    box->addWidget(upDown);
    box->addStretch();
    return box;
}

}  // namespace

CExportPageDrawInfoDlg::CExportPageDrawInfoDlg(const CExportPageDrawInfo& info, QWidget* parent)
    : QDialog(parent), m_info(info) {
    setWindowTitle(QStringLiteral("ページ情報の描画　詳細設定"));
    m_pageName = new QRadioButton(QStringLiteral("ページ名(&N)"));
    SetDlgItemId(m_pageName, kPageName);
    m_number = new QRadioButton(QStringLiteral("連番(&I)"));
    SetDlgItemId(m_number, kNumber);
    m_startLabel = new QLabel(QStringLiteral("開始番号(&B) :  "));
    SetDlgItemId(m_startLabel, kStartLabel);
    m_start = new CEditInt;
    SetDlgItemId(m_start, kStart);
    m_startUpDown = new CUpDown;
    m_font = new CFontComboBox;
    m_font->setEditable(true);
    SetDlgItemId(m_font, kFont);
    m_size = new CEditInt;
    SetDlgItemId(m_size, kSize);
    auto* sizeUpDown = new CUpDown;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pageName, 0, 0, 1, 2);
    layout->addWidget(m_number, 1, 0, 1, 2);
    layout->addWidget(m_startLabel, 2, 0);
    layout->addLayout(WithUpDown(m_start, m_startUpDown), 2, 1);
    m_startLabel->setBuddy(m_start);
    auto* fontLabel = new QLabel(QStringLiteral("フォント(&F) :"));
    fontLabel->setBuddy(m_font);
    auto* sizeLabel = new QLabel(QStringLiteral("サイズ(&S) :"));
    sizeLabel->setBuddy(m_size);
    layout->addWidget(fontLabel, 3, 0);
    layout->addWidget(m_font, 3, 1);
    layout->addWidget(sizeLabel, 4, 0);
    layout->addLayout(WithUpDown(m_size, sizeUpDown), 4, 1);
    layout->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clicked comes from the user's clicks and not from setChecked, so FillControls has to call
    // UpdateStartControls itself.
    connect(m_pageName, &QRadioButton::clicked, this, &CExportPageDrawInfoDlg::UpdateStartControls);
    connect(m_number, &QRadioButton::clicked, this, &CExportPageDrawInfoDlg::UpdateStartControls);

    // The limits 0 to 65535 and 1 to 255 fit the uint16_t and uint8_t that accept casts to, so a
    // value within them loses nothing there.
    m_start->Init({}, {}, nullptr, m_info.m_firstNumber, 0, 65535, m_startUpDown);
    m_size->Init({}, {}, nullptr, m_info.m_fontSize, 1, 255, sizeUpDown);
    FillControls();
}

// The export dialog keeps this dialog and opens it again: every opening
// shows the kept values, not what a cancelled opening left in the controls.
int CExportPageDrawInfoDlg::DoModal() {
    FillControls();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CExportPageDrawInfoDlg::FillControls() {
    (m_info.m_textKind == CExportPageDrawInfo::kTextNumber ? m_number : m_pageName)->setChecked(true);
    m_start->SetValue(m_info.m_firstNumber);
    // Set as text, not picked from the list, so a face name that the combo box does not offer is
    // still shown and handed back by accept.
    m_font->setEditText(QString::fromStdString(m_info.m_fontFace));
    // A stored size of 0 lies below the edit's lowest value and shows as 1.
    m_size->SetValue(std::clamp(int(m_info.m_fontSize), 1, 255));
    UpdateStartControls();
}

void CExportPageDrawInfoDlg::UpdateStartControls() {
    const bool number = m_number->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_startLabel, m_start, m_startUpDown})
        control->setEnabled(number);
}

void CExportPageDrawInfoDlg::accept() {
    // The members are read from m_value below, so text typed last has to be taken over into it
    // first.
    m_start->UpdateFromText();
    m_size->UpdateFromText();
    m_info.m_textKind = m_number->isChecked() ? CExportPageDrawInfo::kTextNumber : CExportPageDrawInfo::kTextPageName;
    m_info.m_firstNumber = uint16_t(m_start->m_value);
    m_info.m_fontSize = uint8_t(m_size->m_value);
    m_info.m_fontFace = m_font->currentText().toStdString();
    // OK switches the drawing on whatever the flag was before; cancelling leaves it alone.
    m_info.m_draw = 1;
    QDialog::accept();
}
