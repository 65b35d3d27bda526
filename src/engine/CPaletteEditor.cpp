/*
 * Keeps a document's draw and background colours, looks up and writes palette entries, and loads
 * palette files into the document. Bit depths up to 8 work on a colour's index, deeper ones on its
 * stored RGB. SetIndex shows the order a change needs: clear the marker at the old index, store
 * the new one, repaint markers and frames, copy the touched cells to the screen, refresh what
 * depends on the background, then notify the panel. Grid painting reaches the panel through
 * GetPanel, so colours still change when no panel is attached. SetEntries and ApplyPaletteFile
 * change palette data alone and leave redrawing to their caller.
 */
#include "engine/CPaletteEditor.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/CColorIndexRange.h"
#include "core/CColorSelection.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/IImageEditorHost.h"
#include "engine/IPalettePanel.h"

// One settings object serves all editors; it is created on the first call and returned by
// reference, so a change made through it is seen by the next GetEraseColor.
PaletteEditorSettings& GetPaletteEditorSettings() {
    static PaletteEditorSettings settings;
    return settings;
}

void LoadPaletteEditorSettings() {
    CIniFile("PaletteEditor.ini")
        .ExchangeBool(false, "", "UseBackColorOnDelete", GetPaletteEditorSettings().useBackColorOnDelete);
}

// Takes the address of the view's data once and owns neither, so the view must not be null and
// both it and that data object must outlive the editor.
CPaletteEditor::CPaletteEditor(IImageEditorHost* view) : m_data(&view->GetData()), m_view(view) {}

// The nothrow form turns a failed allocation into an empty pointer, which the caller must check
// before use; make_unique would throw instead.
std::unique_ptr<CPaletteEditor> CPaletteEditor::CreatePaletteEditor(IImageEditorHost* view) {
    return std::unique_ptr<CPaletteEditor>(new (std::nothrow) CPaletteEditor(view));
}

bool CPaletteEditor::IsIndexed() const { return m_data->GetBitDepth() <= 8; }

int CPaletteEditor::GetColorCount() const { return m_data->GetColorCount(); }

const CDrawBackColorInfo& CPaletteEditor::Record(bool draw) const {
    return draw ? m_data->GetDrawColor() : m_data->GetBackColor();
}

CDrawBackColorInfo& CPaletteEditor::Record(bool draw) { return draw ? m_data->GetDrawColor() : m_data->GetBackColor(); }

// The view may have a panel that is showing another editor. Returning null in that case keeps this
// editor from painting its colours into the other one's grid.
IPalettePanel* CPaletteEditor::GetPanel() const {
    IPalettePanel* panel = m_view->GetPalettePanel();
    return panel && panel->GetPaletteEditor() == this ? panel : nullptr;
}

// ---- Colours ----

uint8_t CPaletteEditor::GetDrawIndex() const { return m_data->GetDrawColor().m_index; }
uint8_t CPaletteEditor::GetBackIndex() const { return m_data->GetBackColor().m_index; }

void CPaletteEditor::GetRecordColor(const CDrawBackColorInfo& record, uint8_t* bgr) const {
    const RGBTRIPLE c = record.GetRgb(m_data->GetBitDepth(), m_data->GetCurrentPalette());
    bgr[0] = c.rgbtBlue;
    bgr[1] = c.rgbtGreen;
    bgr[2] = c.rgbtRed;
}

void CPaletteEditor::GetDrawColor(uint8_t* bgr) const { GetRecordColor(m_data->GetDrawColor(), bgr); }
void CPaletteEditor::GetBackColor(uint8_t* bgr) const { GetRecordColor(m_data->GetBackColor(), bgr); }
void CPaletteEditor::GetEditedColor(uint8_t* bgr) const { GetRecordColor(Record(m_editingDraw), bgr); }

uint32_t CPaletteEditor::GetDrawPixel() const { return m_data->GetDrawColor().GetColor(m_data->GetBitDepth()); }
uint32_t CPaletteEditor::GetBackPixel() const { return m_data->GetBackColor().GetColor(m_data->GetBitDepth()); }

CDrawBackColorInfo& CPaletteEditor::GetEditedColorRecord() { return Record(m_editingDraw); }

// An indexed document keeps channels per palette entry, three in a row, so index 5 reads elements
// 15 to 17. True colour, a missing palette or an index past its end falls back to the channels
// kept in the colour record.
void CPaletteEditor::GetEditedChannels(uint16_t* channels) const {
    const CDrawBackColorInfo& record = Record(m_editingDraw);
    const CRuvo2Palette* palette = m_data->GetCurrentPalette();
    if (!IsIndexed() || !palette || record.m_index >= palette->GetColorCount()) {
        std::copy(record.m_channels, record.m_channels + 3, channels);
        return;
    }
    const uint16_t* stored = palette->GetChannels() + size_t(record.m_index) * 3;
    std::copy(stored, stored + 3, channels);
}

const CColorPrecision& CPaletteEditor::GetColorPrecision() const { return m_data->GetColorPrecision(); }

void CPaletteEditor::GetEraseColor(uint8_t* bgr) const {
    if (GetPaletteEditorSettings().useBackColorOnDelete)
        GetBackColor(bgr);
    else
        bgr[0] = bgr[1] = bgr[2] = 0;
}

void CPaletteEditor::NotifyDrawColorChanged() {
    if (IPalettePanel* panel = GetPanel()) panel->NotifyDrawColorChanged();
}

void CPaletteEditor::CopyCellsToScreen(std::initializer_list<int> indices) {
    if (IPalettePanel* panel = GetPanel())
        for (int index : indices) panel->CopyCellToScreen(index);
}

bool CPaletteEditor::SetIndex(bool draw, uint8_t index) {
    CDrawBackColorInfo& record = Record(draw);
    if (record.m_index == index) return false;
    const uint8_t old = record.m_index;
    // Must come before the assignment below, because ClearColorMarker finds the cell through the
    // index still in the record.
    ClearColorMarker(draw);
    record.m_index = index;
    // Both markers are painted again, not just the moved one: the clearing above also wiped the
    // other marker if both colours shared the old cell.
    DrawColorMarkers();
    DrawSelectionFrames();
    // Three cells can look different now: the one left behind and the two that carry markers. When
    // indices coincide a cell is merely copied twice.
    CopyCellsToScreen({old, GetBackIndex(), GetDrawIndex()});
    if (!draw) OnBackColorChanged();
    NotifyDrawColorChanged();
    return true;
}

bool CPaletteEditor::SetDrawIndex(uint8_t index) { return SetIndex(true, index); }
bool CPaletteEditor::SetBackIndex(uint8_t index) { return SetIndex(false, index); }

bool CPaletteEditor::SetRgb(bool draw, const uint8_t* bgr, bool notify) {
    CDrawBackColorInfo& record = Record(draw);
    RGBTRIPLE& c = record.m_color;
    if (c.rgbtBlue == bgr[0] && c.rgbtGreen == bgr[1] && c.rgbtRed == bgr[2]) return false;
    // Quantises a copy, so the caller's bytes, which may point straight into a palette entry, are
    // not altered.
    uint8_t quantized[3] = {bgr[0], bgr[1], bgr[2]};
    m_data->GetColorPrecision().QuantizeRgb(quantized);
    c = RGBTRIPLE{quantized[0], quantized[1], quantized[2]};
    if (!draw) OnBackColorChanged();
    if (notify) NotifyDrawColorChanged();
    return true;
}

bool CPaletteEditor::SetDrawRGB(const uint8_t* bgr, bool notify) { return SetRgb(true, bgr, notify); }
bool CPaletteEditor::SetBackRGB(const uint8_t* bgr, bool notify) { return SetRgb(false, bgr, notify); }

// Switches which record the controls edit and tells the panel's swatches. The channel controls are
// not reloaded here, so a caller that gets true has to call UpdateColorControls.
bool CPaletteEditor::SetEditedIsDraw(bool draw) {
    if (draw == m_editingDraw) return false;
    m_editingDraw = draw;
    if (IPalettePanel* panel = GetPanel()) panel->SetSwatchEditedIsDraw(draw);
    return true;
}

void CPaletteEditor::SetColorIndex(bool draw, int index) {
    if (index < 0 || index >= GetColorCount()) return;
    // Both calls run before their results are combined; joining them directly with || would skip
    // the colour change whenever the edited side had switched.
    const bool edited = SetEditedIsDraw(draw);
    const bool changed = SetEntryColor(draw, index);
    if (edited || changed) UpdateColorControls();
}

bool CPaletteEditor::SetEntryColor(bool draw, int index) {
    if (index < 0 || index >= GetColorCount()) return false;
    if (IsIndexed()) return SetIndex(draw, uint8_t(index));
    const CRuvo2Palette* palette = m_data->GetCurrentPalette();
    if (!palette || index >= palette->GetColorCount()) return false;
    ClearColorMarker(draw);
    const bool changed = SetRgb(draw, palette->GetColor(index), true);
    // Stored even if SetRgb reported no change: two entries can hold the same colour, and the
    // marker has to move to the one that was picked. The return value still speaks of the colour
    // alone.
    Record(draw).m_index = uint8_t(index);
    DrawColorMarkers();
    DrawSelectionFrames();
    if (IPalettePanel* panel = GetPanel()) panel->CopyToScreen();
    return changed;
}

void CPaletteEditor::SetColor(bool draw, const CDrawBackColorInfo& record, bool refreshControls) {
    if (IsIndexed()) {
        // For indexed documents just the index of the picked record counts, and refreshControls
        // has no effect because SetColorIndex decides about the controls itself.
        SetColorIndex(draw, record.m_index);
        return;
    }
    const bool edited = SetEditedIsDraw(draw);
    CDrawBackColorInfo& stored = Record(draw);
    if (record.IsDifferent(stored)) {
        const uint8_t old = stored.m_index;
        ClearColorMarker(draw);
        stored.CopyFrom(record);
        DrawColorMarkers();
        DrawSelectionFrames();
        CopyCellsToScreen({old, GetBackIndex(), GetDrawIndex()});
        if (!draw) OnBackColorChanged();
        NotifyDrawColorChanged();
    } else if (!edited) {
        // Nothing changed, neither the colour nor the edited side. If only the edited side
        // switched, execution goes on, since the controls must then show the other colour.
        return;
    }
    if (refreshControls) UpdateColorControls();
}

void CPaletteEditor::SwapColors() {
    std::swap(m_data->GetDrawColor(), m_data->GetBackColor());
    // No marker is cleared first: the same two cells carry the markers after the swap, with their
    // colours exchanged, so painting over them is enough.
    RedrawMarkersAndFrames();
    OnBackColorChanged();
    UpdateColorControls();
    NotifyDrawColorChanged();
}

void CPaletteEditor::AdoptIndicesFrom(IImageEditorHost& other) {
    const CRuvo2Data& theirs = other.GetData();
    if (!IsIndexed() || theirs.GetBitDepth() > 8) return;
    const int count = GetColorCount();
    // Each index is judged by itself. With 16 colours here, their draw index 20 is refused and the
    // own one stays, while their background index 3 is still taken.
    auto pick = [count](uint8_t their, uint8_t own) { return their < count ? their : own; };
    const uint8_t draw = pick(theirs.GetDrawColor().m_index, GetDrawIndex());
    const uint8_t back = pick(theirs.GetBackColor().m_index, GetBackIndex());
    if (draw == GetDrawIndex() && back == GetBackIndex()) return;
    const bool backChanged = back != GetBackIndex();
    ClearColorMarker(true);
    ClearColorMarker(false);
    m_data->GetDrawColor().m_index = draw;
    m_data->GetBackColor().m_index = back;
    DrawColorMarkers();
    if (IPalettePanel* panel = GetPanel()) panel->CopyToScreen();
    if (backChanged) OnBackColorChanged();
    UpdateColorControls();
    NotifyDrawColorChanged();
}

// Works from the inside out: page composites first, then the onion skin, then the layer composites
// and the visible image. Thumbnails are refreshed last, and just when one of these steps did
// something. Without an image editor there is nothing to rebuild.
void CPaletteEditor::OnBackColorChanged() {
    CImageEditor* engine = m_view->GetImageEditor();
    if (!engine) return;
    bool changed = false;
    for (int i = 0; i < m_data->GetPageCount(); ++i) {
        CPage& page = *m_data->GetPage(i);
        // A page with a single layer is skipped, and on its own does not cause a thumbnail
        // refresh.
        if (page.GetLayerCount() <= 1) continue;
        engine->UpdatePageComposite(page, true, false);
        changed = true;
    }
    bool onionRebuilt = false;
    if (COnionskin* onion = engine->GetOnionskin(); onion && onion->IsActive()) {
        onion->Rebuild(false);
        onionRebuilt = changed = true;
    }
    if (engine->GetEditComposite() || onionRebuilt) {
        engine->RebuildLayerComposites();
        engine->RedrawImageAndNavigator();
        changed = true;
    }
    if (changed) m_view->RefreshPageThumbnails(2);
}

// The distance -1 means no candidate yet, and the strict comparison lets the earlier entry win a
// tie. For 10,10,10 the entry 10,10,13 scores 9 and 12,12,10 scores 8, so the second is chosen.
// Without a usable palette the result is 0, which a caller cannot tell from a match on entry 0.
int CPaletteEditor::FindNearestColor(const uint8_t* bgr) const {
    const CRuvo2Palette* palette = m_data->GetCurrentPalette();
    if (!palette || !palette->HasTables()) return 0;
    const int count = std::min(GetColorCount(), palette->GetColorCount());
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const uint8_t* c = palette->GetColor(i);
        long distance = 0;
        for (int k = 0; k < 3; ++k) distance += long(c[k] - bgr[k]) * long(c[k] - bgr[k]);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int CPaletteEditor::FindExactColor(const uint8_t* bgr) const {
    const CRuvo2Palette* palette = m_data->GetCurrentPalette();
    if (!palette || !palette->HasTables()) return -1;
    const int count = std::min(GetColorCount(), palette->GetColorCount());
    for (int i = 0; i < count; ++i)
        if (std::memcmp(palette->GetColor(i), bgr, 3) == 0) return i;
    return -1;
}

CRuvo2Palette* CPaletteEditor::GetPaletteByPageIndex(int pageIndex) const {
    // The page's palette as the document resolves it: a page whose linked
    // palette is gone is drawn with the current palette.
    if (pageIndex < 0 || pageIndex >= m_data->GetPageCount()) return m_data->GetCurrentPalette();
    return m_data->GetPagePalette(pageIndex);
}

CRuvo2Palette* CPaletteEditor::GetPaletteOfPage(const CPage* page) const {
    return GetPaletteByPageIndex(page ? m_data->GetPages().IndexOf(page) : -1);
}

// Each triple stays tied to its own entry when part of the range is outside the palette: with
// first -2 the first two triples are skipped and the third goes to entry 0. Stored channels and
// colour models are not touched; UpdateColorControls notices when they no longer fit the colour.
void CPaletteEditor::SetEntries(int first, int count, const uint8_t* bgr, CRuvo2Palette* palette) {
    if (!palette) palette = m_data->GetCurrentPalette();
    if (!palette || !palette->HasTables()) return;
    for (int i = 0; i < count; ++i) {
        const int index = first + i;
        if (index < 0 || index >= palette->GetColorCount()) continue;
        uint8_t* entry = palette->GetColor(index);
        std::memcpy(entry, bgr + size_t(i) * 3, 3);
        m_data->GetColorPrecision().QuantizeRgb(entry);
        // The packed table must follow the three bytes on each write. Blue 0x10, green 0x20, red
        // 0x30 gives 0x302010.
        palette->GetColorTable()[index] = uint32_t(entry[0]) | uint32_t(entry[1]) << 8 | uint32_t(entry[2]) << 16;
    }
}

// Slots whose entry does not exist, or the whole buffer when there is no usable palette, keep what
// the caller had in them, so fill the buffer beforehand if that matters.
void CPaletteEditor::GetEntries(int first, int count, uint8_t* bgr, const CRuvo2Palette* palette) const {
    if (!palette) palette = m_data->GetCurrentPalette();
    if (!palette || !palette->HasTables()) return;
    for (int i = 0; i < count; ++i) {
        const int index = first + i;
        if (index >= 0 && index < palette->GetColorCount())
            std::memcpy(bgr + size_t(i) * 3, palette->GetColor(index), 3);
    }
}

void CPaletteEditor::RebuildColorTables() {
    for (int i = 0; i < m_data->GetPaletteCount(); ++i) m_data->GetPalette(i)->RebuildColorTable();
}

// The first loaded palette overwrites palette 0, and each later one gets a newly inserted palette
// at its own position. False means that nothing was loaded; true does not promise that every
// palette of the file was applied.
bool CPaletteEditor::ApplyPaletteFile(const std::string& path) {
    std::vector<std::unique_ptr<CRuvo2Palette>> loaded;
    if (!m_view->LoadPaletteFile(path, loaded) || loaded.empty()) return false;
    for (size_t j = 0; j < loaded.size(); ++j) {
        // A failed insertion ends the loop but keeps the palettes already written.
        if (j > 0 && !m_data->InsertNewPalette(int(j))) break;
        CRuvo2Palette* target = m_data->GetPalette(int(j));
        const CRuvo2Palette& source = *loaded[j];
        if (!target || !source.HasTables()) continue;
        // The smaller count limits the copy: a 256-colour file gives a 16-colour document its
        // first 16 entries, and a shorter file leaves the remaining entries as they were.
        const int n = std::min(GetColorCount(), source.GetColorCount());
        SetEntries(0, n, source.GetColors(), target);
        for (int i = 0; i < n && i < target->GetColorCount(); ++i) target->SetComment(i, source.GetComment(i));
    }
    return true;
}

bool CPaletteEditor::ApplyRegisteredPalette(int number) {
    return ApplyPaletteFile(m_view->GetRegisteredPalettePath(number));
}

bool CPaletteEditor::ApplyRGBModePalette() {
    std::string path = CIniFile("PaletteEditor.ini").GetString("", "RGBModePal");
    if (path.empty()) path = kDefaultRgbModePalette;
    return ApplyPaletteFile(path);
}
