/*
 * Lists palettes by name and draws their pictures on demand. The items hold text only; the
 * delegate installed by the constructor calls DrawMiniature, which turns the row back into a
 * palette through GetItemPalette. Both filling and drawing ask GetData for the document, so they
 * follow the same source. Rows and palettes match only until the palettes or the unspecified
 * setting change, after which FillPalettes has to run again.
 */
#include "palette/ui/CPaletteComboBox.h"

#include <QImage>
#include <QPainter>
#include <QStylePainter>

#include "controls/CPictureItemDelegate.h"
#include "controls/ComboFieldPaint.h"
#include "controls/SystemColors.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/DpiInfo.h"
#include "engine/CDibSection8Bit.h"
#include "palette/CPalettePanel.h"
#include "palette/PaletteColorSearch.h"

namespace {

// The 16-column cell picture through the palette's colours; entries past its
// colour count stay black.
QImage Miniature(const CRuvo2Palette& palette) {
    CDibSection8Bit dib;
    if (!BuildCellDib(dib)) return {};
    QImage image(16, 16, QImage::Format_Indexed8);
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (int i = 0; i < palette.GetColorCount() && i < 256; ++i) {
        const uint8_t* c = palette.GetColor(i);
        // The palette stores blue, green, red, while qRgb takes red first.
        table[i] = qRgb(c[2], c[1], c[0]);
    }
    image.setColorTable(table);
    for (int y = 0; y < 16; ++y) std::copy(dib.GetRow(y), dib.GetRow(y) + 16, image.scanLine(y));
    return image;
}

PictureItemLayout MiniatureItemLayout() {
    const int dpi = GetDpiInfo().screenDpi;
    // The division comes first, so the side is a multiple of 16 and each cell gets whole pixels:
    // 96 dpi gives 32, 120 dpi still 32, 144 dpi 48.
    const int side = dpi / 48 * 16;
    PictureItemLayout layout;
    layout.picture = QSize(side, side);
    layout.centred = true;
    layout.textStart = side + 2;
    layout.textIndent = dpi * 5 / 96;
    layout.itemHeight = side + 2;
    return layout;
}

}  // namespace

CPaletteComboBox::CPaletteComboBox(QWidget* parent) : QComboBox(parent) {
    const PictureItemLayout layout = MiniatureItemLayout();
    setIconSize(layout.picture);
    CPictureItemDelegate::Install(*this, layout,
                                  [this](QPainter& dc, int row, const QRect& box) { DrawMiniature(dc, row, box); });
}

void CPaletteComboBox::SetData(const CRuvo2Data* data) {
    m_data = data;
    FillPalettes();
}

// With nothing bound, the panel is asked on each call, so the box follows whatever document the
// panel has then.
const CRuvo2Data* CPaletteComboBox::GetData() const {
    if (m_data) return m_data;
    CPalettePanel* panel = CPalettePanel::GetInstance();
    return panel ? panel->GetData() : nullptr;
}

void CPaletteComboBox::FillPalettes() {
    // Keeps clearing and reselecting from looking like a choice by the user.
    const QSignalBlocker block(this);
    clear();
    const CRuvo2Data* data = GetData();
    const PaletteComboItems items = BuildPaletteComboItems(data, m_withUnspecified);
    for (const std::string& text : items.texts) addItem(QString::fromStdString(text));
    setCurrentIndex(items.selected);
    setEnabled(data != nullptr);
}

const CRuvo2Palette* CPaletteComboBox::GetItemPalette(int row) const {
    const CRuvo2Data* data = GetData();
    // With the unspecified row on, row 3 is palette 2 and row 0 becomes -1, which yields null.
    const int index = row - (m_withUnspecified ? 1 : 0);
    return data && index >= 0 && index < data->GetPaletteCount() ? data->GetPalette(index) : nullptr;
}

void CPaletteComboBox::DrawMiniature(QPainter& dc, int row, const QRect& box) const {
    if (m_withUnspecified && row == 0) {
        dc.fillRect(box, SysColor(COLOR_BTNFACE));
        return;
    }
    const CRuvo2Palette* palette = GetItemPalette(row);
    // A row without a palette is left as it is.
    if (!palette) return;
    dc.drawImage(box, Miniature(*palette));
}

void CPaletteComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboTextOnly(*this, painter, option);
}

QSize CPaletteComboBox::sizeHint() const { return WithComboFieldHeight(*this, QComboBox::sizeHint()); }

QSize CPaletteComboBox::minimumSizeHint() const { return WithComboFieldHeight(*this, QComboBox::minimumSizeHint()); }
