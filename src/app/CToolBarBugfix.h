#pragma once
// The base of every tool bar: its fixed layout is what the hosts measure.
// Floating, its buttons wrap into rows: dragging the right border of the
// floating bar searches the narrowest wrapping for that width, the bottom
// border the wrapping closest to that height (ToolBarWrap), and the bar
// takes the size of the wrapped buttons. Docked again, it keeps one row.
#include <QPoint>
#include <QToolBar>
#include <vector>

#include "app/ToolBarWrap.h"

class CToolBarBugfix : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kResizeBorder = 4;

    explicit CToolBarBugfix(QWidget* parent = nullptr);
    // The size the buttons need in one row (horizontal) or one column.
    QSize CalcFixedLayout(bool stretch, bool horizontal) const;
    // Floating: wraps the buttons for a length (a width, or a height with
    // byHeight), places them and sizes the bar; returns the bar's size.
    QSize CalcDynamicLayout(int length, bool byHeight);
    // The rows the buttons take while floating (1 while docked).
    int GetRowCount() const;

protected:
    bool event(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    class Wrapper;
    enum class Edge { none, right, bottom };

    void FollowFloating();
    void Rewrap();
    Edge EdgeAt(const QPoint& point) const;
    bool OnResizeMouse(QEvent* event);
    QMargins ItemMargins() const;

    bool m_wrapping = false;
    bool m_applying = false;
    int m_wrapWidth = kWrapUnlimited;  // the most recently used width of the buttons
    int m_rows = 1;
    Edge m_resizing = Edge::none;
};
