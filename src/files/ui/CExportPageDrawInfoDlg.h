#pragma once
// "ページ情報の描画　詳細設定": the text drawn under every page of an export
// (the page name or a number from a start value) and its font. Works on a copy
// that OK writes and the caller reads back.
#include <QDialog>

#include "core/CRuvo2DataExportOption.h"

class CEditInt;
class CFontComboBox;
class CUpDown;
class QLabel;
class QRadioButton;

class CExportPageDrawInfoDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { kPageName = 1351, kNumber = 1059, kStartLabel = 1423, kStart = 1134, kFont = 1062, kSize = 1135 };

    explicit CExportPageDrawInfoDlg(const CExportPageDrawInfo& info, QWidget* parent = nullptr);
    int DoModal();
    const CExportPageDrawInfo& GetInfo() const { return m_info; }
    void accept() override;

private:
    void FillControls();
    void UpdateStartControls();

    CExportPageDrawInfo m_info;
    QRadioButton* m_pageName;
    QRadioButton* m_number;
    QLabel* m_startLabel;
    CEditInt* m_start;
    CUpDown* m_startUpDown;
    CFontComboBox* m_font;
    CEditInt* m_size;
};
