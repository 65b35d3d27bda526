#pragma once
// A list box with a check box in front of every item. Pressing the box
// toggles the item, pressing its text only selects it, Space toggles the
// selected item. Checks are kept by item index.
#include <QListWidget>
#include <set>

class CCheckListBox2 : public QListWidget {
    Q_OBJECT
public:
    explicit CCheckListBox2(QWidget* parent = nullptr);

    void SetCheck(int index, bool checked);
    bool IsChecked(int index) const { return m_checked.count(index) != 0; }
    // The item under the point (or -1) and whether the point is on its box.
    int HitCheckBox(QPoint point, bool& inBox) const;
    int BoxSize() const { return m_boxSize; }
    int Margin() const { return m_margin; }

signals:
    void checkToggled(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ToggleCheck(int index);
    bool ToggleBoxAt(QPoint point);

    int m_boxSize;
    int m_margin;
    std::set<int> m_checked;
};
