#pragma once
// The report list under the gradation editors' lists: column captions in a
// header above rows of one height (1.5 times the font's), scrolled a row at a
// time by the vertical bar, the wheel and the subclass's keys. Rows and cells
// are in the viewport's coordinates; the subclass paints them on it.
#include <QAbstractScrollArea>
#include <QStringList>
#include <vector>

class QHeaderView;
class QStandardItemModel;

class CGradationListBase : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        Qt::Alignment alignment;
    };
    CGradationListBase(const std::vector<Column>& columns, QWidget* parent = nullptr);
    ~CGradationListBase() override;

    virtual int RowCount() const = 0;
    int RowHeight() const { return fontMetrics().height() * 3 / 2; }
    QHeaderView* Header() const { return m_header; }
    int TopRow() const;
    // Whole rows the viewport shows.
    int RowsPerPage() const;
    QRect RowRect(int row) const;
    QRect CellRect(int row, int column) const;
    // The row under a viewport height, or -1.
    int RowAt(int y) const;
    // The column under a viewport x, or -1.
    int ColumnAt(int x) const;
    void EnsureVisible(int row);

protected:
    void SetColumnWidth(int column, int width);
    // After rows were added or removed: the bar takes the new count.
    void UpdateScrollRange();
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The widths of the columns for a new size.
    virtual void LayoutColumns() {}

private:
    QStandardItemModel* m_captions;
    QHeaderView* m_header;
};
