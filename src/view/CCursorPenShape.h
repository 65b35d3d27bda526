#pragma once
// The cursor that outlines the engine's pen at the view's zoom: every pen
// cell becomes a zoom x zoom block whose outer edges are drawn inverted.
// Made again only when the pen shape, pen size or zoom changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "view/ICursorPlatform.h"

class CCursorManager;
class CImageEditor;

class CCursorPenShape {
public:
    explicit CCursorPenShape(CCursorManager& manager) : m_manager(manager) {}

    // For the engine's zoom and the shared pen: a cursor when it is larger
    // than 32 pixels and at most 1024 (and the platform makes that size), or
    // 32 x 32 when the zoom is 2 or more and it would be smaller; none
    // otherwise (the tool's own cursor shows).
    void Update(const CImageEditor& engine);
    void DestroyCursor() { m_cursor.reset(); }
    const CCursorHandle* GetCursor() const { return m_cursor.get(); }

    // The codes of a cursor of side size outlining the pen mask (penSize x
    // penSize cells) at the zoom, hot spot on the middle cell's centre.
    static std::vector<uint8_t> BuildCodes(const std::vector<uint8_t>& penMask, int penSize, int zoom, int size);

private:
    CCursorManager& m_manager;
    std::unique_ptr<CCursorHandle> m_cursor;
    uint8_t m_shape = 0;
    uint8_t m_size = 0;
    int m_zoom = 0;
};
