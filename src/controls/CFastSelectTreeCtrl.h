#pragma once
// A tree that makes the item under the pointer current as soon as the button
// goes down (anywhere on its row, also on the expander), before the tree's own press handling.
#include <QTreeWidget>

class CFastSelectTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CFastSelectTreeCtrl(QWidget* parent = nullptr) : QTreeWidget(parent) {}
    // An item's label is being edited.
    bool IsEditing() const { return state() == EditingState; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
