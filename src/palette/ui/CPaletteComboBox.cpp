#include "palette/ui/CPaletteComboBox.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStylePainter>

#include "controls/ComboFieldPaint.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection8Bit.h"
#include "palette/CPalettePanel.h"
#include "palette/PaletteColorSearch.h"

namespace {

QIcon Miniature(const CRuvo2Palette* palette, int side) {
    QPixmap pixmap(side, side);
    if (!palette) {
        pixmap.fill(QColor(0xF0, 0xF0, 0xF0));
        return QIcon(pixmap);
    }
    CDibSection8Bit dib;
    if (!BuildCellDib(dib)) return {};
    QImage image(16, 16, QImage::Format_Indexed8);
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (int i = 0; i < palette->GetColorCount() && i < 256; ++i) {
        const uint8_t* c = palette->GetColor(i);
        table[i] = qRgb(c[2], c[1], c[0]);
    }
    image.setColorTable(table);
    for (int y = 0; y < 16; ++y) std::copy(dib.GetRow(y), dib.GetRow(y) + 16, image.scanLine(y));
    return QIcon(QPixmap::fromImage(image.scaled(side, side)));
}

}  // namespace

CPaletteComboBox::CPaletteComboBox(QWidget* parent) : QComboBox(parent) {}

void CPaletteComboBox::SetData(const CRuvo2Data* data) {
    m_data = data;
    FillPalettes();
}

void CPaletteComboBox::FillPalettes() {
    const CRuvo2Data* data = m_data;
    if (!data)
        if (CPalettePanel* panel = CPalettePanel::GetInstance()) data = panel->GetData();
    FillPalettes(*this, data, m_withUnspecified);
}

void CPaletteComboBox::FillPalettes(QComboBox& box, const CRuvo2Data* data, bool withUnspecified) {
    const QSignalBlocker block(&box);
    box.clear();
    const PaletteComboItems items = BuildPaletteComboItems(data, withUnspecified);
    const int side = box.logicalDpiX() / 48 * 16;
    box.setIconSize(QSize(side, side));
    for (size_t i = 0; i < items.texts.size(); ++i) {
        const bool unspecified = withUnspecified && i == 0;
        const int paletteIndex = int(i) - (withUnspecified ? 1 : 0);
        const CRuvo2Palette* palette = unspecified ? nullptr : data->GetPalette(paletteIndex);
        box.addItem(Miniature(palette, side), QString::fromStdString(items.texts[i]));
    }
    box.setCurrentIndex(items.selected);
    box.setEnabled(data != nullptr);
}

void CPaletteComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboTextOnly(*this, painter, option);
}

QSize CPaletteComboBox::sizeHint() const { return WithComboFieldHeight(*this, QComboBox::sizeHint()); }

QSize CPaletteComboBox::minimumSizeHint() const { return WithComboFieldHeight(*this, QComboBox::minimumSizeHint()); }
