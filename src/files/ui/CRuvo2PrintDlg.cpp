/*
 * Shows a print dialog with a picture of the first sheet and prints a document's layers or pages
 * as a grid with a chosen number of columns. An edit leads through UpdatePreview to ReadFields,
 * which copies the controls into m_settings; these and the paper size give m_grid, which DrawSheet
 * uses for the preview and the printout alike. Sheet geometry is in tenths of a millimetre, and
 * the painter is scaled to that unit before DrawSheet runs. m_grid has to be computed for the same
 * area before a sheet is drawn. Printer choices go through CAppPrinter, applied at the start and
 * handed back after an accepted printer or page dialog.
 */
#include "files/ui/CRuvo2PrintDlg.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "controls/CCommandImageList.h"
#include "controls/CNumericEdit.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection.h"
#include "files/ui/CAppPrinter.h"
#include "platform/Host.h"

// The picture of the paper with the first sheet.
class CPrintPreviewWnd : public QWidget {
public:
    using QWidget::QWidget;
    // Set by UpdatePreview, which makes it exactly the size of this widget, so painting needs no
    // scaling.
    QImage m_image;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }
};

namespace {

constexpr int kPreviewDelayMs = 300;
// The source items' pictures in the shared icon list.
constexpr int kLayerListImage = 10, kPageListImage = 11;
// Both tables run top, bottom, left, right. m_margins, m_settings.margins and the values in
// UpdateMinimumMargins share these indexes, so a change of order has to be made in all of them.
constexpr const char* kMarginLabels[4] = {"上(&U) : ", "下(&D) : ", "左(&L) : ", "右(&R) : "};
constexpr const char* kMarginNames[4] = {"marginUp", "marginDown", "marginLeft", "marginRight"};

// Fractions below a tenth are cut off, not rounded: A4, 210 x 297 mm, becomes 2100 x 2970.
CRect TenthMillimetres(const QRectF& millimetres) {
    return CRect(int(millimetres.left() * 10), int(millimetres.top() * 10), int(millimetres.right() * 10),
                 int(millimetres.bottom() * 10));
}

QRect ToQRect(const CRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

}  // namespace

CRuvo2PrintDlg::CRuvo2PrintDlg(CRuvo2Data& data, CImageEditor& engine, QWidget* parent)
    : QDialog(parent), m_data(data), m_engine(engine), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(QStringLiteral("印刷"));
    m_printer->setDocName(QStringLiteral("RUVO2"));
    CAppPrinter::Get().ApplyTo(*m_printer);
    // Print goes on only when this returns true. The choice is handed to CAppPrinter on acceptance
    // alone, so a cancelled dialog leaves the shared settings as they were.
    m_askPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        // Printing to a PDF file is always offered, beside the system's printers.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile);
        if (dialog.exec() != QDialog::Accepted) return false;
        CAppPrinter::Get().TakeFrom(printer);
        return true;
    };
    m_settings.Load();

    auto* setup = new QPushButton(QStringLiteral("プリンタの設定(&T)..."), this);
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("source"));
    const CCommandImageList& images = GetCommandImageList();
    m_source->setIconSize(images.GetCellSize());
    m_source->addItem(images.GetIcon(kLayerListImage), QStringLiteral("レイヤ一覧"));
    m_source->addItem(images.GetIcon(kPageListImage), QStringLiteral("ページ一覧"));
    m_source->setCurrentIndex(m_settings.source);
    m_columns = new CEditInt(this);
    m_columns->setObjectName(QStringLiteral("column"));
    auto* columnsUpDown = new CUpDown(this);
    m_columns->Init("General", "Column", nullptr, m_settings.columns, PrintSettings::kMinColumns,
                    PrintSettings::kMaxColumns, columnsUpDown);
    m_columns->SetValue(m_settings.columns);
    m_sheets = new QLineEdit(this);
    m_sheets->setObjectName(QStringLiteral("sheets"));
    m_sheets->setReadOnly(true);
    m_paperInfo = new QLabel(this);
    m_paperInfo->setObjectName(QStringLiteral("paperInfo"));
    m_preview = new CPrintPreviewWnd(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFixedSize(240, 300);

    auto* form = new QFormLayout;
    form->addRow(setup);
    form->addRow(QStringLiteral("ソース(&S) : "), m_source);
    auto* columnRow = new QHBoxLayout;
    columnRow->addWidget(m_columns);
    columnRow->addWidget(columnsUpDown);
    // A row of several widgets gets its label by hand, so that its mnemonic
    // reaches the field.
    const auto labelFor = [this](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        return label;
    };
    form->addRow(labelFor(QStringLiteral("列数(&C) : "), m_columns), columnRow);
    form->addRow(QStringLiteral("必要枚数(&A) : "), m_sheets);
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new CEditDouble(this);
        m_margins[i]->setObjectName(QString::fromLatin1(kMarginNames[i]));
        auto* upDown = new CUpDown(this);
        // The lower limit of 0.0 is provisional; UpdateMinimumMargins replaces it at the end of
        // the constructor.
        m_margins[i]->Init(kMarginNames[i], nullptr, m_settings.margins[i], 0.0, PrintSettings::kMaxMargin, upDown);
        m_margins[i]->SetValue(m_settings.margins[i]);
        auto* row = new QHBoxLayout;
        row->addWidget(m_margins[i]);
        row->addWidget(upDown);
        row->addWidget(new QLabel(QStringLiteral("mm"), this));
        form->addRow(labelFor(QString::fromUtf8(kMarginLabels[i]), m_margins[i]), row);
        // Connected after SetValue, because a preview reads every field and the later margin
        // fields don't exist yet at this point.
        connect(m_margins[i], &CEditDouble::valueEdited, this, [this] { UpdatePreview(false); });
        connect(m_margins[i], &CQuietEdit::editingFinished, this, [this] { UpdatePreview(false); });
    }
    form->addRow(m_paperInfo);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    auto* layout = new QGridLayout(this);
    layout->addLayout(form, 0, 0);
    layout->addWidget(m_preview, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);

    m_previewTimer.setSingleShot(true);
    connect(&m_previewTimer, &QTimer::timeout, this, [this] { UpdatePreview(true); });
    connect(setup, &QPushButton::clicked, this, [this] { SetupPrinter(); });
    connect(m_source, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(true); });
    connect(m_columns, &CEditInt::valueEdited, this, [this] { UpdatePreview(false); });
    // Goes to Print instead of accept, so the dialog stays open when the printer choice is
    // cancelled or printing can't begin.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Print(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Has to come last: it draws the first preview, which uses all the controls made above.
    UpdateMinimumMargins();
}

CRuvo2PrintDlg::~CRuvo2PrintDlg() = default;

// Proposes a PDF name when the printer writes PDF and has no file name yet; a name already set is
// kept. "/a/b.xyz" gives "/a/b.pdf". Without a document path the display name is put in the home
// folder, and if that is empty too, the name becomes "RUVO2.pdf".
void CRuvo2PrintDlg::OfferPdfBeside(const std::string& documentPath, const std::string& displayName) {
    namespace fs = std::filesystem;
    fs::path pdf =
        documentPath.empty() ? fs::path(QDir::homePath().toStdString()) / displayName : fs::path(documentPath);
    if (pdf.filename().empty()) pdf /= "RUVO2";
    pdf.replace_extension(".pdf");
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty())
        m_printer->setOutputFileName(QString::fromStdString(pdf.string()));
}

int CRuvo2PrintDlg::exec() {
    if (!m_printer->isValid()) {
        AfxMessageBox("使用可能なプリンタが見つかりません。");
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Takes the page layout's margins as the lower limits of the fields, cut down to a tenth of a
// millimetre: 4.23 mm gives 4.2. Needed whenever the page setup changes; it also redraws the
// preview, since the paper may be another size.
void CRuvo2PrintDlg::UpdateMinimumMargins() {
    const QMarginsF minimum = m_printer->pageLayout().margins(QPageLayout::Millimeter);
    const double values[4] = {minimum.top(), minimum.bottom(), minimum.left(), minimum.right()};
    for (int i = 0; i < 4; ++i) {
        m_margins[i]->SetMinimum(std::floor(values[i] * 10) / 10);
        m_margins[i]->UpdateFromText(true);
    }
    UpdatePreview(true);
}

void CRuvo2PrintDlg::SetupPrinter() {
    QPageSetupDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    CAppPrinter::Get().TakeFrom(*m_printer);
    UpdateMinimumMargins();
}

void CRuvo2PrintDlg::ReadFields() {
    // Anything but the layer entry counts as pages, even an index of -1 for no selection.
    m_settings.source = m_source->currentIndex() == kPrintSourceLayers ? kPrintSourceLayers : kPrintSourcePages;
    m_columns->UpdateFromText();
    m_settings.columns = std::clamp(m_columns->m_value, PrintSettings::kMinColumns, PrintSettings::kMaxColumns);
    for (int i = 0; i < 4; ++i) {
        // The flag is false for the field that has the focus, since the preview timer can bring us
        // here while the user is still typing in it.
        m_margins[i]->UpdateFromText(!m_margins[i]->hasFocus());
        m_settings.margins[i] = m_margins[i]->m_value;
    }
}

// The whole sheet, including the edges the printer can't reach; the margins are measured from
// here.
CRect CRuvo2PrintDlg::PaperRect() const {
    return TenthMillimetres(m_printer->pageLayout().fullRect(QPageLayout::Millimeter));
}

// Draws one sheet's share of the items. With 6 per sheet and 14 items, sheet 2 draws items 12 and
// 13. An item that can't be rendered leaves its cell empty, and the others keep their places.
void CRuvo2PrintDlg::DrawSheet(QPainter& painter, const CRect& area, int sheet) {
    const int first = sheet * m_grid.PerSheet();
    const int end = std::min(m_grid.items, first + m_grid.PerSheet());
    for (int item = first; item < end; ++item) {
        CDibSection dib;
        bool rendered = false;
        // The callback fills local variables by reference, so this relies on RunRead having run it
        // by the time it returns.
        RunRead(m_readScope, [&] { rendered = RenderPrintItem(m_engine, m_data, m_settings.source, item, dib); });
        if (!rendered) continue;
        const CRect cell = m_grid.Cell(area, item - first);
        painter.save();
        painter.setClipRect(ToQRect(cell));
        painter.drawImage(ToQRect(m_grid.ItemRect(cell, CSize(dib.GetWidth(), dib.GetHeight()))),
                          DibSectionToImage(dib));
        painter.restore();
    }
}

// Without immediate this just restarts a 300 ms wait, so a run of keystrokes costs one redraw; the
// timer then calls back with immediate set. An immediate call also cancels a wait in progress.
void CRuvo2PrintDlg::UpdatePreview(bool immediate) {
    m_previewTimer.stop();
    if (!immediate) {
        m_previewTimer.start(kPreviewDelayMs);
        return;
    }
    ReadFields();
    const CRect paper = PaperRect();
    m_paperInfo->setText(QString::asprintf("%.1f x %.1f mm", paper.Width() / 10.0, paper.Height() / 10.0));
    QImage image(m_preview->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect room = image.rect().adjusted(10, 10, -10, -10);
    // Fits the paper into the 220 x 280 pixels left inside the border: A4, 2100 x 2970, becomes
    // 197 x 280. Sides of at least 1 keep the window set below from being empty.
    const QSize fitted =
        QSize(std::max(1, paper.Width()), std::max(1, paper.Height())).scaled(room.size(), Qt::KeepAspectRatio);
    const QRect picture(room.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
    // Shadow, black frame and white paper are in image pixels, so they must be painted before the
    // window and viewport change the units.
    painter.fillRect(picture.adjusted(-1, -1, 1, 1).translated(2, 2), QColor(128, 128, 128));
    painter.fillRect(picture.adjusted(-1, -1, 1, 1), Qt::black);
    painter.fillRect(picture, Qt::white);
    // From here on one unit is a tenth of a millimetre of paper, as in Print, so DrawSheet needs
    // no knowledge of its target.
    painter.setWindow(0, 0, std::max(1, paper.Width()), std::max(1, paper.Height()));
    painter.setViewport(picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const CRect area = m_settings.Area(paper);
    m_grid = ComputePrintGrid(m_data, m_settings.source, area, m_settings.columns);
    m_sheets->setText(QString::number(m_grid.sheets));
    DrawSheet(painter, area, 0);
    painter.end();
    m_preview->m_image = image;
    m_preview->repaint();
}

// Asks for the printer first, because the paper, resolution and grid below depend on the answer.
void CRuvo2PrintDlg::Print() {
    if (!m_askPrinter(*m_printer)) return;
    ReadFields();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        // The wait cursor is taken back before the message, and on this early exit as well as at
        // the end, since each override needs its own restore.
        QApplication::restoreOverrideCursor();
        AfxMessageBox("印刷に失敗しました。");
        return;
    }
    // An inch is 254 tenths of a millimetre, so at 600 dots per inch one unit is about 2.36 dots.
    const double scale = m_printer->resolution() / 254.0;
    painter.scale(scale, scale);
    const CRect paper = PaperRect();
    const CRect printable = TenthMillimetres(m_printer->pageLayout().paintRect(QPageLayout::Millimeter));
    CRect area = m_settings.Area(paper);
    // The area is measured from the paper's corner but the painter's origin is the printable
    // corner. With a left edge at 100 and the printable area starting at 42, drawing starts at 58.
    area.OffsetRect(-printable.left, -printable.top);
    // Computed anew, as the printer dialog may have changed the paper since the last preview.
    m_grid = ComputePrintGrid(m_data, m_settings.source, area, m_settings.columns);
    for (int sheet = 0; sheet < m_grid.sheets; ++sheet) {
        // A new page comes before each sheet but the first, so no blank page is left at the end.
        if (sheet > 0) m_printer->newPage();
        DrawSheet(painter, area, sheet);
    }
    painter.end();
    QApplication::restoreOverrideCursor();
    // The early returns skip this, so a cancelled or failed start doesn't store the settings.
    m_settings.Save();
    accept();
}
