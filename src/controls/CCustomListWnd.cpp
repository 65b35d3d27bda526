/*
 * Draws a column list into an off-screen image and turns Qt mouse, wheel, keyboard and
 * input-method events into selection, drags and cell edits. Changes to the inherited layout state
 * go through UpdateScrollBars to the bar widgets and through Redraw or DrawItemRow to the image,
 * which paintEvent only copies. Data changes enter by Refresh, which settles open edits, combos
 * and drags before it rebuilds the rows. Create must run before a layout takes effect, and no row
 * is drawn until the image exists.
 */
#include "controls/CCustomListWnd.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "controls/CAnyValueDlg.h"
#include "controls/CCellEditRouter.h"
#include "controls/ProgramCursors.h"
#include "controls/SystemColors.h"
#include "core/CBaseDataPtrArray.h"
#include "core/DpiInfo.h"
#include "core/HalfWidth.h"

namespace {

const QColor kTreeLine(160, 160, 160);
const QColor kFixedSeparator(255, 150, 150);

CPoint ToCPoint(QPoint p) { return {p.x(), p.y()}; }

}  // namespace

CCustomListWnd::CCustomListWnd(QWidget* parent) : QWidget(parent) {
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_vBar->hide();
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(kAutoScrollMs);
    connect(m_autoScroll, &QTimer::timeout, this, [this] { OnAutoScrollTimer(); });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value == GetVScrollState().position) return;
        GetVScrollState().position = std::clamp(value, GetVScrollState().minimum, GetVScrollState().maximum);
        Redraw(false, -1, true);
    });
    connect(m_hBar, &QScrollBar::valueChanged, this, [this](int value) {
        CScrollState& h = GetHScrollState();
        if (value == h.position || value < h.minimum || value > h.maximum) return;
        h.position = value;
        // The header holds only the columns in view, so its sections are made anew for each
        // horizontal step; the redraw after it leaves out the fixed columns, which have not moved.
        RebuildHeader();
        Redraw(true, -1, true);
    });
    setFocusPolicy(Qt::StrongFocus);
    // Allowed because paintEvent fills the whole widget; a painter that left gaps would show stale
    // pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A composition started on the list goes on in the popup editor.
    setAttribute(Qt::WA_InputMethodEnabled);
}

CCustomListWnd::~CCustomListWnd() {
    // CloseEditor and CloseCombo clear these pointers when they pass a popup to deleteLater, so
    // only one still open is deleted here.
    delete m_popupEdit;
    delete m_popupCombo;
}

bool CCustomListWnd::Create(QWidget* parent) {
    SetMetrics();
    if (parent) setParent(parent);
    setGeometry(0, 0, 200, 200);
    m_headerModel = new QStandardItemModel(this);
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(true);
    m_header->setMinimumSectionSize(0);
    m_header->setStretchLastSection(false);
    m_header->setFixedHeight(m_headerHeight);
    m_header->hide();
    connect(m_header, &QHeaderView::sectionResized, this, [this] { OnHeaderResized(); });
    // Opens the way for Relayout, which ignores resize events that come before the header exists.
    m_created = true;
    InitColumns();
    return true;
}

int CCustomListWnd::FullWidth() const { return WidthThrough(GetColumnCount() - 1); }

int CCustomListWnd::WidthThrough(int column) const {
    int width = HasGroups() ? m_expanderWidth : 0;
    for (int j = 0; j <= column && j < GetColumnCount(); ++j)
        if (Column(j).visible) width += Column(j).width;
    // The vertical bar is counted even while hidden, so a window given this width keeps these
    // columns in view when the bar appears.
    return width + m_vBar->sizeHint().width();
}

void CCustomListWnd::FitColumnTo(int column, const QStringList& texts) {
    CColumnInfo& c = Column(column);
    QStyleOptionHeader title;
    title.initFrom(m_header);
    title.text = QString::fromStdString(c.title);
    int width = m_header->style()->sizeFromContents(QStyle::CT_HeaderSection, &title, QSize(), m_header).width();
    // DrawCellText's margin on either side and the column's separator line.
    for (const QString& text : texts) width = std::max(width, fontMetrics().horizontalAdvance(text) + 11);
    // Only ever widens: if the title needs no more, a text of 60 pixels asks for 71, and a column
    // already 90 wide stays at 90. m_header must exist, so Create comes first.
    c.width = std::max(c.width, width);
}

int CCustomListWnd::ClientWidth() const { return width() - (m_vBar->isHidden() ? 0 : m_vBar->sizeHint().width()); }

// The horizontal bar takes its height whether or not there is anything to scroll, so the room for
// rows never depends on its range.
int CCustomListWnd::ClientHeight() const { return height() - m_hBar->sizeHint().height(); }

void CCustomListWnd::UpdateScrollBars(bool /*takeBarState*/) {
    // The bar coming or going changes only the client width; the range is
    // known on the pass after that, and the wheel needs it at once.
    const bool toggled = !UpdateScrollStates();
    ShowVerticalBar(GetVScrollState().visible);
    if (toggled) UpdateScrollStates();
    const CScrollState& h = GetHScrollState();
    const CScrollState& v = GetVScrollState();
    // Setting range and value would otherwise call the slots of the bars, which draw and rebuild
    // the header, and that leads back here.
    const QSignalBlocker hb(m_hBar), vb(m_vBar);
    m_hBar->setRange(h.minimum, std::max(h.minimum, h.maximum));
    m_hBar->setPageStep(2);
    m_hBar->setValue(h.position);
    m_vBar->setRange(0, v.maximum);
    m_vBar->setPageStep(std::max(1, GetDibHeight() / m_rowHeight));
    m_vBar->setValue(v.position);
    const int barWidth = m_vBar->sizeHint().width(), barHeight = m_hBar->sizeHint().height();
    m_vBar->setGeometry(width() - barWidth, 0, barWidth, ClientHeight());
    m_hBar->setGeometry(0, height() - barHeight, ClientWidth(), barHeight);
}

void CCustomListWnd::ShowVerticalBar(bool show) {
    // isHidden gives the bar's own state even while the list is off screen; when it differs from
    // show, the bar is already as asked for. Otherwise the client width changes with it and is
    // stored at once.
    if (m_vBar->isHidden() != show) return;
    m_vBar->setVisible(show);
    SetClientSize(ClientWidth(), ClientHeight());
}

// The order matters: the client size decides the bar, the bar changes the client width, and the
// header and the image are cut to that final width.
void CCustomListWnd::Relayout() {
    if (!m_created) return;
    SetClientSize(ClientWidth(), ClientHeight());
    UpdateScrollBars(false);
    LayoutHeader();
    ResizeDisplayDib();
    Redraw(false, -1, true);
}

void CCustomListWnd::LayoutHeader() {
    if (!m_headerVisible || !m_header) return;
    const int x = HasGroups() ? m_expanderWidth : 0;
    m_header->setGeometry(x, 0, std::max(0, ClientWidth() - x), m_headerHeight);
    m_header->raise();
    m_header->show();
}

void CCustomListWnd::ResizeDisplayDib() {
    if (!CanDraw()) return;
    const int w = ClientWidth(), h = ClientHeight() - GetHeaderOffset();
    // An area without size still gets one pixel, because a null image stands for not yet made and
    // makes the drawing functions return.
    m_dib = (w > 0 && h > 0) ? QImage(w, h, QImage::Format_RGB32) : QImage(1, 1, QImage::Format_RGB32);
    m_dib.fill(SysColor(COLOR_WINDOW));
}

void CCustomListWnd::RebuildHeader() {
    if (m_header) {
        // resizeSection reports each width as if the user had dragged it; the flag keeps
        // OnHeaderResized from storing and saving a half-built header.
        m_syncingHeader = true;
        std::vector<int> shown;
        for (int j = 0; j < GetColumnCount(); ++j)
            if (IsColumnShown(j)) shown.push_back(j);
        m_headerModel->setColumnCount(int(shown.size()));
        for (int i = 0; i < int(shown.size()); ++i) {
            const CColumnInfo& c = Column(shown[size_t(i)]);
            m_headerModel->setHeaderData(i, Qt::Horizontal, QString::fromStdString(c.title));
            // Section numbers shift with scrolling and hidden columns, so each section carries its
            // column id for OnHeaderResized to find the column again.
            m_headerModel->setHeaderData(i, Qt::Horizontal, c.id, Qt::UserRole);
            const Qt::Alignment align = c.format == 1   ? Qt::AlignRight
                                        : c.format == 2 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            m_headerModel->setHeaderData(i, Qt::Horizontal, QVariant::fromValue(int(align | Qt::AlignVCenter)),
                                         Qt::TextAlignmentRole);
            m_header->resizeSection(i, c.width);
        }
        m_syncingHeader = false;
    }
    UpdateScrollBars(false);
}

void CCustomListWnd::OnHeaderResized() {
    if (m_syncingHeader) return;
    for (int i = 0; i < m_headerModel->columnCount(); ++i) {
        const int id = m_headerModel->headerData(i, Qt::Horizontal, Qt::UserRole).toInt();
        for (CColumnInfo& c : m_columns)
            if (c.id == id) c.width = m_header->sectionSize(i);
    }
    RebuildHeader();
    Redraw(false, -1, true);
    SaveColumnWidths();
}

void CCustomListWnd::ShowHeader(bool show) {
    m_headerVisible = show;
    if (m_header) m_header->setVisible(show);
    Relayout();
}

void CCustomListWnd::EnableList(bool enable) {
    if (enable == isEnabled()) return;
    if (!enable) {
        // A disabled list is painted as a plain face without rows, so its bar goes too; the next
        // UpdateScrollBars brings it back if the rows need it.
        PushRedraw(false);
        GetVScrollState().visible = false;
        m_vBar->hide();
        PopRedraw();
    }
    setEnabled(enable);
    update();
}

void CCustomListWnd::OnParentActivate(bool active) {
    // Kept while hidden, so that the list frames its cell once it is shown.
    m_panelActive = active;
    if (m_dib.isNull()) return;
    DrawItemRow(m_currentItem, true, false, m_currentColumn);
}

void CCustomListWnd::ShowParentActivation(std::initializer_list<CCustomListWnd*> lists, const CCustomListWnd* active,
                                          bool windowActive) {
    for (CCustomListWnd* list : lists) list->OnParentActivate(windowActive && list == active);
}

// Remembers a row by its element as well as its index, so that it can be found again after the
// array was reordered, added to or cut.
void CCustomListWnd::CellAnchor::Take(const CBaseDataPtrArray* items, int at) {
    array = items;
    item = at;
    element = items && at >= 0 && at < items->GetSize() ? items->GetAt(at) : nullptr;
}

// Tries the old index first and searches only when another element stands there: an element taken
// at 3 and moved to 5 gives 5, a removed one or a different array gives -1. Without an array the
// index is all there is.
int CCustomListWnd::CellAnchor::ItemNow(const CBaseDataPtrArray* items) const {
    if (items != array) return -1;
    if (!items) return item;
    if (item >= 0 && item < items->GetSize() && items->GetAt(item) == element) return item;
    return element ? items->IndexOf(element) : -1;
}

// Ends what is tied to rows that are about to change. An edit ends when its element has moved, is
// gone or is no longer current; a combo or a press ends only when its element has moved or is
// gone.
void CCustomListWnd::SettleBeforeRefresh() {
    const CBaseDataPtrArray* items = GetItemArray();
    // Another array is another document or element: whatever was held on the old rows ends there.
    if (items != m_drawnArray) EndCapture();
    const int current = items ? items->GetCurrentIndex() : m_currentItem;
    if (m_popupEdit && !m_popupEdit->IsEnded()) {
        const int item = m_editAnchor.ItemNow(items);
        if (item != m_editAnchor.item || current != item) m_popupEdit->EndEdit();
    }
    if (m_popupCombo && m_comboAnchor.ItemNow(items) != m_comboAnchor.item) CloseCombo();
    if (m_pressed && m_pressAnchor.ItemNow(items) != m_pressAnchor.item) CancelPress();
}

void CCustomListWnd::EndCellEdit() {
    if (m_popupEdit && !m_popupEdit->IsEnded()) m_popupEdit->EndEdit();
    CloseCombo();
}

void CCustomListWnd::EndCapture() {
    EndCellEdit();
    EndMouseHold();
}

void CCustomListWnd::EndMouseHold() {
    if (m_pressed) CancelPress();
}

void CCustomListWnd::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    EndCapture();
}

void CCustomListWnd::Refresh() {
    SettleBeforeRefresh();
    if (m_dib.isNull()) ResizeDisplayDib();
    const CBaseDataPtrArray* items = GetItemArray();
    if (items) m_currentItem = items->GetCurrentIndex();
    // From here each step builds on the last: the bars need the row count, and the rows to draw
    // depend on the position the bars leave.
    RebuildRowMap();
    LayoutHeader();
    PushRedraw(false);
    UpdateScrollBars(true);
    PopRedraw();
    Redraw(false, -1, true);
    // A refresh that could not draw is not recorded, so RefreshFollowingCurrent still sees the
    // move at the next one.
    if (!CanDraw()) return;
    m_drawnArray = items;
    m_drawnCurrent = items ? items->GetCurrentIndex() : -1;
}

void CCustomListWnd::RefreshShowingCurrent() {
    Refresh();
    const CBaseDataPtrArray* items = GetItemArray();
    if (items && items->GetCurrentIndex() >= 0 && CanDraw()) EnsureItemVisible(items->GetCurrentIndex(), true);
}

void CCustomListWnd::RefreshFollowingCurrent() {
    const CBaseDataPtrArray* items = GetItemArray();
    const int current = items ? items->GetCurrentIndex() : -1;
    // Compared before Refresh overwrites the two values. A mere change of content keeps the place
    // the user scrolled to.
    const bool moved = items != m_drawnArray || current != m_drawnCurrent;
    Refresh();
    if (moved && current >= 0 && CanDraw()) EnsureItemVisible(current, true);
}

void CCustomListWnd::Redraw(bool scrollingOnly, int column, bool fillBelow) {
    // The last entry decides, so nested PushRedraw and PopRedraw pairs must balance.
    if (!m_redrawAllowed.back() || !CanDraw() || m_dib.isNull()) return;
    const int pos = GetVScrollState().position;
    const int end = pos + GetVisibleRowCount();
    for (int row = std::max(0, pos); row < end; ++row) DrawItemRow(ItemOfRow(row), false, scrollingOnly, column);
    if (fillBelow) {
        // Where the rows end: 5 rows at position 3 and 34 pixels each leave the area from 68 down
        // to be cleared of old rows.
        const int top = std::max(0, (GetRowCount() - pos) * m_rowHeight);
        if (top < m_dib.height()) {
            QPainter dc(&m_dib);
            DrawEmptyArea(dc, QRect(0, top, m_dib.width(), m_dib.height() - top));
        }
    }
    update();
}

void CCustomListWnd::DrawEmptyArea(QPainter& dc, const QRect& rect) { dc.fillRect(rect, SysColor(COLOR_WINDOW)); }

void CCustomListWnd::DrawExpander(QPainter& dc, int item, int row, int y, int x0) {
    const int h = m_rowHeight, e = m_expanderWidth;
    dc.fillRect(0, y, x0, h, SysColor(COLOR_WINDOW));
    dc.fillRect(x0 - 1, y, 1, h - 1, Qt::black);
    // Half an expander left of the cells: with 16-pixel expanders this is 7 for a top-level row
    // and 23 for a child.
    const int connector = x0 - e / 2 - 1, middle = y + (h - 1) / 2;
    dc.fillRect(connector, middle, e / 2, 1, kTreeLine);
    if (row > 0) dc.fillRect(connector, y, 1, h / 2, kTreeLine);
    bool laterTop = false;
    // The trunk line goes on below this row only when a top-level row follows somewhere, however
    // many children lie between.
    for (int r = row + 1; r < GetRowCount() && !laterTop; ++r) laterTop = !IsChildItem(ItemOfRow(r));
    const bool nextIsChild = row + 1 < GetRowCount() && IsChildItem(ItemOfRow(row + 1));
    if (IsChildItem(item)) {
        if (nextIsChild) dc.fillRect(connector, y + h / 2, 1, h / 2, kTreeLine);
        if (laterTop) dc.fillRect(e - e / 2 - 1, y, 1, h, kTreeLine);
        return;
    }
    if (laterTop) dc.fillRect(connector, y + h / 2, 1, h / 2, kTreeLine);
    if (!IsGroupHeader(item)) return;
    const int dpi = GetDpiInfo().screenDpi, s = 9 * dpi / 96, t = dpi / 96;
    // At 96 DPI, with a 16-pixel expander, the box is 9 wide from x = 3 to 11, centred on the
    // connector at 7.
    const QRect box((x0 - s) / 2, middle - s / 2, s, s);
    dc.fillRect(box, SysColor(COLOR_BTNSHADOW));
    dc.fillRect(box.adjusted(t, t, -t, -t), SysColor(COLOR_WINDOW));
    const QRect inner = box.adjusted(2 * t, 2 * t, -2 * t, -2 * t);
    dc.fillRect(inner.left(), box.top() + (s - t) / 2, inner.width(), t, SysColor(COLOR_WINDOWTEXT));
    if (!IsGroupOpen(item))
        dc.fillRect(box.left() + (s - t) / 2, inner.top(), t, inner.height(), SysColor(COLOR_WINDOWTEXT));
}

void CCustomListWnd::DrawItemRow(int item, bool showNow, bool scrollingOnly, int column) {
    int y = 0;
    if (item < 0 || item >= GetItemCount() || !CanDraw() || m_dib.isNull() || !GetRowTop(item, y)) return;
    const int row = GetVScrollState().position + y / m_rowHeight;
    const int x0 = GetFirstColumnX(item), h = m_rowHeight, w = m_dib.width();
    QPainter dc(&m_dib);
    dc.setFont(font());
    if (x0 > 0) DrawExpander(dc, item, row, y, x0);
    int x = x0;
    for (int j = 0; j < GetColumnCount() && x < w; ++j) {
        const CColumnInfo& c = Column(j);
        // A column not in view takes no width; one in view that is merely not redrawn still has to
        // move x on.
        if (!c.visible || (j >= m_fixedColumnCount && j < GetHScrollState().position)) continue;
        const bool draw = !(scrollingOnly && j < m_fixedColumnCount) && (column == -1 || column == j);
        if (draw) {
            int state = item == m_currentItem ? 1 : 0;
            // 0 is an ordinary row, 1 the current row, 5 its current cell while the panel is
            // active.
            if (state && j == m_currentColumn && m_panelActive) state = 5;
            dc.save();
            const QRect cell(x, y, c.width - 1, h - 1);
            // Keeps a long text or a derived DrawCell inside its cell, clear of the separator
            // drawn in the last pixel of the column.
            dc.setClipRect(cell);
            DrawCell(dc, item, j, cell, state);
            dc.restore();
        }
        x += c.width;
        if (draw && x - 1 >= 0 && x - 1 < w) {
            const QColor line = j == m_fixedColumnCount - 1 ? kFixedSeparator
                                : j == GetColumnCount() - 1 ? QColor(Qt::black)
                                                            : GetLineColor(item);
            dc.fillRect(x - 1, y, 1, h - 1, line);
        }
    }
    if (x < w) dc.fillRect(x, y, w - x, h, SysColor(COLOR_WINDOW));
    dc.fillRect(std::max(0, x0 - 1), y + h - 1, std::min(x, w) - std::max(0, x0 - 1), 1, Qt::black);
    const bool nextIsChild = row + 1 < GetRowCount() && IsChildItem(ItemOfRow(row + 1));
    // Closes the block after a group's last member: with widths 16 and 32 the row's own line
    // starts at 31, and this one runs from 15 to 31 to meet it.
    if (IsChildItem(item) && !nextIsChild)
        dc.fillRect(m_expanderWidth - 1, y + h - 1, m_expanderWidth + 1, 1, Qt::black);
    if (showNow) update(0, y + GetHeaderOffset(), width(), h);
}

void CCustomListWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled()) {
        p.fillRect(rect(), SysColor(COLOR_BTNFACE));
        return;
    }
    p.fillRect(rect(), SysColor(COLOR_WINDOW));
    if (!m_dib.isNull()) p.drawImage(0, GetHeaderOffset(), m_dib);
    // The header widget starts right of the expander, so the corner above the expanders is painted
    // here.
    if (m_headerVisible && HasGroups()) {
        p.fillRect(0, 0, m_expanderWidth, m_headerHeight, SysColor(COLOR_WINDOW));
        p.fillRect(m_expanderWidth - 1, 0, 1, m_headerHeight, QColor(150, 150, 150));
    }
}

void CCustomListWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void CCustomListWnd::DrawCellText(QPainter& dc, const QString& text, const QRect& rect, bool currentRow,
                                  int alignment) {
    QRect r = rect;
    if (alignment == 0) r.setLeft(r.left() + 5);
    if (alignment == 2) r.setRight(r.right() - 5);
    const Qt::Alignment h = alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
    dc.setPen(SysColor(currentRow ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.drawText(r, int(h | Qt::AlignVCenter) | Qt::TextSingleLine,
                dc.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}

// Formats number right as 1 and centre as 2, while DrawCellText's alignment has them the other way
// round, so a format must pass through here.
int CCustomListWnd::ColumnTextAlignment(int column) const {
    switch (Column(column).format) {
    case 1: return kTextRight;
    case 2: return kTextCentre;
    default: return kTextLeft;
    }
}

void CCustomListWnd::SyncCurrentItem(bool scroll) {
    if (!isVisible() || !GetItemArray()) return;
    SettleBeforeRefresh();
    const int previous = m_currentItem;
    // The new index is set before the old row is drawn, so that row loses its highlight; when the
    // list had to scroll, the whole redraw has done both.
    m_currentItem = GetItemArray()->GetCurrentIndex();
    if (scroll && EnsureItemVisible(m_currentItem, true)) return;
    DrawItemRow(previous, true, false, -1);
    DrawItemRow(m_currentItem, true, false, -1);
}

bool CCustomListWnd::EnsureItemVisible(int item, bool redraw) {
    // Opening a group makes the base call UpdateScrollBars; drawing waits until position and rows
    // agree.
    PushRedraw(false);
    const bool changed = CCustomListLayout::EnsureItemVisible(item);
    PopRedraw();
    if (changed) UpdateScrollBars(false);
    if (changed && redraw) Redraw(false, -1, true);
    return changed;
}

bool CCustomListWnd::EnsureCellVisible(int item, int column) {
    const bool scrolled = ScrollToColumn(column);
    const bool moved = EnsureItemVisible(item, false);
    if (!scrolled && !moved) return false;
    RebuildHeader();
    Redraw(false, -1, true);
    return true;
}

bool CCustomListWnd::OnClickItem(int item, int column) {
    // Clicks on the expander or beside the columns arrive as negative numbers and must not reach
    // Column, which does not check its index.
    if (column < 0 || column >= GetColumnCount()) return false;
    if (Column(column).flags & kCellToggle) return OnToggleCell(item, column);
    if (Column(column).flags & kCellCombo) return OnComboCell(false, item, column);
    return false;
}

void CCustomListWnd::SetCurrentColumnAndRedraw(int column) {
    if (column == m_currentColumn) return;
    const int previous = m_currentColumn;
    m_currentColumn = column;
    DrawItemRow(m_currentItem, true, false, previous);
    DrawItemRow(m_currentItem, true, false, column);
}

void CCustomListWnd::ArmPress(int item, int row, QPoint point, bool clickPending) {
    m_draggedItem = item;
    m_startRow = row;
    m_pressPoint = point;
    m_dragging = false;
    m_clickPending = clickPending;
    m_pressed = true;
    m_pressAnchor.Take(GetItemArray(), item);
}

void CCustomListWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right click during a held press gives the drag up and does nothing else.
        if (m_pressed) {
            CancelPress();
            return;
        }
        int row = -1;
        const int item = ItemFromPoint(ToCPoint(point), &row);
        if (item != -1)
            OnRClickItem(item, ColumnFromPoint(ToCPoint(point)));
        else
            OnRClickEmpty();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    int row = -1;
    const int item = ItemFromPoint(ToCPoint(point), &row);
    if (item == -1) return;
    const int column = ColumnFromPoint(ToCPoint(point));
    const bool noDrag = column >= 0 && (Column(column).flags & kNoDrag);
    // A press on a selected row may start a drag of the whole selection, so its click, which could
    // change that selection, waits for the release.
    if (!noDrag && (item == m_currentItem || IsItemSelected(item))) {
        ArmPress(item, row, point, true);
        SetCurrentColumnAndRedraw(column);
        return;
    }
    OnClickItem(item, column);
    if (item == m_currentItem) SetCurrentColumnAndRedraw(column);
    // The click may have opened or closed a group, so the row is looked up again and not taken
    // from the press.
    if (!noDrag && (item == m_currentItem || IsItemSelected(item)))
        ArmPress(item, m_rows.RowOfItem(item), point, false);
}

void CCustomListWnd::CancelPress() {
    m_pressed = false;
    m_autoScroll->stop();
    unsetCursor();
    // A shown preview has reordered the row map; rebuilding it from the items restores the real
    // order.
    if (m_dragOffset != 0) {
        m_dragOffset = 0;
        RebuildRowMap();
        Redraw(false, -1, true);
    }
}

void CCustomListWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    // Cleared before the callbacks, so that a Refresh they cause does not cancel a press already
    // done.
    m_pressed = false;
    m_autoScroll->stop();
    unsetCursor();
    if (!m_dragging) {
        // The item comes from the press, the column from where the button was let go.
        if (m_clickPending) OnClickItem(m_draggedItem, ColumnFromPoint(ToCPoint(event->position().toPoint())));
    } else if (m_dragOffset != 0) {
        OnDragItems(m_dragOffset, m_draggedItem);
    }
}

void CCustomListWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) return;
    const QPoint point = event->position().toPoint();
    m_lastPoint = point;
    if (!m_dragging) {
        const QPoint d = point - m_pressPoint;
        // Small jitters stay a click; once the distance is reached the drag goes on even if the
        // pointer returns.
        if (std::hypot(double(d.x()), double(d.y())) < kDragDistance) return;
        m_dragging = true;
        BeginDrag(m_draggedItem, m_startRow);
        setCursor(GetProgramCursor(kDragCursor, Qt::DragMoveCursor));
    }
    // While the list scrolls by itself no preview is made; it resumes with a move after the timer
    // has stopped. The preview keeps the number of rows, so nothing below them needs clearing.
    if (!StartAutoScroll(point) && UpdateDragTarget(RowFromPoint(ToCPoint(point)))) Redraw(false, -1, false);
}

bool CCustomListWnd::NeedsAutoScroll(QPoint point) {
    const CScrollState& v = GetVScrollState();
    if (!v.visible) return false;
    // False once the end in that direction is reached, which also makes the timer stop.
    return (point.y() < GetHeaderOffset() && v.position > v.minimum) ||
           (point.y() >= ClientHeight() && v.position < v.maximum);
}

bool CCustomListWnd::StartAutoScroll(QPoint point) {
    if (m_autoScroll->isActive()) return true;
    if (!NeedsAutoScroll(point)) return false;
    m_autoScroll->start();
    return true;
}

bool CCustomListWnd::IsAutoScrolling() const { return m_autoScroll->isActive(); }

void CCustomListWnd::OnAutoScrollTimer() {
    if (!NeedsAutoScroll(m_lastPoint)) {
        m_autoScroll->stop();
        return;
    }
    if (ScrollRows(m_lastPoint.y() < GetHeaderOffset() ? -1 : 1)) {
        const QSignalBlocker block(m_vBar);
        m_vBar->setValue(GetVScrollState().position);
        Redraw(false, -1, true);
    }
}

void CCustomListWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    const int item = ItemFromPoint(ToCPoint(point));
    if (item != -1) OnDblClickItem(item, ColumnFromPoint(ToCPoint(point)));
}

void CCustomListWnd::OnDblClickItem(int item, int column) {
    // Qt sends this event in place of the second press, so a cell that opens no editor gets its
    // second click here.
    if (item == m_currentItem && BeginCellEdit(true, {})) return;
    OnClickItem(item, column);
}

void CCustomListWnd::wheelEvent(QWheelEvent* event) {
    // Accepted even at the end of the range, so the wheel does not go on to scroll the parent.
    event->accept();
    if (ScrollByWheel(event->angleDelta().y())) {
        const QSignalBlocker block(m_vBar);
        m_vBar->setValue(GetVScrollState().position);
        Redraw(false, -1, true);
    }
}

bool CCustomListWnd::HandleKeyEvent(QKeyEvent* event) {
    // As the key tables: a drag keeps the rows and cells it began on.
    if (GetItemCount() == 0 || IsMouseCaptured()) return false;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && (mods & Qt::KeypadModifier)) {
        const int step = KeypadStep(mods & Qt::AltModifier, mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
        if (step != 0) {
            if (StepCellInt(key == Qt::Key_Plus ? step : -step)) DrawItemRow(m_currentItem, true, false, -1);
            // Consumed even when the cell is no integer; without a modifier the key goes on as a
            // typed character.
            return true;
        }
    }
    int column = m_currentColumn;
    switch (key) {
    case Qt::Key_Left:
        // Hidden columns are passed over; when none is left, column keeps its value and the key is
        // still consumed.
        for (int j = m_currentColumn - 1; j >= 0 && m_currentColumn >= 1; --j)
            if (Column(j).visible) {
                column = j;
                break;
            }
        break;
    case Qt::Key_Right:
        if (m_currentColumn < GetColumnCount() - 1) column = m_currentColumn + 1;
        break;
    // A list that cannot move further leaves the key to its window.
    case Qt::Key_Up: return SelectPrevItem();
    case Qt::Key_Down: return SelectNextItem();
    default: break;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (column != m_currentColumn) {
            m_currentColumn = column;
            if (ScrollToColumn(column)) {
                RebuildHeader();
                Redraw(true, -1, true);
            } else {
                DrawItemRow(m_currentItem, true, false, -1);
            }
        }
        return true;
    }
    if (m_currentColumn < 0 || m_currentColumn >= GetColumnCount() || event->text().isEmpty()) return false;
    // Only a typed character is cell text: a chord with Ctrl or Alt never is.
    const bool typed = CCellEditRouter::IsTypedText(*event);
    const uint8_t flags = Column(m_currentColumn).flags;
    // OnCellChar has the first say; a character it refuses can still toggle, open a combo or start
    // an edit.
    if ((flags & kCellChar) && typed && OnCellChar(event->text().at(0))) return true;
    if (!typed) return false;
    if (key == Qt::Key_Space && (flags & kCellToggle)) return OnToggleCell(m_currentItem, m_currentColumn);
    if (key == Qt::Key_Space && (flags & kCellCombo)) return OnComboCell(false, m_currentItem, m_currentColumn);
    // From here a character opens the editor if none is open: Space with the present value
    // selected, another one as the start of a new text.
    if (!(flags & (kCellInt | kCellText))) return false;
    // A character reaching the list while its editor is open (typed in
    // another control of the window) belongs in the editor.
    if (m_popupEdit)
        QCoreApplication::sendEvent(m_popupEdit->Edit(), event);
    else
        BeginCellEdit(key == Qt::Key_Space, event->text());
    return true;
}

bool CCustomListWnd::BeginCellEdit(bool selectAll, const QString& typed) {
    if (m_currentColumn < 0 || m_currentColumn >= GetColumnCount() || m_popupEdit) return false;
    if (m_currentItem < 0 || m_currentItem >= GetItemCount()) return false;
    const uint8_t flags = Column(m_currentColumn).flags;
    if (!(flags & (kCellInt | kCellText))) return false;
    QString text;
    int limit = 0, value = 0;
    if (flags & kCellInt) {
        if (!ExchangeCellInt(false, value)) return false;
        if (selectAll) text = QString::number(value);
    } else {
        // Read even when a typed character replaces the text, because the call also supplies limit
        // and may refuse the cell.
        if (!ExchangeCellText(false, text, limit)) return false;
        if (!selectAll) text.clear();
    }
    // GetCellRect fails for a row out of view, so the cell is scrolled in first.
    EnsureCellVisible(m_currentItem, m_currentColumn);
    CRect cell;
    if (!GetCellRect(cell, m_currentItem, m_currentColumn)) return false;
    const QFont font = parentWidget() ? parentWidget()->font() : this->font();
    m_editAnchor.Take(GetItemArray(), m_currentItem);
    m_editColumn = m_currentColumn;
    m_popupEdit = new CChildEditDlg(this, this, &font);
    // The rectangle leaves out the separator pixel; adding 1 covers the full cell, so a column of
    // 80 gives an editor 80 wide.
    m_popupEdit->Show(QRect(cell.left, cell.top, cell.Width() + 1, cell.Height() + 1), selectAll, text, limit,
                      selectAll ? QString() : typed);
    return true;
}

void CCustomListWnd::CloseEditor() {
    if (!m_popupEdit) return;
    m_popupEdit->hide();
    // Deferred, because the call can come from the editor itself, as in OnEditAccepted; the
    // pointer is cleared before setFocus, so that focus changes find no editor.
    m_popupEdit->deleteLater();
    m_popupEdit = nullptr;
    setFocus();
}

void CCustomListWnd::OnEditAccepted() {
    const QString text = m_popupEdit->GetText();
    CloseEditor();
    // Written to the row the edit was opened on, whatever is current now;
    // nowhere when the list has come to show other rows.
    const int item = m_editAnchor.ItemNow(GetItemArray());
    if (item < 0 || item >= GetItemCount() || m_editColumn < 0 || m_editColumn >= GetColumnCount()) return;
    const int shownItem = m_currentItem, shownColumn = m_currentColumn;
    // ExchangeCellInt and ExchangeCellText work on the current cell, so the edited one is made
    // current for the write, and m_writtenItem tells EditedItem which it is.
    m_currentItem = m_writtenItem = item;
    m_currentColumn = m_editColumn;
    if (Column(m_currentColumn).flags & kCellInt) {
        // A long outside the int range is held at the nearest limit instead of wrapping.
        int value = int(std::clamp<long>(AtolHalfWidth(text.toStdString()), INT32_MIN, INT32_MAX));
        ExchangeCellInt(true, value);
    } else {
        QString written = text;
        int limit = 0;
        ExchangeCellText(true, written, limit);
    }
    m_writtenItem = -1;
    // Put back only if the write has not chosen another current item itself.
    if (m_currentItem == item) m_currentItem = shownItem;
    m_currentColumn = shownColumn;
    DrawItemRow(item, true, false, -1);
}

int CCustomListWnd::EditedItem() const {
    if (m_writtenItem >= 0) return m_writtenItem;
    const CBaseDataPtrArray* items = GetItemArray();
    return items ? items->GetCurrentIndex() : -1;
}

void CCustomListWnd::OnEditCancelled() { CloseEditor(); }

bool CCustomListWnd::OnEditKey(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    m_popupEdit->EndEdit();
    if (key == Qt::Key_Up)
        SelectPrevItem();
    else
        SelectNextItem();
    return true;
}

void CCustomListWnd::keyPressEvent(QKeyEvent* event) {
    if (!HandleKeyEvent(event)) QWidget::keyPressEvent(event);
}

bool CCustomListWnd::HandleInputMethod(QInputMethodEvent* event) {
    if (GetItemCount() == 0 || !isActiveWindow()) return false;
    if (m_currentColumn < 0 || m_currentColumn >= GetColumnCount()) return false;
    if (!(Column(m_currentColumn).flags & (kCellInt | kCellText))) return false;
    // A cell that refuses to open an editor swallows the composition.
    if (!m_popupEdit && !BeginCellEdit(false, {})) return true;
    QCoreApplication::sendEvent(m_popupEdit->Edit(), event);
    return true;
}

void CCustomListWnd::inputMethodEvent(QInputMethodEvent* event) {
    if (!HandleInputMethod(event)) QWidget::inputMethodEvent(event);
}

void CCustomListWnd::EditItemHeight() {
    std::string file, section;
    if (!GetIniLocation(file, section)) return;
    const int dpi = GetDpiInfo().screenDpi;
    CAnyValueDlg dlg(QString::fromUtf8("行の高さを変更"), {}, nullptr,
                     QString::fromUtf8("※初期値は %1 です。").arg(34 * dpi / 96), this);
    // The dialog takes 1 up to 100 scaled pixels; SetItemHeight then raises anything under 16
    // scaled pixels to that floor. At 144 DPI the default shown is 34 * 144 / 96 = 51.
    dlg.AddValue(QString::fromUtf8("高さ(&H) : "), QString::fromUtf8("ドット"), 1, 100 * dpi / 96, m_rowHeight);
    if (dlg.exec() == QDialog::Accepted && SetItemHeight(dlg.GetValue(0))) Relayout();
}

CChildComboDlg* CCustomListWnd::CreateCellCombo(QComboBox* box) {
    CloseCombo();
    m_popupCombo = new CChildComboDlg(this, this, box);
    return m_popupCombo;
}

void CCustomListWnd::ShowCellCombo(int item, int column) {
    // CreateCellCombo has to come first; without its popup there is nothing to place.
    if (!m_popupCombo) return;
    m_comboItem = item;
    m_comboColumn = column;
    m_comboAnchor.Take(GetItemArray(), item);
    EnsureCellVisible(item, column);
    CRect cell;
    if (GetCellRect(cell, item, column))
        m_popupCombo->ShowAt(QRect(cell.left, cell.top, cell.Width() + 1, cell.Height() + 1));
    else
        CloseCombo();
}

void CCustomListWnd::CloseCombo() {
    if (!m_popupCombo) return;
    m_popupCombo->hide();
    m_popupCombo->deleteLater();
    m_popupCombo = nullptr;
}

void CCustomListWnd::OnComboAccepted() {
    // Called while the popup still exists, so that its choice can be read. If the write has
    // already closed it through a refresh, CloseCombo finds nothing to do.
    if (const int item = m_comboAnchor.ItemNow(GetItemArray()); item >= 0) OnComboCell(true, item, m_comboColumn);
    CloseCombo();
    if (parentWidget()) parentWidget()->setFocus();
}

void CCustomListWnd::OnComboCancelled() {
    CloseCombo();
    if (parentWidget()) parentWidget()->setFocus();
}
