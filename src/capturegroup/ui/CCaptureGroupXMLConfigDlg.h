#pragma once
// "XML書き出し時のデフォルト名設定": the name patterns the XML export of group
// data and of sequence data offers, "%1" standing for the document's name.
#include <QDialog>

class QLineEdit;

class CCaptureGroupXMLConfigDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { kGroup = 1134, kSequence = 1135 };

    // Loads both patterns from the settings.
    explicit CCaptureGroupXMLConfigDlg(QWidget* parent = nullptr);
    int DoModal();
    // Stores both patterns and closes.
    void accept() override;

private:
    QLineEdit* m_group;
    QLineEdit* m_sequence;
};
