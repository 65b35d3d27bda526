/*
 * Drives the print dialog end to end: the tests fill in its fields, click its print button to make
 * a PDF, then read that PDF back with pdfinfo for page counts and sizes and with pdftoppm for
 * pixel colours. PrintFixture supplies a small red page, an editor engine and a temporary folder
 * that also takes the settings files. A printing test builds the dialog, sets up its printer,
 * source and margins, prints, and only then calls PdfInfo or Page, which need the finished file.
 * Positions are checked on 20 dpi pictures, where pixels are mm / 25.4 * 20.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "../../engine/EngineTestView.h"
#include "../ImageTools.h"
#include "CommandImagesGuard.h"
#include "LabelBuddies.h"
#include "TestFiles.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "files/ui/CRuvo2PrintDlg.h"

namespace {

struct Rgb {
    int r, g, b;
};

// A PPM picture of pdftoppm.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    Rgb At(int x, int y) const {
        // Three bytes a pixel, rows from the top without padding: in a picture 165 wide, (10, 2)
        // starts at byte (2 * 165 + 10) * 3 = 1020. There is no range check, so callers must stay
        // inside width and height.
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {bytes[at], bytes[at + 1], bytes[at + 2]};
    }
};

Picture LoadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    // The formatted reads stop right after the maximum, so the single whitespace byte before the
    // pixel data has to be skipped here. Left in, it would shift the colour channels by one.
    in.get();
    picture.bytes.resize(size_t(picture.width) * size_t(picture.height) * 3);
    in.read(reinterpret_cast<char*>(picture.bytes.data()), std::streamsize(picture.bytes.size()));
    return picture;
}

// The value of a "name:   value" line of pdfinfo.
std::string Field(const std::string& info, const std::string& name) {
    // The newline in front ties the name to the start of a line, so a match inside another line
    // does not count; the very first line of the output is therefore out of reach.
    const size_t at = info.find("\n" + name);
    if (at == std::string::npos) return std::string();
    const size_t start = info.find_first_not_of(' ', at + 1 + name.size());
    // For "Pages:          2" the spaces are skipped and "2" is returned. On a last line without a
    // newline the length becomes huge and substr cuts it at the end of the text.
    return info.substr(start, info.find('\n', start) - start);
}

// The limits leave room for rendering, yet a half-covered edge pixel such as (255, 128, 128)
// counts neither as red nor as white. The sample points therefore have to lie well inside a cell.
bool IsRed(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsGreen(Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }
bool IsWhite(Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }

void Fill(CLayer& layer, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = layer.GetPixels();
    // Takes the pixels as one run of blue, green, red triples. That fits the 8 pixel wide layers
    // here, whose rows of 24 bytes are already a multiple of four and need no padding.
    for (size_t i = 0; i + 2 < layer.GetPixelBytes(); i += 3) {
        p[i] = b;
        p[i + 1] = g;
        p[i + 2] = r;
    }
}

// Members are destroyed in reverse order, so the engine goes before the view whose data it was
// created on, and the folder goes last.
struct PrintFixture : ::testing::Test {
    TempDir dir;
    EngineTestView view{8, 8, 24};
    std::unique_ptr<CImageEditor> engine;
    std::string pdf;

    void SetUp() override {
        // A failed assertion in SetUp skips the test body, so a machine without the tools reports
        // that instead of a row of empty pictures.
        ASSERT_TRUE(tools::HasTool("/usr/bin/pdfinfo"));
        ASSERT_TRUE(tools::HasTool("/usr/bin/pdftoppm"));
        // The settings root has to point at the temporary folder before a test creates its dialog,
        // so that no real settings are read or overwritten. Print.ini is kept in the Dialog
        // subfolder, which is created beforehand.
        CIniFile::SetRootFolder(dir.File(""));
        std::filesystem::create_directories(dir.Path() / "Dialog");
        engine = CImageEditor::CreateImageEditor(view.data, &view);
        ASSERT_TRUE(engine);
        Fill(*view.data.GetPage(0)->GetLayer(0), 0, 0, 255);
        pdf = dir.File("out.pdf");
    }
    // The root folder is static and would otherwise carry over into tests that run after this one.
    void TearDown() override { CIniFile::SetRootFolder(""); }

    // Points the dialog's printer at the PDF file and answers its printer question with yes, so no
    // system dialog opens. UpdateMinimumMargins comes after the page setup because the dialog
    // takes its lower limits from the printer's margins.
    void PreparePrinter(CRuvo2PrintDlg& dlg, double minimumMargin = 0) {
        QPrinter& printer = dlg.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(minimumMargin, minimumMargin, minimumMargin, minimumMargin),
                               QPageLayout::Millimeter);
        dlg.SetPrinterQuestion([](QPrinter&) { return true; });
        dlg.UpdateMinimumMargins();
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        // With the old text selected, the typed keys replace it. Key events also make the field
        // emit textEdited, which setText would not.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void Print(CRuvo2PrintDlg& dlg) {
        // The button is found by its caption. If the caption changes, nothing is clicked and the
        // tests fail later on the result or the missing PDF.
        for (QPushButton* button : dlg.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("印刷")) QTest::mouseClick(button, Qt::LeftButton);
    }
    std::string PdfInfo() {
        std::string output;
        EXPECT_EQ(tools::Run("pdfinfo " + tools::Quote(pdf), &output), 0) << output;
        return output;
    }
    Picture Page(int page) {
        const std::string out = dir.File("page");
        std::string output;
        // The same number as first and last page renders just that page, and -singlefile keeps the
        // page number out of the name, so the result is page.ppm. The next call overwrites it, but
        // the returned picture already holds its own bytes.
        EXPECT_EQ(tools::Run("pdftoppm -r 20 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                 " " + tools::Quote(pdf) + " " + tools::Quote(out),
                             &output),
                  0)
            << output;
        return LoadPpm(out + ".ppm");
    }
};

TEST_F(PrintFixture, EveryLabelsMnemonicReachesItsField) {
    CRuvo2PrintDlg dlg(view.data, *engine);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // offending entries.
    EXPECT_EQ(LabelsWithoutBuddy(dlg), std::vector<std::string>{});
}

TEST_F(PrintFixture, SourceItemsShowTheLayerAndPageListPictures) {
    CommandImagesGuard images;
    {
        CRuvo2PrintDlg dlg(view.data, *engine);
        auto* source = dlg.findChild<QComboBox*>("source");
        ASSERT_EQ(source->count(), 2);
        ExpectItemPictures(*source, 10);
    }
}

TEST_F(PrintFixture, OnePageOnA4PrintsOneSheetWithThePageInTheFirstCell) {
    CRuvo2PrintDlg dlg(view.data, *engine);
    PreparePrinter(dlg);
    dlg.findChild<QComboBox*>("source")->setCurrentIndex(kPrintSourcePages);
    EXPECT_EQ(dlg.findChild<QLabel*>("paperInfo")->text(), QStringLiteral("210.0 x 297.0 mm"));
    EXPECT_EQ(dlg.findChild<QLineEdit*>("sheets")->text(), QStringLiteral("1"));
    Print(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const std::string info = PdfInfo();
    EXPECT_EQ(Field(info, "Pages:"), "1") << info;
    // 210 x 297 mm at 72 points to 25.4 mm gives 595 x 842.
    EXPECT_EQ(Field(info, "Page size:"), "595 x 842 pts (A4)") << info;
    // 20 dpi: the margin is 16 pixels, a cell of 42.5 mm about 33.
    const Picture page = Page(1);
    // 210 mm are 165 pixels at 20 dpi. Stopping here also keeps At from indexing an empty picture
    // when the file could not be read.
    ASSERT_GE(page.width, 165);
    EXPECT_TRUE(IsWhite(page.At(10, 10)));
    EXPECT_TRUE(IsRed(page.At(32, 32)));
    // The first cell runs from about 16 to 49, so this point near its far corner shows that the 8
    // x 8 page was enlarged to fill the cell.
    EXPECT_TRUE(IsRed(page.At(47, 47)));
    // One cell to the right, and on the next line one cell down, nothing may be printed, as there
    // is a single page.
    EXPECT_TRUE(IsWhite(page.At(32 + 34, 32)));
    EXPECT_TRUE(IsWhite(page.At(32, 32 + 34)));
    // A fresh CIniFile reads what the dialog stored; the default 0 tells a missing entry from the
    // 4 columns used.
    EXPECT_EQ(CIniFile("Dialog\\Print.ini").GetInt("General", "Column", 0), 4);
}

TEST_F(PrintFixture, TenLayersInTwoRowsOfFourTakeTwoSheetsFromTheBottomLayer) {
    CPage& page = *view.data.GetPage(0);
    for (int i = 1; i < 10; ++i) ASSERT_TRUE(page.AddLayer(0));
    for (int i = 0; i < 9; ++i) Fill(*page.GetLayer(i), 0, 0, 255);
    // The bottom layer alone is green, so its place on the sheets reveals the printing order.
    Fill(*page.GetLayer(9), 0, 255, 0);
    CRuvo2PrintDlg dlg(view.data, *engine);
    PreparePrinter(dlg);
    dlg.findChild<QComboBox*>("source")->setCurrentIndex(kPrintSourceLayers);
    Type(dlg.findChild<QLineEdit*>("marginUp"), QStringLiteral("100"));
    Type(dlg.findChild<QLineEdit*>("marginDown"), QStringLiteral("100"));
    dlg.UpdatePreview(true);
    // 297 - 200 leaves 97 mm, which holds two rows of 42.5 mm cells. Two rows of four make 8
    // cells, so 10 layers need a second sheet with 2 of them.
    EXPECT_EQ(dlg.GetGrid().rows, 2);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("sheets")->text(), QStringLiteral("2"));
    Print(dlg);
    EXPECT_EQ(Field(PdfInfo(), "Pages:"), "2");
    // The top margin is 100 mm: 79 pixels.
    const Picture first = Page(1);
    EXPECT_TRUE(IsGreen(first.At(32, 79 + 16))) << first.At(32, 95).r << "," << first.At(32, 95).g;
    EXPECT_TRUE(IsRed(first.At(32 + 34, 79 + 16)));
    const Picture second = Page(2);
    EXPECT_TRUE(IsRed(second.At(32, 79 + 16)));
    EXPECT_TRUE(IsRed(second.At(32 + 34, 79 + 16)));
    // x = 100 lies in the third cell, about 83 to 116, which stays empty after the last two
    // layers.
    EXPECT_TRUE(IsWhite(second.At(32 + 68, 79 + 16)));
}

// The system's print dialog always offers a PDF file, and where the system
// has no printer that file beside the document is the printer: 10 layers in
// 4 columns and 2 rows print as 2 pages.
TEST_F(PrintFixture, TheSystemDialogPrintsTenLayersToAPdfFile) {
    CPage& page = *view.data.GetPage(0);
    for (int i = 1; i < 10; ++i) ASSERT_TRUE(page.AddLayer(0));
    CRuvo2PrintDlg dlg(view.data, *engine);
    dlg.OfferPdfBeside(dir.File("sheet.ruv"), "sheet.ruv");
    const bool noPrinter = QPrinterInfo::availablePrinters().isEmpty();
    if (noPrinter) {
        EXPECT_EQ(dlg.Printer().outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(dlg.Printer().outputFileName().toStdString(), dir.File("sheet.pdf"));
    }
    // PreparePrinter is not used here, because its ready answer would keep the system dialog from
    // opening.
    dlg.Printer().setPageSize(QPageSize(QPageSize::A4));
    dlg.UpdateMinimumMargins();
    dlg.findChild<QComboBox*>("source")->setCurrentIndex(kPrintSourceLayers);
    Type(dlg.findChild<QLineEdit*>("marginUp"), QStringLiteral("100"));
    Type(dlg.findChild<QLineEdit*>("marginDown"), QStringLiteral("100"));
    dlg.UpdatePreview(true);
    ASSERT_EQ(dlg.findChild<QLineEdit*>("sheets")->text(), QStringLiteral("2"));

    bool offered = false;
    // The timer must be armed before Print, since the click does not return while the modal system
    // dialog is open. It fires inside that dialog's event loop and operates the dialog from there.
    QTimer::singleShot(0, &dlg, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* system = qobject_cast<QPrintDialog*>(modal);
        auto* printers = system ? system->findChild<QComboBox*>("printers") : nullptr;
        auto* file = system ? system->findChild<QLineEdit*>("filename") : nullptr;
        if (!printers || !file) {
            ADD_FAILURE() << "no system print dialog with a printer list and a file name";
            // Without closing the modal window the click in Print would never return and the test
            // would hang.
            if (modal) modal->close();
            return;
        }
        // The file entry is expected last in the list. An empty list gives -1, which leaves
        // offered false.
        const int fileEntry = printers->count() - 1;
        offered = fileEntry >= 0 && printers->itemText(fileEntry).contains(QStringLiteral("PDF"));
        if (noPrinter) {
            EXPECT_EQ(printers->currentIndex(), fileEntry) << "the file is the default";
            EXPECT_EQ(file->text().toStdString(), dir.File("sheet.pdf"));
        }
        printers->setCurrentIndex(fileEntry);
        file->setText(QString::fromStdString(pdf));
        system->accept();
    });
    Print(dlg);
    // Also catches a timer callback that never ran or gave up early, as offered then keeps its
    // initial false.
    ASSERT_TRUE(offered) << "a PDF file is offered";
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Field(PdfInfo(), "Pages:"), "2");
    EXPECT_TRUE(IsWhite(Page(2).At(32 + 68, 79 + 16))) << "two layers on the second page";
}

TEST_F(PrintFixture, AMarginBelowThePrintersMinimumIsRaisedWhenLeft) {
    CRuvo2PrintDlg dlg(view.data, *engine);
    dlg.show();
    // Focus events reach a field only in an active window, and leaving the field is what triggers
    // the correction tested here.
    QApplication::setActiveWindow(&dlg);
    PreparePrinter(dlg, 5);
    auto* top = dlg.findChild<CEditDouble*>("marginUp");
    Type(top, QStringLiteral("2"));
    // Moving the focus away ends the input: the typed 2 is below the printer's 5 mm and becomes 5,
    // in the value as well as in the text.
    dlg.findChild<QLineEdit*>("column")->setFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(top->m_value, 5.0);
    EXPECT_EQ(top->text().toDouble(), 5.0);
}

}  // namespace
