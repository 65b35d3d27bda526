/*
 * Draws the rows in fixed height and system colours through a delegate, and turns mouse events
 * into row moves. A left press on a row selects it, records it in m_dragStart and sets m_captured;
 * later move events shift the current row to the one under the pointer, so the current row doubles
 * as the dragged item's position. A left release or a right press ends the drag through
 * ReleaseCapture, and the right press then moves the row back to m_dragStart.
 */
#include "controls/CDragListBox2.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "controls/ProgramCursors.h"
#include "controls/SystemColors.h"

namespace {

class CDragItemDelegate : public QStyledItemDelegate {
public:
    explicit CDragItemDelegate(CDragListBox2* box) : QStyledItemDelegate(box), m_box(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), m_box->ItemHeight()};
    }

    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        dc->fillRect(option.rect, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const QString text = index.data().toString();
        if (!text.isEmpty()) {
            const QRect rect = option.rect.adjusted(5, 0, 0, 0);
            dc->setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            dc->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         option.fontMetrics.elidedText(text, Qt::ElideRight, rect.width()));
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            m_box->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, dc, m_box);
        }
    }

private:
    CDragListBox2* m_box;
};

}  // namespace

int ListBoxItemFromPoint(const QListWidget& box, QPoint point) {
    QListWidgetItem* item = box.itemAt(point);
    if (!item) return -1;
    const int index = box.row(item);
    if (index < 0 || index >= box.count() || !box.visualItemRect(item).contains(point)) return -1;
    return index;
}

// The row height is taken from the font once, here, and reaches the delegate's sizeHint through
// ItemHeight, so a font set later does not change it.
CDragListBox2::CDragListBox2(QWidget* parent) : QListWidget(parent), m_itemHeight(fontMetrics().height() + 4) {
    // The view does not own its delegate; being a child object of the box is what frees it.
    setItemDelegate(new CDragItemDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CDragListBox2::SetItemText(int index, const QString& text) {
    if (QListWidgetItem* it = item(index)) it->setText(text);
}

void CDragListBox2::SelectAndNotify(int index) {
    setCurrentRow(index);
    setFocus(Qt::MouseFocusReason);
    emit selChanged(index);
    m_dragStart = index;
}

// The target is the row after the removal: in A B C D, moving from 1 to 3 gives A C D B. takeItem
// gives up ownership of the item, so both rows are checked before it is taken out.
void CDragListBox2::MoveItem(int to, int from) {
    if (from < 0 || from >= count() || to < 0 || to >= count()) return;
    QListWidgetItem* moved = takeItem(from);
    insertItem(to, moved);
    setCurrentRow(to);
}

void CDragListBox2::ReleaseCapture() {
    m_captured = false;
    unsetCursor();
}

void CDragListBox2::mousePressEvent(QMouseEvent* event) {
    const int index = ListBoxItemFromPoint(*this, event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (index == -1) return;
        SelectAndNotify(index);
        m_captured = true;
    } else if (event->button() == Qt::RightButton) {
        if (m_captured) {
            ReleaseCapture();
            // One move undoes the whole drag, because the other rows kept their order among
            // themselves: A C D B with row 3 moved back to 1 is A B C D again.
            if (currentRow() != m_dragStart) MoveItem(m_dragStart, currentRow());
        } else if (index != -1) {
            SelectAndNotify(index);
            if (m_rightClick) m_rightClick();
        }
    }
}

void CDragListBox2::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a quick pair as a double click; without this call it would
    // neither select a row nor start a drag.
    if (event->button() == Qt::LeftButton) mousePressEvent(event);
}

void CDragListBox2::mouseMoveEvent(QMouseEvent* event) {
    if (!m_captured) return;
    const int selection = currentRow();
    const QPoint point = event->position().toPoint();
    // Above the box there is no row to hit, so each move event there lifts the item by one row,
    // such as from 3 to 2, until it is at row 0.
    const int target = point.y() < 0 && selection > 0 ? selection - 1 : ListBoxItemFromPoint(*this, point);
    if (target == -1 || target == selection || selection == -1) return;
    MoveItem(target, selection);
    setCursor(GetProgramCursor(kDragCursor, Qt::DragMoveCursor));
}

void CDragListBox2::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_captured) ReleaseCapture();
}
