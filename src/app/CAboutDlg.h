#pragma once
// "RUVO2のバージョン情報": the program's icon and name, its version, build date
// and word size, its copyright and the licence notices of the libraries it
// uses.
#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The build date as "%04d/%02d/%02d".
std::string GetBuildDateText();
