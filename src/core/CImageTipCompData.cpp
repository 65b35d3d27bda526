/*
 * Keeps a page's chip bytes as one compressed block and writes them back, whole or for one
 * rectangle. The rectangle stored beside the block gives the size to inflate to, so the storing
 * methods renew both and the restoring ones give up when either is empty. A chip is one byte, and
 * rows are found with the page's column count as stride.
 */
#include "core/CImageTipCompData.h"

#include <cstring>
#include <vector>

#include "core/CPage.h"

namespace {

bool InsideMap(const CPage& page, const CRect& r) {
    return page.HasChipMap() && r.left >= 0 && r.top >= 0 && r.right <= page.GetChipColumns() &&
           r.bottom <= page.GetChipRows() && !r.IsRectEmpty();
}

}  // namespace

void CImageTipCompData::Store(const CPage& page) {
    m_block.Free();
    m_rect = CRect();
    if (!page.HasChipMap()) return;
    m_rect = CRect(0, 0, page.GetChipColumns(), page.GetChipRows());
    m_block.Compress(page.GetChipMap(), size_t(m_rect.Width()) * size_t(m_rect.Height()));
}

bool CImageTipCompData::Restore(CPage& page) {
    if (m_rect.IsRectEmpty() || m_block.IsEmpty()) return false;
    std::vector<uint8_t> map(size_t(m_rect.Width()) * size_t(m_rect.Height()));
    const bool inflated = m_block.Decompress(map.data(), map.size(), true);
    return inflated && page.SetChipMap(m_rect.Width(), m_rect.Height(), std::move(map));
}

void CImageTipCompData::StoreRect(const CPage& page, const CRect& rect) {
    m_block.Free();
    m_rect = rect;
    if (rect.IsRectEmpty()) return;
    // A rectangle that sticks out is dropped whole, not clipped: columns 6 to 9 of a map 8 wide
    // keep nothing.
    if (!InsideMap(page, rect)) {
        m_rect = CRect();
        return;
    }
    const size_t w = size_t(rect.Width());
    std::vector<uint8_t> chips(w * size_t(rect.Height()));
    for (int y = 0; y < rect.Height(); ++y)
        std::memcpy(&chips[size_t(y) * w],
                    page.GetChipMap() + size_t(rect.top + y) * size_t(page.GetChipColumns()) + size_t(rect.left), w);
    m_block.Compress(chips.data(), chips.size());
}

bool CImageTipCompData::RestoreRect(CPage& page) {
    if (m_rect.IsRectEmpty() || m_block.IsEmpty()) return false;
    const size_t w = size_t(m_rect.Width());
    std::vector<uint8_t> chips(w * size_t(m_rect.Height()));
    // The map may have changed size since StoreRect, so the rectangle is tested again before any
    // row is written. Inflating comes first, so a misfit uses up the snapshot too.
    if (!m_block.Decompress(chips.data(), chips.size(), true) || !InsideMap(page, m_rect)) return false;
    for (int y = 0; y < m_rect.Height(); ++y)
        std::memcpy(page.GetChipMap() + size_t(m_rect.top + y) * size_t(page.GetChipColumns()) + size_t(m_rect.left),
                    &chips[size_t(y) * w], w);
    return true;
}

size_t CImageTipCompDataPtrList::GetMemorySize() const {
    size_t total = 56;
    for (const auto& element : *this) total += element->GetMemorySize();
    return total;
}
