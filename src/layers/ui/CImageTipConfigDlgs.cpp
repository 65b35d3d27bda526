/*
 * Builds two modal settings dialogs that work on copies: each takes its starting values in the
 * constructor, shows them in controls and hands the result back through getters, so the caller
 * decides after exec() whether to store anything. Colours live in the swatches as QColor and are
 * converted from and to RGBTRIPLE at the edges. In the palette number dialog a preset overwrites
 * both swatches; in the grid dialog the line style decides whether the second swatch can be used.
 */
#include "layers/ui/CImageTipConfigDlgs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "controls/CColorWnd.h"
#include "controls/SystemColors.h"
#include "layers/CImageTipImageWnd.h"
#include "view/ui/CImageLineComboBox.h"

namespace {

QColor ToQColor(const RGBTRIPLE& c) { return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue); }
// RGBTRIPLE holds its bytes as blue, green, red, so the initialiser runs in that order: pure red
// becomes {0, 0, 255}.
RGBTRIPLE ToTriple(const QColor& c) { return RGBTRIPLE{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red())}; }

// The position is the preset index given to GetDefaultNumberColors, so the names must stay in that
// function's order and match the count in SelectMatchingPreset's loop.
const char* const kPresetNames[16] = {"white",  "silver", "gray",  "black", "aqua",  "fuchsia", "blue",   "navy",
                                      "yellow", "lime",   "green", "teal",  "olive", "red",     "purple", "maroon"};

// A swatch with its "..." button on one row.
QHBoxLayout* SwatchRow(CColorWnd*& swatch, QPushButton*& button, QWidget* parent, bool sunkenBorder = false) {
    swatch = new CColorWnd(parent);
    swatch->SetSunkenBorder(sunkenBorder);
    swatch->setMinimumSize(60, 20);
    button = new QPushButton(QStringLiteral("..."), parent);
    button->setFixedWidth(32);
    // Capturing by value copies the pointer out of the reference parameter, so the slot does not
    // depend on that reference after the return.
    QObject::connect(button, &QPushButton::clicked, parent, [swatch] { swatch->PickColor(); });
    auto* row = new QHBoxLayout;
    row->addWidget(swatch, 1);
    row->addWidget(button);
    return row;
}

// A preset item: a black frame one pixel inside the item holding the preset's
// background colour and its name centred in its text colour; a selected one
// on the highlight colour inside a focus rectangle.
class PresetItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kItemHeight = 28;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        RGBTRIPLE background, text;
        GetDefaultNumberColors(index.row(), background, text);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        // Each step takes one pixel off every side: a 100 x 28 item gives a 98 x 26 black frame
        // and a 96 x 24 coloured inside, which leaves a black line one pixel wide.
        const QRect frame = option.rect.adjusted(1, 1, -1, -1);
        painter->fillRect(frame, Qt::black);
        const QRect inside = frame.adjusted(1, 1, -1, -1);
        painter->fillRect(inside, ToQColor(background));
        painter->setPen(ToQColor(text));
        painter->drawText(inside, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        if (selected) DrawFocusRect(*painter, option.rect, SysColor(COLOR_WINDOWTEXT));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
    }
};

QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // The letter after & in the caption moves the focus to the buddy, which for the swatch rows is
    // the "..." button.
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
    QHBoxLayout* backgroundRow = SwatchRow(m_background, pickBackground, this, true);
    QHBoxLayout* textRow = SwatchRow(m_text, pickText, this, true);
    form->addRow(Caption("背景色(&B) :", pickBackground, this), backgroundRow);
    form->addRow(Caption("文字色(&T) :", pickText, this), textRow);
    m_presets = new QComboBox(this);
    m_presets->setItemDelegate(new PresetItemDelegate(m_presets));
    for (const char* name : kPresetNames) m_presets->addItem(QString::fromLatin1(name));
    form->addRow(Caption("色見本(&M) :", m_presets, this), m_presets);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_background->SetColor(ToQColor(background));
    m_text->SetColor(ToQColor(text));
    // Needs both swatches filled, as it compares their colours with the presets.
    SelectMatchingPreset();
    // activated comes only from a choice by the user, so setting the index in SelectMatchingPreset
    // does not overwrite the swatches.
    connect(m_presets, &QComboBox::activated, this, [this](int index) {
        RGBTRIPLE b, t;
        GetDefaultNumberColors(index, b, t);
        m_background->SetColor(ToQColor(b), true);
        m_text->SetColor(ToQColor(t), true);
    });
}

// Leaves the box without a selection when the colour pair is not a preset. The loop runs on after
// a hit, so of equal pairs the last would be shown.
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
    m_style = new CImageLineComboBox(this);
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
    // A style outside 0 to 3 is pulled to the nearer end, so 7 selects 3.
    m_style->SelectStyle(std::clamp(line.GetStyle(), 0, 3));
    m_color0->SetColor(ToQColor(line.GetColor0()));
    m_color1->SetColor(ToQColor(line.GetColor1()));
    connect(m_style, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    // The style was selected before the connection was made, so the first state has to be set by
    // hand.
    UpdateEnabled();
}

void CImageTipViewConfigDlg::UpdateEnabled() {
    const bool two = CImageLine::GetColorCount(m_style->GetSelectedStyle()) == 2;
    m_color1->Enable(two);
    m_pick1->setEnabled(two);
}

// Returns the second colour even while its swatch is disabled, so it survives a switch to a
// one-colour style.
CImageLine CImageTipViewConfigDlg::GetLine() const {
    return CImageLine(ToTriple(m_color0->GetColor()), ToTriple(m_color1->GetColor()), m_style->GetSelectedStyle());
}
