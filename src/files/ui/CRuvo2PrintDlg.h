#pragma once
// Prints the document of a view as a contact sheet of its current page's
// layers or of its pages, with a live preview of the first sheet on a
// picture of the paper.
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "files/PrintLayout.h"
#include "files/ReadScope.h"

class CEditDouble;
class CEditInt;
class CImageEditor;
class CRuvo2Data;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class CPrintPreviewWnd;

class CRuvo2PrintDlg : public QDialog {
public:
    CRuvo2PrintDlg(CRuvo2Data& data, CImageEditor& engine, QWidget* parent = nullptr);
    ~CRuvo2PrintDlg() override;

    // "使用可能なプリンタが見つかりません。" and Cancel for an invalid printer.
    int exec() override;
    QPrinter& Printer() { return *m_printer; }
    // The PDF file offered where the system has no printer: the document's
    // path with ".pdf", or its name in the home folder while it has none.
    void OfferPdfBeside(const std::string& documentPath, const std::string& displayName);
    // Asks for the printer before printing; the system's print dialog unless
    // replaced. False leaves the dialog open.
    void SetPrinterQuestion(std::function<bool(QPrinter&)> ask) { m_askPrinter = std::move(ask); }
    // Wraps each read of the document's pixels (one printed item).
    void SetReadScope(ReadScope scope) { m_readScope = std::move(scope); }
    // Takes the minimum margins of the printer and refreshes the preview.
    void UpdateMinimumMargins();
    void UpdatePreview(bool immediate);
    const PrintGrid& GetGrid() const { return m_grid; }

private:
    void Print();
    void SetupPrinter();
    void ReadFields();
    CRect PaperRect() const;
    void DrawSheet(QPainter& painter, const CRect& area, int sheet);

    CRuvo2Data& m_data;
    CImageEditor& m_engine;
    std::unique_ptr<QPrinter> m_printer;
    std::function<bool(QPrinter&)> m_askPrinter;
    ReadScope m_readScope;
    PrintSettings m_settings;
    PrintGrid m_grid;
    QTimer m_previewTimer;
    QComboBox* m_source = nullptr;
    CEditInt* m_columns = nullptr;
    QLineEdit* m_sheets = nullptr;
    CEditDouble* m_margins[4] = {};
    QLabel* m_paperInfo = nullptr;
    CPrintPreviewWnd* m_preview = nullptr;
};
