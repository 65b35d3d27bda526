/*
 * Decides what an onion skin shows in one view and blends it ahead of the rendering. SelectMode,
 * SetEnabled and RestoreState set m_mode and m_on and then call Rebuild, which passes control to
 * the page, layer or image builder. The page and image builders blend into m_overlay, while
 * PickLayer stores a pointer in m_layer; GetOverlay and GetShownLayer hand these out. An empty
 * overlay or a null layer means there is nothing to show, and IsActive rests on that. The builders
 * do not redraw, so RedrawImage is left to their callers.
 */
#include "engine/COnionskin.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/BlendTables.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"

OnionskinSettings& GetOnionskinSettings() {
    // One object, made on the first call and returned by reference, so a change made through it
    // reaches every view at its next rebuild.
    static OnionskinSettings settings;
    return settings;
}

COnionskin::~COnionskin() = default;

// ---- Switching ----

void COnionskin::SetEnabled(bool on) {
    if ((m_on != 0) == on) return;
    m_on = on ? 1 : 0;
    if (on) {
        // Switching on with no mode chosen needs something to build, so the page before is the
        // default.
        if (m_mode == kModeNone) m_mode = kModePageBefore;
        Rebuild(false);
    } else {
        // Only the overlay goes. The mode, the picture and the layer pointer stay, so switching on
        // again returns to the same mode without asking for a picture.
        FreeOverlay();
    }
    RedrawImage();
}

void COnionskin::SelectMode(uint8_t mode) {
    if (mode == m_mode) {
        // Must be read before the fields below are cleared, since IsActive depends on them.
        const bool wasActive = IsActive();
        m_mode = kModeNone;
        m_on = 0;
        FreeOverlay();
        // Unlike SetEnabled(false), this also drops the picture, so the next choice of the image
        // mode asks for a file again.
        m_image.reset();
        m_imagePlacement.reset();
        m_layer = nullptr;
        // Off, the pale layers come back even where nothing was shown.
        const CImageEditor* engine = m_view ? m_view->GetImageEditor() : nullptr;
        if (wasActive || (engine && engine->UsesPaleLayers())) RedrawImage();
        return;
    }
    m_on = 1;
    // Both fields must be set before Rebuild: the builders choose by m_mode, and CollectPages and
    // ComputeImagePlacement give up while m_on is 0.
    m_mode = mode;
    Rebuild(false);
    RedrawImage();
}

void COnionskin::Rebuild(bool redraw) {
    // A rebuild that leaves nothing to show must still take the old ghosts off the screen.
    const bool wasActive = IsActive();
    switch (m_mode) {
    case kModePageBefore:
    case kModePageAfter:
    case kModePageBoth:
    case kModePageCustom: BuildPageOverlay(); break;
    case kModeLayerAbove:
    case kModeLayerBelow: PickLayer(); break;
    case kModeImage: UpdateImageOverlay(); break;
    default: break;
    }
    if (redraw && (wasActive || IsActive())) RedrawImage();
}

bool COnionskin::IsActive() const {
    // This test is needed although the overlay is freed on switching off, because
    // SetEnabled(false) leaves m_layer set.
    if (!m_on) return false;
    if (m_mode == kModeLayerAbove || m_mode == kModeLayerBelow) return m_layer != nullptr;
    if ((m_mode >= kModePageBefore && m_mode <= kModePageCustom) || m_mode == kModeImage) return !m_overlay.empty();
    return false;
}

void COnionskin::UpdateIfPagesChanged() {
    if (!IsPageMode()) return;
    COnionskinPageList list;
    // The list is collected afresh only to see whether a selected page is among the shown ones; if
    // none is, the overlay stays as it is.
    if (CollectPages(list) && list.HasSelectedPage()) Rebuild(false);
}

void COnionskin::RebuildAfterPagesChanged() {
    if (IsPageMode() || (m_on && m_mode == kModeImage)) Rebuild(false);
}

// Clears the mode and all that was built for it, but keeps m_loop and m_skipUnused. It does not
// redraw.
void COnionskin::Reset() {
    m_mode = kModeNone;
    m_on = 0;
    FreeOverlay();
    m_image.reset();
    m_imagePlacement.reset();
    m_layer = nullptr;
}

void COnionskin::RedrawImage() {
    if (m_view && m_view->GetImageEditor()) m_view->GetImageEditor()->RedrawImage();
}

void COnionskin::LoadSaveSettings(bool save) {
    OnionskinSettings& s = GetOnionskinSettings();
    const CIniFile ini("Onionskin.ini");
    if (save) {
        ini.WriteInt("", "Alpha", s.alpha);
        ini.WriteInt("", "PageCustomBefore", s.pageCustomBefore);
        ini.WriteInt("", "PageCustomAfter", s.pageCustomAfter);
        ini.WriteBool("", "PageCustomAlphaFade", s.pageCustomAlphaFade);
        ini.WriteInt("", "PageCustomAlphaMin", s.pageCustomAlphaMin);
        return;
    }
    // Values from the file are limited to what the commands can set: the
    // alpha is a row of the alpha table and must never reach past it.
    auto read = [&](const char* key, int current, int low, int high) {
        return std::clamp(ini.GetInt("", key, current), low, high);
    };
    // Limiting comes before the narrowing cast: 300 in the file becomes 100, whereas a bare cast
    // to uint8_t would give 44.
    s.alpha = uint8_t(read("Alpha", s.alpha, 0, 100));
    s.pageCustomBefore = uint16_t(read("PageCustomBefore", s.pageCustomBefore, 0, kMaxCustomPages));
    s.pageCustomAfter = uint16_t(read("PageCustomAfter", s.pageCustomAfter, 0, kMaxCustomPages));
    s.pageCustomAlphaFade = ini.GetBool("", "PageCustomAlphaFade", s.pageCustomAlphaFade);
    s.pageCustomAlphaMin = uint8_t(read("PageCustomAlphaMin", s.pageCustomAlphaMin, 1, 100));
}

int COnionskin::GetAlpha() { return ClampPercent(GetOnionskinSettings().alpha); }

const uint8_t* COnionskin::GetOverlay(CSize imageSize) const {
    // The size check keeps a caller from reading an overlay with the wrong row length or past its
    // end after the image changed size.
    return !m_overlay.empty() && m_overlaySize == imageSize ? m_overlay.data() : nullptr;
}

const CLayer* COnionskin::GetShownLayer(const CPage* page) const {
    if (!m_layer || !page) return nullptr;
    for (int i = 0; i < page->GetLayerCount(); ++i) {
        const CLayer* layer = page->GetLayer(i);
        // Pointers are compared before anything is read through them, because m_layer may point to
        // a layer that no longer exists. Only a layer found in the page is used, and only if it
        // has pixels and the page's size.
        if (layer == m_layer)
            return layer->HasPixels() && layer->GetWidth() == page->GetWidth() &&
                           layer->GetHeight() == page->GetHeight()
                       ? layer
                       : nullptr;
    }
    return nullptr;
}

// ---- Overlay ----

void COnionskin::MakeOverlay(CSize size) {
    const size_t bytes = size_t(std::max(0, size.cx)) * size_t(std::max(0, size.cy)) * 3;
    // An equal byte count keeps the old pixels: 200 x 100 and 100 x 200 both need 60000 bytes.
    // Builders must therefore not expect a cleared buffer and fill whatever their picture or page
    // does not cover.
    if (m_overlay.size() != bytes) m_overlay.assign(bytes, 0);
    m_overlaySize = size;
}

void COnionskin::FreeOverlay() {
    m_overlay.clear();
    m_overlay.shrink_to_fit();
    m_overlaySize = CSize();
}

void COnionskin::FillOverlay(const uint8_t* bgr) {
    for (size_t i = 0; i + 3 <= m_overlay.size(); i += 3) std::memcpy(&m_overlay[i], bgr, 3);
}

// ---- Page modes ----

bool COnionskin::CollectPages(COnionskinPageList& list) const {
    // SetCount below keeps existing entries when the count is unchanged, so without this a reused
    // list could carry old pages in places that are now empty.
    list.Clear();
    list.before = 0;
    if (!m_on || !m_view) return false;
    const CRuvo2Data& data = m_view->GetData();
    const int current = data.GetCurrentPageIndex();
    const CPage* page = data.GetCurrentPage();
    const int count = data.GetPageCount();
    if (!page || current < 0 || current >= count) return false;
    list.size = CSize(page->GetWidth(), page->GetHeight());

    int before = 0, after = 0;
    switch (m_mode) {
    case kModePageBefore: before = 1; break;
    case kModePageAfter: after = 1; break;
    case kModePageBoth: before = after = 1; break;
    case kModePageCustom:
        before = std::min<int>(GetOnionskinSettings().pageCustomBefore, kMaxCustomPages);
        after = std::min<int>(GetOnionskinSettings().pageCustomAfter, kMaxCustomPages);
        break;
    default: break;
    }

    // Shared by both directions, so no page is shown twice. In a looped document of two pages,
    // mode 3 takes the other page as the one before and leaves the place after empty.
    std::vector<bool> used(size_t(count), false);
    used[size_t(current)] = true;
    // Steps from the edit page one way; stops at a page already taken, so a
    // loop round the document ends at the edit page.
    auto collect = [&](int wanted, int step) {
        std::vector<int> found;
        int index = current;
        while (int(found.size()) < wanted) {
            index += step;
            if (index < 0 || index >= count) {
                if (!m_loop) break;
                // Stepping below 0 continues at the last page, stepping past the last page
                // continues at 0.
                index = index < 0 ? count - 1 : 0;
            }
            // This test must stay ahead of the skip below. If all pages had use 0 in a looped
            // document, skipping first would step over the edit page as well and never end.
            if (used[size_t(index)]) break;
            if (m_skipUnused && data.GetPage(index)->GetFrame().GetUse() == 0) continue;
            used[size_t(index)] = true;
            found.push_back(index);
        }
        return found;
    };
    std::vector<int> pagesBefore = collect(before, -1);
    // Pages are found nearest first but drawn farthest first, so that the nearest one ends up on
    // top.
    std::reverse(pagesBefore.begin(), pagesBefore.end());
    const std::vector<int> pagesAfter = collect(after, +1);

    list.before = before;
    list.SetCount(before + after);
    bool any = false;
    auto place = [&](size_t slot, int index) {
        MeasureOverlap(list.entries[slot], *data.GetPage(index));
        any = true;
    };
    // Missing pages leave their gap at the start: with 3 wanted and 1 found, the page goes to
    // place 2 and places 0 and 1 stay empty. Its distance from the edit page, and so its opacity,
    // remains right.
    const size_t firstBefore = size_t(before) - pagesBefore.size();
    for (size_t i = 0; i < pagesBefore.size(); ++i) place(firstBefore + i, pagesBefore[i]);
    // Here the gap falls at the end, since the nearest page after comes first.
    for (size_t i = 0; i < pagesAfter.size(); ++i) place(size_t(before) + i, pagesAfter[i]);
    return any;
}

void COnionskin::MeasureOverlap(COnionskinPageEntry& entry, const CPage& page) const {
    const CRuvo2Data& data = m_view->GetData();
    const CPage* current = data.GetCurrentPage();
    entry = COnionskinPageEntry();
    entry.page = &page;
    if (!current) return;
    const CFrameCoordinateSystem& system = data.GetFrameCoordinateSystem();
    const CRect own =
        system.GetRect(current->GetFrame().GetDestPoint(), CSize(current->GetWidth(), current->GetHeight()));
    const CRect other = system.GetRect(page.GetFrame().GetDestPoint(), CSize(page.GetWidth(), page.GetHeight()));
    CRect overlap;
    // A page that does not touch the current one keeps its place in the list but has no area, so
    // EntryFits later refuses to draw it.
    if (!overlap.IntersectRect(own, other)) return;
    entry.size = overlap.Size();
    // Both offsets come from the same overlap. If own spans x 10 to 110 and other 60 to 160, the
    // overlap is 60 to 110: 50 wide, at 50 in the current page and at 0 in the other.
    entry.destination = CPoint(overlap.left - own.left, overlap.top - own.top);
    entry.source = CPoint(overlap.left - other.left, overlap.top - other.top);
}

int COnionskin::PlaceAlpha(const COnionskinPageList& list, int place) const {
    const OnionskinSettings& s = GetOnionskinSettings();
    const int alpha = GetAlpha();
    if (m_mode != kModePageCustom || !s.pageCustomAlphaFade) return alpha;
    // Empty places count too, so the opacity depends on the distance and not on how many pages
    // were found.
    const int count = int(list.entries.size());
    const int before = list.before;
    const int after = count - before;
    // t runs from 0 at the farthest place to 1 at the nearest. A side with a single place keeps 1
    // and gets the full alpha, which also avoids a division by zero.
    float t = 1.0f;
    if (place < before && before >= 2)
        t = float(place) / float(before - 1);
    else if (place >= before && after >= 2)
        t = float(count - 1 - place) / float(after - 1);
    // With 3 places before, a minimum of 20 and an alpha of 50, t is 0, 0.5 and 1, which gives 20,
    // 35 and 50.
    const float value = (1.0f - t) * float(ClampPercent(s.pageCustomAlphaMin)) + t * float(alpha);
    return std::clamp(int(value), 1, 100);
}

// Borrows the page's pixels without owning them, so it must not outlive the display image. At does
// no range check; the blend functions call EntryFits first.
struct COnionskin::PageColors {
    const uint8_t* pixels = nullptr;
    int width = 0;
    bool indexed = false;
    uint8_t palette[256 * 3] = {};
    const uint8_t* At(int x, int y) const {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        // An indexed pixel is one byte that selects a palette entry, any other pixel is three
        // bytes used directly. Either way the caller gets a pointer to three colour bytes.
        return indexed ? &palette[size_t(pixels[i]) * 3] : &pixels[i * 3];
    }
};

bool COnionskin::GetPageColors(const CPage& page, PageColors& colors) const {
    colors.pixels = page.GetDisplayImage();
    colors.width = page.GetWidth();
    colors.indexed = page.GetBytesPerPixel() == 1;
    if (!colors.pixels) return false;
    if (colors.indexed) {
        const CRuvo2Palette* palette = m_view->GetPaletteEditor()->GetPaletteOfPage(&page);
        // Entries beyond the palette's count, or all of them when there are no tables, stay zero
        // and read as black.
        if (palette && palette->HasTables())
            std::memcpy(colors.palette, palette->GetColors(), size_t(std::min(palette->GetColorCount(), 256)) * 3);
    }
    return true;
}

void COnionskin::BuildPageOverlay() {
    // Drops what the image and layer modes left behind, so a later image mode starts by asking for
    // a picture.
    m_image.reset();
    m_imagePlacement.reset();
    m_layer = nullptr;
    COnionskinPageList list;
    if (!CollectPages(list)) {
        FreeOverlay();
        return;
    }
    MakeOverlay(list.size);
    uint8_t back[3];
    m_view->GetPaletteEditor()->GetBackColor(back);
    bool first = true;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        const COnionskinPageEntry& entry = list.entries[i];
        if (!entry.page) continue;
        const int alpha = PlaceAlpha(list, int(i));
        // The first page present is mixed with the plain back colour and sets the base. Later
        // pages are mixed with what the overlay already holds, so the list order decides which
        // lies on top.
        if (first)
            BlendFirstPage(entry, alpha, back);
        else
            BlendNextPage(entry, alpha, back);
        first = false;
    }
}

namespace {
// The part of an entry that lies inside both the overlay and the page.
bool EntryFits(const COnionskinPageEntry& e, CSize overlay) {
    return e.page && e.size.cx > 0 && e.size.cy > 0 && e.destination.x >= 0 && e.destination.y >= 0 &&
           e.source.x >= 0 && e.source.y >= 0 && e.destination.x + e.size.cx <= overlay.cx &&
           e.destination.y + e.size.cy <= overlay.cy && e.source.x + e.size.cx <= e.page->GetWidth() &&
           e.source.y + e.size.cy <= e.page->GetHeight();
}
}  // namespace

void COnionskin::BlendFirstPage(const COnionskinPageEntry& entry, int alpha, const uint8_t* back) {
    // The loop below writes only the overlap, and MakeOverlay may have kept old pixels, so the
    // rest is filled with the back colour first. This comes before the EntryFits test so that a
    // page without overlap still leaves a proper background for the next one.
    if (entry.size.cx < m_overlaySize.cx || entry.size.cy < m_overlaySize.cy) FillOverlay(back);
    PageColors colors;
    if (!EntryFits(entry, m_overlaySize) || !GetPageColors(*entry.page, colors)) return;
    const uint8_t* table = GetAlphaTable();
    // The table has a row of 256 entries for each percentage. At alpha 30 the page is looked up in
    // row 30 and the back colour in row 70.
    const uint8_t* over = table + alpha * 256;
    const uint8_t* under = table + (100 - alpha) * 256;
    // The back colour is the same under every pixel, so its share is worked out once.
    const uint8_t base[3] = {under[back[0]], under[back[1]], under[back[2]]};
    for (int y = 0; y < entry.size.cy; ++y) {
        uint8_t* o =
            &m_overlay[(size_t(entry.destination.y + y) * size_t(m_overlaySize.cx) + size_t(entry.destination.x)) * 3];
        for (int x = 0; x < entry.size.cx; ++x, o += 3) {
            const uint8_t* c = colors.At(entry.source.x + x, entry.source.y + y);
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(base[k] + over[c[k]]);
        }
    }
}

void COnionskin::BlendNextPage(const COnionskinPageEntry& entry, int alpha, const uint8_t* back) {
    PageColors colors;
    if (!EntryFits(entry, m_overlaySize) || !GetPageColors(*entry.page, colors)) return;
    const uint8_t* table = GetAlphaTable();
    const uint8_t* over = table + alpha * 256;
    const uint8_t* under = table + (100 - alpha) * 256;
    const uint8_t backIndex = m_view->GetPaletteEditor()->GetBackIndex();
    for (int y = 0; y < entry.size.cy; ++y) {
        uint8_t* o =
            &m_overlay[(size_t(entry.destination.y + y) * size_t(m_overlaySize.cx) + size_t(entry.destination.x)) * 3];
        const size_t row = size_t(entry.source.y + y) * size_t(colors.width);
        for (int x = 0; x < entry.size.cx; ++x, o += 3) {
            const int sx = entry.source.x + x;
            const uint8_t* c = colors.At(sx, entry.source.y + y);
            // Indexed pages compare the index, not the colour: a pixel with another index is drawn
            // even if its colour equals the back colour. Other pages can only compare the three
            // bytes.
            const bool opaque = colors.indexed ? colors.pixels[row + size_t(sx)] != backIndex
                                               : (c[0] != back[0] || c[1] != back[1] || c[2] != back[2]);
            if (!opaque) continue;
            // Reads the overlay as well as writing it, so earlier pages fade further under each
            // later one. Where this page has the back colour, they show through unchanged.
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(under[o[k]] + over[c[k]]);
        }
    }
}

// ---- Layer modes ----

void COnionskin::PickLayer() {
    m_layer = nullptr;
    FreeOverlay();
    m_image.reset();
    m_imagePlacement.reset();
    const CPage* page = m_view->GetData().GetCurrentPage();
    // With at least two layers, wrapping round below can never arrive at the edit layer itself.
    if (!page || page->GetLayerCount() < 2) return;
    const int count = page->GetLayerCount();
    const int edit = page->GetEditLayerIndex();
    int chosen = -1;
    // A lower index lies above. With 3 layers and the edit layer at 0, the layer above is 2 when
    // looping and none otherwise.
    if (m_mode == kModeLayerAbove)
        chosen = edit > 0 ? edit - 1 : (m_loop ? count - 1 : -1);
    else if (m_mode == kModeLayerBelow)
        chosen = edit < count - 1 ? edit + 1 : (m_loop ? 0 : -1);
    if (chosen < 0 || chosen >= count) return;
    const CLayer* layer = page->GetLayer(chosen);
    if (!layer->GetCompositedMark()) m_layer = layer;
}

// ---- Image mode ----

void COnionskin::UpdateImageOverlay() {
    m_layer = nullptr;
    // A file is asked for only when no picture is held, so rebuilds after page changes do not open
    // the chooser again.
    if (!m_image) {
        auto image = std::make_unique<CSimpleImage>();
        if (!image->ChooseAndLoad(m_view->GetImageLoader())) {
            // With no picture chosen or loaded the mode cannot show anything, so it is switched
            // off entirely.
            Reset();
            return;
        }
        m_image = std::move(image);
        m_imagePlacement.reset();
    }
    ImagePlacement placement;
    if (!ComputeImagePlacement(placement)) {
        Reset();
        return;
    }
    // An unchanged placement means the blended pixels are still right. The overlay is tested too,
    // because SetEnabled(false) frees it but keeps the placement.
    if (m_overlay.empty() || !m_imagePlacement || !(*m_imagePlacement == placement)) BuildImageOverlay(&placement);
}

bool COnionskin::ComputeImagePlacement(ImagePlacement& placement) const {
    if (!m_on || m_mode != kModeImage || !m_image || m_image->IsEmpty()) return false;
    const CPage* page = m_view->GetData().GetCurrentPage();
    if (!page) return false;
    const int pw = page->GetWidth(), ph = page->GetHeight();
    const int iw = m_image->GetWidth(), ih = m_image->GetHeight();
    // Centres the picture; a negative offset means it is larger than the page. At page width 100,
    // a width of 60 gives left 20 and source 0, while 140 gives left -20, so the page shows the
    // picture from column 20 on.
    const int left = (pw - iw) / 2, top = (ph - ih) / 2;
    CRect overlap;
    overlap.IntersectRect(CRect(left, top, left + iw, top + ih), CRect(0, 0, pw, ph));
    placement = ImagePlacement();
    placement.pageSize = CSize(pw, ph);
    placement.size = CSize(std::max(0, overlap.Width()), std::max(0, overlap.Height()));
    placement.destination = overlap.TopLeft();
    placement.source = CPoint(overlap.left - left, overlap.top - top);
    // The back colour and the alpha belong to the placement so that a change of either makes it
    // compare unequal and forces a new blend.
    m_view->GetPaletteEditor()->GetBackColor(placement.back);
    placement.alpha = GetAlpha();
    return true;
}

void COnionskin::BuildImageOverlay(const ImagePlacement* given) {
    ImagePlacement computed;
    // Without a given placement it is computed here, and if that fails the overlay is freed so
    // that IsActive turns false for the image mode.
    if (!given) {
        if (!ComputeImagePlacement(computed)) {
            FreeOverlay();
            return;
        }
        given = &computed;
    }
    const ImagePlacement p = *given;
    m_imagePlacement = p;
    MakeOverlay(p.pageSize);
    // A picture smaller than the page leaves a border, which must get the back colour because the
    // buffer may hold old pixels.
    if (p.size.cx < m_overlaySize.cx || p.size.cy < m_overlaySize.cy) FillOverlay(p.back);
    if (!m_image || p.size.cx <= 0 || p.size.cy <= 0) return;
    const int alpha = ClampPercent(p.alpha);
    const uint8_t* table = GetAlphaTable();
    const uint8_t* over = table + alpha * 256;
    const uint8_t* under = table + (100 - alpha) * 256;
    const uint8_t base[3] = {under[p.back[0]], under[p.back[1]], under[p.back[2]]};
    for (int y = 0; y < p.size.cy; ++y) {
        uint8_t* o = &m_overlay[(size_t(p.destination.y + y) * size_t(m_overlaySize.cx) + size_t(p.destination.x)) * 3];
        for (int x = 0; x < p.size.cx; ++x, o += 3) {
            const uint8_t* c = m_image->GetColor(p.source.x + x, p.source.y + y);
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(base[k] + over[c[k]]);
        }
    }
}

void COnionskin::ChooseImage() {
    std::string path = m_image ? m_image->GetPath() : std::string();
    ISimpleImageLoader& loader = m_view->GetImageLoader();
    if (!loader.ChooseImageFile(path)) return;
    auto image = std::make_unique<CSimpleImage>();
    if (!image->Load(path, loader)) return;
    // The old picture is replaced only once the new one has loaded, so a cancelled choice or a
    // failed load changes nothing.
    m_image = std::move(image);
    // A placement does not record which picture it was made from. Another picture of the same size
    // would compare equal, so it has to go together with the old one.
    m_imagePlacement.reset();
    BuildImageOverlay(nullptr);
    if (IsActive()) RedrawImage();
}

void COnionskin::ReloadImage() {
    if (!m_image) return;
    auto image = std::make_unique<CSimpleImage>();
    // The path comes from the held picture, which stays in use if the file can no longer be
    // loaded.
    if (!image->Load(m_image->GetPath(), m_view->GetImageLoader())) return;
    m_image = std::move(image);
    m_imagePlacement.reset();
    BuildImageOverlay(nullptr);
    if (IsActive()) RedrawImage();
}

void COnionskin::RestoreState(bool on, uint8_t mode, const std::string& imagePath, bool loop, bool skipUnused) {
    Reset();
    if (mode > kModeImage) return;
    if (mode == kModeImage) {
        std::error_code error;
        // The overload with an error code reports failure without throwing, so a missing file
        // simply leaves the onion skin off.
        if (imagePath.empty() || !std::filesystem::is_regular_file(imagePath, error)) return;
        auto image = std::make_unique<CSimpleImage>();
        if (!image->Load(imagePath, m_view->GetImageLoader())) {
            Reset();
            return;
        }
        // Set before Rebuild, so UpdateImageOverlay finds a picture and does not open the file
        // chooser during a restore.
        m_image = std::move(image);
    }
    m_on = on ? 1 : 0;
    m_mode = mode;
    // Both flags must be in place before Rebuild: CollectPages reads the two of them and PickLayer
    // reads m_loop.
    m_loop = loop ? 1 : 0;
    m_skipUnused = skipUnused ? 1 : 0;
    Rebuild(false);
}

std::string COnionskin::GetImagePath() const { return m_image ? m_image->GetPath() : std::string(); }
