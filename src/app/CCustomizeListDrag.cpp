/*
 * Runs the drag as a small state machine fed by an event filter on both viewports. A left press on
 * an item arms it, a move past the start distance begins the drag, and from then on presses, moves
 * and releases are kept from the lists. Each move recomputes the drop row, which drives the cursor
 * and the mark; the left release ends the drag and then calls at most one action. The free
 * functions at the end do the list changes and drawing a dialog needs.
 */
#include "app/CCustomizeListDrag.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "controls/ProgramCursors.h"

CCustomizeListDrag::CCustomizeListDrag(QListWidget* source, QListWidget* target, Actions actions, QObject* parent)
    : QObject(parent),
      m_source(source),
      m_target(target),
      m_sourceViewport(source->viewport()),
      m_targetViewport(target->viewport()),
      m_actions(std::move(actions)) {
    for (QListWidget* list : {source, target}) {
        // Qt's own drag stays off: the press keeps a selection together, the filter takes the moves.
        list->setDragDropMode(QAbstractItemView::DragOnly);
        list->viewport()->installEventFilter(this);
    }
    m_mark = MakeDropMark(target->viewport());
}

// The override cursor belongs to the whole application, so a drag cut short by destruction must
// still take it off.
CCustomizeListDrag::~CCustomizeListDrag() {
    if (IsDragging()) QApplication::restoreOverrideCursor();
}

bool CCustomizeListDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sourceViewport) return OnMouse(m_source, event);
    if (watched == m_targetViewport) return OnMouse(m_target, event);
    return QObject::eventFilter(watched, event);
}

bool CCustomizeListDrag::OnMouse(QListWidget* list, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The pressed list sends the moves even when the pointer is over the other one, so positions
    // go through global coordinates.
    const QPoint global = mouse->globalPosition().toPoint();
    if (IsDragging()) {
        // Cancelling clears m_pressList too, so the left button still held down cannot start
        // another drag before a new press.
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            m_dropRow = -1;
            EndDrag();
        } else if (type == QEvent::MouseMove) {
            Track(global);
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // Tracks once more so that the row belongs to the release point. List and row are
            // saved and the drag is ended before an action runs, so the action sees IsDragging()
            // false and the normal cursor. A source drag released outside does nothing.
            Track(global);
            QListWidget* from = m_dragList;
            const int row = m_dropRow;
            EndDrag();
            if (from == m_source && row >= 0) m_actions.insert(row);
            if (from == m_target && row >= 0) m_actions.move(row);
            if (from == m_target && row < 0) m_actions.remove();
        }
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        // A press on empty space or with another button disarms. The event still goes on to the
        // list, which updates the selection the drag will use.
        m_pressList = mouse->button() == Qt::LeftButton && list->itemAt(mouse->position().toPoint()) ? list : nullptr;
        m_pressPoint = mouse->position().toPoint();
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        m_pressList = nullptr;
        return false;
    }
    if (m_pressList != list || !(mouse->buttons() & Qt::LeftButton)) return false;
    if ((mouse->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance() &&
        !list->selectedItems().isEmpty()) {
        BeginDrag(list);
        Track(global);
    }
    // Swallowed even below the start distance, so the list does not begin its own drag or change
    // the selection.
    return true;
}

void CCustomizeListDrag::BeginDrag(QListWidget* list) {
    m_pressList = nullptr;
    m_dragList = list;
    m_dropRow = -1;
    m_outsideMoves = 0;
    // Pushed once per drag: Track only changes this cursor, and EndDrag or the destructor pops it.
    QApplication::setOverrideCursor(CustomizeDragCursor(false));
    list->setFocus();
}

void CCustomizeListDrag::Track(const QPoint& global) {
    const int row = DropRowAt(m_target->viewport()->mapFromGlobal(global));
    // DropRowAt may already have scrolled the list, so scrolling goes on while the row stays -1.
    if (row == m_dropRow) return;
    if (m_dragList == m_target && (row < 0) != (m_dropRow < 0))
        QApplication::changeOverrideCursor(CustomizeDragCursor(row < 0));
    m_dropRow = row;
    ShowMark();
}

void CCustomizeListDrag::EndDrag() {
    m_dragList = nullptr;
    m_pressList = nullptr;
    m_mark->hide();
    QApplication::restoreOverrideCursor();
}

int CCustomizeListDrag::ItemHeight() const {
    if (m_target->count() > 0) return m_target->visualItemRect(m_target->item(0)).height();
    // An empty list has no item to measure: a font height of 15 and an icon height of 16 give 18.
    return std::max(m_target->fontMetrics().height(), m_target->iconSize().height()) + 2;
}

// Below the last item, one item high at least and down to the bottom of the
// list, a drop appends.
int CCustomizeListDrag::DropRowAt(const QPoint& at) {
    const QRect client = m_target->viewport()->rect();
    const int count = m_target->count();
    // bottom() is inclusive, hence the + 1. With items 20 high and a viewport of 200, a last item
    // ending at 59 gives an area from 60 to 199; one ending at 195 gives 196 to 215, so a release
    // slightly below the list still appends.
    const int appendTop = count > 0 ? m_target->visualItemRect(m_target->item(count - 1)).bottom() + 1 : 0;
    const QRect append(0, appendTop, client.width(), std::max(ItemHeight(), client.bottom() + 1 - appendTop));
    if (client.contains(at)) {
        const int left = count > 0 ? m_target->visualItemRect(m_target->item(0)).left() : 0;
        // Only y counts: x is set just inside the items, so pointing beside a short item still
        // finds it.
        const QModelIndex index = m_target->indexAt(QPoint(left + 1, at.y()));
        if (index.isValid()) return index.row();
        return append.contains(at) ? count : -1;
    }
    if (append.contains(at)) return count;
    ScrollNear(at);
    return -1;
}

void CCustomizeListDrag::ScrollNear(const QPoint& at) {
    // Scrolls on every second move outside, which halves the speed; BeginDrag resets the count.
    if (++m_outsideMoves % 2 != 0) return;
    ScrollNearEdge(*m_target, at.y(), ItemHeight());
}

void CCustomizeListDrag::ShowMark() {
    if (m_dropRow < 0) return m_mark->hide();
    const int count = m_target->count();
    const int top = m_dropRow < count ? m_target->visualItemRect(m_target->item(m_dropRow)).top()
                    : count > 0       ? m_target->visualItemRect(m_target->item(count - 1)).bottom() + 1
                                      : 0;
    const int left = count > 0 ? m_target->visualItemRect(m_target->item(0)).left() : 0;
    // One pixel up puts the band across the boundary: an item top of 40 gives a mark on 39 and 40.
    ShowDropMark(*m_mark, left, top - 1, m_target->viewport()->width() - left);
}

QCursor CustomizeDragCursor(bool removing) {
    return removing ? GetProgramCursor(kRemoveCursor, Qt::ForbiddenCursor)
                    : GetProgramCursor(kDragCursor, Qt::DragMoveCursor);
}

QWidget* MakeDropMark(QWidget* viewport) {
    auto* mark = new QWidget(viewport);
    mark->setObjectName(QStringLiteral("dropMark"));
    mark->setAutoFillBackground(true);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Text));
    mark->setPalette(palette);
    mark->hide();
    return mark;
}

void ShowDropMark(QWidget& mark, int left, int top, int width) {
    mark.setGeometry(left, top, width, 2);
    mark.show();
    mark.raise();
}

void ScrollNearEdge(QAbstractItemView& view, int y, int pixelStep) {
    const int height = view.viewport()->height();
    QScrollBar* bar = view.verticalScrollBar();
    // When scrolling per item the scroll bar counts items, not pixels.
    const int step = view.verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : pixelStep;
    // With a height of 200, y from -48 to -1 scrolls up and 200 to 247 down; setValue keeps the
    // bar in range.
    if (y < 0 && y >= -CCustomizeListDrag::kScrollMargin) bar->setValue(bar->value() - step);
    if (y >= height && y < height + CCustomizeListDrag::kScrollMargin) bar->setValue(bar->value() + step);
}

void InsertSelectedCopies(const QListWidget& source, QListWidget& target, int row,
                          const std::function<QListWidgetItem*(int id)>& make) {
    row = std::clamp(row, 0, target.count());
    target.clearSelection();
    for (int i = 0; i < source.count(); ++i) {
        const QListWidgetItem* selected = source.item(i);
        if (!selected->isSelected()) continue;
        QListWidgetItem* item = make(selected->data(Qt::UserRole).toInt());
        target.insertItem(row++, item);
        // Selected only after insertion, because an item outside a list has no selection state.
        item->setSelected(true);
    }
}

void MoveSelectedTogether(QListWidget& list, int row) {
    std::vector<QListWidgetItem*> moved;
    // Going backwards keeps the indexes still to visit valid while items are taken out. Each item
    // taken from above row moves the goal up by one: in A B C D E with B and D selected and row 4,
    // row drops to 2 and the result is A C B D E.
    for (int i = list.count() - 1; i >= 0; --i) {
        if (!list.item(i)->isSelected()) continue;
        moved.insert(moved.begin(), list.takeItem(i));
        if (i < row) --row;
    }
    row = std::clamp(row, 0, list.count());
    for (QListWidgetItem* item : moved) {
        list.insertItem(row++, item);
        item->setSelected(true);
    }
    // NoUpdate moves the current item without replacing the selection just restored.
    if (!moved.empty()) list.setCurrentItem(moved.front(), QItemSelectionModel::NoUpdate);
}
