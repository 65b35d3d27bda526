#pragma once
// A tab control whose selected tab can be dragged onto another tab. While
// dragging, the tab under the pointer is selected (its page shows); the drop
// tells the owner through tabDropped with the message the owner chose. The
// right button cancels the drag and selects the pressed tab again; the rest
// of that right click (its release and its context menu, whenever the
// platform sends it) reaches nobody.
#include <QPoint>

#include "controls/CRuvo2TabCtrl.h"

class CDragTabCtrl : public CTabDragHolder {
    Q_OBJECT
public:
    static constexpr double kDragDistance = 10.0;

    explicit CDragTabCtrl(QWidget* parent = nullptr);

    // -1: a drop is not reported.
    void SetDropMessage(int message) { m_dropMessage = message; }
    int HitTestTab(QPoint point) const { return tabAt(point); }
    void SelectTabAndNotify(int tab);
    bool IsDragging() const { return m_captured && m_dragging; }
    // A drag held now ends where it is: nothing dropped, the shown tab stays.
    void EndCapture() override;

signals:
    // pressedTab was dropped on the tab now selected.
    void tabDropped(int message, int pressedTab);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ReleaseCapture();

    QPoint m_pressPoint;
    bool m_dragging = false;
    int m_pressedTab = -1;
    int m_dropMessage = -1;
    bool m_passRightButtonUp = true;
    bool m_passContextMenu = true;
    bool m_captured = false;
};
