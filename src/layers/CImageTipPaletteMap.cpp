/*
 * Holds two byte grids of equal size, stored row by row, for one page. Painting changes only the
 * working grid; CommitRect copies a finished area to the committed grid, and RestoreRect copies it
 * back to drop an unfinished one. Reload and SetUnit rebuild both grids together, which keeps
 * their sizes equal and lets one offset serve both. The document is only read here, and
 * MakeCommand packs the working grid into an undo command for the caller to run.
 */
#include "layers/CImageTipPaletteMap.h"

#include <algorithm>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "undo/CUndoRedoImageTip.h"

namespace {

// Rounds up so that a partial chip at the edge counts: size 20 with unit 8 gives 27 / 8 = 3. A
// unit of 0 or less gives 0.
int ChipCount(int size, int unit) { return unit > 0 ? (size + unit - 1) / unit : 0; }

}  // namespace

void CImageTipPaletteMap::Reload(const CRuvo2Data& data, int page) {
    m_page = page;
    m_unit = CSize(data.GetChipWidth(), data.GetChipHeight());
    const CPage* p = data.GetPage(page);
    m_columns = p ? p->GetChipColumns() : 0;
    m_rows = p ? p->GetChipRows() : 0;
    const uint8_t* map = p ? p->GetChipMap() : nullptr;
    const size_t count = size_t(m_columns) * size_t(m_rows);
    // A stored map must hold columns times rows bytes, as that many are read. A page without one
    // starts out wholly unassigned.
    if (map)
        m_working.assign(map, map + count);
    else
        m_working.assign(count, kUnassigned);
    m_committed = m_working;
}

uint8_t CImageTipPaletteMap::GetChip(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return kUnassigned;
    return m_working[size_t(row) * size_t(m_columns) + size_t(column)];
}

void CImageTipPaletteMap::SetChip(int column, int row, uint8_t number) {
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return;
    m_working[size_t(row) * size_t(m_columns) + size_t(column)] = number;
}

// Changes its arguments in place, and only on success: x = -2 with width 5 becomes x = 0 with
// width 3. Returns false when nothing of the rectangle lies on the map.
bool CImageTipPaletteMap::Clip(int& x, int& y, int& width, int& height) const {
    CRect rect(x, y, x + width, y + height);
    if (!rect.IntersectRect(CRect(rect), CRect(0, 0, m_columns, m_rows))) return false;
    x = rect.left, y = rect.top, width = rect.Width(), height = rect.Height();
    return true;
}

void CImageTipPaletteMap::CommitRect(int x, int y, int width, int height) {
    if (!Clip(x, y, width, height)) return;
    for (int row = y; row < y + height; ++row) {
        // The rectangle's rows are not adjacent in memory, so each is copied by itself; with 10
        // columns, row 2 and x 3 start at 23.
        const size_t at = size_t(row) * size_t(m_columns) + size_t(x);
        std::copy_n(m_working.begin() + at, width, m_committed.begin() + at);
    }
}

void CImageTipPaletteMap::RestoreRect(int x, int y, int width, int height) {
    if (!Clip(x, y, width, height)) return;
    for (int row = y; row < y + height; ++row) {
        const size_t at = size_t(row) * size_t(m_columns) + size_t(x);
        std::copy_n(m_committed.begin() + at, width, m_working.begin() + at);
    }
}

void CImageTipPaletteMap::ClearAll() {
    std::fill(m_working.begin(), m_working.end(), kUnassigned);
    // Committing as well means a later RestoreRect cannot bring the cleared numbers back.
    CommitAll();
}

void CImageTipPaletteMap::SetUnit(const CRuvo2Data& data, CSize unit) {
    const CPage* page = data.GetPage(m_page);
    // A missing page or a unit below 1 leaves the unit and both grids as they were.
    if (!page || unit.cx < 1 || unit.cy < 1) return;
    m_unit = unit;
    // Counted here and not asked of the page, whose own counts go with the document's unit.
    m_columns = ChipCount(page->GetWidth(), unit.cx);
    m_rows = ChipCount(page->GetHeight(), unit.cy);
    m_working.assign(size_t(m_columns) * size_t(m_rows), kUnassigned);
    m_committed = m_working;
}

void CImageTipPaletteMap::AssignAutomatically(const CRuvo2Data& data) {
    const CPage* page = data.GetPage(m_page);
    if (!page || page->GetLayerCount() == 0 || page->GetBytesPerPixel() != 1) return;
    const int width = page->GetWidth(), height = page->GetHeight();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            // Numbers already assigned are kept.
            if (GetChip(column, row) != kUnassigned) continue;
            const int left = column * m_unit.cx, top = row * m_unit.cy;
            if (left >= width || top >= height) continue;
            const int right = std::min(width, left + int(m_unit.cx)), bottom = std::min(height, top + int(m_unit.cy));
            // The chip palette is the pixel's upper four bits, so 0x35 gives 3. The chip's top
            // left pixel in layer 0 sets the number that the rest must match.
            const uint8_t candidate = page->GetLayer(0)->GetPixels()[size_t(top) * size_t(width) + size_t(left)] >> 4;
            bool same = true;
            for (int l = 0; same && l < page->GetLayerCount(); ++l) {
                const uint8_t* pixels = page->GetLayer(l)->GetPixels();
                for (int y = top; same && y < bottom; ++y)
                    for (int x = left; x < right; ++x)
                        if ((pixels[size_t(y) * size_t(width) + size_t(x)] >> 4) != candidate) {
                            same = false;
                            // This leaves only the innermost loop; the two outer ones stop because
                            // they test same.
                            break;
                        }
            }
            if (same) SetChip(column, row, candidate);
        }
    }
    // Commits the whole working grid, including edits made before this call that were not yet
    // committed.
    CommitAll();
}

bool CImageTipPaletteMap::DiffersFromDocument(const CRuvo2Data& data) const {
    if (m_unit != CSize(data.GetChipWidth(), data.GetChipHeight())) return true;
    const CPage* page = data.GetPage(m_page);
    // Equal dimensions are also what makes the std::equal below stay within the page's map.
    if (!page || page->GetChipColumns() != m_columns || page->GetChipRows() != m_rows) return true;
    const uint8_t* map = page->GetChipMap();
    // A page with no stored map differs as soon as the working grid has a chip, even an unassigned
    // one.
    if (!map) return !m_working.empty();
    return !std::equal(m_working.begin(), m_working.end(), map);
}

std::unique_ptr<CUndoRedoCommand> CImageTipPaletteMap::MakeCommand(IUndoRedoView* view) const {
    return std::make_unique<CUndoRedoImageTipChangePalette>(view, m_page, m_unit.cx, m_unit.cy, m_working.data());
}
