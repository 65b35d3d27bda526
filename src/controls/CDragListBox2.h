#pragma once
// A list box whose items are reordered by dragging: the list changes live
// while the left button is held, the right button puts the item back where
// the drag began. A right click on an item selects it and calls the owner's
// callback.
#include <QListWidget>
#include <functional>

#include "controls/MouseCapture.h"

// The item at a point of the box's viewport, or -1.
int ListBoxItemFromPoint(const QListWidget& box, QPoint point);

class CDragListBox2 : public QListWidget, public ICaptureHolder {
    Q_OBJECT
public:
    explicit CDragListBox2(QWidget* parent = nullptr);

    // Replaces the text, keeping the item's data and the selection.
    void SetItemText(int index, const QString& text);
    void SelectAndNotify(int index);
    void MoveItem(int to, int from);
    void SetRightClickCallback(std::function<void()> callback) { m_rightClick = std::move(callback); }
    int ItemHeight() const { return m_itemHeight; }
    bool IsCapturing() const { return m_captured; }
    // A drag held now ends as its release would: the rows stay where it put them.
    void EndCapture() override {
        if (m_captured) ReleaseCapture();
    }

signals:
    // The user selected an item (also the one already selected).
    void selChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ReleaseCapture();

    int m_itemHeight;
    int m_dragStart = -1;
    bool m_captured = false;
    std::function<void()> m_rightClick;
};
