#pragma once
// A square spiral wall three cells thick whose middle line is punched with
// single-cell holes: one long corridor open to the border and very many
// small enclosed areas. Shared by the selector's tests and its benchmark.
#include <cstdint>
#include <vector>

#include "core/CShape.h"

struct SpiralOutline {
    enum : uint8_t { kFree = 0, kWall = 1, kHole = 2 };

    int size = 0;
    std::vector<uint8_t> cells;  // size x size, rows from the top
    size_t holeCount = 0;

    uint8_t At(int x, int y) const { return cells[size_t(y) * size + x]; }
};

inline SpiralOutline MakeSpiralOutline(int size, int pitch = 6) {
    SpiralOutline s;
    s.size = size;
    s.cells.assign(size_t(size) * size, SpiralOutline::kFree);
    auto band = [&](int cx, int cy) {
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x)
                if (x >= 0 && y >= 0 && x < size && y < size) s.cells[size_t(y) * size + x] = SpiralOutline::kWall;
    };
    int minX = 2, maxX = size - 3, minY = 2, maxY = size - 3;
    int x = minX, y = minY;
    for (;;) {
        for (; x <= maxX; ++x) band(x, y);
        x = maxX;
        if ((minY += pitch) > maxY) break;
        for (; y <= maxY; ++y) band(x, y);
        y = maxY;
        if ((maxX -= pitch) < minX) break;
        for (; x >= minX; --x) band(x, y);
        x = minX;
        if ((maxY -= pitch) < minY) break;
        for (; y >= minY; --y) band(x, y);
        y = minY;
        if ((minX += pitch) > maxX) break;
    }
    // Holes only where all eight neighbours are wall, on one parity so that
    // no two holes touch.
    const std::vector<uint8_t> wall = s.cells;
    for (int cy = 1; cy + 1 < size; ++cy)
        for (int cx = 1; cx + 1 < size; ++cx) {
            if ((cx + cy) % 2) continue;
            bool enclosed = true;
            for (int dy = -1; dy <= 1 && enclosed; ++dy)
                for (int dx = -1; dx <= 1 && enclosed; ++dx)
                    enclosed = wall[size_t(cy + dy) * size + cx + dx] == SpiralOutline::kWall;
            if (enclosed) {
                s.cells[size_t(cy) * size + cx] = SpiralOutline::kHole;
                ++s.holeCount;
            }
        }
    return s;
}

// Plots the wall cells of a spiral; its bounds are the whole square.
class SpiralShape : public CShape {
public:
    explicit SpiralShape(const SpiralOutline& spiral) : m_spiral(spiral) {}
    void Draw(CShapePen& pen, int, int, int, int, CRect* rect) override {
        for (int y = 0; y < m_spiral.size; ++y)
            for (int x = 0; x < m_spiral.size; ++x)
                if (m_spiral.At(x, y) == SpiralOutline::kWall) pen.Plot(x, y);
        if (rect) rect->SetRect(0, 0, m_spiral.size, m_spiral.size);
    }

private:
    const SpiralOutline& m_spiral;
};
