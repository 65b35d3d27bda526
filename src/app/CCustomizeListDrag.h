#pragma once
// The mouse drag of the tool-bar and tool-group customise dialogs. Items are
// dragged from the source list (the commands, the tools) into the target list
// (a bar's or a group's items), moved within the target, or dragged out of the
// target and released to be removed. The pressed list keeps the mouse while
// dragging; the drop mark is a 2-pixel band at the top of the item the drop
// would go before; near the target's top or bottom edge it scrolls; the right
// button cancels. No system drag runs, so no list ever loses items to one.
#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QListWidget;
class QListWidgetItem;
class QWidget;

class CCustomizeListDrag : public QObject {
    Q_OBJECT
public:
    static constexpr int kScrollMargin = 48;

    struct Actions {
        std::function<void(int row)> insert;  // the source's selected items at row of the target
        std::function<void(int row)> move;    // the target's selected items to row
        std::function<void()> remove;         // the target's selected items
    };

    CCustomizeListDrag(QListWidget* source, QListWidget* target, Actions actions, QObject* parent = nullptr);
    ~CCustomizeListDrag() override;

    bool IsDragging() const { return m_dragList != nullptr; }
    // Where a release would drop in the target: a row (the count appends), -1 none.
    int GetDropRow() const { return m_dropRow; }
    QWidget* GetDropMark() const { return m_mark; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnMouse(QListWidget* list, QEvent* event);
    void BeginDrag(QListWidget* list);
    void Track(const QPoint& global);
    void EndDrag();
    int DropRowAt(const QPoint& at);
    void ScrollNear(const QPoint& at);
    void ShowMark();
    int ItemHeight() const;

    QListWidget* m_source;
    QListWidget* m_target;
    // Kept apart from the lists: a list's viewport still sends events while the list is destroyed.
    QWidget* m_sourceViewport;
    QWidget* m_targetViewport;
    Actions m_actions;
    QPointer<QWidget> m_mark;
    QListWidget* m_pressList = nullptr;
    QPoint m_pressPoint;
    QListWidget* m_dragList = nullptr;
    int m_dropRow = -1;
    int m_outsideMoves = 0;
};

// The drop mark of a customise dialog's list: a hidden child of the list's
// viewport, filled with the text colour.
QWidget* MakeDropMark(QWidget* viewport);
// The cursor of a customise drag: the drag cursor, or the remove cursor where a release takes the item out.
QCursor CustomizeDragCursor(bool removing);
// Shows the mark as a 2-pixel band from (left, top), width wide.
void ShowDropMark(QWidget& mark, int left, int top, int width);
// One step up or down when y (in the viewport) lies within the scroll margin
// above or below the view's viewport: an item where the view scrolls by
// items, else pixelStep.
void ScrollNearEdge(QAbstractItemView& view, int y, int pixelStep);

// Items made by make from the ids of the source's selected items go in, in
// list order, at row of the target; they alone are selected there.
void InsertSelectedCopies(const QListWidget& source, QListWidget& target, int row,
                          const std::function<QListWidgetItem*(int id)>& make);
// The list's selected items move together to row, keeping their order; they
// stay selected and the first of them takes the focus.
void MoveSelectedTogether(QListWidget& list, int row);
