#pragma once
// A compressed copy of a page's chip map, whole or one rectangle of chips,
// kept by the chip, canvas and page commands for undo. A snapshot restores
// once: Restore and RestoreRect free the block. A block that does not inflate
// to exactly the stored rectangle's size restores nothing.
#include <cstddef>

#include "core/CAutoDeletePtrList.h"
#include "core/CCompData.h"
#include "platform/Geometry.h"

class CPage;

class CImageTipCompData {
public:
    CImageTipCompData() = default;
    virtual ~CImageTipCompData() = default;

    // The whole map: rectangle (0, 0, columns, rows). A page without a map
    // keeps an empty rectangle.
    void Store(const CPage& page);
    // Gives the page the stored map size and bytes; the caller has freed the
    // page's previous map. False when nothing fitting was held.
    bool Restore(CPage& page);
    // Chips of a rectangle inside the map; an empty one keeps nothing.
    void StoreRect(const CPage& page, const CRect& rect);
    // Writes the stored chips back at the rectangle when they still fit.
    bool RestoreRect(CPage& page);

    const CRect& GetRect() const { return m_rect; }
    // 48 and the compressed length.
    size_t GetMemorySize() const { return 48 + size_t(m_block.GetCompressedSize()); }

private:
    CCompData m_block;
    CRect m_rect;
};

class CImageTipCompDataPtrList : public CAutoDeletePtrList<CImageTipCompData> {
public:
    // 56 and every snapshot's size.
    size_t GetMemorySize() const;
};
