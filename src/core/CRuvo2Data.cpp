/*
 * Holds a document's pages and palettes together with its colour depth, precision, frame and
 * saving settings. Create empties the object and makes it valid, which the insert methods require;
 * Clear drops the contents and makes it invalid again. Pages refer to palettes by number and
 * remember an index only as a shortcut, so palettes can change places without breaking the links.
 * After a change of depth, ChangeBitDepth converts pages and layers, while RequantizePalettes and
 * ClampColorIndices are separate steps for the palettes and the chosen colours.
 */
#include "core/CRuvo2Data.h"

#include <algorithm>
#include <memory>

#include "core/CColorIndexRange.h"
#include "core/CColorSelection.h"
#include "core/CColorSearchUseColorTarget.h"
#include "core/CLinkToData.h"
#include "core/CPage.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2Palette.h"
#include "core/DelayUnit.h"
#include "core/MessageFunctions.h"
#include "platform/Host.h"

namespace {

// A page's palette link resolves against the palette list.
class CPaletteLinkTarget : public ILinkTarget {
public:
    explicit CPaletteLinkTarget(const CBaseDataPtrArray& palettes) : m_palettes(palettes) {}
    int GetLinkCount() const override { return m_palettes.GetSize(); }
    int GetLinkNumber(int index) const override { return m_palettes.GetAt(index)->GetNumber(); }
    int FindLinkIndex(int number) override { return m_palettes.FindIndexByNumber(number); }

private:
    // Held by reference, so the target must not outlive the list; ResolvePagePalettes keeps it as
    // a local for one pass.
    const CBaseDataPtrArray& m_palettes;
};

}  // namespace

CRuvo2Data::CRuvo2Data() : m_delayUnit(uint8_t(GetDefaultDelayUnit())) {}

CRuvo2Data::~CRuvo2Data() { Clear(); }

bool CRuvo2Data::Create(int width, int height, int bitDepth, int colorCount, int precisionMode,
                        bool withFirstPageAndPalette, std::string* errorOutput) {
    // Comes before the depth is checked: an unsupported depth still empties the data and leaves it
    // invalid.
    Clear();
    switch (bitDepth) {
    case 1:
    case 4:
    case 8:
    case 24: break;
    // 16 and 15 bits fix the precision whatever the caller passed; the other depths keep the
    // caller's mode.
    case 16: precisionMode = CColorPrecision::k565; break;
    case 15: precisionMode = CColorPrecision::k555; break;
    default: ReportMessage("対応していないビット数です。", errorOutput); return false;
    }
    m_bitDepth = uint8_t(bitDepth);
    m_colorCount = colorCount;
    m_precision.SetMode(uint8_t(precisionMode));
    // Must be set before the first page and palette go in, because both inserts refuse while it is
    // 0.
    m_valid = 1;
    if (withFirstPageAndPalette && !(InsertNewPage(0, width, height) && InsertNewPalette(0))) {
        m_valid = 0;
        return false;
    }
    return true;
}

bool CRuvo2Data::InsertNewPage(int index, int width, int height) {
    if (!m_valid) return false;
    auto page = std::make_unique<CPage>();
    if (!page->Init(width, height, m_bitDepth, m_pageCounter, true)) return false;
    // Moves on only after Init has succeeded, so a failed page uses up no value. The counter does
    // not go down when pages are removed.
    ++m_pageCounter;
    m_pages.InsertElement(index, page.release(), true, true);
    return true;
}

bool CRuvo2Data::InsertNewPalette(int index) {
    if (!m_valid) return false;
    auto palette = std::make_unique<CRuvo2Palette>();
    if (!palette->Init(m_colorCount, m_paletteCounter, true)) return false;
    ++m_paletteCounter;
    m_palettes.InsertElement(index, palette.release(), true, true);
    return true;
}

// Leaves the depth, precision, colours, counters and colour index ranges as they are; Reset sets
// those back too. Create and CopyFrom also start with this call, so page and palette pointers
// taken earlier are invalid after any of them.
void CRuvo2Data::Clear() {
    m_pages.ClearCurrent();
    m_pages.DeleteAll();
    m_palettes.ClearCurrent();
    m_palettes.DeleteAll();
    m_usedColorSearch.reset();
    m_exportOption.reset();
    m_paletteSaveOption.reset();
    m_valid = 0;
}

void CRuvo2Data::Reset() {
    Clear();
    // Clear does not touch the ranges, so they have to be deleted here, together with their
    // counter and switch below.
    m_ranges.DeleteAll();
    m_precision = CColorPrecision();
    m_bitDepth = 0;
    m_alphaMode = 0;
    m_colorCount = 0;
    m_paletteCounter = 0;
    m_drawColor = CDrawBackColorInfo();
    m_backColor = CDrawBackColorInfo();
    m_paletteListScroll = ScrollBarState();
    m_loadDefaultPalette = 0;
    m_delayUnit = uint8_t(GetDefaultDelayUnit());
    m_pageCounter = 0;
    m_perPagePalettes = 0;
    m_pageListScroll = ScrollBarState();
    m_frameBounds = CRect();
    m_chipMode = 0;
    m_chipWidth = m_chipHeight = 8;
    m_useColorIndexRanges = 0;
    m_rangeCounter = 0;
    m_saveOption = CRuvo2DataSaveOption();
    m_frameCoordinates = CFrameCoordinateSystem();
}

// Replaces the contents with copies of the other object's. The colour index ranges, their counter
// and their switch keep this object's values, and the settings of the used colour search are
// dropped by Clear without being copied.
CRuvo2Data& CRuvo2Data::CopyFrom(const CRuvo2Data& other) {
    // Without this test Clear would delete the very pages and palettes that are to be copied.
    if (this == &other) return *this;
    Clear();
    m_valid = other.m_valid;
    m_precision = other.m_precision;
    m_bitDepth = other.m_bitDepth;
    m_alphaMode = other.m_alphaMode;
    m_palettes.CopyFrom(other.m_palettes);
    m_colorCount = other.m_colorCount;
    m_paletteCounter = other.m_paletteCounter;
    m_drawColor = other.m_drawColor;
    m_backColor = other.m_backColor;
    m_paletteListScroll = other.m_paletteListScroll;
    m_loadDefaultPalette = other.m_loadDefaultPalette;
    m_delayUnit = other.m_delayUnit;
    m_chipMode = other.m_chipMode;
    m_chipWidth = other.m_chipWidth;
    m_chipHeight = other.m_chipHeight;
    m_pages.CopyFrom(other.m_pages);
    m_pageCounter = other.m_pageCounter;
    m_perPagePalettes = other.m_perPagePalettes;
    m_pageListScroll = other.m_pageListScroll;
    m_frameBounds = other.m_frameBounds;
    m_saveOption = other.m_saveOption;
    m_frameCoordinates = other.m_frameCoordinates;
    // The getter creates the option before it is filled. If the other object has none, this one
    // stays without it too, since Clear has removed the old one.
    if (other.m_exportOption) GetExportOption().CopyFrom(*other.m_exportOption);
    if (other.m_paletteSaveOption) GetPaletteSaveOption().CopyFrom(*other.m_paletteSaveOption);
    return *this;
}

CPage* CRuvo2Data::RemovePage(int index, bool deletePage) {
    // The only page is kept, so pages can be removed one by one down to a single one but no
    // further.
    if (m_pages.GetSize() == 1) {
        AfxMessageBox("異常な操作をしました。\nこれ以上ページは削除出来ません。", MB_OK);
        return nullptr;
    }
    return static_cast<CPage*>(m_pages.RemoveElement(index, deletePage));
}

CRuvo2Palette* CRuvo2Data::RemovePalette(int index, bool deletePalette) {
    // The same lower limit as for pages: GetPagePaletteIndex falls back on the current palette
    // when a link finds nothing.
    if (m_palettes.GetSize() == 1) {
        AfxMessageBox("異常な操作をしました。\nこれ以上パレットは削除出来ません。", MB_OK);
        return nullptr;
    }
    return static_cast<CRuvo2Palette*>(m_palettes.RemoveElement(index, deletePalette));
}

// Keeps the drawing and background index within the palette: with 16 colours an index of 200
// becomes 15, and with a colour count of 0 it becomes 0. Above 8 bits nothing is changed, as
// pixels there are not palette indices.
void CRuvo2Data::ClampColorIndices() {
    if (m_bitDepth > 8) return;
    const int last = std::max(m_colorCount - 1, 0);
    for (CDrawBackColorInfo* color : {&m_drawColor, &m_backColor})
        color->m_index = uint8_t(std::min<int>(color->m_index, last));
}

void CRuvo2Data::AddColorIndexRange() {
    auto range = std::make_unique<CColorIndexRange>();
    range->Init(m_rangeCounter);
    ++m_rangeCounter;
    m_ranges.InsertElement(m_ranges.GetSize(), range.release(), true, true);
}

CColorIndexRange* CRuvo2Data::RemoveCurrentColorIndexRange() {
    m_ranges.DeselectAll();
    const int index = m_ranges.GetCurrentIndex();
    if (index < 0 || index >= m_ranges.GetSize()) return nullptr;
    return static_cast<CColorIndexRange*>(m_ranges.RemoveElement(index, true));
}

CColorIndexRange* CRuvo2Data::GetCurrentColorIndexRange() const {
    const int index = m_ranges.GetCurrentIndex();
    if (index < 0 || index >= m_ranges.GetSize()) return nullptr;
    return static_cast<CColorIndexRange*>(m_ranges.GetAt(index));
}

// Made on first use, like the two options below. The reference holds only until Clear runs,
// whether directly or through Create, Reset or CopyFrom.
CColorSearchUseColorTarget& CRuvo2Data::GetUsedColorSearchSettings() {
    if (!m_usedColorSearch) m_usedColorSearch = std::make_unique<CColorSearchUseColorTarget>();
    return *m_usedColorSearch;
}

CRuvo2DataExportOption& CRuvo2Data::GetExportOption() {
    if (!m_exportOption) m_exportOption = std::make_unique<CRuvo2DataExportOption>();
    return *m_exportOption;
}

CRuvo2DataPaletteSaveOption& CRuvo2Data::GetPaletteSaveOption() {
    if (!m_paletteSaveOption) m_paletteSaveOption = std::make_unique<CRuvo2DataPaletteSaveOption>();
    return *m_paletteSaveOption;
}

CPage* CRuvo2Data::GetPage(int index) const { return static_cast<CPage*>(m_pages.GetAt(index)); }

CPage* CRuvo2Data::GetCurrentPage() const { return static_cast<CPage*>(m_pages.GetCurrentElement()); }

CRuvo2Palette* CRuvo2Data::GetPalette(int index) const { return static_cast<CRuvo2Palette*>(m_palettes.GetAt(index)); }

CRuvo2Palette* CRuvo2Data::GetCurrentPalette() const {
    return static_cast<CRuvo2Palette*>(m_palettes.GetCurrentElement());
}

// Up to 8 bits the number of colours decides and not the stored depth: 8-bit data with 16 colours
// gives 4, with 17 colours 8.
int CRuvo2Data::GetEffectiveBitDepth() const {
    if (m_bitDepth > 8) return m_bitDepth;
    if (m_colorCount <= 2) return 1;
    if (m_colorCount <= 16) return 4;
    return 8;
}

CRuvo2Palette* CRuvo2Data::GetPagePalette(int pageIndex) const {
    const int index = GetPagePaletteIndex(pageIndex);
    // Covers the case of no current palette as well as an index past the end; callers must expect
    // null.
    if (index < 0 || index >= m_palettes.GetSize()) return nullptr;
    return GetPalette(index);
}

// Finds the palette a page is shown with, without changing the link. Unless pages have their own
// palettes this is the current one, and pageIndex is not looked at; otherwise pageIndex must name
// an existing page.
int CRuvo2Data::GetPagePaletteIndex(int pageIndex) const {
    const int current = m_palettes.GetCurrentIndex();
    if (!m_perPagePalettes) return current;
    const CLinkToData& link = GetPage(pageIndex)->GetPaletteLink();
    const int cached = link.GetIndex();
    // The cached index counts only while the palette there still has the linked number. If palette
    // number 5 was cached at index 2 and now stands at 3, the test fails and the search by number
    // returns 3.
    if (cached >= 0 && cached < m_palettes.GetSize() && GetPalette(cached)->GetNumber() == link.GetNumber())
        return cached;
    const int found = m_palettes.FindIndexByNumber(link.GetNumber());
    // A link to a palette that no longer exists shows the page with the current palette.
    return found == -1 ? current : found;
}

void CRuvo2Data::ResolvePagePalettes() {
    if (!m_perPagePalettes) return;
    CPaletteLinkTarget target(m_palettes);
    for (int i = 0; i < GetPageCount(); ++i) {
        CLinkToData& link = GetPage(i)->GetPaletteLink();
        // A link that finds no palette is pointed at the first one; GetPagePaletteIndex still
        // checks the number before it uses this index.
        if (!link.Resolve(target)) link.SetIndex(0);
    }
}

void CRuvo2Data::ComputeFrameBounds() {
    CRect bounds;
    int previousX = 0, previousY = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPage& page = *GetPage(i);
        CPageFrame& frame = page.GetFrame();
        // Each page's position is the base for the next one's relative coordinates, so the pages
        // must be visited in order. X of 10, then +5 and +5 relative, gives 10, 15 and 20.
        previousX = frame.GetDestX().Resolve(previousX);
        previousY = frame.GetDestY().Resolve(previousY);
        // Skipped only after its position is resolved: a page left out of the animation still
        // shifts the relative pages after it. If no page is used, the bounds stay an empty
        // rectangle.
        if (!frame.GetUse()) continue;
        const CRect rect =
            m_frameCoordinates.GetRect(CPoint(previousX, previousY), CSize(page.GetWidth(), page.GetHeight()));
        bounds.UnionRect(bounds, rect);
    }
    m_frameBounds = bounds;
}

int CRuvo2Data::CountUsedFramePages() const {
    int count = 0;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->GetFrame().GetUse()) ++count;
    return count;
}

// Converts pages, layers and selections to the new depth and sets the matching precision. Palette
// colours are not touched; RequantizePalettes rounds those.
void CRuvo2Data::ChangeBitDepth(int bitDepth) {
    m_bitDepth = uint8_t(bitDepth);
    for (int i = 0; i < GetPageCount(); ++i) {
        CPage& page = *GetPage(i);
        page.SetBitDepth(bitDepth);
        for (int j = 0; j < page.GetLayerCount(); ++j) {
            CLayer& layer = *page.GetLayer(j);
            // Read before SetBitDepth, which may change it. A selection with a mask is converted
            // only when the size of a pixel really changes.
            const int oldBytes = layer.GetBytesPerPixel();
            layer.SetBitDepth(bitDepth);
            if (layer.GetBytesPerPixel() != oldBytes && layer.GetSelection().HasMask())
                layer.GetSelection().ChangeBitDepth(bitDepth);
        }
    }
    // Depths of 8 bits and less leave the precision alone. Unlike Create, 24 bits always sets 888
    // here.
    if (bitDepth == 15)
        m_precision.SetMode(CColorPrecision::k555);
    else if (bitDepth == 16)
        m_precision.SetMode(CColorPrecision::k565);
    else if (bitDepth == 24)
        m_precision.SetMode(CColorPrecision::k888);
}

// Rounds the colours of all palettes to the current precision, so the precision must be set first.
void CRuvo2Data::RequantizePalettes() {
    const auto requantize = [this](CRuvo2Palette& palette) {
        if (!palette.HasTables()) return;
        m_precision.QuantizeRgbArray(palette.GetColors(), palette.GetColorCount());
        // The colours were changed in place, so the table derived from them has to be built anew.
        palette.RebuildColorTable();
    };
    for (int i = 0; i < GetPaletteCount(); ++i) {
        CRuvo2Palette& palette = *GetPalette(i);
        requantize(palette);
        // A colour selection can hold a second palette beneath it; it is rounded as well, so that
        // both follow the same precision.
        if (const CColorSelection* selection = palette.GetColorSelection())
            if (CRuvo2Palette* beneath = selection->GetBeneathPalette()) requantize(*beneath);
    }
}
