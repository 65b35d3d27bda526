/*
 * Presents the pages of the panel's document as rows of a CCustomListWnd. The base calls the
 * overrides here to draw cells, handle input and edit values; they pass the decisions to
 * CPageListRules and read the document through CPagePanel, so this class keeps little state of its
 * own. Text and integer edits work on m_currentItem and m_currentColumn, while combo edits are
 * told their cell. Pop-up edits come in two calls, first to open and later to apply. Without a
 * document the item array is null and the list is disabled.
 */
#include "layers/ui/CPageListWnd.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>

#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ui/FrameCombos.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CImageEditor.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CPageListRules.h"
#include "layers/CPagePanel.h"
#include "palette/ui/CPaletteComboBox.h"

namespace {

// Colours in the rules are packed as 0xRRGGBB, red highest, unlike a COLORREF: 0xFF8000 is red
// 255, green 128, blue 0. ToRgb is the inverse, leaving out alpha.
QColor ToQColor(uint32_t rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

uint32_t ToRgb(const QColor& c) { return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue()); }

}  // namespace

CPageListWnd::CPageListWnd(CPagePanel& panel, CPageListRules& rules, QWidget* parent)
    : CCustomListWnd(parent), m_panel(panel), m_rules(rules) {}

void CPageListWnd::InitColumns() {
    const LayerColumnSpec* columns = GetPageColumns();
    for (int i = 0; i < PageListColumn::kCount; ++i) {
        const LayerColumnSpec& c = columns[i];
        // Each column's cell kind becomes the flag that tells the base which editor to offer;
        // kinds outside the switch get none.
        uint8_t flags = c.noDrag ? kNoDrag : 0;
        switch (c.cell) {
        case LayerColumnSpec::toggle: flags |= kCellToggle; break;
        case LayerColumnSpec::text: flags |= kCellText; break;
        case LayerColumnSpec::integer: flags |= kCellInt; break;
        case LayerColumnSpec::combo: flags |= kCellCombo; break;
        default: break;
        }
        // The destination columns also take typed characters, which reach the rules through
        // OnCellChar.
        if (i == PageListColumn::kDestX || i == PageListColumn::kDestY) flags |= kCellChar;
        AddColumn(c.id, c.width96, c.title, c.format, flags);
    }
    // The visibility may have been chosen before the columns existed, so the stored flag is
    // applied here, ahead of RebuildHeader.
    Column(PageListColumn::kIndex).visible = m_indexVisible;
    LoadColumnWidths();
    // The first two columns stay in place when the list scrolls sideways; DrawEmptyArea relies on
    // the same count.
    m_fixedColumnCount = 2;
    RebuildHeader();
    m_currentColumn = PageListColumn::kName;
}

void CPageListWnd::SetIndexColumnVisible(bool visible) {
    m_indexVisible = visible;
    // Before InitColumns there is no such column yet; m_indexVisible then carries the choice until
    // it runs.
    if (GetColumnCount() > PageListColumn::kIndex) Column(PageListColumn::kIndex).visible = visible;
    RebuildHeader();
    RefreshList(true);
}

void CPageListWnd::RefreshList(bool redraw) {
    // Done before the CanDraw test, so even an undrawn list is enabled or disabled with its view.
    EnableList(m_panel.GetView() != nullptr);
    if (!CanDraw()) return;
    // The current row follows the edit page; a negative index, meaning no edit page, becomes row
    // 0.
    if (m_panel.GetData()) m_currentItem = std::max(0, m_rules.GetEditIndex());
    // With redraw false the refresh still updates the list, but painting is held back until the
    // matching PopRedraw.
    if (!redraw) PushRedraw(false);
    Refresh();
    if (!redraw) PopRedraw();
}

const CBaseDataPtrArray* CPageListWnd::GetItemArray() const {
    const CRuvo2Data* data = m_panel.GetData();
    return data ? &data->GetPages() : nullptr;
}

bool CPageListWnd::HasGroups() const {
    // One grouped page is enough: the answer decides whether room for the expanders is kept to the
    // left of the columns.
    for (int i = 0; i < m_rules.GetPageCount(); ++i)
        if (m_rules.Page(i)->IsGrouped()) return true;
    return false;
}

CCustomListLayout::CScrollState& CPageListWnd::GetVScrollState() {
    CRuvo2Data* data = m_panel.GetData();
    // The scroll state lives in the document, so switching between documents brings each back to
    // its own position; without one the base's state serves.
    return data ? data->GetPageListScroll() : CCustomListWnd::GetVScrollState();
}

bool CPageListWnd::GetIniLocation(std::string& file, std::string& section) const {
    // The same file and section that CPageDlg::ExchangeSettings uses for the list, so the two must
    // be changed together.
    file = "FloatWnd\\Page.ini";
    section = "ListWnd";
    return true;
}

// ---- Drawing ----

void CPageListWnd::DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) {
    const CPage* page = m_rules.Page(item);
    // A row may be asked for after its page has gone; it is then left undrawn.
    if (!page) return;
    const LayerCellLook look =
        CPageListRules::GetCellLook(*page, item == m_rules.GetEditIndex(), page->IsSelected(), column,
                                    ToRgb(SysColor(COLOR_HIGHLIGHT)), ToRgb(SysColor(COLOR_WINDOW)));
    const QColor back = ToQColor(look.back);
    if (column == PageListColumn::kThumbnail) {
        DrawThumbnail(dc, item, rect, back);
    } else {
        dc.fillRect(rect, back);
        // A cell may have an icon, text or both; the text is drawn last and so lies on top.
        const LayerCellContent content = m_rules.GetCellContent(item, column);
        const QColor text = SysColor(look.highlightText ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        if (content.icon >= 0) {
            const QImage& image = GetCommandImageList().GetImage(content.icon);
            if (!image.isNull()) {
                dc.drawImage(rect.left() + (rect.width() - image.width()) / 2,
                             rect.top() + (rect.height() - image.height()) / 2, image);
            } else {
                // Stands in for a missing icon with a centred square half the cell's shorter side:
                // a 20 by 16 cell gets 8 by 8.
                const int size = std::min(rect.width(), rect.height()) / 2;
                dc.fillRect(QRect(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size), text);
            }
        }
        if (!content.text.empty())
            DrawCellText(dc, QString::fromStdString(content.text), rect, look.highlightText, content.align);
    }
    if (state == 5) {
        dc.setPen(QPen(look.highlightText ? SysColor(COLOR_HIGHLIGHT) : SysColor(COLOR_WINDOW), 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it
        // is shrunk by one to stay inside the cell.
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void CPageListWnd::DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& rowColor) {
    dc.setBrush(Qt::NoBrush);
    dc.setPen(rowColor);
    // Two nested one-pixel frames, the outer in the row's colour and the inner black, leave the
    // picture two pixels in on every side: a 64 by 48 cell has a 60 by 44 interior.
    dc.drawRect(rect.adjusted(0, 0, -1, -1));
    dc.setPen(Qt::black);
    dc.drawRect(rect.adjusted(1, 1, -2, -2));
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    dc.fillRect(inner, SysColor(COLOR_WINDOW));
    CImageEditor* engine = m_panel.GetImageEditor();
    const CPage* page = m_rules.Page(item);
    const uint8_t* pixels = page && engine ? engine->GetShownImage(*page) : nullptr;
    // With no engine, no pixels or no room, the cell keeps its frame and blank background.
    if (!engine || !pixels || inner.isEmpty()) return;
    CDibSection32Bit dib;
    if (!dib.Create(inner.width(), inner.height())) return;
    const QColor window = SysColor(COLOR_WINDOW);
    // The bitmap starts in the window colour, so whatever the page does not cover matches the
    // cell. RGBTRIPLE lists blue first.
    dib.FillRect(0, 0, inner.width(), inner.height(),
                 RGBTRIPLE{uint8_t(window.blue()), uint8_t(window.green()), uint8_t(window.red())});
    engine->DrawPageScaled(dib, CRect(0, 0, inner.width(), inner.height()), pixels, *page);
    dc.drawImage(inner.topLeft(), DibSectionToImage(dib));
}

void CPageListWnd::DrawEmptyArea(QPainter& dc, const QRect& rect) {
    CCustomListWnd::DrawEmptyArea(dc, rect);
    // Finds the span of the visible columns from kUse to kAfterMode: x runs along the left edges,
    // x0 keeps the start of the first match and x1 the end of the last. A negative x0 means none
    // was found.
    int x = HasGroups() ? m_expanderWidth : 0, x0 = -1, x1 = -1;
    for (int j = 0; j < GetColumnCount(); ++j) {
        const CColumnInfo& c = Column(j);
        // The scroll position counts columns: with two fixed columns and position 4, columns 2 and
        // 3 are scrolled out and add no width, while 0 and 1 still count.
        if (!c.visible || (j >= m_fixedColumnCount && j < GetHScrollState().position)) continue;
        if (j >= PageListColumn::kUse && j <= PageListColumn::kAfterMode) {
            if (x0 < 0) x0 = x - 1;
            x1 = x + c.width;
        }
        x += c.width;
    }
    if (x0 < 0 || !isEnabled()) return;
    // Each slanted side moves in by h, half the label's height: a font height of 16 gives a label
    // 18 high and h = 9.
    const int cy = dc.fontMetrics().height(), h = (cy + 2) / 2, top = rect.top();
    // The slants would meet or cross, so no label is drawn. With h = 9 and x0 = 100, an x1 of 119
    // is too narrow (109 against 109) and 120 just fits.
    if (x0 + h >= x1 - h - 1) return;
    const QPoint corners[] = {{x0, top - 1}, {x1 - 1, top - 1}, {x1 - h - 1, top + cy + 1}, {x0 + h, top + cy + 1}};
    dc.setPen(Qt::black);
    dc.setBrush(ToQColor(CPageListRules::kFrameColumnBack));
    dc.drawPolygon(corners, 4);
    dc.drawText(QRect(x0 + h, top, x1 - h - 1 - (x0 + h), cy + 2), Qt::AlignCenter | Qt::TextSingleLine,
                QString::fromUtf8("ページアニメーション用"));
}

// ---- Input ----

// A double click on a destination cell brings up the destination window.
void CPageListWnd::OnDblClickItem(int item, int column) {
    if (column == PageListColumn::kThumbnail) {
        if (m_thumbnailDoubleClick) m_thumbnailDoubleClick();
        return;
    }
    if (column == PageListColumn::kDestX || column == PageListColumn::kDestY) {
        CPageDestImageWnd* destination = BuildPageDestImageWnd();
        // If there is no destination window or it has no panel, the double click falls through to
        // the base.
        if (IPageDestPanel* panel = destination ? destination->GetPanel() : nullptr) {
            panel->ShowPanel();
            return;
        }
    }
    CCustomListWnd::OnDblClickItem(item, column);
}

bool CPageListWnd::OnClickItem(int item, int column) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    unsigned modifiers = 0;
    if (keys & Qt::ControlModifier) modifiers |= CLayerListRules::kCtrl;
    if (keys & Qt::ShiftModifier) modifiers |= CLayerListRules::kShift;
    if (keys & Qt::AltModifier) modifiers |= CLayerListRules::kAlt;
    // The rules see the click first. Only when they answer base does the list's own handling run,
    // and ClickFallback follows if that declines too, so the click is reported as handled in every
    // case.
    if (m_rules.OnClickItem(item, column, modifiers) != CPageListRules::Click::base) return true;
    if (!CCustomListWnd::OnClickItem(item, column)) m_rules.ClickFallback(item);
    return true;
}

void CPageListWnd::OnRClickItem(int item, int) {
    // Runs before the menu opens, so the menu appears over whatever state the rules leave.
    m_rules.OnRClickItem(item);
    if (m_contextMenu) m_contextMenu();
}

void CPageListWnd::OnDragItems(int offset, int item) { m_rules.OnDragItems(offset, item); }

bool CPageListWnd::OnCellChar(QChar c) {
    // Characters from 0x80 up are refused before the cast, which could not hold them in a char
    // without changing them.
    return c.unicode() < 0x80 && m_rules.OnCellChar(m_currentItem, m_currentColumn, char(c.unicode()));
}

bool CPageListWnd::OnToggleCell(int item, int column) { return m_rules.OnToggleCell(item, column); }

bool CPageListWnd::ExchangeCellText(bool write, QString& text, int& limit) {
    // Only the name is edited as text. Reading also sets the length limit of 256, and a failed
    // read returns false with text and limit untouched.
    if (m_currentColumn != PageListColumn::kName) return false;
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

bool CPageListWnd::ExchangeCellInt(bool write, int& value) {
    if (!write) return m_rules.ReadInt(m_currentItem, m_currentColumn, value);
    return m_rules.WriteInt(m_currentItem, m_currentColumn, value);
}

bool CPageListWnd::OnComboCell(bool apply, int item, int column) {
    if (column == PageListColumn::kPalette) return OnPaletteCell(apply, item);
    // A negative after mode means the page has none to choose, so no list opens.
    if (column != PageListColumn::kAfterMode || m_rules.GetAfterMode(item) < 0) return false;
    if (apply) {
        // The pop-up may already be gone when the choice is applied; nothing is written then, but
        // the call still counts as handled.
        if (PopupCombo()) m_rules.ApplyAfterMode(item, PopupCombo()->GetComboBox()->currentIndex());
        return true;
    }
    QComboBox* box = CreateCellCombo()->GetComboBox();
    FillAfterModeCombo(box);
    // The items must be in place first, since a QComboBox cannot select an index it does not have
    // yet.
    box->setCurrentIndex(m_rules.GetAfterMode(item));
    ShowCellCombo(item, column);
    return true;
}

bool CPageListWnd::SelectPrevItem() { return m_rules.SelectPrevItem(m_currentItem); }

bool CPageListWnd::SelectNextItem() { return m_rules.SelectNextItem(m_currentItem); }

// Opens only with per-page palettes; the palettes of the document with the
// page's own selected.
bool CPageListWnd::OnPaletteCell(bool apply, int item) {
    if (!m_rules.CanEditPalette(item)) return false;
    if (apply) {
        if (PopupCombo()) m_rules.ApplyPalette(item, PopupCombo()->GetComboBox()->currentIndex());
        return true;
    }
    auto* box = new CPaletteComboBox;
    // The palettes are loaded before the page's own is selected, for the same reason as in
    // OnComboCell.
    box->SetData(m_panel.GetData());
    box->setCurrentIndex(m_rules.GetPaletteIndex(item));
    // Scales a width of 130 pixels at 96 dpi to the screen: at 144 dpi it becomes 195.
    box->view()->setMinimumWidth(logicalDpiX() * 130 / 96);
    CreateCellCombo(box);
    ShowCellCombo(item, PageListColumn::kPalette);
    return true;
}
