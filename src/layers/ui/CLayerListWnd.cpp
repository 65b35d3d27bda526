/*
 * Turns drawing and mouse input for the layer list into calls on CLayerListRules, which decides
 * what a cell shows and what a click or edit does; the base list supplies rows, columns, scrolling
 * and cell editors. Drawing runs from DrawCell through the rules' look and content to the painter,
 * and thumbnails are rendered by the panel's image editor. Clicks go to the rules first and reach
 * the base list only if the rules hand them on. While the rules report a paint in progress, mouse
 * moves and the left release bypass the base list.
 */
#include "layers/ui/CLayerListWnd.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ui/FrameCombos.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CImageEditor.h"
#include "layers/CLayerListRules.h"
#include "layers/CLayerPanel.h"
#include "undo/IUndoRedoView.h"

namespace {

// Splits a 0xRRGGBB value into its channels: 0x3399FF gives red 51, green 153, blue 255. Bits
// above the lower 24 are ignored, and ToRgb leaves them zero on the way back.
QColor ToQColor(uint32_t rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

uint32_t ToRgb(const QColor& c) { return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue()); }

CPoint ToCPoint(QPoint p) { return {p.x(), p.y()}; }

void DrawIcon(QPainter& dc, int icon, const QRect& rect, const QColor& text) {
    const QImage& image = GetCommandImageList().GetImage(icon);
    if (!image.isNull()) {
        // The icon keeps its own size and is centred: 16 pixels wide in a 24 pixel cell, it starts
        // 4 pixels from the left.
        dc.drawImage(rect.left() + (rect.width() - image.width()) / 2,
                     rect.top() + (rect.height() - image.height()) / 2, image);
        return;
    }
    // Without the icon set, a plain mark says the same.
    const int size = std::min(rect.width(), rect.height()) / 2;
    const QRect mark(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
    dc.setPen(text);
    // The visible mark is the only hollow one; locked and grouped are filled squares, and the
    // remaining icons filled circles.
    dc.setBrush(icon == CLayerListRules::kIconVisible ? QBrush(Qt::NoBrush) : QBrush(text));
    if (icon == CLayerListRules::kIconLocked || icon == CLayerListRules::kIconGrouped)
        dc.drawRect(mark);
    else
        dc.drawEllipse(mark);
}

}  // namespace

CLayerListWnd::CLayerListWnd(CLayerPanel& panel, CLayerListRules& rules, QWidget* parent)
    : CCustomListWnd(parent), m_panel(panel), m_rules(rules) {}

void CLayerListWnd::InitColumns() {
    const LayerColumnSpec* columns = GetLayerColumns();
    // DrawEmptyArea compares column positions with the LayerListColumn constants, so the table has
    // to list the columns in the order of those constants.
    for (int i = 0; i < LayerListColumn::kCount; ++i) {
        const LayerColumnSpec& c = columns[i];
        uint8_t flags = c.noDrag ? kNoDrag : 0;
        switch (c.cell) {
        case LayerColumnSpec::toggle: flags |= kCellToggle; break;
        case LayerColumnSpec::text: flags |= kCellText; break;
        case LayerColumnSpec::integer: flags |= kCellInt; break;
        case LayerColumnSpec::combo: flags |= kCellCombo; break;
        default: break;
        }
        AddColumn(c.id, c.width96, c.title, c.format, flags);
    }
    // Saved widths and the header come after the loop, once the full set of columns exists.
    LoadColumnWidths();
    RebuildHeader();
    m_currentColumn = LayerListColumn::kVisible;
}

void CLayerListWnd::RefreshList(bool redraw) {
    // Done before the CanDraw test, so a list that is off screen is still disabled when the panel
    // loses its view.
    EnableList(m_panel.GetView() != nullptr);
    if (!CanDraw()) return;
    // Push and pop must stay paired around Refresh; a return between them would leave redrawing
    // held back.
    if (!redraw) PushRedraw(false);
    Refresh();
    if (!redraw) PopRedraw();
}

const CBaseDataPtrArray* CLayerListWnd::GetItemArray() const {
    const CPage* page = m_rules.GetPage();
    return page ? &page->GetLayers() : nullptr;
}

bool CLayerListWnd::HasGroups() const {
    const CPage* page = m_rules.GetPage();
    for (int i = 0; page && i < page->GetLayerCount(); ++i)
        if (page->GetLayer(i)->IsGrouped()) return true;
    return false;
}

CCustomListLayout::CScrollState& CLayerListWnd::GetVScrollState() {
    CPage* page = m_panel.GetEditPage();
    // The result is a reference that callers can change, so it points into the edit page itself;
    // with no page, the base list's own state takes its place.
    return page ? page->GetLayerListScroll() : CCustomListWnd::GetVScrollState();
}

bool CLayerListWnd::GetIniLocation(std::string& file, std::string& section) const {
    file = "FloatWnd\\Layer.ini";
    section = "ListWnd";
    return true;
}

// ---- Drawing ----

void CLayerListWnd::DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) {
    const CPage* page = m_rules.GetPage();
    // The row may lie past the last layer, or there may be no page; both are dropped before
    // GetLayer is indexed.
    if (!page || item >= page->GetLayerCount()) return;
    const CLayer& layer = *page->GetLayer(item);
    const bool isEdit = item == page->GetEditLayerIndex();
    // Colours pass to and from the rules as 0xRRGGBB numbers, hence ToRgb on the way in and
    // ToQColor on the result.
    const LayerCellLook look = CLayerListRules::GetCellLook(
        layer, isEdit, layer.IsSelected(), column, ToRgb(SysColor(COLOR_HIGHLIGHT)), ToRgb(SysColor(COLOR_WINDOW)));
    const QColor back = ToQColor(look.back);
    if (column == LayerListColumn::kThumbnail) {
        DrawThumbnail(dc, item, rect, back);
    } else {
        dc.fillRect(rect, back);
        const LayerCellContent content = m_rules.GetCellContent(item, column);
        const QColor text = SysColor(look.highlightText ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        // A negative icon means none. Icon and text are tested separately, so a cell can have
        // both, with the text drawn over the icon.
        if (content.icon >= 0) DrawIcon(dc, content.icon, rect, text);
        if (!content.text.empty())
            DrawCellText(dc, QString::fromStdString(content.text), rect, look.highlightText, content.align);
    }
    if (state == 5) {
        dc.setPen(QPen(look.highlightText ? SysColor(COLOR_HIGHLIGHT) : SysColor(COLOR_WINDOWTEXT), 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, so the
        // shrink keeps the dotted border inside the cell.
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void CLayerListWnd::DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& rowColor) {
    // The outer frame takes the row colour and the inner one is black, each a pixel thick, so a 40
    // by 30 cell leaves a 36 by 26 picture. Frames and background are painted before the checks
    // below, so a missing engine or page still gives a framed blank.
    dc.setBrush(Qt::NoBrush);
    dc.setPen(rowColor);
    dc.drawRect(rect.adjusted(0, 0, -1, -1));
    dc.setPen(Qt::black);
    dc.drawRect(rect.adjusted(1, 1, -2, -2));
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    dc.fillRect(inner, SysColor(COLOR_WINDOW));
    CImageEditor* engine = m_panel.GetImageEditor();
    const CPage* page = m_rules.GetPage();
    if (!engine || !page || inner.isEmpty() || item < 0 || item >= page->GetLayerCount()) return;
    CDibSection32Bit dib;
    if (!dib.Create(inner.width(), inner.height())) return;
    const QColor window = SysColor(COLOR_WINDOW);
    // RGBTRIPLE stores blue first, so the channels go in the reverse of QColor's usual order.
    dib.FillRect(0, 0, inner.width(), inner.height(),
                 RGBTRIPLE{uint8_t(window.blue()), uint8_t(window.green()), uint8_t(window.red())});
    engine->DrawPageScaled(dib, CRect(0, 0, inner.width(), inner.height()), page->GetLayer(item)->GetPixels(), -1);
    dc.drawImage(inner.topLeft(), DibSectionToImage(dib));
}

void CLayerListWnd::DrawEmptyArea(QPainter& dc, const QRect& rect) {
    CCustomListWnd::DrawEmptyArea(dc, rect);
    // Finds the span from kUse to kAfterMode by adding up widths as the header lays them out,
    // starting after the expander when there are groups. x0 stays -1 if none of these columns is
    // showing.
    int x = HasGroups() ? m_expanderWidth : 0, x0 = -1, x1 = -1;
    for (int j = 0; j < GetColumnCount(); ++j) {
        const CColumnInfo& c = Column(j);
        // The scroll position is a column index: scrollable columns before it are off to the left
        // and take no width, while fixed columns always count.
        if (!c.visible || (j >= m_fixedColumnCount && j < GetHScrollState().position)) continue;
        if (j >= LayerListColumn::kUse && j <= LayerListColumn::kAfterMode) {
            if (x0 < 0) x0 = x - 1;
            x1 = x + c.width;
        }
        x += c.width;
    }
    if (x0 < 0 || !isEnabled()) return;
    const int h = dc.fontMetrics().height() + 2, l = h / 2, top = rect.top();
    // With x0 = 99, x1 = 220 and l = 8, the label is a trapezoid running from 99 to 219 at the top
    // and from 107 to 211 at the bottom. When the slanted sides would meet or cross, nothing is
    // drawn.
    if (x0 + l >= x1 - 1 - l) return;
    const QPoint corners[] = {{x0, top - 1}, {x1 - 1, top - 1}, {x1 - 1 - l, top + h - 1}, {x0 + l, top + h - 1}};
    dc.setPen(Qt::black);
    dc.setBrush(ToQColor(CLayerListRules::kFrameColumnBack));
    dc.drawPolygon(corners, 4);
    dc.drawText(QRect(x0 + l, top, x1 - l - (x0 + l), h), Qt::AlignCenter | Qt::TextSingleLine,
                QString::fromUtf8("レイヤアニメーション用"));
}

// ---- Input ----

bool CLayerListWnd::OnClickItem(int item, int column) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    unsigned modifiers = 0;
    if (keys & Qt::ControlModifier) modifiers |= CLayerListRules::kCtrl;
    if (keys & Qt::ShiftModifier) modifiers |= CLayerListRules::kShift;
    if (keys & Qt::AltModifier) modifiers |= CLayerListRules::kAlt;
    // Anything but Click::base means the rules have dealt with the click. Otherwise the base list
    // tries it, and ClickFallback runs only if the base declines, so the click counts as handled
    // on every path.
    if (m_rules.OnClickItem(item, column, modifiers) != CLayerListRules::Click::base) return true;
    if (!CCustomListWnd::OnClickItem(item, column)) m_rules.ClickFallback(item);
    return true;
}

void CLayerListWnd::OnDblClickItem(int item, int column) {
    // With no callback set, a double click on the thumbnail goes to the base list like one on
    // other columns.
    if (column == LayerListColumn::kThumbnail && m_thumbnailDoubleClick) {
        m_thumbnailDoubleClick();
        return;
    }
    // The name of another layer makes it the edit layer; the current one opens its editor.
    CCustomListWnd::OnDblClickItem(item, column);
}

void CLayerListWnd::OnRClickItem(int item, int) {
    // The rules see the click before the menu opens, so the menu works on the state they leave
    // behind.
    m_rules.OnRClickItem(item);
    if (m_contextMenu) m_contextMenu();
}

void CLayerListWnd::OnDragItems(int offset, int item) { m_rules.OnDragItems(offset, item); }

bool CLayerListWnd::OnToggleCell(int item, int column) { return m_rules.OnToggleCell(item, column); }

void CLayerListWnd::EndMouseHold() {
    m_rules.EndPaint();
    CCustomListWnd::EndMouseHold();
}

bool CLayerListWnd::ExchangeCellText(bool write, QString& text, int& limit) {
    // Only the name column is edited as text. With write set the editor's text goes to the layer;
    // otherwise the layer's name and its length limit go to the editor, and false means there is
    // nothing to edit.
    if (m_currentColumn != LayerListColumn::kName) return false;
    if (write) {
        m_rules.WriteName(m_currentItem, text.toStdString());
        return true;
    }
    std::string name;
    if (!m_rules.ReadName(m_currentItem, name)) return false;
    text = QString::fromStdString(name);
    limit = 256;
    return true;
}

bool CLayerListWnd::ExchangeCellInt(bool write, int& value) {
    if (m_currentColumn != LayerListColumn::kDelay) return false;
    if (!write) return m_rules.ReadDelay(m_currentItem, value);
    m_rules.WriteDelay(m_currentItem, value);
    return true;
}

bool CLayerListWnd::OnComboCell(bool apply, int item, int column) {
    // Called twice for one edit: first without apply to fill and show the combo, then with apply
    // to store the chosen row. A negative mode means the item has none, and both calls are
    // refused.
    if (column != LayerListColumn::kAfterMode || m_rules.GetAfterMode(item) < 0) return false;
    if (apply) {
        if (PopupCombo()) m_rules.ApplyAfterMode(item, PopupCombo()->GetComboBox()->currentIndex());
        return true;
    }
    QComboBox* box = CreateCellCombo()->GetComboBox();
    FillAfterModeCombo(box);
    box->setCurrentIndex(m_rules.GetAfterMode(item));
    ShowCellCombo(item, column);
    return true;
}

bool CLayerListWnd::SelectPrevItem() { return m_rules.SelectPrevItem(m_currentItem); }

bool CLayerListWnd::SelectNextItem() { return m_rules.SelectNextItem(m_currentItem); }

void CLayerListWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!m_rules.IsPainting()) {
        CCustomListWnd::mouseMoveEvent(event);
        return;
    }
    const int item = ItemFromPoint(ToCPoint(event->position().toPoint()));
    // A point off the rows gives a negative item and is skipped, but the paint goes on and resumes
    // when the pointer returns to a row.
    if (item >= 0) m_rules.PaintOver(item);
}

void CLayerListWnd::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button ends the paint; releasing another button during it still goes to the
    // base list.
    if (m_rules.IsPainting() && event->button() == Qt::LeftButton) {
        m_rules.EndPaint();
        return;
    }
    CCustomListWnd::mouseReleaseEvent(event);
}
