/*
 * Computes the grid of a contact sheet and renders its items. The settings are read and clamped,
 * Area takes the margins off the paper, and ComputePrintGrid derives cell size, rows and sheets
 * from that area and the item sizes. Cell and ItemRect then place an item, and RenderPrintItem
 * supplies its pixels. The grid and the rendering must be given the same source, or the item
 * numbers do not match.
 */
#include "files/PrintLayout.h"

#include <algorithm>
#include <cmath>

#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "files/SerializerFunctions.h"

namespace {

constexpr char kSettingsFile[] = "Dialog\\Print.ini";
constexpr char kSection[] = "General";
constexpr const char* kMarginKeys[4] = {"MarginUp", "MarginDown", "MarginLeft", "MarginRight"};

}  // namespace

void PrintSettings::Load() {
    const CIniFile ini(kSettingsFile);
    source =
        std::clamp(ini.GetInt(kSection, "Source", kPrintSourcePages), int(kPrintSourceLayers), int(kPrintSourcePages));
    columns = std::clamp(ini.GetInt(kSection, "Column", 4), kMinColumns, kMaxColumns);
    for (int i = 0; i < 4; ++i) {
        const double value = ini.GetDouble(kSection, kMarginKeys[i], 20.0);
        // std::clamp would let NaN through, so a value that is not finite falls back to the
        // default.
        margins[i] = std::isfinite(value) ? std::clamp(value, 0.0, kMaxMargin) : 20.0;
    }
}

void PrintSettings::Save() const {
    const CIniFile ini(kSettingsFile);
    for (int i = 0; i < 4; ++i) ini.WriteDouble(kSection, kMarginKeys[i], margins[i]);
    ini.WriteInt(kSection, "Column", columns);
    ini.WriteInt(kSection, "Source", source);
}

CRect PrintSettings::Area(const CRect& paper) const {
    // Margins are in mm and the paper in 0.1 mm: 20.0 becomes 200, and a paper 2100 wide leaves
    // 200 to 1900.
    return CRect(int(margins[kMarginLeft] * 10), int(margins[kMarginUp] * 10),
                 paper.right - int(margins[kMarginRight] * 10), paper.bottom - int(margins[kMarginDown] * 10));
}

CRect PrintGrid::Cell(const CRect& area, int place) const {
    // With 4 columns, place 5 is column 1 of row 1. The place counts within one sheet, not across
    // the whole print.
    const int left = area.left + place % columns * cellWidth;
    const int top = area.top + place / columns * cellHeight;
    return CRect(left, top, left + cellWidth, top + cellHeight);
}

CRect PrintGrid::ItemRect(const CRect& cell, CSize itemSize) const {
    // The width alone sets the scale: a source 200 wide in a cell of 100 gives 0.5, so an item of
    // 100 x 80 is drawn as 50 x 40.
    const double scale = source.cx > 0 ? double(cellWidth) / source.cx : 0.0;
    return CRect(cell.left, cell.top, cell.left + int(itemSize.cx * scale), cell.top + int(itemSize.cy * scale));
}

PrintGrid ComputePrintGrid(const CRuvo2Data& data, int source, const CRect& area, int columns) {
    PrintGrid grid;
    grid.columns = std::clamp(columns, PrintSettings::kMinColumns, PrintSettings::kMaxColumns);
    if (source == kPrintSourceLayers) {
        if (const CPage* page = data.GetCurrentPage()) {
            grid.source = CSize(page->GetWidth(), page->GetHeight());
            grid.items = page->GetLayerCount();
        }
    } else {
        for (int i = 0; i < data.GetPageCount(); ++i) {
            const CPage* page = data.GetPage(i);
            // Width and height are maximised separately: pages of 300 x 100 and 100 x 200 give 300
            // x 200.
            grid.source.cx = std::max(grid.source.cx, page->GetWidth());
            grid.source.cy = std::max(grid.source.cy, page->GetHeight());
        }
        grid.items = data.GetPageCount();
    }
    // The lower limits of 1 here and below keep the divisions by cell height and items per sheet
    // from meeting zero.
    grid.cellWidth = std::max(1, area.Width() / grid.columns);
    // The cell takes the source's proportions: an area 1700 wide with 4 columns gives 425, and a
    // 300 x 200 source then gives a height of 283.
    if (grid.source.cx > 0 && grid.source.cy > 0)
        grid.cellHeight = std::max(1, int(grid.cellWidth / (double(grid.source.cx) / grid.source.cy)));
    grid.rows = std::max(1, area.Height() / grid.cellHeight);
    const int perSheet = grid.PerSheet();
    // Rounds up: 40 items at 36 a sheet need 2 sheets, and no items need none.
    grid.sheets = grid.items / perSheet + (grid.items % perSheet ? 1 : 0);
    return grid;
}

bool RenderPrintItem(CImageEditor& engine, const CRuvo2Data& data, int source, int item, CDibSection& dib) {
    if (source == kPrintSourceLayers) {
        const CPage* page = data.GetCurrentPage();
        if (!page || item < 0 || item >= page->GetLayerCount()) return false;
        // The layer list starts with the top layer; a sheet starts with the bottom one.
        const CLayer* layer = page->GetLayer(page->GetLayerCount() - 1 - item);
        engine.BufferToDib(dib, layer->GetPixels(), CSize(page->GetWidth(), page->GetHeight()), nullptr, page);
        return true;
    }
    if (item < 0 || item >= data.GetPageCount()) return false;
    const CPage* page = data.GetPage(item);
    const size_t bytes = page->GetBitDepth() <= 8 ? 1 : 3;
    std::vector<uint8_t> merged(size_t(page->GetWidth()) * size_t(page->GetHeight()) * bytes);
    // The pitch counts pixels, not bytes, and the buffer has no row padding, so it is just the
    // width.
    if (!FlattenVisibleLayers(merged.data(), page->GetWidth(), *page, kFlattenVisibleLayers, data.GetBackColor()))
        return false;
    engine.BufferToDib(dib, merged.data(), CSize(page->GetWidth(), page->GetHeight()), nullptr, page);
    return true;
}
