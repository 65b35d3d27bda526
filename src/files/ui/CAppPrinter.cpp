/*
 * Keeps one printer choice for the program and copies it into and out of the short-lived QPrinter
 * objects. Until TakeFrom has run, ApplyTo leaves a printer at its defaults, apart from the PDF
 * fallback.
 */
#include "files/ui/CAppPrinter.h"

#include <QPageSetupDialog>
#include <QPrinterInfo>

CAppPrinter& CAppPrinter::Get() {
    static CAppPrinter printer;
    return printer;
}

void CAppPrinter::ApplyTo(QPrinter& printer) const {
    if (!m_chosen) {
        if (QPrinterInfo::availablePrinters().isEmpty()) printer.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    printer.setOutputFormat(m_format);
    if (m_format == QPrinter::NativeFormat) printer.setPrinterName(m_printerName);
    // The layout goes last, after the format and printer it belongs to are in place.
    printer.setPageLayout(m_layout);
}

void CAppPrinter::TakeFrom(const QPrinter& printer) {
    m_chosen = true;
    m_format = printer.outputFormat();
    m_printerName = printer.printerName();
    m_layout = printer.pageLayout();
}

bool CAppPrinter::RunSetupDialog(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyTo(printer);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    TakeFrom(printer);
    return true;
}
