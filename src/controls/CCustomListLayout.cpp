/*
 * Keeps the geometry and state of a column list without drawing anything: it maps points to items
 * and columns, cells to rectangles, and settings to sizes. Items come from the virtual
 * GetItemArray; the row map turns them into rows and must be rebuilt when items or open groups
 * change, before rows are counted, scrolled or hit-tested. Both scroll positions count whole rows
 * or columns, not pixels. Functions that scroll or drag return whether something moved, and the
 * caller then redraws.
 */
#include "controls/CCustomListLayout.h"

#include <algorithm>

#include "core/CBaseDataPtrArray.h"
#include "core/CIniFile.h"
#include "core/DpiInfo.h"

namespace {

constexpr int kMaxColumnWidth = 10000;

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

bool ParseWidth(const std::string& piece, int& width) {
    // Five characters at most keep value below 100000, so it cannot overflow before the limit is
    // tested; signs and spaces are refused, and width is left alone on failure.
    if (piece.empty() || piece.size() > 5) return false;
    int value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxColumnWidth) return false;
    width = value;
    return true;
}

}  // namespace

CCustomListLayout::CCustomListLayout() {
    SetMetrics();
    // Set here and not in SetMetrics, because a second SetMetrics must not throw away a row height
    // read from the settings.
    m_rowHeight = ScaleByDpi(34);
}

void CCustomListLayout::SetMetrics() {
    m_expanderWidth = ScaleByDpi(16);
    m_childExpanderWidth = ScaleByDpi(32);
    m_headerHeight = ScaleByDpi(16);
}

void CCustomListLayout::AddColumn(int id, int width96, const std::string& title, int format, uint8_t flags) {
    m_columns.push_back({format, ScaleByDpi(width96), title, id, flags, true});
}

bool CCustomListLayout::IsColumnShown(int index) {
    // Fixed columns stay put while the others scroll by whole columns: with one fixed column and
    // position 3, columns 0, 3, 4 and on are shown while 1 and 2 are skipped.
    return Column(index).visible && (index < m_fixedColumnCount || index >= GetHScrollState().position);
}

int CCustomListLayout::GetItemCount() const {
    const CBaseDataPtrArray* items = GetItemArray();
    return items ? items->GetSize() : 0;
}

bool CCustomListLayout::IsChildItem(int item) const {
    return item >= 0 && item < GetItemCount() && GetItemArray()->IsGrouped(item);
}

bool CCustomListLayout::IsItemSelected(int item) const {
    return item >= 0 && item < GetItemCount() && GetItemArray()->GetAt(item)->IsSelected();
}

bool CCustomListLayout::IsGroupOpen(int item) const {
    return item >= 0 && item < GetItemCount() && GetItemArray()->GetAt(item)->IsGroupOpen();
}

bool CCustomListLayout::IsGroupHeader(int item) const {
    return item >= 0 && item < GetItemCount() && GetItemArray()->IsGroupHead(item);
}

void CCustomListLayout::RebuildRowMap() { m_rows.Rebuild(GetItemArray(), HasGroups()); }

int CCustomListLayout::GetFirstColumnX(int item) const {
    if (!HasGroups()) return 0;
    return IsChildItem(item) ? m_childExpanderWidth : m_expanderWidth;
}

bool CCustomListLayout::UpdateScrollStates() {
    CScrollState& h = GetHScrollState();
    h.minimum = m_fixedColumnCount;
    h.maximum = GetColumnCount() - 1;
    // The minimum is applied last, so a list whose columns are all fixed, where the maximum is
    // below the minimum, still gets a position of m_fixedColumnCount.
    h.position = std::max(h.minimum, std::min(h.position, h.maximum));

    CScrollState& v = GetVScrollState();
    const int fit = std::max(1, GetDibHeight() / m_rowHeight);
    const int rows = GetRowCount();
    if (rows == 0) return true;
    // A change of the bar alters the client width, so only the flag is flipped here and the range
    // waits for a second call. With 10 rows and room for 4, the first call shows the bar and the
    // second sets maximum to 6.
    if (!v.visible && fit < rows) {
        v.visible = true;
        return false;
    }
    if (v.visible && rows <= fit) {
        v.visible = false;
        return false;
    }
    v.minimum = 0;
    v.maximum = v.visible ? rows - fit : 0;
    v.position = Clamp(v.position, 0, v.maximum);
    return true;
}

int CCustomListLayout::RowFromPoint(CPoint point) {
    const int row = GetVScrollState().position + (point.y - GetHeaderOffset()) / m_rowHeight;
    return row >= 0 && row < GetRowCount() ? row : -1;
}

int CCustomListLayout::ItemFromPoint(CPoint point, int* rowOut) {
    const int row = RowFromPoint(point);
    if (rowOut) *rowOut = row;
    return row == -1 ? -1 : ItemOfRow(row);
}

int CCustomListLayout::ColumnFromPoint(CPoint point) {
    const int item = ItemFromPoint(point);
    if (item == -1) return kNoColumn;
    // Tested before the cells, since a header's expander strip lies left of its first column; in a
    // child or ungrouped row the same strip gives kNoColumn.
    if (HasGroups() && point.x < m_expanderWidth && IsGroupHeader(item)) return kExpanderColumn;
    int x = GetFirstColumnX(item);
    for (int j = 0; j < GetColumnCount(); ++j) {
        if (!IsColumnShown(j)) continue;
        if (x >= GetDibWidth()) return kNoColumn;
        if (point.x >= x && point.x < x + Column(j).width) return j;
        x += Column(j).width;
    }
    return kNoColumn;
}

int CCustomListLayout::GetVisibleRowCount() {
    // Rounds up to count a row cut off at the bottom, which must be drawn too: 100 pixels at 34 a
    // row give 3, while UpdateScrollStates rounds down to 2 for the range.
    const int touching = (std::max(0, GetDibHeight()) + m_rowHeight - 1) / m_rowHeight;
    return std::max(0, std::min(touching, GetRowCount() - GetVScrollState().position));
}

bool CCustomListLayout::GetRowTop(int item, int& y) {
    const int pos = GetVScrollState().position;
    const int end = pos + GetVisibleRowCount();
    for (int row = std::max(0, pos); row < end; ++row) {
        if (ItemOfRow(row) == item) {
            y = (row - pos) * m_rowHeight;
            return true;
        }
    }
    return false;
}

bool CCustomListLayout::GetCellRect(CRect& rect, int item, int column) {
    if (column < 0 || column >= GetColumnCount() || !Column(column).visible) return false;
    int top = 0;
    // Item -1 asks for the column's horizontal place alone, as ScrollToColumn does, so no row has
    // to be in view.
    if (item != -1 && !GetRowTop(item, top)) return false;
    const int y = GetHeaderOffset() + top;
    int x = item == -1 ? (HasGroups() ? m_expanderWidth : 0) : GetFirstColumnX(item);
    for (int j = 0; j < column; ++j)
        if (IsColumnShown(j)) x += Column(j).width;
    rect.SetRect(x, y, x + Column(column).width - 1, y + m_rowHeight - 1);
    return true;
}

bool CCustomListLayout::ScrollToColumn(int column) {
    if (column < m_fixedColumnCount || column >= GetColumnCount()) return false;
    CScrollState& h = GetHScrollState();
    const int old = h.position;
    if (column < h.position) {
        h.position = Clamp(column, h.minimum, h.maximum);
    } else {
        CRect rect;
        auto fits = [&] { return GetCellRect(rect, -1, column) && rect.right < m_clientWidth; };
        if (fits()) return false;
        // Columns differ in width, so the position moves one column at a time until the right edge
        // fits. It stops at column itself at the latest, where a column too wide for the window
        // shows from its left edge.
        while (h.position < column) {
            ++h.position;
            if (fits()) break;
        }
    }
    return h.position != old;
}

bool CCustomListLayout::EnsureItemVisible(int item) {
    bool changed = false;
    if (IsChildItem(item)) {
        const CBaseDataPtrArray* items = GetItemArray();
        CBaseData* head = items->GetAt(items->FindGroupHead(item));
        // Members of a closed group have no row, so the group is opened and the map and scroll
        // range are renewed before RowOfItem is asked.
        if (!head->IsGroupOpen()) {
            head->SetGroupOpen(true);
            RebuildRowMap();
            UpdateScrollBars(true);
            changed = true;
        }
    }
    CScrollState& v = GetVScrollState();
    const int row = m_rows.RowOfItem(item);
    if (v.visible && row != -1) {
        const int old = v.position;
        const int fit = GetDibHeight() / m_rowHeight;
        // Scrolls no further than needed: from position 2 with room for 5 rows, row 9 gives 9 - 5
        // + 1 = 5, which makes it the last whole row.
        if (row < v.position)
            v.position = row;
        else if (row >= v.position + fit)
            v.position = row - fit + 1;
        v.position = Clamp(v.position, v.minimum, v.maximum);
        changed = changed || v.position != old;
    }
    return changed;
}

bool CCustomListLayout::ScrollRows(int rows) {
    CScrollState& v = GetVScrollState();
    const int old = v.position;
    v.position = Clamp(v.position + rows, v.minimum, v.maximum);
    return v.position != old;
}

bool CCustomListLayout::ScrollByWheel(int delta) { return GetVScrollState().visible && ScrollRows(-(delta / 120)); }

int CCustomListLayout::KeypadStep(bool alt, bool ctrl, bool shift) {
    if (alt) return 1;
    if (ctrl) return 5;
    return shift ? 10 : 0;
}

bool CCustomListLayout::StepCellInt(int delta) {
    if (m_currentColumn < 0 || m_currentColumn >= GetColumnCount()) return false;
    if (!(Column(m_currentColumn).flags & kCellInt)) return false;
    int value = 0;
    if (!ExchangeCellInt(false, value)) return false;
    value += delta;
    return ExchangeCellInt(true, value);
}

// Counts items, not rows. With 5 items and the last one current, step 1 gives 5, which wraps to 0
// or, without the loop setting, yields -1; an overshoot lands on the end item, however large.
int CCustomListLayout::StepTarget(int step) const {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || items->GetSize() == 0) return -1;
    const int next = items->GetCurrentIndex() + step;
    if (next >= 0 && next < items->GetSize()) return next;
    if (!IsUpDownLoop()) return -1;
    return next < 0 ? items->GetSize() - 1 : 0;
}

void CCustomListLayout::BeginDrag(int item, int row) {
    m_draggedItem = item;
    m_draggedIsChild = IsChildItem(item);
    m_startRow = m_lastTargetRow = row;
    m_dragOffset = 0;
}

bool CCustomListLayout::UpdateDragTarget(int row) {
    if (row == -1 || row == m_lastTargetRow) return false;
    m_lastTargetRow = row;
    // Each preview starts from the real order again, so offset is the whole distance from
    // m_startRow and not a step from the last preview; MoveUp and MoveDown then shift the rows of
    // this fresh map.
    RebuildRowMap();
    const int offset = m_rows.GetMoveOffset(m_startRow, row);
    if (offset == 0) {
        if (m_dragOffset == 0) return false;
        m_dragOffset = 0;
        return true;
    }
    std::vector<unsigned> rows = CollectDragRows();
    const int moved = offset < 0 ? -m_rows.MoveUp(rows, -offset) : m_rows.MoveDown(rows, offset);
    if (moved == 0) return false;
    m_dragOffset = moved;
    return true;
}

std::vector<unsigned> CCustomListLayout::CollectDragRows() const {
    std::vector<unsigned> rows;
    auto take = [&](int row) {
        const int item = ItemOfRow(row);
        if (item == m_currentItem || IsItemSelected(item)) rows.push_back(unsigned(row));
    };
    // A dragged top-level row takes along the other selected top-level rows, a dragged member only
    // those of its own group, so one drag never mixes the two levels.
    if (!m_draggedIsChild) {
        for (int row = 0; row < GetRowCount(); ++row)
            if (!IsChildItem(ItemOfRow(row))) take(row);
    } else if (m_startRow >= 0 && m_startRow < GetRowCount()) {
        const int head = m_rows.FindGroupHead(m_startRow);
        for (int row = head + 1; row <= head + m_rows.CountChildren(head); ++row) take(row);
    }
    return rows;
}

bool CCustomListLayout::ParseColumnWidths(const std::string& text) {
    std::vector<int> widths;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        int width = 0;
        // Nothing is stored until the whole text has been read, so "120,,80" or an empty setting
        // leaves the present widths untouched.
        if (!ParseWidth(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), width))
            return false;
        widths.push_back(width);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Widths saved for another number of columns are ignored as a whole; the columns must
    // therefore be added before the widths are loaded.
    if (widths.size() != m_columns.size()) return false;
    for (size_t i = 0; i < widths.size(); ++i) m_columns[i].width = widths[i];
    return true;
}

std::string CCustomListLayout::FormatColumnWidths() const {
    std::string text;
    for (const CColumnInfo& column : m_columns) {
        if (!text.empty()) text += ',';
        text += std::to_string(column.width);
    }
    return text;
}

void CCustomListLayout::LoadColumnWidths() {
    std::string file, section;
    if (!GetIniLocation(file, section)) return;
    ParseColumnWidths(CIniFile(file).GetString(section, GetColumnWidthKey()));
}

void CCustomListLayout::SaveColumnWidths() {
    std::string file, section;
    if (GetIniLocation(file, section)) CIniFile(file).WriteString(section, GetColumnWidthKey(), FormatColumnWidths());
}

int CCustomListLayout::ClampItemHeight(int height) const { return Clamp(height, ScaleByDpi(16), ScaleByDpi(100)); }

void CCustomListLayout::LoadItemHeight() {
    std::string file, section;
    if (!GetIniLocation(file, section)) return;
    const CIniFile ini(file);
    if (ini.GetString(section, "ItemHeight").empty()) return;
    m_rowHeight = ClampItemHeight(ini.GetInt(section, "ItemHeight", m_rowHeight));
}

bool CCustomListLayout::SetItemHeight(int height) {
    std::string file, section;
    if (!GetIniLocation(file, section)) return false;
    height = ClampItemHeight(height);
    if (height == m_rowHeight) return false;
    m_rowHeight = height;
    CIniFile(file).WriteInt(section, "ItemHeight", height);
    return true;
}

bool CCustomListLayout::IsUpDownLoop() const {
    // Negative means not read yet. The answer is kept after the first use, so a later change of
    // the file goes unnoticed by this list.
    if (m_upDownLoop < 0) {
        std::string file, section;
        m_upDownLoop = GetIniLocation(file, section) && CIniFile(file).GetBool(section, "UDKeyLoop", false) ? 1 : 0;
    }
    return m_upDownLoop == 1;
}

void CCustomListLayout::LoadSaveSettings(bool save, const std::string& section, CIniFile& ini) {
    // Only the header flag is saved here, because SetItemHeight writes the row height at the
    // moment it changes.
    if (save) {
        ini.WriteBool(section, "VisibleHeader", m_headerVisible);
        return;
    }
    m_headerVisible = ini.GetBool(section, "VisibleHeader", m_headerVisible);
    LoadItemHeight();
}
