// The palette panel's colour grid and colour controls as the palette editor
// keeps them: cells in 16 columns, the cell of index i at column i & 15 and
// row i >> 4.
#include <algorithm>
#include <vector>

#include "core/CColorIndexRange.h"
#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection.h"
#include "engine/CImageLine.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "engine/IPalettePanel.h"

namespace {
constexpr RGBTRIPLE kWhite{255, 255, 255};
constexpr RGBTRIPLE kBlack{0, 0, 0};

// An origin is the top left pixel of the cell's border, and neighbouring cells share a border
// line, so the coloured area starts one pixel further in and is cw - 1 by ch - 1. Index 37 is
// column 5, row 2; with cw 12 its x origin is 60.
struct CellGeometry {
    int cw, ch, rowHeight;
    int OriginX(int index) const { return cw * (index & 15); }
    int OriginY(int index) const { return rowHeight * (index >> 4); }
};

CellGeometry Geometry(IPalettePanel& panel) {
    const CSize cell = panel.GetCellSize();
    // The three extra rows hold the line below the cell and the two-pixel alpha strip that
    // DrawEntries fills from y + ch + 1; the next row's border follows directly.
    return {cell.cx, cell.cy, cell.cy + (panel.ReservesAlphaStrips() ? 3 : 0)};
}

RGBTRIPLE ToTriple(const uint8_t* bgr) { return RGBTRIPLE{bgr[0], bgr[1], bgr[2]}; }
}  // namespace

// Paints the whole grid from scratch: the fill supplies the border lines, since DrawEntries paints
// cell interiors and strips but no borders. Colour markers and selection frames are lost by this
// and have to be drawn again afterwards.
void CPaletteEditor::InitGridDib(bool resize) {
    IPalettePanel* panel = GetPanel();
    if (!panel) return;
    CDibSection& dib = panel->GetGridDib();
    if (resize) {
        // At least 16 cells are asked for, so the bitmap has room for one full row even when the
        // document has fewer colours.
        const CRect area = panel->GetCellArea(std::max(16, GetColorCount()));
        dib.Create(area.Width(), area.Height());
    }
    dib.FillRect(0, 0, dib.GetWidth(), dib.GetHeight(), panel->GetGridColor());
    DrawEntries(0, -1);
}

// Draws a diagonal of white pixels, each with a black one to its right, so that it shows on light
// and dark colours alike. The panel is used unchecked, so call this only while one is attached, as
// DrawEntries does.
void CPaletteEditor::DrawMark(int index, bool rising) {
    IPalettePanel& panel = *GetPanel();
    const CellGeometry g = Geometry(panel);
    CDibSection& dib = panel.GetGridDib();
    // The diagonal is two pixels wide, hence cw - 2. For a 16 by 16 cell m is 14 and offset 0, so
    // the pixels run from x + 1 to x + 15 and stay off the border.
    const int m = std::min(g.ch - 1, g.cw - 2);
    const int offset = (g.cw - m - 2) / 2;
    const int left = g.OriginX(index) + 1 + offset;
    const int bottom = g.OriginY(index) + g.ch - 1 - offset;
    const int top = g.OriginY(index) + 1 + offset;
    for (int i = 0; i < m; ++i) {
        const int y = rising ? bottom - 1 - i : top + i;
        dib.SetPixel(left + i, y, kWhite);
        dib.SetPixel(left + i + 1, y, kBlack);
    }
}

// Repaints cell interiors, which wipes marks, markers and frames lying inside them. The diagonals
// are put back here, but colour markers and selection frames are the caller's job.
void CPaletteEditor::DrawEntries(int first, int count) {
    IPalettePanel* panel = GetPanel();
    const CRuvo2Palette* palette = m_data->GetCurrentPalette();
    const int colors = std::min(GetColorCount(), palette ? palette->GetColorCount() : 0);
    if (!panel || colors <= 0) return;
    if (count == -1) {
        first = 0;
        count = colors;
    }
    const CellGeometry g = Geometry(*panel);
    CDibSection& dib = panel->GetGridDib();
    const CColorIndexRange* range = m_data->GetCurrentColorIndexRange();
    const bool markRange = m_data->GetUseColorIndexRanges() && IsIndexed() && range;
    const bool alpha = m_data->GetAlphaMode() != 0;
    for (int k = 0; k < count; ++k) {
        // Indices wrap past the last colour: with 16 colours, first 14 and count 4 paint 14, 15, 0
        // and 1.
        const int o = (first + k) % colors;
        const int x = g.OriginX(o), y = g.OriginY(o);
        dib.FillRect(x + 1, y + 1, g.cw - 1, g.ch - 1, ToTriple(palette->GetColor(o)));
        // The two diagonals lean in opposite directions, so an entry that is both unmarked in the
        // index range and masked shows a cross.
        if (markRange && !range->GetMarks()[o]) DrawMark(o, true);
        if (palette->GetMask()[o]) DrawMark(o, false);
        if (alpha) {
            const uint8_t a = palette->GetAlpha()[o];
            dib.FillRect(x + 1, y + g.ch + 1, g.cw - 1, 2, RGBTRIPLE{a, a, a});
        }
    }
}

void CPaletteEditor::DrawCellBorder(int index) {
    IPalettePanel* panel = GetPanel();
    if (!panel || GetColorCount() <= 0) return;
    index %= GetColorCount();
    const CellGeometry g = Geometry(*panel);
    CDibSection& dib = panel->GetGridDib();
    const int x = g.OriginX(index), y = g.OriginY(index);
    const RGBTRIPLE grid = panel->GetGridColor();
    // One pixel more than the cell size in each direction takes in the lines shared with the right
    // and lower neighbours, which a colour marker also paints.
    dib.FrameRect(x, y, g.cw + 1, g.rowHeight + 1, grid);
    if (m_data->GetAlphaMode() != 0) {
        dib.SetPixel(x + 1, y + g.ch, grid);
        dib.SetPixel(x + g.cw - 1, y + g.ch, grid);
    }
}

// Call it while the record still holds the old index. It repaints border and interior, so it can
// also damage the other colour's marker or a selection frame at that cell; callers draw those
// again.
void CPaletteEditor::ClearColorMarker(bool draw) {
    const int index = Record(draw).m_index;
    DrawCellBorder(index);
    DrawEntries(index, 1);
}

void CPaletteEditor::DrawColorMarkers() {
    IPalettePanel* panel = GetPanel();
    if (!panel) return;
    const CellGeometry g = Geometry(*panel);
    CDibSection& dib = panel->GetGridDib();
    const CRuvo2Palette* palette = m_data->GetCurrentPalette();
    auto marker = [&](bool draw) {
        const CDrawBackColorInfo& record = Record(draw);
        const int index = record.m_index;
        if (!IsIndexed()) {
            // In true colour the index just remembers the entry last picked. The marker is shown
            // as long as that entry still has exactly the stored colour; otherwise the cell is
            // repainted without one.
            const bool onEntry =
                palette && index < palette->GetColorCount() && ToTriple(palette->GetColor(index)) == record.m_color;
            if (!onEntry) {
                DrawCellBorder(index);
                DrawEntries(index, 1);
                return;
            }
        }
        const RGBTRIPLE color = draw ? panel->GetDrawMarkerColor() : panel->GetBackMarkerColor();
        const int x = g.OriginX(index), y = g.OriginY(index);
        // Two nested frames make the marker two pixels thick: the outer one lies on the border
        // lines, the inner one on the edge of the cell's interior.
        dib.FrameRect(x, y, g.cw + 1, g.ch + 1, color);
        dib.FrameRect(x + 1, y + 1, g.cw - 1, g.ch - 1, color);
    };
    // The background goes first so that the draw colour's frame ends up on top when both fall on
    // one cell.
    marker(false);
    marker(true);
}

void CPaletteEditor::RedrawMarkersAndFrames() {
    DrawColorMarkers();
    DrawSelectionFrames();
    if (IPalettePanel* panel = GetPanel()) panel->CopyToScreen();
}

// The entries must be painted first, since they cover markers and frames. Copying to the screen
// comes last so that the intermediate states stay in the bitmap.
void CPaletteEditor::RedrawEntries(int first, int count) {
    DrawEntries(first, count);
    DrawColorMarkers();
    DrawSelectionFrames();
    IPalettePanel* panel = GetPanel();
    if (!panel) return;
    if (count == -1)
        panel->CopyToScreen();
    else
        panel->CopyCellsToScreen(first, count);
}

// For callers that have already written the entries. The controls are reloaded from the palette
// and the grid repainted before the panel passes the change on.
void CPaletteEditor::NotifyEntriesChanged(int first, int count) {
    UpdateColorControls();
    RedrawEntries(first, count);
    if (IPalettePanel* panel = GetPanel()) {
        panel->NotifyPaletteChanged();
        panel->UpdateToolBars();
    }
}

namespace {
// Gives the outline of the current palette's selection, still owned by that selection, or null
// when palette, selection or outline is missing, so callers need a single test.
const CSelectionFrameList* SelectionFrames(const CRuvo2Data& data) {
    const CRuvo2Palette* palette = data.GetCurrentPalette();
    const CColorSelection* selection = palette ? palette->GetColorSelection() : nullptr;
    return selection && !selection->GetOutline().IsEmpty() ? &selection->GetOutline() : nullptr;
}
}  // namespace

void CPaletteEditor::DrawSelectionFrames() {
    IPalettePanel* panel = GetPanel();
    const CSelectionFrameList* frames = SelectionFrames(*m_data);
    if (!panel || !frames) return;
    DrawFrames(*frames, &panel->GetSelectionFrameStyle(panel->IsAlternateSelectionState()), false);
}

void CPaletteEditor::EraseSelectionFrames() {
    const CSelectionFrameList* frames = SelectionFrames(*m_data);
    if (GetPanel() && frames) DrawFrames(*frames, nullptr, false);
}

void CPaletteEditor::DrawFrames(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen) {
    if (IPalettePanel* panel = GetPanel()) panel->DrawSelectionFrame(frames, style, copyToScreen, m_framePhase);
}

void CPaletteEditor::StartSelectionTimer() {
    if (IPalettePanel* panel = GetPanel()) panel->SetGridTimer(true);
}

void CPaletteEditor::StopSelectionTimer() {
    if (IPalettePanel* panel = GetPanel()) panel->SetGridTimer(false);
}

// Advances the selection frame by one phase and draws it straight to the screen. The phase is an
// unsigned byte, so counting down from 0 continues at 255. When the selection has gone the timer
// stops itself, and StartSelectionTimer is needed to run it again.
void CPaletteEditor::OnSelectionTimer(unsigned id) {
    if (id != 103) return;
    IPalettePanel* panel = GetPanel();
    const CSelectionFrameList* frames = SelectionFrames(*m_data);
    if (!frames) {
        StopSelectionTimer();
        return;
    }
    if (!panel) return;
    --m_framePhase;
    DrawFrames(*frames, &panel->GetSelectionFrameStyle(panel->IsAlternateSelectionState()), true);
}

// Loads the edited colour into the controls. Converting RGB back to channels can lose what the
// user set, for instance the hue of a grey, so the channels stored with a palette entry are
// preferred while they are still valid.
void CPaletteEditor::UpdateColorControls() {
    IPalettePanel* panel = GetPanel();
    if (!panel) return;
    const IColorModel& model = panel->GetColorModel();
    uint8_t rgb[3];
    GetEditedColor(rgb);
    const uint8_t index = Record(m_editingDraw).m_index;
    const CRuvo2Palette* palette = m_data->GetCurrentPalette();
    const bool entryExists = palette && palette->HasTables() && index < palette->GetColorCount();
    uint16_t channels[3];
    bool kept = false;
    if (IsIndexed() && !model.UsesPrecision() && entryExists && palette->GetModels()[index] == model.GetModeId()) {
        const uint16_t* stored = palette->GetChannels() + size_t(index) * 3;
        uint8_t back[3];
        model.ChannelsToRgb(stored, back);
        m_data->GetColorPrecision().QuantizeRgb(back);
        // The stored channels count as valid if they give the entry's present colour after the
        // same quantising that SetEntries applies. An entry overwritten by other means normally
        // fails this test and gets fresh channels.
        if (std::equal(back, back + 3, palette->GetColor(index))) {
            std::copy(stored, stored + 3, channels);
            kept = true;
        }
    }
    if (!kept) model.RgbToChannels(rgb, channels);
    if (model.UsesPrecision()) m_data->GetColorPrecision().ToLevels16(channels);
    if (panel->ShowsColorControls()) {
        panel->SetChannelControls(channels);
        if (m_data->GetAlphaMode() != 0 && entryExists) panel->SetAlphaControl(palette->GetAlpha()[index]);
    }
    if (panel->ShowsCommentField() && entryExists) panel->SetCommentField(palette->GetComment(index));
    // Has to follow SetChannelControls, because the gradients read the channel values back from
    // the bars.
    UpdateColorBarGradients(-1);
    UpdateColorSwatches();
}

// The way back from the controls: bar positions become RGB, which goes into the colour record in
// true colour or into the palette entry when indexed, where everything using that entry changes
// with it.
void CPaletteEditor::ApplyColorControls(int bar) {
    IPalettePanel* panel = GetPanel();
    if (!panel) return;
    const IColorModel& model = panel->GetColorModel();
    uint16_t channels[3];
    ReadColorBarChannels(*panel, channels);
    // A working copy, because the unexpanded bar values are what is stored further down.
    uint16_t levels[3] = {channels[0], channels[1], channels[2]};
    if (model.UsesPrecision()) m_data->GetColorPrecision().ExpandLevelArray(levels, 1);
    uint8_t rgb[3];
    model.ChannelsToRgb(levels, rgb);
    CDrawBackColorInfo& record = Record(m_editingDraw);
    if (!IsIndexed()) {
        SetRgb(m_editingDraw, rgb, false);
        if (!model.UsesPrecision()) {
            record.m_colorModel = uint8_t(model.GetModeId());
            std::copy(channels, channels + 3, record.m_channels);
        }
    } else {
        CRuvo2Palette* palette = m_data->GetCurrentPalette();
        SetEntries(record.m_index, 1, rgb, palette);
        if (!model.UsesPrecision() && palette && record.m_index < palette->GetColorCount()) {
            // Model and raw channels are saved together, so UpdateColorControls can later put the
            // bars back exactly where the user left them.
            palette->GetModels()[record.m_index] = uint8_t(model.GetModeId());
            std::copy(channels, channels + 3, palette->GetChannels() + size_t(record.m_index) * 3);
        }
    }
    UpdateColorBarGradients(bar);
    UpdateColorSwatches();
    if (IsIndexed()) RedrawEntries(record.m_index, 1);
}

// Each step of a bar shows the colour that would result from moving that bar there while the other
// two stay put.
void CPaletteEditor::UpdateColorBarGradients(int bar) {
    IPalettePanel* panel = GetPanel();
    if (!panel) return;
    const IColorModel& model = panel->GetColorModel();
    const int id = model.GetModeId();
    const bool hueModel = id == 1 || id == 2;
    uint16_t current[3];
    ReadColorBarChannels(*panel, current);
    for (int b = 0; b < 3; ++b) {
        // The moved bar's own gradient depends on the other two channels, which have not changed.
        // The first bar of a hue model uses fixed values for the others, so it is built only on a
        // full rebuild.
        if (b == bar || (hueModel && b == 0 && bar != -1)) continue;
        const int steps = panel->GetColorBarSteps(b);
        if (steps <= 0) continue;
        std::vector<RGBTRIPLE> colors(static_cast<size_t>(steps));
        for (int t = 0; t < steps; ++t) {
            uint16_t channels[3] = {current[0], current[1], current[2]};
            if (hueModel && b == 0) {
                channels[1] = id == 1 ? 255 : 128;
                channels[2] = 255;
            }
            // Spreads the steps from 0 to the channel's maximum and cuts off fractions: with 5
            // steps and maximum 255, step 2 gives 127 and step 4 gives 255. A single step is
            // handled apart to avoid dividing by zero.
            channels[b] = steps > 1 ? uint16_t(double(t) / double(steps - 1) * model.GetChannelMax(b)) : 0;
            uint8_t rgb[3];
            // Precision models limit the channels before conversion, the others quantise the
            // finished RGB; either way the bar shows colours in the document's precision.
            if (model.UsesPrecision()) {
                m_data->GetColorPrecision().ExpandLevelArray(channels, 1);
                model.ChannelsToRgb(channels, rgb);
            } else {
                model.ChannelsToRgb(channels, rgb);
                m_data->GetColorPrecision().QuantizeRgb(rgb);
            }
            colors[size_t(t)] = ToTriple(rgb);
        }
        panel->SetColorBarGradient(b, colors);
    }
}

// Reads both colours through the palette when indexed, so it must run after an entry has been
// written, as in ApplyColorControls.
void CPaletteEditor::UpdateColorSwatches() {
    IPalettePanel* panel = GetPanel();
    if (!panel) return;
    uint8_t draw[3], back[3];
    GetDrawColor(draw);
    GetBackColor(back);
    panel->SetSwatchEditedIsDraw(m_editingDraw);
    panel->SetSwatchColors(ToTriple(draw), ToTriple(back));
}

void CPaletteEditor::SetColorControlRanges(IPalettePanel& panel) {
    const IColorModel& model = panel.GetColorModel();
    const uint16_t maxima[3] = {model.GetChannelMax(0), model.GetChannelMax(1), model.GetChannelMax(2)};
    // Hexadecimal display needs both the panel's setting and the model with id 0; other models
    // stay decimal.
    panel.SetColorControlRanges(maxima, panel.IsHexadecimal() && model.GetModeId() == 0);
}

void CPaletteEditor::ReadColorBarChannels(IPalettePanel& panel, uint16_t* channels) {
    panel.ReadColorBarChannels(channels);
}
