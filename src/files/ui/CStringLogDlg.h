#pragma once
// "ログ": the collected remarks of a batch, read-only, with OK.
#include <QDialog>
#include <string>

class QPlainTextEdit;

class CStringLogDlg : public QDialog {
public:
    // The text as CStringLog::GetText gives it (carriage return + line feed).
    explicit CStringLogDlg(const std::string& text, QWidget* parent = nullptr);
    QString GetShownText() const;

private:
    QPlainTextEdit* m_edit;
};
