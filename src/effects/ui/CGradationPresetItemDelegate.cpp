/*
 * Paints the items of a combo box's dropped list as a line of text above a framed strip. The
 * delegate works out the areas and draws background, name and frame itself, then hands the inside
 * of the frame to the callback given at construction. Painter state is saved on entry and restored
 * at the end, so nothing set here leaks into the next item.
 */
#include "effects/ui/CGradationPresetItemDelegate.h"

#include <QComboBox>
#include <QPainter>

#include "controls/SystemColors.h"

namespace {

// The name ends this far above the item's bottom; the strip's frame runs
// from there to kFrameBottom above it, kFrameInset in from both sides.
constexpr int kNameBottom = 18, kFrameBottom = 3, kFrameInset = 3, kNameInset = 4;

}  // namespace

// The box is also the delegate's parent and so deletes it; setItemDelegate alone would not take
// ownership.
CGradationPresetItemDelegate::CGradationPresetItemDelegate(QComboBox& box, DrawStrip draw)
    : QAbstractItemDelegate(&box), m_draw(std::move(draw)) {
    box.setItemDelegate(this);
}

void CGradationPresetItemDelegate::paint(QPainter* dc, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect item = option.rect;
    const QColor text = SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    dc->save();
    dc->fillRect(item, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const QRect name(item.left() + kNameInset, item.top(), item.width() - 2 * kNameInset, item.height() - kNameBottom);
    dc->setFont(option.font);
    dc->setPen(text);
    dc->drawText(name, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                 option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, name.width()));
    // QRect::bottom() is the last row inside the item, hence the + 1. For an item at top 0 and 38
    // high, the name has rows 0 to 19, the frame rows 20 to 34, and rows 35 to 37 stay free.
    const QRect frame(item.left() + kFrameInset, item.bottom() + 1 - kNameBottom, item.width() - 2 * kFrameInset,
                      kNameBottom - kFrameBottom);
    dc->setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so both are cut by one to stay inside the frame.
    dc->drawRect(frame.adjusted(0, 0, -1, -1));
    const QRect strip = frame.adjusted(1, 1, -1, -1);
    if (m_draw && !strip.isEmpty()) {
        // Clipping keeps the callback from painting over the frame. It is lifted again because the
        // focus rectangle runs round the whole item.
        dc->setClipRect(strip);
        m_draw(*dc, index.row(), strip);
        dc->setClipping(false);
    }
    if (selected) DrawFocusRect(*dc, item, SysColor(COLOR_WINDOWTEXT));
    dc->restore();
}

QSize CGradationPresetItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * kNameInset, kItemHeight};
}
