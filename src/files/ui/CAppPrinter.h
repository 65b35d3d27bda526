#pragma once
// The printer the print command starts from: the system's default printer,
// or a PDF file where the system has none. The printer set-up and the print
// dialog's choice of printer change it for the rest of the run.
#include <QPageLayout>
#include <QPrinter>
#include <QString>

class QWidget;

class CAppPrinter {
public:
    static CAppPrinter& Get();

    // Gives printer the chosen printer and page.
    void ApplyTo(QPrinter& printer) const;
    // Keeps the printer and page of printer as the choice.
    void TakeFrom(const QPrinter& printer);
    // The system's page set-up on the chosen printer; true after OK, the
    // choice then kept.
    bool RunSetupDialog(QWidget* parent);

private:
    bool m_chosen = false;
    QPrinter::OutputFormat m_format = QPrinter::NativeFormat;
    QString m_printerName;
    QPageLayout m_layout;
};
