/*
 * Changes a document's colour format through undoable commands: more or fewer colour slots, a
 * reduction by an installed reducer, indexed to true colour, and true colour to another precision.
 * Execute checks the current depth and count and returns false when its change does not apply.
 * Commands that lose pixel or palette data keep it in a DocumentColorState, while the slot-count
 * commands keep the old count and the lifted colour selections. Chip mode is left through an inner
 * command, which undo reverses after the count or pixels are back. Most paths finish in
 * RefreshAfterColorChange, once depth, precision and palettes are in place.
 */
#include "undo/CUndoRedoBit.h"

#include <algorithm>
#include <cstring>

#include "core/CColorSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/ColorFormatChange.h"
#include "undo/IUndoRedoView.h"

namespace {

// Returns a reference to the pointer itself, so SetColorReducer can assign through it. It is null
// until a reducer is set, and nothing here deletes the reducer, so whoever installs one keeps it
// alive.
IColorReducer*& Reducer() {
    static IColorReducer* reducer = nullptr;
    return reducer;
}

void QuantizeColor(CDrawBackColorInfo& color, const CColorPrecision& precision) {
    uint8_t bgr[3] = {color.m_color.rgbtBlue, color.m_color.rgbtGreen, color.m_color.rgbtRed};
    precision.QuantizeRgb(bgr);
    // RGBTRIPLE stores blue, green, red in that order, which is why the array fills it without
    // swapping.
    color.m_color = {bgr[0], bgr[1], bgr[2]};
}

void ForEachPalette(CRuvo2Data& data, const auto& apply) {
    for (int i = 0; i < data.GetPaletteCount(); ++i) apply(*data.GetPalette(i));
}

// Both pixel buffers of a selection and the layer's own, in place.
void ForEachBuffer(CLayer& layer, const auto& apply) {
    // The order is fixed: the layer, then the floating pixels, then those under them. A layer
    // gives one call without a selection mask and three with one. Convert counts on two passes
    // over the same layer meeting the buffers in the same order.
    apply(layer.GetPixels(), layer.GetWidth(), layer.GetHeight());
    CImageSelection& s = layer.GetSelection();
    if (!s.HasMask()) return;
    apply(s.GetFloatingPixels(), s.GetRect().Width(), s.GetRect().Height());
    apply(s.GetUnderPixels(), s.GetRect().Width(), s.GetRect().Height());
}

std::vector<uint8_t> IndicesToBgr(const uint8_t* indices, size_t count, const CRuvo2Palette& palette) {
    // The vector starts zeroed, so an index at or past the palette's colour count comes out black.
    // Cells are packed without row padding: cell 5 fills bytes 15 to 17.
    std::vector<uint8_t> bgr(count * 3);
    for (size_t i = 0; i < count; ++i)
        if (indices[i] < palette.GetColorCount()) std::memcpy(&bgr[i * 3], palette.GetColor(indices[i]), 3);
    return bgr;
}

uint8_t PrecisionFor(int depth) {
    return depth == 15 ? CColorPrecision::k555 : depth == 16 ? CColorPrecision::k565 : CColorPrecision::k888;
}

}  // namespace

// Hands back the reducer it replaces, so a caller can reinstall it afterwards.
IColorReducer* SetColorReducer(IColorReducer* reducer) {
    IColorReducer* previous = Reducer();
    Reducer() = reducer;
    return previous;
}

IColorReducer* GetColorReducer() { return Reducer(); }

int64_t DocumentColorState::GetSize() const {
    return int64_t(palettes.GetSize(true)) + int64_t(links.GetSize()) + int64_t(pixels.GetMemorySize(true));
}

// ---- CUndoRedoBit ----

void CUndoRedoBit::RefreshAfterColorChange() {
    CRuvo2Data& data = GetData();
    // Rounds both colours to the document's present precision, so a command has to set the new
    // precision before it calls this.
    QuantizeColor(data.GetDrawColor(), data.GetColorPrecision());
    QuantizeColor(data.GetBackColor(), data.GetColorPrecision());
    data.ClampColorIndices();
    GetView()->RecreateImageEditor();
    PublishColorFormatChange(*GetView());
}

void CUndoRedoBit::StoreColorSelections() {
    m_selections.clear();
    ForEachPalette(GetData(), [this](CRuvo2Palette& palette) {
        // A palette without a colour selection still gets an empty entry. That keeps positions in
        // m_selections equal to palette positions, which RestoreColorSelections relies on.
        auto kept = std::make_unique<CColorSelectionCompData>();
        if (CColorSelection* selection = palette.GetColorSelection()) {
            kept->Store(*selection);
            // Cleared after Store has taken the contents, so the palette is resized with no
            // selection lying on it.
            selection->Clear();
        }
        m_selections.push_back(std::move(kept));
    });
}

void CUndoRedoBit::RestoreColorSelections() {
    size_t next = 0;
    ForEachPalette(GetData(), [&](CRuvo2Palette& palette) {
        if (next < m_selections.size() && palette.GetColorSelection())
            m_selections[next]->Restore(*palette.GetColorSelection());
        // Advances for skipped palettes too, or later selections would land on the wrong palette.
        ++next;
    });
    // The stored selections serve one restore; a second call finds the list empty and does
    // nothing.
    m_selections.clear();
}

int64_t CUndoRedoBit::SelectionsSize() const {
    int64_t total = 0;
    for (const auto& selection : m_selections) total += int64_t(selection->GetMemorySize(true));
    return total;
}

void CUndoRedoBit::SwitchChipModeOff() {
    // Drops the inner command of an earlier run. m_chipOff then stays null if chip mode was off or
    // the inner command refused, so users of it test it first.
    m_chipOff.reset();
    if (!GetData().IsChipMode()) return;
    auto off = std::make_unique<CUndoRedoImageTipEnable>(false, GetView());
    off->SetRefresh(false);
    off->SetKeepTransparency(true);
    if (off->Execute()) m_chipOff = std::move(off);
}

// ---- More colour slots ----

CUndoRedoBitIncreaseIndexToIndex::CUndoRedoBitIncreaseIndexToIndex(int count, IUndoRedoView* view)
    : CUndoRedoBit(view), m_count(std::clamp(count, 2, 256)) {
    // The constructor keeps the count within 2 to 256, so 300 becomes 256. Without a view or
    // palette editor, m_fill is left as it was initialised.
    if (GetView() && GetView()->GetPaletteEditor()) GetView()->GetPaletteEditor()->GetEraseColor(m_fill);
}

bool CUndoRedoBitIncreaseIndexToIndex::Execute() {
    CRuvo2Data& data = GetData();
    LastError().clear();
    // The count must really grow: a document with 16 slots refuses a request for 16.
    if (data.GetBitDepth() > 8 || data.GetColorCount() >= m_count) return false;
    StoreColorSelections();
    m_oldCount = data.GetColorCount();
    data.SetColorCount(m_count);
    data.ChangeBitDepth(data.GetEffectiveBitDepth());
    ForEachPalette(data, [this](CRuvo2Palette& palette) {
        palette.SetColorCount(m_count, m_fill);
        palette.RebuildColorTable();
    });
    RefreshAfterColorChange();
    return true;
}

void CUndoRedoBitIncreaseIndexToIndex::Undo() {
    CRuvo2Data& data = GetData();
    data.SetColorCount(m_oldCount);
    data.ChangeBitDepth(data.GetEffectiveBitDepth());
    ForEachPalette(data, [this](CRuvo2Palette& palette) {
        palette.SetColorCount(m_oldCount, m_fill);
        palette.RebuildColorTable();
    });
    // Comes after the palettes are back at m_oldCount, the size they had when the selections were
    // stored.
    RestoreColorSelections();
    RefreshAfterColorChange();
}

// ---- Fewer colour slots, count only ----

CUndoRedoBitDecreaseIndexToIndexCountOnly::CUndoRedoBitDecreaseIndexToIndexCountOnly(int count, IUndoRedoView* view)
    : CUndoRedoBit(view), m_count(std::clamp(count, 2, 256)) {}

bool CUndoRedoBitDecreaseIndexToIndexCountOnly::Execute() {
    CRuvo2Data& data = GetData();
    LastError().clear();
    // Noted before anything changes, for Undo to put back.
    m_backIndex = data.GetBackColor().m_index;
    if (data.GetBitDepth() > 8 || m_count >= data.GetColorCount()) return false;
    // Chip mode goes first, while the old count still stands; Undo mirrors this by turning it back
    // on last.
    SwitchChipModeOff();
    StoreColorSelections();
    m_oldCount = data.GetColorCount();
    data.SetColorCount(m_count);
    data.ChangeBitDepth(data.GetEffectiveBitDepth());
    const uint8_t black[3] = {0, 0, 0};
    ForEachPalette(data, [&](CRuvo2Palette& palette) {
        palette.SetColorCount(m_count, black);
        palette.RebuildColorTable();
    });
    return true;
}

void CUndoRedoBitDecreaseIndexToIndexCountOnly::Undo() {
    CRuvo2Data& data = GetData();
    data.SetColorCount(m_oldCount);
    data.ChangeBitDepth(data.GetEffectiveBitDepth());
    const uint8_t black[3] = {0, 0, 0};
    ForEachPalette(data, [&](CRuvo2Palette& palette) {
        palette.SetColorCount(m_oldCount, black);
        palette.RebuildColorTable();
    });
    RestoreColorSelections();
    // Exchanges the two indices: the document gets the one Execute noted, and m_backIndex keeps
    // the one it replaces.
    const uint8_t back = data.GetBackColor().m_index;
    data.GetBackColor().m_index = uint8_t(m_backIndex);
    m_backIndex = back;
    // Chip mode and every chip map come back with the count.
    if (m_chipOff) m_chipOff->Undo();
    m_chipOff.reset();
}

// Stored selections count while the change is applied; Undo empties them, and drops the chip
// command as well.
int64_t CUndoRedoBitDecreaseIndexToIndexCountOnly::GetSize(bool recompute) {
    return 64 + SelectionsSize() + (m_chipOff ? m_chipOff->GetSize(recompute) : 0);
}

// ---- Reductions ----

CUndoRedoBitReduce::CUndoRedoBitReduce(int count, bool fromIndexed, IUndoRedoView* view)
    : CUndoRedoBit(view), m_count(std::clamp(count, 2, 256)), m_fromIndexed(fromIndexed) {}

bool CUndoRedoBitReduce::Execute() {
    CRuvo2Data& data = GetData();
    LastError().clear();
    const bool indexed = data.GetBitDepth() <= 8;
    // The document must be of the kind the command was built for. An indexed one must also lose
    // slots: 256 down to 16 proceeds, 16 to 16 is refused. A true-colour source has no such limit.
    if (indexed != m_fromIndexed || (indexed && m_count >= data.GetColorCount()) || !GetColorReducer()) return false;
    CEngineSnapshotView snapshots(*GetImageEditor());
    // Collected in a local and moved to m_held after success, so a failed reduction leaves m_held
    // untouched.
    DocumentColorState held;
    held.depth = data.GetBitDepth();
    held.count = data.GetColorCount();
    held.precision = data.GetColorPrecision().GetMode();
    held.backIndex = data.GetBackColor().m_index;
    held.palettes.CaptureAll(data);
    held.links.Store(data);
    // Taken before chip mode is left, so these pixels belong to the chip-mode state. Swap
    // therefore puts them back before it undoes the chip command.
    held.pixels.StoreAllLayers(snapshots);
    if (m_fromIndexed) SwitchChipModeOff();
    // On failure chip mode alone is turned back and the captured state is dropped, so a reducer
    // that returns false must have left the document as it found it.
    if (!GetColorReducer()->Reduce(*GetView(), m_count)) {
        if (m_chipOff) m_chipOff->Undo();
        m_chipOff.reset();
        return false;
    }
    m_held = std::move(held);
    m_applied = true;
    RefreshAfterColorChange();
    return true;
}

// Serves both directions by trading the document's state with m_held. m_applied tells which way it
// goes: true means the reduction is in force and is being taken back.
void CUndoRedoBitReduce::Swap() {
    CRuvo2Data& data = GetData();
    // Leaving chip mode again moves the row starts of the pixels before the
    // reduction, which the held ones then replace.
    if (m_chipOff && !m_applied) m_chipOff->Redo();
    DocumentColorState now;
    now.count = data.GetColorCount();
    now.precision = data.GetColorPrecision().GetMode();
    now.backIndex = data.GetBackColor().m_index;
    data.SetColorCount(m_held.count);
    data.GetColorPrecision().SetMode(m_held.precision);
    data.GetBackColor().m_index = uint8_t(m_held.backIndex);

    now.palettes.CaptureAll(data);
    m_held.palettes.RestoreAll(data);

    CEngineSnapshotView snapshots(*GetImageEditor());
    now.pixels.StoreAllLayers(snapshots);
    now.depth = data.GetBitDepth();
    // The held pixels were captured at the held depth, so the buffers change to that depth before
    // the pixels return.
    data.ChangeBitDepth(m_held.depth);
    // Set a second time so that the held mode stands whatever ChangeBitDepth does to it.
    data.GetColorPrecision().SetMode(m_held.precision);
    m_held.pixels.RestoreAllLayers(snapshots);

    now.links.Store(data);
    m_held.links.Restore(data);

    // Tests m_applied before it flips, so the chip command is undone just when the reduction is
    // being taken back.
    if (m_chipOff && m_applied) m_chipOff->Undo();
    m_applied = !m_applied;
    m_held = std::move(now);
    RefreshAfterColorChange();
}

// ---- Indexed to true colour ----

CUndoRedoBitIncreaseIndexToRgb::CUndoRedoBitIncreaseIndexToRgb(int depth, IUndoRedoView* view)
    : CUndoRedoBit(view), m_depth(depth) {}

bool CUndoRedoBitIncreaseIndexToRgb::Execute() {
    const CRuvo2Data& data = GetData();
    LastError().clear();
    if (data.GetBitDepth() > 8 || (m_depth != 15 && m_depth != 16 && m_depth != 24)) return false;
    // Convert overwrites the back colour with a palette entry, so the earlier value is kept here
    // for Undo.
    m_backRgb = data.GetBackColor().GetColor(24);
    Convert();
    return true;
}

void CUndoRedoBitIncreaseIndexToRgb::Convert() {
    CRuvo2Data& data = GetData();
    if (data.GetBitDepth() > 8) return;
    CEngineSnapshotView snapshots(*GetImageEditor());
    // Starts from an empty state on each conversion, since Undo gives the previous one away.
    m_held = DocumentColorState();
    m_held.depth = data.GetBitDepth();
    m_held.precision = data.GetColorPrecision().GetMode();
    m_held.pixels.StoreAllLayers(snapshots);
    m_held.palettes.CaptureAll(data);
    SwitchChipModeOff();

    // Turns the back index into its colour from the current palette while the document is still
    // indexed; the pixel loop below uses the result.
    if (const CRuvo2Palette* current = data.GetCurrentPalette())
        data.GetBackColor().m_color = data.GetBackColor().GetRgb(8, current);
    const uint8_t backIndex = data.GetBackColor().m_index;
    const RGBTRIPLE& back = data.GetBackColor().m_color;
    const uint8_t backBgr[3] = {back.rgbtBlue, back.rgbtGreen, back.rgbtRed};
    for (int p = 0; p < data.GetPageCount(); ++p) {
        CPage& page = *data.GetPage(p);
        const CRuvo2Palette* palette = data.GetPagePalette(p);
        for (int l = 0; l < page.GetLayerCount(); ++l) {
            CLayer& layer = *page.GetLayer(l);
            // Changing the depth replaces what the buffers hold, so all colours of a layer are
            // worked out here first and copied in afterwards.
            std::vector<std::vector<uint8_t>> converted;
            ForEachBuffer(layer, [&](const uint8_t* pixels, int w, int h) {
                const size_t cells = size_t(w) * size_t(h);
                // Pushes an entry even for a null buffer, which keeps the entries in step with the
                // second pass. A page without a palette becomes black.
                converted.push_back(palette && pixels ? IndicesToBgr(pixels, cells, *palette)
                                                      : std::vector<uint8_t>(cells * 3));
                // Every page shares the one back index: on a page with another
                // palette its cells take the back colour too, so they stay transparent.
                if (pixels && palette != data.GetCurrentPalette())
                    for (size_t i = 0; i < cells; ++i)
                        if (pixels[i] == backIndex) std::memcpy(&converted.back()[i * 3], backBgr, 3);
            });
            page.SetBitDepth(m_depth);
            layer.SetBitDepth(m_depth);
            if (layer.GetSelection().HasMask()) layer.GetSelection().ChangeBitDepth(m_depth);
            size_t next = 0;
            ForEachBuffer(layer, [&](uint8_t* pixels, int, int) {
                // Copies three bytes a cell for depths 15 and 16 as well as 24; the smaller
                // precisions differ in the rounding done below, not in cell size.
                if (pixels) std::memcpy(pixels, converted[next].data(), converted[next].size());
                ++next;
            });
        }
    }
    data.ChangeBitDepth(m_depth);
    data.GetColorPrecision().SetMode(PrecisionFor(m_depth));
    const CColorPrecision& precision = data.GetColorPrecision();
    // At 24 bits the palette colours are already exact. For 15 and 16 the rounding waits until the
    // precision mode is set.
    if (m_depth != 24)
        for (int p = 0; p < data.GetPageCount(); ++p)
            for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l)
                ForEachBuffer(*data.GetPage(p)->GetLayer(l), [&](uint8_t* pixels, int w, int h) {
                    if (pixels) precision.QuantizeImageRect(pixels, w, 0, 0, w, h);
                });
    RefreshAfterColorChange();
}

void CUndoRedoBitIncreaseIndexToRgb::Undo() {
    CRuvo2Data& data = GetData();
    // Does nothing on a document that is still indexed, as there is no conversion to take back.
    if (data.GetBitDepth() <= 8) return;
    data.ChangeBitDepth(m_held.depth);
    data.GetColorPrecision().SetMode(m_held.precision);
    CEngineSnapshotView snapshots(*GetImageEditor());
    m_held.pixels.RestoreAllLayers(snapshots);
    // Pixels and palettes return before the chip command is undone, because both were captured
    // before chip mode was left.
    m_held.palettes.RestoreAll(data);
    if (m_chipOff) m_chipOff->Undo();
    m_chipOff.reset();
    data.GetBackColor().SetColor(24, m_backRgb);
    // Frees the snapshots; the next Convert captures new ones.
    m_held = DocumentColorState();
    RefreshAfterColorChange();
}

// ---- True colour to a smaller precision ----

CUndoRedoBitDecreaseRgbToRgb::CUndoRedoBitDecreaseRgbToRgb(int depth, IUndoRedoView* view)
    : CUndoRedoBit(view), m_depth(depth) {}

bool CUndoRedoBitDecreaseRgbToRgb::Execute() {
    const CRuvo2Data& data = GetData();
    LastError().clear();
    // Accepts a step down between true-colour depths, such as 24 to 16 or 16 to 15; 15 to 16 is
    // refused.
    if (data.GetBitDepth() <= 8 || m_depth <= 8 || m_depth >= data.GetBitDepth()) return false;
    m_backRgb = data.GetBackColor().GetColor(24);
    Redo();
    return true;
}

void CUndoRedoBitDecreaseRgbToRgb::Redo() {
    CRuvo2Data& data = GetData();
    CEngineSnapshotView snapshots(*GetImageEditor());
    // Captured anew on each run, since Undo empties m_held. Rounding discards low bits, so the old
    // pixels and palettes cannot be computed back.
    m_held = DocumentColorState();
    m_held.pixels.StoreAllLayers(snapshots);
    m_held.palettes.CaptureAll(data);
    m_held.depth = data.GetBitDepth();
    data.ChangeBitDepth(m_depth);
    // Read after ChangeBitDepth, so the rounding below follows the document's precision at the new
    // depth.
    const CColorPrecision& precision = data.GetColorPrecision();
    for (int p = 0; p < data.GetPageCount(); ++p)
        for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l)
            ForEachBuffer(*data.GetPage(p)->GetLayer(l), [&](uint8_t* pixels, int w, int h) {
                if (pixels) precision.QuantizeImageRect(pixels, w, 0, 0, w, h);
            });
    ForEachPalette(data, [&](CRuvo2Palette& palette) {
        precision.QuantizeRgbArray(palette.GetColors(), palette.GetColorCount());
        palette.RebuildColorTable();
        // A colour selection can hold a second palette of the colours beneath it. It is rounded
        // too, or colours of the old precision would reappear from it.
        if (palette.GetColorSelection() && palette.GetColorSelection()->GetBeneathPalette()) {
            CRuvo2Palette& beneath = *palette.GetColorSelection()->GetBeneathPalette();
            precision.QuantizeRgbArray(beneath.GetColors(), beneath.GetColorCount());
            beneath.RebuildColorTable();
        }
    });
    RefreshAfterColorChange();
}

void CUndoRedoBitDecreaseRgbToRgb::Undo() {
    CRuvo2Data& data = GetData();
    data.ChangeBitDepth(m_held.depth);
    // Restores the value noted in Execute, because the refresh rounded the back colour to the
    // smaller precision.
    data.GetBackColor().SetColor(24, m_backRgb);
    CEngineSnapshotView snapshots(*GetImageEditor());
    m_held.pixels.RestoreAllLayers(snapshots);
    m_held.palettes.RestoreAll(data);
    m_held = DocumentColorState();
    RefreshAfterColorChange();
}

// ---- True colour to a larger precision ----

CUndoRedoBitIncreaseRgbToRgb::CUndoRedoBitIncreaseRgbToRgb(int depth, IUndoRedoView* view)
    : CUndoRedoBit(view), m_depth(depth) {}

bool CUndoRedoBitIncreaseRgbToRgb::Execute() {
    const CRuvo2Data& data = GetData();
    LastError().clear();
    // The depth must grow and may reach 24. Pixels and palettes need no snapshot, as this command
    // does not rewrite them.
    if (data.GetBitDepth() <= 8 || m_depth <= data.GetBitDepth() || m_depth > 24) return false;
    m_backRgb = data.GetBackColor().GetColor(24);
    SwapDepth();
    return true;
}

// Undoes itself when called again, since m_depth and m_backRgb take over the values they replace.
// Going from 16 to 24 leaves 16 in m_depth, so the next call returns to 16 and leaves 24. On the
// first call m_backRgb equals the present back colour, so that exchange changes nothing.
void CUndoRedoBitIncreaseRgbToRgb::SwapDepth() {
    CRuvo2Data& data = GetData();
    const int old = data.GetBitDepth();
    const uint32_t backRgb = data.GetBackColor().GetColor(24);
    data.GetBackColor().SetColor(24, m_backRgb);
    m_backRgb = backRgb;
    data.ChangeBitDepth(m_depth);
    m_depth = old;
    RefreshAfterColorChange();
}
