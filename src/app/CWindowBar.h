#pragma once
// The window bar: one tab per open editing view, in an order the user
// changes by dragging a tab (CWindowTabCtrl) onto another. Choosing a tab
// activates its view's document window; a right click activates it first
// and then shows the window menu. The views array is always parallel to
// the tabs; a view without a tab is ignored by every operation.
#include <QToolBar>
#include <functional>
#include <vector>

#include "controls/CRuvo2TabCtrl.h"
#include "controls/MouseCapture.h"
#include "core/ChangeNotifications.h"

class CRuvo2View;
class CWindowBar;

class CWindowTabCtrl : public CTabDragHolder {
    Q_OBJECT
public:
    static constexpr double kDragDistance = 12.0;
    explicit CWindowTabCtrl(CWindowBar& bar, QWidget* parent = nullptr);

    // A tab drag held now ends without moving a tab.
    void EndCapture() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CWindowBar& m_bar;
    bool m_dragging = false;
    QPoint m_pressPoint;
    int m_pressedTab = -1;
};

class CWindowBar : public QToolBar, private IChangeSubscriber {
    Q_OBJECT
public:
    // What the frame does for the bar: activate a view's window, show the
    // window menu at a screen point (the view's window is active by then).
    struct Owner {
        std::function<void(CRuvo2View&)> activate;
        std::function<void(const QPoint&)> showMenu;
    };

    explicit CWindowBar(QWidget* parent = nullptr);
    ~CWindowBar() override;

    bool InitBar(Owner owner);
    void AddView(CRuvo2View& view);
    void RemoveView(CRuvo2View& view);
    void SelectViewTab(CRuvo2View& view);
    void UpdateViewTitle(CRuvo2View& view);
    void MoveTab(int from, int to);

    const std::vector<CRuvo2View*>& GetViews() const { return m_views; }
    CWindowTabCtrl* GetTabCtrl() const { return m_tabs; }
    int FindTab(const CRuvo2View& view) const;

private slots:
    void OnWindowTitleChanged();

private:
    // Views opened, activated and closed, as published.
    void OnChange(const ChangeEvent& event) override;
    void OnSelChange(int index);
    void OnRightClick(const QPoint& point);
    friend class CWindowTabCtrl;

    CWindowTabCtrl* m_tabs = nullptr;
    std::vector<CRuvo2View*> m_views;
    Owner m_owner;
    // Program changes of the selection activate nothing.
    bool m_quiet = false;
    CChangeSubscription m_subscription{this};
};

// The one window bar; null while none exists.
CWindowBar* GetWindowBar();
