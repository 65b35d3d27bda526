/*
 * Paints a combo box whose items are blank placeholders: an entry's label and picture are looked
 * up in the view manager by row whenever they are drawn or measured. ViewOfEntry maps an entry to
 * its view, shifted by one when the none entry is present, and the delegate, the closed field and
 * the width calculations all rely on it. After the registry changes, SyncItemCount has to run
 * before SelectView, which selects nothing when its index lies beyond the present item count.
 * ToggleNone answers the right button, and OnChange repaints or measures again when names or
 * pictures change.
 */
#include "view/ui/CViewComboBox.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "controls/CCommandImageList.h"
#include "controls/ComboFieldPaint.h"
#include "controls/SystemColors.h"
#include "core/CRuvo2Doc.h"
#include "core/DpiInfo.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/ViewPagePicture.h"

namespace {

// Both are indices into the command image list. The closed field uses either one, the dropped list
// only this first one.
constexpr int kNoneImage = 50;
constexpr int kViewImage = 20;
constexpr const char* kNoneLabel = "無し";

// The dropped list's picture column and the gap before an entry's text, at 96 DPI.
constexpr int kPictureColumn = 50;
constexpr int kTextGap = 4;

// An entry of the dropped list: the page picture in a framed column, then the label.
class ViewItemDelegate : public QStyledItemDelegate {
public:
    // The box is parent as well as data source, so the delegate is deleted with the box it refers
    // to.
    explicit ViewItemDelegate(CViewComboBox& box) : QStyledItemDelegate(&box), m_box(box) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {ScaleByDpi(180), ScaleByDpi(40)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect rect = option.rect;
        const int column = ScaleByDpi(kPictureColumn);
        const bool selected = option.state & QStyle::State_Selected;
        // Cleared two pixels beyond the column, exactly to where the text area begins, so the two
        // fills leave no strip unpainted.
        painter->fillRect(QRect(rect.left(), rect.top(), column + 2, rect.height()), SysColor(COLOR_WINDOW));
        CRuvo2View* view = m_box.ViewOfEntry(index.row());
        if (!view) {
            const QImage& none = GetCommandImageList().GetImage(kNoneImage);
            const QPoint centred((column - none.width()) / 2, (rect.height() - none.height()) / 2);
            painter->drawImage(rect.topLeft() + centred, none);
        } else {
            // The picture lies one pixel inside the black rectangle on each side. At 96 DPI, in a
            // row 40 high, black covers x 1 to 50 and y 1 to 38, the picture x 2 to 49 and y 2 to
            // 37. A null picture leaves the column black.
            const QSize inside(column - 2, rect.height() - 4);
            painter->fillRect(QRect(rect.left() + 1, rect.top() + 1, column, rect.height() - 2), Qt::black);
            const QImage page = DrawViewPageScaled(*view, inside);
            if (!page.isNull()) painter->drawImage(rect.left() + 2, rect.top() + 2, page);
        }
        const QRect text(rect.left() + 2 + column, rect.top(), rect.width() - 2 - column, rect.height());
        painter->fillRect(text, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        painter->setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        painter->drawText(text.adjusted(ScaleByDpi(kTextGap), 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                          m_box.LabelOfEntry(index.row()));
    }

private:
    CViewComboBox& m_box;
};

}  // namespace

CViewComboBox::CViewComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QString::number(kControlId));
    setItemDelegate(new ViewItemDelegate(*this));
}

bool CViewComboBox::CreateBox() {
    setFont(GetToolBarComboFont());
    setMinimumHeight(GetComboItemHeight());
    return true;
}

void CViewComboBox::SyncItemCount() {
    const CRuvo2ViewManager* registry = GetViewManager();
    const int wanted = (registry ? registry->GetViewCount() : 0) + (m_hasNoneEntry ? 1 : 0);
    // Qt selects the first item added to an empty box and moves the selection when the current
    // item is removed. Neither is a choice of the user, so the signals are held back.
    const QSignalBlocker quiet(this);
    while (count() < wanted) addItem(QStringLiteral(" "));
    while (count() > wanted) removeItem(count() - 1);
    updateGeometry();
    update();
}

void CViewComboBox::SelectView(const CRuvo2View* view) {
    const CRuvo2ViewManager* registry = GetViewManager();
    int index = view && registry ? registry->IndexOfView(view) : -1;
    // With the none entry, registry index 2 becomes entry 3 and "not found" becomes entry 0.
    // Without it, -1 stays and clears the selection.
    if (m_hasNoneEntry) index = index < 0 ? 0 : index + 1;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index < count() ? index : -1);
}

CRuvo2View* CViewComboBox::ViewOfEntry(int entry) const {
    const CRuvo2ViewManager* registry = GetViewManager();
    const int index = m_hasNoneEntry ? entry - 1 : entry;
    // The range check also takes in the unselected box (entry -1) and the none entry, which both
    // give a negative index, and items left over after a view has closed.
    return registry && index >= 0 && index < registry->GetViewCount() ? registry->GetView(index) : nullptr;
}

CRuvo2View* CViewComboBox::GetSelectedView() const { return ViewOfEntry(currentIndex()); }

QString CViewComboBox::LabelOfEntry(int entry) const {
    if (const CRuvo2View* view = ViewOfEntry(entry))
        return QString::fromStdString(view->GetDocument().GetDisplayName());
    // Only an unselected box without the none entry gets an empty label. An item whose view no
    // longer exists reads as "無し".
    return entry < 0 && !m_hasNoneEntry ? QString() : QString::fromUtf8(kNoneLabel);
}

void CViewComboBox::SetEmptyText(const std::string& text) {
    m_text = text;
    updateGeometry();
    update();
}

int CViewComboBox::WidestLabel() const {
    int widest = 0;
    for (int entry = 0; entry < count(); ++entry)
        widest = std::max(widest, fontMetrics().horizontalAdvance(LabelOfEntry(entry)));
    return widest;
}

void CViewComboBox::showPopup() {
    // The picture column, the gap before the text, the text and a margin after it.
    int needed = ScaleByDpi(kPictureColumn) + 2 + ScaleByDpi(kTextGap) + WidestLabel() + ScaleByDpi(kTextGap);
    // With more entries than are visible at once the list needs a scroll bar, whose width would
    // otherwise be taken from the names.
    if (count() > maxVisibleItems()) needed += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view());
    view()->setMinimumWidth(std::max(ScaleByDpi(180), needed));
    QComboBox::showPopup();
}

QSize CViewComboBox::sizeHint() const {
    const int widest = std::max(fontMetrics().horizontalAdvance(QString::fromStdString(m_text)), WidestLabel());
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize cell = GetCommandImageList().GetCellSize();
    // The text offset is the one paintEvent uses: 1, the icon cell, then 3. The style adds the
    // frame and arrow around these contents.
    const QSize contents(ScaleByDpi(1) + cell.width() + ScaleByDpi(3) + widest + ScaleByDpi(2),
                         std::max(cell.height(), fontMetrics().height()));
    return QComboBox::sizeHint().expandedTo(style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this));
}

QSize CViewComboBox::minimumSizeHint() const { return sizeHint(); }

void CViewComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = PaintComboFrameWithoutContents(*this, painter, option);
    const int entry = currentIndex();
    if (entry < 0) {
        // Without a text only the frame painted above remains.
        if (m_text.empty()) return;
        const bool focused = hasFocus();
        painter.fillRect(field, SysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        painter.setPen(SysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const QRect text = field.adjusted(ScaleByDpi(2), 0, 0, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(QString::fromStdString(m_text), Qt::ElideRight, text.width()));
        return;
    }
    CRuvo2View* view = ViewOfEntry(entry);
    const QSize cell = GetCommandImageList().GetCellSize();
    // Centred in height, then raised by one pixel: a cell 15 high in a field 20 high starts at 2 -
    // 1 = 1.
    const QPoint at(field.left(), field.top() + (field.height() - cell.height()) / 2 - 1);
    if (view && m_thumbnailInField) {
        // The page takes the width of an icon cell, so the text starts at the same place with
        // either kind of picture.
        const QImage page = DrawViewPageScaled(*view, QSize(cell.width(), field.height()));
        if (!page.isNull()) painter.drawImage(field.topLeft(), page);
    } else {
        const QIcon icon = GetCommandImageList().GetIcon(view ? kViewImage : kNoneImage);
        icon.paint(&painter, QRect(at, cell), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    const QRect text = field.adjusted(ScaleByDpi(1) + cell.width() + ScaleByDpi(3), 0, 0, 0);
    painter.setPen(SysColor(isEnabled() ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    painter.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine, LabelOfEntry(entry));
}

void CViewComboBox::mousePressEvent(QMouseEvent* event) {
    // The right button is kept from the base class even when ToggleNone finds nothing to do.
    if (event->button() == Qt::RightButton) {
        ToggleNone();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void CViewComboBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a quick pair as a double click, so without this every other
    // fast right click would be lost.
    if (event->button() == Qt::RightButton) {
        ToggleNone();
        return;
    }
    QComboBox::mouseDoubleClickEvent(event);
}

// From a view's entry this goes to entry 0 and remembers the view; from entry 0 or no selection it
// goes back. The way back looks up the view's present index, so it still finds the view after
// others before it have closed. If the view is not registered, or its item is not there yet,
// nothing changes and nothing is reported.
void CViewComboBox::ToggleNone() {
    if (!m_hasNoneEntry) return;
    const int current = currentIndex();
    const CRuvo2ViewManager* registry = GetViewManager();
    const int remembered = m_remembered && registry ? registry->IndexOfView(m_remembered) : -1;
    if (current >= 1) {
        m_remembered = ViewOfEntry(current);
        setCurrentIndex(0);
    } else if (remembered >= 0 && remembered + 1 < count()) {
        setCurrentIndex(remembered + 1);
    } else {
        return;
    }
    // Reported after this event, as a choice of the user would be: the entry
    // chosen now, whatever redraws the box before the report.
    QTimer::singleShot(0, this, [this, chosen = currentIndex()] { emit activated(chosen); });
}

void CViewComboBox::OnChange(const ChangeEvent& event) {
    // A later view could be created at the same address and be mistaken for the remembered one.
    if (event.kind == ChangeKind::viewClosed && event.view == m_remembered) m_remembered = nullptr;
    // Names and pictures are drawn from the registry: a change of them is a repaint, and a
    // longer or shorter name a new width.
    const bool name = event.kind == ChangeKind::documentTitle;
    const bool picture = ChangesShownPictures(event.kind);
    if (!name && !picture) return;
    if (name) updateGeometry();
    if (name || m_thumbnailInField) update();
    // The dropped list has a viewport of its own, which update() on the box does not repaint.
    if (view()->isVisible()) view()->viewport()->update();
}
