/*
 * Gives a list widget its own check marks, kept in a set of row numbers beside the items and not
 * in them. The delegate paints each row by asking the box for its size, margin and mark, while the
 * mouse and key handlers change the set. User input goes through ToggleCheck, which stores the
 * mark and then emits checkToggled; a direct SetCheck changes and repaints without the signal.
 */
#include "controls/CCheckListBox2.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include "controls/SystemColors.h"
#include "core/DpiInfo.h"

namespace {

class CCheckItemDelegate : public QStyledItemDelegate {
public:
    explicit CCheckItemDelegate(CCheckListBox2* box) : QStyledItemDelegate(box), m_box(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), m_box->BoxSize()};
    }

    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int dpi = GetDpiInfo().screenDpi;
        const int box = m_box->BoxSize();
        const int margin = m_box->Margin();
        const bool selected = option.state & QStyle::State_Selected;
        const QRect rect = option.rect;
        dc->fillRect(rect, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

        QStyleOptionButton check;
        // The box is centred in the row height, then shrunk by the margin on each side. At 144 dpi
        // the box is 24 and the margin 144 / 96 = 1, so the indicator is 22 pixels square.
        check.rect = QRect(rect.left(), rect.top() + (rect.height() - box) / 2, box, box)
                         .adjusted(margin, margin, -margin, -margin);
        check.state = QStyle::State_Enabled | (m_box->IsChecked(index.row()) ? QStyle::State_On : QStyle::State_Off);
        m_box->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, dc, m_box);

        const QRect text = rect.adjusted(box + 2 * dpi / 96, 0, 0, 0);
        dc->setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = rect.adjusted(box, 0, 0, 0);
            focus.state = option.state;
            m_box->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, dc, m_box);
        }
    }

private:
    CCheckListBox2* m_box;
};

}  // namespace

CCheckListBox2::CCheckListBox2(QWidget* parent)
    : QListWidget(parent), m_boxSize(16 * GetDpiInfo().screenDpi / 96), m_margin(GetDpiInfo().screenDpi / 96) {
    // The view does not own its delegate; the parent passed to the delegate's constructor is what
    // frees it.
    setItemDelegate(new CCheckItemDelegate(this));
    setUniformItemSizes(true);
}

void CCheckListBox2::SetCheck(int index, bool checked) {
    if (checked)
        m_checked.insert(index);
    else
        m_checked.erase(index);
    // item() gives null for a row that does not exist; the mark is still stored, only the repaint
    // is skipped.
    if (QListWidgetItem* it = item(index)) viewport()->update(visualItemRect(it));
}

int CCheckListBox2::HitCheckBox(QPoint point, bool& inBox) const {
    inBox = false;
    for (int i = 0; i < count(); ++i) {
        const QRect rect = visualItemRect(item(i));
        if (!rect.contains(point)) continue;
        // Only x is compared, so the full height of the row's left strip counts as the box,
        // margins included.
        inBox = point.x() < rect.left() + m_boxSize;
        return i;
    }
    return -1;
}

void CCheckListBox2::ToggleCheck(int index) {
    SetCheck(index, !IsChecked(index));
    emit checkToggled(index);
}

bool CCheckListBox2::ToggleBoxAt(QPoint point) {
    bool inBox = false;
    const int index = HitCheckBox(point, inBox);
    if (index == -1 || !inBox) return false;
    ToggleCheck(index);
    return true;
}

void CCheckListBox2::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // The toggle comes before the base class handles the press, so checkToggled handlers still see
    // the old selection.
    if (event->button() == Qt::LeftButton) ToggleBoxAt(event->position().toPoint());
    QListWidget::mousePressEvent(event);
}

// Qt sends a double click in place of the second press. Over the box it toggles again and goes on
// as a plain press, so two quick clicks give two toggles and the base class does not treat them as
// a double click.
void CCheckListBox2::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && ToggleBoxAt(event->position().toPoint()))
        QListWidget::mousePressEvent(event);
    else
        QListWidget::mouseDoubleClickEvent(event);
}

void CCheckListBox2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && currentRow() >= 0 && currentItem()->isSelected()) ToggleCheck(currentRow());
    // Space stops here even when nothing was toggled, so the base class never acts on it.
    if (event->key() == Qt::Key_Space) return;
    QListWidget::keyPressEvent(event);
}
