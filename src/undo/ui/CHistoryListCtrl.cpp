/*
 * Shows the history rows as a flat tree view. The model and the delegate both hold references to
 * the same CHistoryRows and copy nothing from it, so after the rows change Refresh has to be
 * called. Texts travel from the rows through Model::data to Delegate::paint, while the selected
 * row and the done state are read straight from the rows during painting. Qt's own selection is
 * turned off. A click changes no row here: it is only sent on as rowClicked.
 */
#include "undo/ui/CHistoryListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "core/DpiInfo.h"
#include "undo/CHistoryRows.h"

// The rows as a table model; the list reads everything through it.
class CHistoryListCtrl::Model : public QAbstractTableModel {
public:
    // Keeps a reference, so the rows must outlive the model.
    explicit Model(const CHistoryRows& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows) {}
    // A valid parent asks for the children of a row; answering 0 keeps the tree one level deep.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows.GetCount(); }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : CHistoryRows::kColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return QString::fromStdString(m_rows.GetText(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Indexed by column number, so a new column in CHistoryRows needs its entry here and in
        // kWidths, in the same order.
        static const char* const kHeaders[] = {"タイム", "コマンド名", "サイズ", "コメント"};
        if (orientation != Qt::Horizontal || section < 0 || section >= CHistoryRows::kColumnCount) return {};
        // Puts the size heading over its right-aligned values. The other columns fall through to
        // an empty answer and get the header's default alignment.
        if (role == Qt::TextAlignmentRole && section == CHistoryRows::kSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        return QString::fromUtf8(kHeaders[section]);
    }
    // Nothing happens between the two calls because the rows have already changed. The pair makes
    // the view drop its old indexes, the current one included, and ask for everything again.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const CHistoryRows& m_rows;
};

// Paints a row's cell: the row's background, then its text inset by 5
// pixels, on one line, ended by an ellipsis; sizes to the right.
class CHistoryListCtrl::Delegate : public QStyledItemDelegate {
public:
    Delegate(const CHistoryRows& rows, CHistoryListCtrl& list)
        : QStyledItemDelegate(&list), m_rows(rows), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        const bool selected = row == m_rows.GetSelected();
        const QPalette& palette = option.palette;
        QRect cell = option.rect;
        // Leaves the last pixel row to the grid line: a cell from 0 to 19 is filled down to 18.
        cell.setBottom(cell.bottom() - 1);
        painter->fillRect(cell, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
        // Grid lines in the pixel row below the row and at the column's end.
        painter->setPen(palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        // GetRow is asked only for rows that exist; otherwise just background and lines are drawn.
        if (row < 0 || row >= m_rows.GetCount()) return;
        // The undone colour goes before the selection: a selected undone row keeps it on the
        // highlight background.
        QColor text = m_rows.GetRow(row).done
                          ? (selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text))
                          : m_list.GetUndoneColor();
        painter->setPen(text);
        const QRect span = option.rect.adjusted(5, 0, -5, 0);
        const QString value = index.data().toString();
        // Shortened to the same width it is drawn in, so the ellipsis falls inside the inset.
        const QString shown = option.fontMetrics.elidedText(value, Qt::ElideRight, span.width());
        const Qt::Alignment align =
            (index.column() == CHistoryRows::kSize ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter->drawText(span, int(align | Qt::TextSingleLine), shown);
        if (m_list.hasFocus() && index.column() == 0 && m_list.currentIndex().row() == row) {
            QStyleOptionFocusRect focus;
            focus.rect = m_list.GetRowRect(row);
            focus.palette = palette;
            m_list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_list);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width comes from the text, but the height is the same for every row, as
        // setUniformRowHeights requires.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_list.GetRowHeight());
    }

private:
    const CHistoryRows& m_rows;
    CHistoryListCtrl& m_list;
};

CHistoryListCtrl::CHistoryListCtrl(const CHistoryRows& rows, QWidget* parent)
    : QTreeView(parent), m_rows(rows), m_model(new Model(rows, this)) {
    setModel(m_model);
    setItemDelegate(new Delegate(rows, *this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // The highlighted row is the one CHistoryRows names; a second selection kept by Qt could
    // disagree with it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    static const int kWidths[] = {55, 105, 55, 200};
    for (int i = 0; i < CHistoryRows::kColumnCount; ++i) setColumnWidth(i, ScaleByDpi(kWidths[i]));
    // The widths were chosen for a smaller font: the time and a size must
    // still show whole (5 pixels inset on both sides).
    const QFontMetrics metrics = fontMetrics();
    // The 12 pixels are the two insets of 5 and 2 to spare. The maximum only ever widens the
    // scaled default.
    setColumnWidth(CHistoryRows::kTime, std::max(columnWidth(CHistoryRows::kTime),
                                                 metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 12));
    setColumnWidth(CHistoryRows::kSize, std::max(columnWidth(CHistoryRows::kSize),
                                                 metrics.horizontalAdvance(QStringLiteral("99999KB")) + 12));
    // Fourteen full-width characters: the names of the everyday commands.
    setColumnWidth(CHistoryRows::kName, std::max(columnWidth(CHistoryRows::kName),
                                                 metrics.horizontalAdvance(QString(14, QChar(0x3042))) + 12));
    // Otherwise the last column would be stretched to the view's edge and lose its set width.
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QColor text = palette().color(QPalette::Text), window = palette().color(QPalette::Base);
    // Black text on a white base gives 0.3 x 0 + 0.7 x 255 = 178.5, cut to 178.
    auto mix = [](int a, int b) { return int(0.3 * a + 0.7 * b); };
    m_undoneColor =
        QColor(mix(text.red(), window.red()), mix(text.green(), window.green()), mix(text.blue(), window.blue()));
}

// A font height of 15 gives 22.5, cut to 22.
int CHistoryListCtrl::GetRowHeight() const { return int(std::abs(fontMetrics().height()) * 1.5); }

// Joins the first and last cells, which spans the columns between them. The result is in viewport
// coordinates, and empty for a row that does not exist.
QRect CHistoryListCtrl::GetRowRect(int row) const {
    const QRect first = visualRect(m_model->index(row, 0));
    const QRect last = visualRect(m_model->index(row, CHistoryRows::kColumnCount - 1));
    return first.united(last);
}

// The reset comes first because it clears the current index, which is then set anew. A negative
// selection means no row, and nothing is made current or scrolled to.
void CHistoryListCtrl::Refresh() {
    m_model->Reset();
    const int selected = m_rows.GetSelected();
    if (selected >= 0) {
        const QModelIndex index = m_model->index(selected, 0);
        setCurrentIndex(index);
        scrollTo(index);
    }
    viewport()->update();
}

// Sends -1 for a click below the last row or beside the columns, so receivers must expect it.
// Other buttons are dropped.
void CHistoryListCtrl::HandleButton(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    emit rowClicked(index.isValid() ? index.row() : -1, button);
}

// The base class is not called, so Qt neither moves the current row nor starts a drag; focus is
// therefore taken here.
void CHistoryListCtrl::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    HandleButton(event);
}

// Qt delivers the second press of a quick pair as a double click. Passing it on as one more click
// keeps fast left clicking from losing every second one.
void CHistoryListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) HandleButton(event);
}

void CHistoryListCtrl::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CHistoryListCtrl::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

// An ignored key goes on to the parent widget, and the arrow keys do not move the current row.
void CHistoryListCtrl::keyPressEvent(QKeyEvent* event) { event->ignore(); }
