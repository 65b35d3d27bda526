/*
 * Adds one check box to the file dialog: the constructor's flag sets it when the dialog
 * initialises, and SaveOptions reads it back into that flag for GetCloseAll.
 */
#include "files/ui/CGroupOpenFileDlg.h"

#include <QCheckBox>
#include <QGridLayout>

#include "core/ui/DialogFunctions.h"

CGroupOpenFileDlg::CGroupOpenFileDlg(bool closeAll, QWidget* parent) : CRuvo2FileDialog(parent), m_closeAll(closeAll) {
    m_check = new QCheckBox(QStringLiteral("現在開いている作業ファイルを全て閉じる(&C)"));
    SetDlgItemId(m_check, kCloseAll);
    GetOptionsLayout()->addWidget(m_check, 2, 1);
}

void CGroupOpenFileDlg::OnInitDialog() {
    CRuvo2FileDialog::OnInitDialog();
    m_check->setChecked(m_closeAll);
}

void CGroupOpenFileDlg::SaveOptions() { m_closeAll = m_check->isChecked(); }
