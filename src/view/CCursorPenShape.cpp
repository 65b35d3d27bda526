/*
 * Draws the outline of the shared pen as a cursor. Update compares the pen and zoom with those of
 * the last cursor, chooses a side length, lets BuildCodes draw the outline, marks the hot spot and
 * has the manager turn the codes into a cursor.
 */
#include "view/CCursorPenShape.h"

#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "view/CCursorManager.h"

// A mask whose length isn't penSize squared gives a fully transparent result.
std::vector<uint8_t> CCursorPenShape::BuildCodes(const std::vector<uint8_t>& penMask, int penSize, int zoom, int size) {
    std::vector<uint8_t> codes(size_t(size) * size_t(size), kCursorTransparent);
    if (penSize <= 0 || zoom <= 0 || penMask.size() != size_t(penSize) * size_t(penSize)) return codes;
    // Cells outside the mask count as empty, so cells on its border get an outer edge.
    const auto set = [&](int row, int column) {
        return row >= 0 && row < penSize && column >= 0 && column < penSize &&
               penMask[size_t(row) * size_t(penSize) + size_t(column)] != 0;
    };
    for (int row = 0; row < penSize; ++row)
        for (int column = 0; column < penSize; ++column) {
            if (!set(row, column)) continue;
            for (int py = 0; py < zoom; ++py)
                for (int px = 0; px < zoom; ++px) {
                    const int x = column * zoom + px, y = row * zoom + py;
                    if (x >= size || y >= size) continue;
                    // A pixel is drawn only on a block side whose neighbour cell is empty. A full
                    // 2 x 2 pen at zoom 4 gives an 8 x 8 square with just its 28 border pixels
                    // inverted.
                    const bool edge = (px == 0 && !set(row, column - 1)) || (px == zoom - 1 && !set(row, column + 1)) ||
                                      (py == 0 && !set(row - 1, column)) || (py == zoom - 1 && !set(row + 1, column));
                    if (edge) codes[size_t(y) * size_t(size) + size_t(x)] = kCursorInverted;
                }
        }
    return codes;
}

void CCursorPenShape::Update(const CImageEditor& engine) {
    const EngineSettings& pen = GetEngineSettings();
    const int zoom = engine.GetZoom(), penSize = pen.penSize;
    const uint8_t shape = uint8_t(pen.penShape);
    // Without a cursor the work is done again even for unchanged values.
    if (m_cursor && shape == m_shape && penSize == m_size && zoom == m_zoom) return;
    // Widened before multiplying so that a large zoom can't overflow int.
    const long long drawn = (long long)zoom * penSize;
    int size;
    // Pen 5 at zoom 8 gives side 40; at zoom 4 it covers 20 pixels and gets side 32; pen 20 at
    // zoom 1 gets none.
    if (drawn > 32 && drawn <= 1024 && m_manager.IsCursorSizeSupported(int(drawn)))
        size = int(drawn);
    else if (zoom >= 2 && drawn <= 32)
        size = 32;
    else {
        m_cursor.reset();
        return;
    }
    m_shape = shape;
    m_size = uint8_t(penSize);
    m_zoom = zoom;
    std::vector<uint8_t> codes = BuildCodes(pen.penMask, penSize, zoom, size);
    // Pen 5 at zoom 8: 8 * 2 + 4 = 20, the centre of the middle cell.
    const int hot = zoom * (penSize / 2) + zoom / 2;
    // Added, not assigned, so the pixel keeps its transparent or inverted code.
    if (hot >= 0 && hot < size) codes[size_t(hot) * size_t(size) + size_t(hot)] += kCursorHotSpot;
    m_cursor = m_manager.CreateCursorFromCodes(codes.data(), size, size, size);
}
