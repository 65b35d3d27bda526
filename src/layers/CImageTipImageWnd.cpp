/*
 * Draws one page into a back buffer through the view's engine, and works out which chip numbers
 * belong on top of it. Attach copies the view's zoom and scroll position, after which this window
 * keeps its own. Render and RedrawChips both go through RenderRect, which clips to the visible
 * image, renders the page and lays the grid over it, and then hand over to the base class. The
 * numbers are never part of the buffer: GetLabels computes them from the map at each call. View
 * and map are plain pointers that must stay valid while attached.
 */
#include "layers/CImageTipImageWnd.h"

#include <algorithm>
#include <string>

#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CGridInfo.h"
#include "engine/CImageEditor.h"
#include "layers/CImageTipImageTool.h"
#include "layers/CImageTipPaletteMap.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"
#include "view/CRuvo2View.h"

namespace {

constexpr const char* kIniName = "Dialog\\Image\\TipPalette.ini";
constexpr const char* kSection = "TipImage";

// RGBTRIPLE holds blue first, so the arguments are turned round: Rgb(255, 0, 0) becomes {0, 0,
// 255}, which is red.
constexpr RGBTRIPLE Rgb(uint8_t r, uint8_t g, uint8_t b) { return RGBTRIPLE{b, g, r}; }

}  // namespace

void GetDefaultNumberColors(int number, RGBTRIPLE& background, RGBTRIPLE& text) {
    static const RGBTRIPLE kBackground[16] = {
        Rgb(255, 255, 255), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(0, 0, 0),   Rgb(0, 255, 255), Rgb(255, 0, 255),
        Rgb(0, 0, 255),     Rgb(0, 0, 128),     Rgb(255, 255, 0),   Rgb(0, 255, 0), Rgb(0, 128, 0),   Rgb(0, 128, 128),
        Rgb(128, 128, 0),   Rgb(255, 0, 0),     Rgb(128, 0, 128),   Rgb(128, 0, 0),
    };
    // Black text on the light presets, white on the dark ones.
    static constexpr bool kWhiteText[16] = {false, false, true, true, false, false, true, true,
                                            false, false, true, true, true,  false, true, true};
    // A number outside the table takes the nearest preset, so -1 gives entry 0 and 255 gives entry
    // 15.
    number = std::clamp(number, 0, 15);
    background = kBackground[number];
    text = kWhiteText[number] ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
}

CImageTipImageWnd::CImageTipImageWnd() : m_gridLine(Rgb(0, 0, 0), Rgb(255, 255, 255), 3) {
    for (int i = 0; i < 16; ++i) GetDefaultNumberColors(i, m_background[size_t(i)], m_text[size_t(i)]);
    // GetToolId dereferences the tool without a check, so one has to be set before anything else
    // can ask for it.
    SetTool(CreateImageTipTool(this, kToolFreeCurve));
    SetTrackMouseLeave(true);
}

void CImageTipImageWnd::Attach(CRuvo2View* view, int pageIndex, CImageTipPaletteMap* map) {
    m_view = view;
    m_pageIndex = pageIndex;
    m_map = map;
    // Without a view or an engine the zoom and scroll position keep their earlier values.
    if (const CImageEditor* engine = view ? view->GetImageEditor() : nullptr) {
        m_zoom = engine->GetZoom();
        m_hScroll.position = engine->GetHScroll().position;
        m_vScroll.position = engine->GetVScroll().position;
    }
    // GetImageSize and GetZoomFactor answer from the members assigned above, so layout and rebuild
    // have to come last.
    UpdateLayout();
    Rebuild();
}

void CImageTipImageWnd::SelectTool(int id) {
    // Choosing the active tool again keeps the existing object together with its state; another id
    // replaces it with a new one.
    if (GetToolId() != id) SetTool(CreateImageTipTool(this, id));
}

int CImageTipImageWnd::GetToolId() const { return GetTool()->GetToolId(); }

void CImageTipImageWnd::SetZoomFactor(int level) {
    // An unchanged level returns before the callback, so a listener that sets the same zoom again
    // does not start a loop.
    if (level == m_zoom) return;
    m_zoom = level;
    if (m_onZoomChanged) m_onZoomChanged();
}

void CImageTipImageWnd::PickNumber(int number) {
    // With a callback set, the map is left alone and the callback has to store the number itself.
    if (m_onPick)
        m_onPick(number);
    else if (m_map)
        m_map->SetCurrentNumber(uint8_t(number));
}

void CImageTipImageWnd::SetNumberColors(int number, const RGBTRIPLE& background, const RGBTRIPLE& text) {
    // A number out of range is ignored when writing, whereas GetNumberColors clamps it when
    // reading.
    if (number < 0 || number > 15) return;
    m_background[size_t(number)] = background;
    m_text[size_t(number)] = text;
}

void CImageTipImageWnd::GetNumberColors(int number, RGBTRIPLE& background, RGBTRIPLE& text) const {
    number = std::clamp(number, 0, 15);
    background = m_background[size_t(number)];
    text = m_text[size_t(number)];
}

void CImageTipImageWnd::ExchangeSettings(bool save) {
    // One list of keys serves both directions and the save flag picks which; the colour keys run
    // from NumberBGColor0 to NumberBGColor15.
    const CIniFile ini(kIniName);
    ini.ExchangeBool(save, kSection, "VisibleGrid", m_showGrid);
    ini.ExchangeBool(save, kSection, "VisibleNumber", m_showNumbers);
    m_gridLine.ExchangeIni(save, "TipImage\\GridLine", ini);
    for (int i = 0; i < 16; ++i) {
        ini.ExchangeColor(save, kSection, "NumberBGColor" + std::to_string(i), m_background[size_t(i)]);
        ini.ExchangeColor(save, kSection, "NumberTextColor" + std::to_string(i), m_text[size_t(i)]);
    }
}

CSize CImageTipImageWnd::GetImageSize() const {
    const CPage* page = m_view ? m_view->GetData().GetPage(m_pageIndex) : nullptr;
    return page ? CSize(page->GetWidth(), page->GetHeight()) : CSize();
}

void CImageTipImageWnd::RebuildBackBuffer() {
    if (m_view) CreateBackBuffer(24);
}

void CImageTipImageWnd::Render(bool paint) {
    if (!CanRender()) return;
    RenderRect(CRect(CPoint(), GetImageSize()));
    CGeneralImageWnd::Render(paint);
}

// The rectangle's right and bottom are exclusive: with an 8x8 unit, chips (2, 1, 4, 2) become
// pixels (16, 8, 32, 16). The base class Render is called directly, because this class's own
// override would render the whole visible page again.
void CImageTipImageWnd::RedrawChips(const CRect& chips) {
    if (!m_map || chips.IsRectEmpty()) return;
    const CSize unit = m_map->GetUnit();
    RenderRect(CRect(chips.left * unit.cx, chips.top * unit.cy, chips.right * unit.cx, chips.bottom * unit.cy));
    CGeneralImageWnd::Render(true);
}

void CImageTipImageWnd::RenderRect(CRect rect) {
    CImageEditor* engine = m_view ? m_view->GetImageEditor() : nullptr;
    if (!engine || !m_buffer.IsCreated() || !ClipToVisibleImage(rect)) return;
    // At a negative zoom, left and top go down to a multiple of -m_zoom. At -4 a left of 10
    // becomes 8; right stays put, so the width grows by 2.
    if (m_zoom < 0) {
        rect.left -= rect.left % -m_zoom;
        rect.top -= rect.top % -m_zoom;
    }
    engine->RenderPageToDib(*this, rect.left, rect.top, rect.Width(), rect.Height(), m_pageIndex, -1, true, false);
    // The grid goes on after the page, which would otherwise cover it.
    if (m_showGrid && m_zoom >= 1) DrawGrid(rect);
}

// The chip borders drawn as an always-shown line grid of one chip's spacing.
void CImageTipImageWnd::DrawGrid(const CRect& rect) {
    if (!m_map) return;
    const CSize unit = m_map->GetUnit();
    if (unit.cx < 1 || unit.cy < 1) return;
    DrawLineGrid(rect.left, rect.top, rect.Width(), rect.Height(),
                 CGridInfo(unit.cx, unit.cy, true, 1, false, m_gridLine));
}

void CImageTipImageWnd::PaintToScreen(IImagePaintTarget& target) {
    if (!m_view) {
        target.Fill(CRect(CPoint(), GetClientSize()), DefaultMarginColor());
        return;
    }
    PaintBufferAndMargins(target, DefaultMarginColor());
}

std::vector<CImageTipImageWnd::Label> CImageTipImageWnd::GetLabels() const {
    std::vector<Label> labels;
    if (!m_view || !m_map || !m_showNumbers || m_zoom < 1) return labels;
    const CSize unit = m_map->GetUnit();
    CRect visible(CPoint(), GetImageSize());
    if (unit.cx < 1 || unit.cy < 1 || !ClipToVisibleImage(visible)) return labels;
    // Dividing rounds down to the chip that holds the visible edge, so partly visible chips are
    // included. With a unit of 8 and 20 to 40 visible, rows 2 to 4 are walked.
    for (int row = visible.top / unit.cy; row * unit.cy < visible.bottom; ++row) {
        for (int column = visible.left / unit.cx; column * unit.cx < visible.right; ++column) {
            const uint8_t number = m_map->GetChip(column, row);
            // Only 0 to 15 have label colours; this also skips the unassigned value 255.
            if (number >= 16) continue;
            CRect chip(column * unit.cx, row * unit.cy, (column + 1) * unit.cx, (row + 1) * unit.cy);
            // A chip at the page edge is cut to the image: on a page 20 wide with a unit of 8, the
            // third chip covers 16 to 20, not 16 to 24.
            chip.IntersectRect(CRect(chip), CRect(CPoint(), GetImageSize()));
            ImageRectToClient(chip);
            labels.push_back({chip, number});
        }
    }
    return labels;
}

CPoint CImageTipImageWnd::ChipFromPoint(CPoint client) const {
    if (!m_map) return CPoint();
    const CPoint p = ClientToImage(client, true);
    const CSize unit = m_map->GetUnit();
    // The lower bound of 1 keeps a zero unit from dividing by zero.
    const int x = p.x < 0 ? 0 : p.x / std::max(1, int(unit.cx));
    const int y = p.y < 0 ? 0 : p.y / std::max(1, int(unit.cy));
    // The inner max keeps the upper bound from becoming -1 on an empty map, which std::clamp does
    // not allow. Such a map yields (0, 0), for which GetChip returns unassigned.
    return CPoint(std::clamp(x, 0, std::max(0, m_map->GetColumns() - 1)),
                  std::clamp(y, 0, std::max(0, m_map->GetRows() - 1)));
}
