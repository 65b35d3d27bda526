/*
 * Draws the palette list and takes its input, asking CPaletteListRules for the texts, the row
 * colours and the meaning of clicks. UpdateList takes the current row from the rules' edit index
 * and refreshes the rows. Swatches are built as small indexed images and stored per palette in
 * m_shownSwatches, which lets a refresh after an edit show the former colours while auto update is
 * off. Input handlers try the rules first and turn to CCustomListWnd for what the rules leave
 * over.
 */
#include "palette/ui/CPaletteListWnd.h"

#include <QGuiApplication>
#include <QPainter>

#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection8Bit.h"
#include "palette/CPaletteListRules.h"
#include "palette/PaletteColorSearch.h"

namespace {

constexpr const char* kSettings = "FloatWnd\\Palette\\PaletteFrm.ini";
constexpr int kIconGrouped = 158;

// Red sits in bits 16 to 23, so 0xFF8000 gives 255, 128, 0; ToRgb packs the same layout.
QColor ToQColor(uint32_t rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

uint32_t ToRgb(const QColor& c) { return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue()); }

}  // namespace

CPaletteListWnd::CPaletteListWnd(CPaletteListRules& rules, QWidget* parent) : CCustomListWnd(parent), m_rules(rules) {}

void CPaletteListWnd::InitColumns() {
    const PaletteColumnSpec* columns = GetPaletteColumns();
    for (int i = 0; i < PaletteListColumn::kCount; ++i) {
        const PaletteColumnSpec& c = columns[i];
        // The cell kind picks the edit flag; a column of another kind keeps 0.
        uint8_t flags = 0;
        switch (c.cell) {
        case PaletteColumnSpec::toggle: flags = kCellToggle; break;
        case PaletteColumnSpec::text: flags = kCellText; break;
        case PaletteColumnSpec::integer: flags = kCellInt; break;
        default: break;
        }
        AddColumn(c.id, c.width96, c.title, c.format, flags);
    }
    // Saved widths are loaded once the columns exist and before the header is built, so the header
    // starts with them.
    LoadColumnWidths();
    RebuildHeader();
    m_currentColumn = PaletteListColumn::kName;
}

void CPaletteListWnd::UpdateList(bool redraw) {
    // Clearing comes before the early return below, so an update made off screen also drops the
    // stored pictures. UpdateAfterEdit sets m_keepSwatches to prevent it.
    if (redraw && !m_keepSwatches) m_shownSwatches.clear();
    EnableList(m_rules.GetView() != nullptr);
    if (!m_rules.GetView() || !CanDraw()) return;
    // A negative edit index becomes row 0.
    m_currentItem = std::max(0, m_rules.GetEditIndex());
    if (!redraw) PushRedraw(false);
    Refresh();
    if (!redraw) PopRedraw();
}

void CPaletteListWnd::UpdateAfterEdit() {
    // The flag holds for this one refresh. With auto update on it stays false, and the refresh
    // clears and rebuilds the swatches as usual.
    m_keepSwatches = !m_thumbnailAutoUpdate;
    UpdateList(true);
    m_keepSwatches = false;
}

void CPaletteListWnd::RefreshThumbnails() {
    // m_keepSwatches is false outside UpdateAfterEdit, so redrawing this one column makes
    // DrawSwatch build its pictures anew whatever the auto update setting is.
    if (m_rules.GetView()) Redraw(false, PaletteListColumn::kColor, false);
}

void CPaletteListWnd::ExchangeSettings(bool save) {
    CIniFile ini(kSettings);
    LoadSaveSettings(save, "ListWnd", ini);
    ini.ExchangeBool(save, "General", "ThumbnailAutoUpdate", m_thumbnailAutoUpdate);
    if (!save) ShowHeader(m_headerVisible);
}

const CBaseDataPtrArray* CPaletteListWnd::GetItemArray() const {
    const CRuvo2Data* data = m_rules.GetData();
    return data ? &data->GetPalettes() : nullptr;
}

bool CPaletteListWnd::HasGroups() const {
    for (int i = 0; i < m_rules.GetPaletteCount(); ++i)
        if (m_rules.Palette(i)->IsGrouped()) return true;
    return false;
}

CCustomListLayout::CScrollState& CPaletteListWnd::GetVScrollState() {
    CRuvo2Data* data = m_rules.GetData();
    // The reference leads into the document itself, so scrolling the list writes straight to the
    // position stored there. Without a document the base's own state stands in.
    return data ? data->GetPaletteListScroll() : CCustomListWnd::GetVScrollState();
}

bool CPaletteListWnd::GetIniLocation(std::string& file, std::string& section) const {
    file = kSettings;
    section = "ListWnd";
    return true;
}

// ---- Drawing ----

void CPaletteListWnd::DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) {
    if (!m_rules.Palette(item)) return;
    const bool edit = item == m_rules.GetEditIndex();
    // GetRowColor works on packed RGB values, so the system colours are packed on the way in and
    // the answer is unpacked.
    const QColor back =
        ToQColor(m_rules.GetRowColor(item, ToRgb(SysColor(COLOR_HIGHLIGHT)), ToRgb(SysColor(COLOR_WINDOW))));
    if (column == PaletteListColumn::kColor) {
        DrawSwatch(dc, item, rect, back);
    } else {
        dc.fillRect(rect, back);
        if (column == PaletteListColumn::kGroup && m_rules.Palette(item)->IsGrouped()) {
            const QImage& image = GetCommandImageList().GetImage(kIconGrouped);
            if (!image.isNull())
                dc.drawImage(rect.left() + (rect.width() - image.width()) / 2,
                             rect.top() + (rect.height() - image.height()) / 2, image);
        }
        const std::string text = m_rules.GetCellText(item, column);
        if (!text.empty())
            DrawCellText(dc, QString::fromStdString(text), rect, edit, column == PaletteListColumn::kDelay ? 2 : 0);
    }
    if (state == 5) {
        dc.setPen(QPen(edit ? SysColor(COLOR_HIGHLIGHT) : SysColor(COLOR_WINDOW), 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        // With a one pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, so the right and bottom edges are pulled in to stay inside the cell.
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Works from the outside in: a frame in the row's colour, a black frame, then the picture. Each
// frame takes one pixel per side, so a 20 by 20 cell leaves 16 by 16 for the picture.
void CPaletteListWnd::DrawSwatch(QPainter& dc, int item, const QRect& rect, const QColor& rowColor) {
    dc.setBrush(Qt::NoBrush);
    dc.setPen(rowColor);
    dc.drawRect(rect.adjusted(0, 0, -1, -1));
    dc.setPen(Qt::black);
    dc.drawRect(rect.adjusted(1, 1, -2, -2));
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    dc.fillRect(inner, SysColor(COLOR_WINDOW));
    const CRuvo2Palette* palette = m_rules.Palette(item);
    if (!palette || inner.isEmpty()) return;
    // The map lookup adds a null image for a palette not drawn before, so such a swatch is built
    // even while the others are kept. If the build fails, the window colour filled above stays
    // visible.
    QImage& shown = m_shownSwatches[palette];
    if (!m_keepSwatches || shown.isNull()) shown = BuildSwatch(*palette);
    if (!shown.isNull()) dc.drawImage(inner, shown);
}

// Copies the cell's pixels as colour indices and puts the palette's colours in the image's colour
// table. Entries past the smaller of the palette's and the document's colour counts stay black:
// with 16 and 256, that is 16 to 255.
QImage CPaletteListWnd::BuildSwatch(const CRuvo2Palette& palette) const {
    CDibSection8Bit dib;
    if (!BuildCellDib(dib)) return {};
    QImage image(16, 16, QImage::Format_Indexed8);
    QList<QRgb> table(256, qRgb(0, 0, 0));
    const int count = std::min(palette.GetColorCount(), m_rules.GetData()->GetColorCount());
    for (int i = 0; i < count && i < 256; ++i) {
        const uint8_t* c = palette.GetColor(i);
        // The stored bytes run blue, green, red, while qRgb takes red first.
        table[i] = qRgb(c[2], c[1], c[0]);
    }
    image.setColorTable(table);
    // Reads 16 bytes from each of 16 rows, so the DIB must be at least that large.
    for (int y = 0; y < 16; ++y) std::copy(dib.GetRow(y), dib.GetRow(y) + 16, image.scanLine(y));
    return image;
}

// ---- Input ----

bool CPaletteListWnd::OnClickItem(int item, int column) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    unsigned modifiers = 0;
    if (keys & Qt::ControlModifier) modifiers |= CPaletteListRules::kCtrl;
    if (keys & Qt::ShiftModifier) modifiers |= CPaletteListRules::kShift;
    if (keys & Qt::AltModifier) modifiers |= CPaletteListRules::kAlt;
    // The rules see the click first. Only Click::base passes it to the list base, and a click the
    // base declines ends in ClickFallback.
    if (m_rules.OnClickItem(item, column, modifiers) != CPaletteListRules::Click::base) {
        if (column == -2) UpdateList(true);
        return true;
    }
    if (!CCustomListWnd::OnClickItem(item, column)) m_rules.ClickFallback(item);
    return true;
}

void CPaletteListWnd::OnDblClickItem(int item, int column) {
    // A double click on a swatch ends here even when no callback is set; a row without a palette
    // goes on to the base.
    if (column == PaletteListColumn::kColor && m_rules.Palette(item)) {
        if (m_properties) m_properties();
        return;
    }
    CCustomListWnd::OnDblClickItem(item, column);
}

void CPaletteListWnd::OnRClickItem(int item, int) {
    // The rules handle the row before the menu opens, so its commands meet the selection they
    // leave.
    m_rules.OnRClickItem(item);
    if (m_contextMenu) m_contextMenu();
}

void CPaletteListWnd::OnDragItems(int offset, int item) { m_rules.OnDragItems(offset, item); }

bool CPaletteListWnd::OnToggleCell(int item, int column) {
    if (!m_rules.OnToggleCell(item, column)) return false;
    if (column == -2) UpdateList(true);
    return true;
}

// Serves both directions: write hands the edited text to the rules, otherwise text and its length
// limit are filled in. False means the current column has no text to edit or the name could not be
// read.
bool CPaletteListWnd::ExchangeCellText(bool write, QString& text, int& limit) {
    if (m_currentColumn != PaletteListColumn::kName) return false;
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

bool CPaletteListWnd::ExchangeCellInt(bool write, int& value) {
    // Only the delay column holds a number; ExchangeCellText answers for the name column in the
    // same way.
    if (m_currentColumn != PaletteListColumn::kDelay) return false;
    if (!write) return m_rules.ReadDelay(m_currentItem, value);
    m_rules.WriteDelay(m_currentItem, value);
    return true;
}

bool CPaletteListWnd::SelectPrevItem() { return m_rules.SelectPrevItem(m_currentItem); }

bool CPaletteListWnd::SelectNextItem() { return m_rules.SelectNextItem(m_currentItem); }
