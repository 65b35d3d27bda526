#pragma once
// "不具合報告テンプレート": a report text for the user to complete and copy,
// with the program's version and this machine's details.
#include <QDialog>

class QPlainTextEdit;

// The report with "\r\n" line ends.
QString MakeBugReportText(const QString& version, const QString& buildDate, const QString& os, const QString& memory,
                          const QString& monitor, const QString& driver);

class CBugReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBugReportDlg(QWidget* parent = nullptr);
    // The report as shown ("\r\n" line ends).
    const QString& GetText() const { return m_text; }
    QPlainTextEdit* GetEdit() const { return m_edit; }
    // Copies the whole report; the user's selection stays as it was.
    void OnCopy();

private:
    QPlainTextEdit* m_edit;
    QString m_text;
};
