#pragma once
// Routines the exports share. Those that build a new document hand it to the
// caller; none changes the document it reads.
#include <cstdint>
#include <memory>
#include <string>

class CDrawBackColorInfo;
class CLayer;
class CPage;
class CRuvo2Data;
class CRuvo2DataExportOption;
class IExportTextRenderer;

// The data's export option, or one with the defaults when it has none (the
// data is not changed to make one).
const CRuvo2DataExportOption& GetExportOptionOf(const CRuvo2Data& data);

// What every export copy takes from its source: palettes and their counter,
// save and export options, frame coordinates, the palette-per-page setting,
// both colours and the delay unit; then its frame bounds and palette links
// are brought up to date.
void TakeDocumentSettings(CRuvo2Data& target, const CRuvo2Data& source);
// A page of the size for an export copy: the first one creates target with
// source's depth, colour count and precision (one page, one layer, one
// palette); later ones are appended. Null when memory runs out.
CPage* AddExportPage(CRuvo2Data& target, const CRuvo2Data& source, int width, int height);

// Copies a rectangle of pixels row by row; pitches in pixels; bytes per
// pixel 1 or 3 (other widths copy nothing).
void CopyPixelRect(uint8_t* dst, int dstX, int dstY, int dstPitch, int width, int height, const uint8_t* src, int srcX,
                   int srcY, int srcPitch, int bytesPerPixel);
// The whole layer in the colour: its palette index (kept below colorCount)
// with one byte a pixel, its blue-green-red bytes with three.
void FillLayerWithBackColor(CLayer& layer, const CDrawBackColorInfo& color, int colorCount);
// rowCount rows from firstRow, the first width pixels of each.
void FillLayerRows(CLayer& layer, int firstRow, int width, int rowCount, const CDrawBackColorInfo& color,
                   int colorCount);

// The largest layer count among the used pages, at least 1.
int GetMaxUsedLayerCount(const CRuvo2Data& data);
// One merged layer per used page (merged as the export option's layer choice
// says); null when no used page has more than one layer, or when memory runs
// out (*failed then true).
std::unique_ptr<CRuvo2Data> FlattenUsedPages(const CRuvo2Data& data, bool* failed = nullptr);
// A copy in which every page carries a line of text below its image: its
// name or its number, as the export option's page information says, drawn in
// the drawing colour on a new top layer. Null when memory runs out or a page
// would grow past the largest page size.
std::unique_ptr<CRuvo2Data> DrawPageInfo(const CRuvo2Data& data, IExportTextRenderer& renderer);
// The edit page's used layers, bottom layer first, as pages of target. False
// when no layer is used or memory runs out.
bool LayersToPages(CRuvo2Data& target, const CRuvo2Data& source);
// Every page n times as wide and high, each pixel an n x n block; false
// (with the reason) when a page would grow past the largest page size or
// memory runs out.
bool MagnifyPages(CRuvo2Data& data, int factor, std::string* errorText = nullptr);
