#include "layers/ui/CImageTipConfigDlgs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "controls/CColorWnd.h"
#include "layers/CImageTipImageWnd.h"

namespace {

QColor ToQColor(const RGBTRIPLE& c) { return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue); }
RGBTRIPLE ToTriple(const QColor& c) { return RGBTRIPLE{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red())}; }

const char* const kPresetNames[16] = {"white",  "silver", "gray",  "black", "aqua",  "fuchsia", "blue",   "navy",
                                      "yellow", "lime",   "green", "teal",  "olive", "red",     "purple", "maroon"};

// A swatch with its "..." button on one row.
QHBoxLayout* SwatchRow(CColorWnd*& swatch, QPushButton*& button, QWidget* parent) {
    swatch = new CColorWnd(parent);
    swatch->setMinimumSize(60, 20);
    button = new QPushButton(QStringLiteral("..."), parent);
    button->setFixedWidth(32);
    QObject::connect(button, &QPushButton::clicked, parent, [swatch] { swatch->PickColor(); });
    auto* row = new QHBoxLayout;
    row->addWidget(swatch, 1);
    row->addWidget(button);
    return row;
}

QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

CImageTipPalNumConfigDlg::CImageTipPalNumConfigDlg(const RGBTRIPLE& background, const RGBTRIPLE& text, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("パレット番号の表示設定"));
    auto* form = new QFormLayout(this);
    QPushButton* pickBackground = nullptr;
    QPushButton* pickText = nullptr;
    QHBoxLayout* backgroundRow = SwatchRow(m_background, pickBackground, this);
    QHBoxLayout* textRow = SwatchRow(m_text, pickText, this);
    form->addRow(Caption("背景色(&B) :", pickBackground, this), backgroundRow);
    form->addRow(Caption("文字色(&T) :", pickText, this), textRow);
    m_presets = new QComboBox(this);
    for (int i = 0; i < 16; ++i) {
        RGBTRIPLE b, t;
        GetDefaultNumberColors(i, b, t);
        QPixmap swatch(40, 16);
        swatch.fill(ToQColor(b));
        QPainter painter(&swatch);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, 39, 15);
        painter.setPen(ToQColor(t));
        painter.drawText(swatch.rect(), Qt::AlignCenter, QString::number(i));
        painter.end();
        m_presets->addItem(QIcon(swatch), QString::fromLatin1(kPresetNames[i]));
    }
    form->addRow(Caption("色見本(&M) :", m_presets, this), m_presets);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_background->SetColor(ToQColor(background));
    m_text->SetColor(ToQColor(text));
    SelectMatchingPreset();
    connect(m_presets, &QComboBox::activated, this, [this](int index) {
        RGBTRIPLE b, t;
        GetDefaultNumberColors(index, b, t);
        m_background->SetColor(ToQColor(b), true);
        m_text->SetColor(ToQColor(t), true);
    });
}

void CImageTipPalNumConfigDlg::SelectMatchingPreset() {
    m_presets->setCurrentIndex(-1);
    for (int i = 0; i < 16; ++i) {
        RGBTRIPLE b, t;
        GetDefaultNumberColors(i, b, t);
        if (ToQColor(b) == m_background->GetColor() && ToQColor(t) == m_text->GetColor()) m_presets->setCurrentIndex(i);
    }
}

RGBTRIPLE CImageTipPalNumConfigDlg::GetBackground() const { return ToTriple(m_background->GetColor()); }
RGBTRIPLE CImageTipPalNumConfigDlg::GetText() const { return ToTriple(m_text->GetColor()); }

CImageTipViewConfigDlg::CImageTipViewConfigDlg(const CImageLine& line, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("グリッドの表示設定"));
    auto* form = new QFormLayout(this);
    m_style = new QComboBox(this);
    for (const char* name : {"実線", "点線 (1ドット)", "点線 (2ドット)", "点線 (4ドット)"})
        m_style->addItem(QString::fromUtf8(name));
    form->addRow(Caption("線種(&K) :", m_style, this), m_style);
    QPushButton* pick0 = nullptr;
    QHBoxLayout* row0 = SwatchRow(m_color0, pick0, this);
    QHBoxLayout* row1 = SwatchRow(m_color1, m_pick1, this);
    form->addRow(Caption("色1(&1) :", pick0, this), row0);
    form->addRow(Caption("色2(&2) :", m_pick1, this), row1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_style->setCurrentIndex(std::clamp(line.GetStyle(), 0, 3));
    m_color0->SetColor(ToQColor(line.GetColor0()));
    m_color1->SetColor(ToQColor(line.GetColor1()));
    connect(m_style, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
}

void CImageTipViewConfigDlg::UpdateEnabled() {
    const bool two = CImageLine::GetColorCount(m_style->currentIndex()) == 2;
    m_color1->Enable(two);
    m_pick1->setEnabled(two);
}

CImageLine CImageTipViewConfigDlg::GetLine() const {
    return CImageLine(ToTriple(m_color0->GetColor()), ToTriple(m_color1->GetColor()), m_style->currentIndex());
}
