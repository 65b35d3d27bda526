#pragma once
// The list of the history window: one row per history state, drawn by the
// window itself (selected rows in the highlight colours, undone rows in a
// colour between text and window), four columns. It shows the rows of a
// CHistoryRows and reports clicks; keys and right double clicks do nothing.
#include <QAbstractTableModel>
#include <QColor>
#include <QTreeView>

class CHistoryRows;

class CHistoryListCtrl : public QTreeView {
    Q_OBJECT
public:
    explicit CHistoryListCtrl(const CHistoryRows& rows, QWidget* parent = nullptr);

    // The rows changed: shown again, the current one selected and in view.
    void Refresh();
    // The colour of undone rows: 0.3 x window text + 0.7 x window, per
    // channel, truncated.
    QColor GetUndoneColor() const { return m_undoneColor; }
    int GetRowHeight() const;
    QRect GetRowRect(int row) const;

signals:
    // A press or double click of the left or right button on a row.
    void rowClicked(int row, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Model;
    class Delegate;
    void HandleButton(QMouseEvent* event);

    const CHistoryRows& m_rows;
    Model* m_model;
    QColor m_undoneColor;
};
