/*
 * Tiles black-and-colour tone patterns into rectangles, and offers a combo box whose dropped rows
 * show the patterns of each group. The constructor adds the rows in group order, so a row index is
 * a group number both for the delegate and for the current index. The delegate asks the tone
 * object for its patterns at every paint, so the tone has to outlive the box. Sizes are 96 DPI
 * constants, scaled where they are used.
 */
#include "app/CToneComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

#include "app/CToolBarManager.h"
#include "core/DpiInfo.h"
#include "view/CImageTone.h"

namespace {
constexpr int kDropHeight = 360;
}  // namespace

// The factor is a whole number, so all cells of a pattern get the same size: 144 DPI gives 144 /
// 96 = 1 and a tile of 16, 192 DPI gives 32.
int ToneTileSize() { return IScreenTone::kPatternSize * std::max(1, GetDpiInfo().screenDpi / 96); }

void DrawTonePattern(QPainter& painter, const QRect& area, const uint8_t* pattern, int tile, const QColor& off) {
    if (!pattern || tile < 1 || area.isEmpty()) return;
    const int size = IScreenTone::kPatternSize;
    QImage image(tile, tile, QImage::Format_ARGB32);
    for (int y = 0; y < tile; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Picks the nearest cell by integer division: with a tile of 32, x = 5 reads column 5 * 16
        // / 32 = 2.
        for (int x = 0; x < tile; ++x)
            line[x] = pattern[y * size / tile * size + x * size / tile] ? qRgb(0, 0, 0) : off.rgba();
    }
    painter.save();
    painter.setClipRect(area);
    // Without this the tiling would start at the painter's own origin, and squares at different
    // places would show shifted patterns.
    painter.setBrushOrigin(area.topLeft());
    painter.fillRect(area, QBrush(image));
    painter.restore();
}

CToneComboBox::CToneComboBox(const CImageTone& tone, QWidget* parent) : QComboBox(parent) {
    setObjectName(QString::number(kControlId));
    for (int group = 0; group < CImageTone::kGroupCount; ++group) addItem(QString::number(group));
    setItemDelegate(new CDelegate(tone, this));
    setFont(CToolBarManager::Get().GetComboFont());
    setFixedWidth(ScaleByDpi(kWidth));
    setMaxVisibleItems(std::max(1, kDropHeight / kItemHeight));
    // The list has to be wider than the closed box, or the patterns would be cut off.
    view()->setMinimumWidth(ListWidth());
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCurrentIndex(tone.GetGroup());
}

// At 96 DPI this is 16 * 16 + 15 * 4 + 8 + 32 = 356. The pattern's side also serves as the number
// of patterns in a row, so it has to equal the group size that paint loops over.
int CToneComboBox::ListWidth() {
    const int patterns = IScreenTone::kPatternSize;
    return ScaleByDpi(patterns * kCell + (patterns - 1) * kGap + kRightMargin + kLeftMargin);
}

void CToneComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(field, Qt::AlignCenter | Qt::TextSingleLine, currentText());
}

void CToneComboBox::CDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QRect rect = option.rect;
    const QPalette& colours = option.palette;
    if (!(option.state & QStyle::State_Enabled)) {
        painter->fillRect(rect, colours.color(QPalette::Button));
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(rect, colours.color(selected ? QPalette::Highlight : QPalette::Base));
    const int group = index.row();
    const int left = ScaleByDpi(kLeftMargin), cell = ScaleByDpi(kCell), gap = ScaleByDpi(kGap);
    const int top = rect.top() + (rect.height() - cell) / 2;
    for (int k = 0; k < CImageTone::kGroupSize; ++k) {
        // At 96 DPI pattern 3 starts 32 + 3 * 20 = 92 pixels from the row's left edge.
        const QRect square(rect.left() + left + k * (cell + gap), top, cell, cell);
        DrawTonePattern(*painter, square, m_tone.GetPattern(group * CImageTone::kGroupSize + k), ToneTileSize());
    }
    painter->save();
    painter->setFont(option.font);
    painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(rect.left(), rect.top(), left, rect.height()), Qt::AlignCenter | Qt::TextSingleLine,
                      index.data().toString());
    painter->restore();
    if (selected) {
        QStyleOptionFocusRect focus;
        focus.rect = rect;
        focus.palette = colours;
        focus.backgroundColor = colours.color(QPalette::Highlight);
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
}

QSize CToneComboBox::CDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(ListWidth(), ScaleByDpi(kItemHeight));
}
