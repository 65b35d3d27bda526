/*
 * Wraps the buttons of a floating tool bar into rows and hands them back to Qt's layout when the
 * bar docks. FollowFloating notices the change of state and switches the layout off or on; while
 * floating, CalcDynamicLayout places the buttons through a Wrapper and then resizes the bar.
 * Border drags call it directly, while sizes set from elsewhere and added or removed actions go
 * through Rewrap with the remembered m_wrapWidth. m_applying marks the bar's own resizing, so that
 * the resize event does not start another wrap.
 */
#include "app/CToolBarBugfix.h"

#include <QActionEvent>
#include <QHoverEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolButton>
#include <algorithm>

// The buttons of a floating bar as rows: Wrap computes where each goes,
// Place puts them there. A separator never starts or ends a row; where a row
// breaks at one, it is the break.
class CToolBarBugfix::Wrapper : public IToolBarWrapper {
public:
    Wrapper(const CToolBarBugfix& bar, int spacing) : m_spacing(spacing) {
        for (QAction* action : bar.actions()) {
            QWidget* widget = bar.widgetForAction(action);
            if (!widget || !action->isVisible()) continue;
            m_items.push_back(
                {.widget = widget, .size = widget->sizeHint(), .separator = action->isSeparator(), .at = {}});
        }
    }

    // Fills rows from the left. Each call starts afresh, so several widths can be tried, and the
    // last call decides what Place does. With buttons 20 wide, spacing 2 and width 42, the second
    // ends at 22 + 20 = 42 and still fits; the third would need 44 + 20 and opens a new row. A
    // button wider than the limit is still placed at the start of a row, so the measured width can
    // exceed the limit.
    int Wrap(int width) override {
        m_rowHeights.clear();
        m_size = {};
        int x = 0, y = 0, height = 0, rows = 0;
        Item* last = nullptr;
        const auto endRow = [&] {
            // Moving x back to the separator's left edge keeps its width out of the row's.
            if (last && last->separator) {
                last->shown = false;
                x = last->at.x();
            }
            m_size.cx = std::max(m_size.cx, std::max(0, x - m_spacing));
            m_rowHeights.push_back(height);
            y += height + m_spacing;
            x = height = 0;
            last = nullptr;
        };
        for (Item& item : m_items) {
            item.shown = false;
            const bool breaks = x > 0 && x + item.size.width() > width;
            if (breaks) endRow();
            if (item.separator && (breaks || x == 0)) continue;
            if (x == 0) ++rows;
            item.shown = true;
            item.row = rows - 1;
            item.at = QPoint(x, y);
            x += item.size.width() + m_spacing;
            height = std::max(height, item.size.height());
            last = &item;
        }
        if (x > 0) endRow();
        // y holds one spacing too many after the last row; with no items it is 0, hence the lower
        // bound.
        m_size.cy = std::max(0, y - m_spacing);
        return std::max(rows, 1);
    }
    WrapSize Measure() override { return m_size; }

    // Needs a Wrap before it, which sets the positions and row heights. A shown item is stretched
    // to the full height of its row.
    void Place(const QPoint& origin) const {
        for (const Item& item : m_items) {
            item.widget->setVisible(item.shown);
            if (item.shown)
                item.widget->setGeometry(
                    QRect(origin + item.at, QSize(item.size.width(), m_rowHeights[size_t(item.row)])));
        }
    }
    int GetRowCount() const { return int(m_rowHeights.size()); }

private:
    struct Item {
        QWidget* widget;
        QSize size;
        bool separator;
        bool shown = false;
        int row = 0;
        QPoint at;
    };
    std::vector<Item> m_items;
    std::vector<int> m_rowHeights;
    WrapSize m_size;
    int m_spacing;
};

CToolBarBugfix::CToolBarBugfix(QWidget* parent) : QToolBar(parent) {
    connect(this, &QToolBar::topLevelChanged, this, [this] { FollowFloating(); });
}

QSize CToolBarBugfix::CalcFixedLayout(bool stretch, bool horizontal) const {
    (void)stretch;
    const QSize hint = sizeHint();
    // A hint of 200 x 30 for a horizontal bar becomes 30 x 200 when the column is asked for.
    return horizontal == (orientation() == Qt::Horizontal) ? hint : hint.transposed();
}

int CToolBarBugfix::GetRowCount() const { return m_wrapping ? m_rows : 1; }

// Around the buttons: the layout's margins, the handle at the left and a
// border at the right and bottom to resize the bar by.
QMargins CToolBarBugfix::ItemMargins() const {
    QMargins margins = layout()->contentsMargins();
    if (isMovable() && qobject_cast<QMainWindow*>(parentWidget())) {
        QStyleOptionToolBar option;
        initStyleOption(&option);
        margins.setLeft(margins.left() + style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, &option, this));
    }
    return margins + QMargins(0, 0, kResizeBorder, kResizeBorder);
}

QSize CToolBarBugfix::CalcDynamicLayout(int length, bool byHeight) {
    Wrapper wrapper(*this, layout()->spacing());
    const WrapSize size = byHeight ? SizeToolBarByHeight(wrapper, length) : SizeToolBarByWidth(wrapper, length);
    const QMargins margins = ItemMargins();
    wrapper.Place(QPoint(margins.left(), margins.top()));
    m_rows = wrapper.GetRowCount();
    // The width reached is kept, not the length asked for, so a later Rewrap has a width to work
    // with even after a drag by height.
    m_wrapWidth = std::max(size.cx, 1);
    m_wrappedBefore = true;
    const QSize bar(margins.left() + size.cx + margins.right(), margins.top() + size.cy + margins.bottom());
    m_applying = true;
    resize(bar);
    m_applying = false;
    return bar;
}

void CToolBarBugfix::Rewrap() {
    if (m_wrapping) CalcDynamicLayout(m_wrapWidth, false);
}

void CToolBarBugfix::FollowFloating() {
    if (isFloating() == m_wrapping) return;
    m_wrapping = isFloating();
    // Floating, the bar places its buttons itself; docked, the layout keeps one row.
    layout()->setEnabled(!m_wrapping);
    if (auto* extension = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        extension->setVisible(false);
    if (m_wrapping) {
        // Just floated: one row, until a border is dragged; floated again, as wide as the last time.
        if (!m_wrappedBefore) m_wrapWidth = kWrapUnlimited;
        // Taken before Rewrap, which sets m_wrappedBefore. While it is true, sizes that arrive
        // from outside do not replace the remembered width; a mouse release clears it.
        m_keepWrapWidth = m_wrappedBefore;
        Rewrap();
    } else {
        m_rows = 1;
        unsetCursor();
        // The buttons still stand where Place put them, so the layout has to compute its positions
        // anew.
        layout()->invalidate();
        layout()->activate();
    }
}

CToolBarBugfix::Edge CToolBarBugfix::EdgeAt(const QPoint& point) const {
    if (!m_wrapping) return Edge::none;
    const QMargins margins = ItemMargins();
    // The right border is tested first, so the corner shared with the bottom border resizes by
    // width.
    if (point.x() >= width() - margins.right()) return Edge::right;
    if (point.y() >= height() - margins.bottom()) return Edge::bottom;
    return Edge::none;
}

bool CToolBarBugfix::OnResizeMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || EdgeAt(point) == Edge::none) return false;
        m_resizing = EdgeAt(point);
        return true;
    }
    if (m_resizing == Edge::none) return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        m_resizing = Edge::none;
        return true;
    }
    const QMargins margins = ItemMargins();
    // The pixel under the pointer becomes the bar's last column, hence the + 1: x = 115 with
    // margins of 10 and 6 leaves 100 for the buttons.
    if (m_resizing == Edge::right)
        CalcDynamicLayout(std::max(0, point.x() + 1 - margins.left() - margins.right()), false);
    else
        CalcDynamicLayout(std::max(0, point.y() + 1 - margins.top() - margins.bottom()), true);
    return true;
}

bool CToolBarBugfix::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange: FollowFloating(); break;
    case QEvent::Resize:
        FollowFloating();
        // A size from elsewhere (the stored state, Qt's floating of the bar) is
        // a width to wrap at; Qt's own sizes know nothing of the resize border.
        if (m_wrapping && !m_applying && m_resizing == Edge::none) {
            if (!m_keepWrapWidth) {
                const QMargins margins = ItemMargins();
                const int given = static_cast<QResizeEvent*>(event)->size().width();
                // The right margin from ItemMargins includes the resize border but the given width
                // does not, so the border is added back: 200 with margins of 10 and 6 gives 200 -
                // 16 + 4 = 188.
                m_wrapWidth = std::max(1, given - margins.left() - margins.right() + kResizeBorder);
            }
            Rewrap();
        }
        break;
    case QEvent::HoverMove: {
        const Edge edge = EdgeAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        if (edge == Edge::none && m_resizing == Edge::none) break;
        // During a drag the pointer may leave the border, so the edge being dragged also decides
        // the cursor.
        setCursor(edge == Edge::bottom || m_resizing == Edge::bottom ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The drag that floated the bar is over: sizes from now on are the user's.
        m_keepWrapWidth = false;
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        if (OnResizeMouse(event)) return true;
        break;
    default: break;
    }
    return QToolBar::event(event);
}

void CToolBarBugfix::actionEvent(QActionEvent* event) {
    // The base class goes first, as it makes or removes the button widgets that Rewrap looks up.
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionChanged) Rewrap();
}
