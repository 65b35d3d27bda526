#pragma once
// A thin bar the user drags to share space between two panes. It only
// reports where it would go (in its parent's coordinates); the owner lays
// the panes and the bar out.
#include <QWidget>

class CSplitterBar;

class CSplitterBarEvent {
public:
    virtual ~CSplitterBarEvent() = default;
    virtual void OnSplitterMoved(CSplitterBar* splitter, const QRect& proposed) = 0;
};

class CSplitterBar : public QWidget {
    Q_OBJECT
public:
    enum Direction { kHorizontal = 0x01, kVertical = 0x02 };

    CSplitterBar(QWidget* parent, CSplitterBarEvent* sink, const QRect& rect, int directions);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_directions;
    CSplitterBarEvent* m_sink;
    QPoint m_press;
    QPoint m_last;
};
