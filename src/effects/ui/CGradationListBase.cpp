/*
 * Provides the scrolling, geometry and header of a list whose rows a subclass counts and paints.
 * The vertical scroll bar's value is the index of the first visible row, and all conversions
 * between rows and viewport coordinates start from it. Column positions come from the header,
 * which sits in a margin above the viewport. A resize places the header, lets the subclass set its
 * column widths and then recomputes the scroll range.
 */
#include "effects/ui/CGradationListBase.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

CGradationListBase::CGradationListBase(const std::vector<Column>& columns, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_captions(new QStandardItemModel(0, int(columns.size()), this)),
      m_header(new QHeaderView(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    for (int i = 0; i < int(columns.size()); ++i) {
        m_captions->setHeaderData(i, Qt::Horizontal, columns[size_t(i)].caption);
        m_captions->setHeaderData(i, Qt::Horizontal, int(columns[size_t(i)].alignment | Qt::AlignVCenter),
                                  Qt::TextAlignmentRole);
    }
    m_header->setModel(m_captions);
    m_header->setSectionsClickable(false);
    m_header->setSectionsMovable(false);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setStretchLastSection(false);
    m_header->setFocusPolicy(Qt::NoFocus);
    // Reserves the strip above the viewport where resizeEvent puts the header.
    setViewportMargins(0, m_header->sizeHint().height(), 0, 0);
}

CGradationListBase::~CGradationListBase() = default;

int CGradationListBase::TopRow() const { return verticalScrollBar()->value(); }

// A partly visible row does not count: a height of 100 with rows of 30 gives 3. The result is at
// least 1, even for a tiny viewport.
int CGradationListBase::RowsPerPage() const { return std::max(viewport()->height() / std::max(RowHeight(), 1), 1); }

QRect CGradationListBase::RowRect(int row) const {
    // The row reaches the right edge even when the columns are narrower than the viewport.
    const int width = m_header->length();
    return QRect(0, (row - TopRow()) * RowHeight(), std::max(width, viewport()->width()), RowHeight());
}

QRect CGradationListBase::CellRect(int row, int column) const {
    return QRect(m_header->sectionViewportPosition(column), (row - TopRow()) * RowHeight(),
                 m_header->sectionSize(column), RowHeight());
}

int CGradationListBase::RowAt(int y) const {
    // Needed because integer division rounds toward zero: -5 / 30 is 0 and would hit the top row.
    if (y < 0) return -1;
    const int row = TopRow() + y / std::max(RowHeight(), 1);
    return row < RowCount() ? row : -1;
}

int CGradationListBase::ColumnAt(int x) const { return m_header->logicalIndexAt(x); }

void CGradationListBase::EnsureVisible(int row) {
    if (row < 0 || row >= RowCount()) return;
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + RowsPerPage())
        bar->setValue(row - RowsPerPage() + 1);
}

void CGradationListBase::SetColumnWidth(int column, int width) { m_header->resizeSection(column, std::max(width, 0)); }

void CGradationListBase::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int page = RowsPerPage();
    bar->setPageStep(page);
    // The last position still fills the page: 20 rows at 6 per page stop at 14. A list that fits
    // gets the range 0 to 0.
    bar->setRange(0, std::max(RowCount() - page, 0));
    viewport()->update();
}

void CGradationListBase::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QRect inside = contentsRect();
    m_header->setGeometry(inside.left(), inside.top(), inside.width(), m_header->sizeHint().height());
    LayoutColumns();
    UpdateScrollRange();
}

// Moves the painted rows and any cell editor on the viewport together.
void CGradationListBase::scrollContentsBy(int, int dy) { viewport()->scroll(0, dy * RowHeight()); }

void CGradationListBase::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The rows are painted on the viewport, a separate widget that needs its own update.
    viewport()->update();
}

void CGradationListBase::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
