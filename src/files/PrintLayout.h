#pragma once
// The contact sheet of a print: the grid of equal cells on the printable
// area (all lengths in 0.1 mm), the items (the current page's layers from the
// bottom, or the pages) rendered by the engine, and the settings of
// "Dialog\Print.ini" clamped to their ranges.
#include <vector>

#include "platform/Geometry.h"

class CDibSection;
class CImageEditor;
class CRuvo2Data;

enum : int { kPrintSourceLayers = 0, kPrintSourcePages = 1 };

struct PrintSettings {
    enum : int { kMarginUp = 0, kMarginDown, kMarginLeft, kMarginRight };
    static constexpr int kMinColumns = 1, kMaxColumns = 128;
    static constexpr double kMaxMargin = 100.0;

    int source = kPrintSourcePages;
    int columns = 4;
    double margins[4] = {20.0, 20.0, 20.0, 20.0};

    void Load();
    void Save() const;
    // The area inside the margins of a paper (0.1 mm).
    CRect Area(const CRect& paper) const;
};

struct PrintGrid {
    CSize source;  // the item size (pixels) the scale is taken from
    int items = 0;
    int columns = 1;
    int cellWidth = 1;
    int cellHeight = 1;
    int rows = 1;
    int sheets = 0;

    int PerSheet() const { return rows * columns; }
    // Cell of the item's place on its sheet (0 = top left).
    CRect Cell(const CRect& area, int place) const;
    // Where an item of the size is drawn in its cell: one scale for every
    // item, clipped to the cell by the caller.
    CRect ItemRect(const CRect& cell, CSize itemSize) const;
};

PrintGrid ComputePrintGrid(const CRuvo2Data& data, int source, const CRect& area, int columns);
// Item k of the source as a DIB of the page's depth and palette; false
// when there is no such item.
bool RenderPrintItem(CImageEditor& engine, const CRuvo2Data& data, int source, int item, CDibSection& dib);
