/*
 * Recolours the target entries of the edit palette: the selected ones or, with no selection, all
 * of them. An effect stores the old colours with BeginPreview, then writes new ones through the
 * palette editor, and Exchange later swaps the kept colours with the present ones. Simple effects
 * supply only TransformColor for one colour, while luminance and gradation effects need several
 * targets at once and write the entries themselves. Effects with settings take them through
 * ReadParams, and RunDialog decides whether the preview stays or is put back.
 */
#include "palette/CUndoRedoColorEffect.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/CColorSelection.h"
#include "core/CRuvo2Palette.h"
#include "core/ColorSpace.h"
#include "core/NumericFunctions.h"
#include "engine/CPaletteEditor.h"

namespace {

// Returns a reference to the one static pointer, so setter and getter share it. It is null until
// dialogs are installed, and then effects run without asking.
IColorEffectDialogs*& Dialogs() {
    static IColorEffectDialogs* dialogs = nullptr;
    return dialogs;
}

uint8_t ClampByte(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// Parameters of another type, or a row past the end, read as 0, which means no change for the
// offset effects.
int ParamValue(const CPreviewParams& params, size_t row) {
    const auto* values = dynamic_cast<const CValueSliderParams*>(&params);
    return values && row < values->values.size() ? values->values[row] : 0;
}

}  // namespace

// Returns the previous pointer so a caller can put it back; nothing is deleted here.
IColorEffectDialogs* SetColorEffectDialogs(IColorEffectDialogs* dialogs) { return std::exchange(Dialogs(), dialogs); }
IColorEffectDialogs* GetColorEffectDialogs() { return Dialogs(); }

// Spreads the values so that the lowest moves down and the highest up by contrast, with the rest
// in proportion. For 100, 150 and 200 with contrast 20 the range becomes 80 to 220, giving 80, 150
// and 220. The input may lie outside 0 to 255; the output does not.
void StretchLuminance(const int* e, int count, int contrast, int* y) {
    if (count <= 0) return;
    const int lo = *std::min_element(e, e + count);
    const int hi = *std::max_element(e, e + count);
    for (int i = 0; i < count; ++i) y[i] = std::clamp(e[i], 0, 255);
    if (contrast == 0) return;
    int low = lo - contrast, high = hi + contrast;
    // A strongly negative contrast makes the ends cross: 100 to 200 with -60 gives 160 and 140, so
    // both become the middle, 150, and all values flatten to it.
    if (low > high) low = high = (lo + hi) / 2;
    if (low == high) {
        for (int i = 0; i < count; ++i) y[i] = std::clamp(low, 0, 255);
        return;
    }
    // A flat set cannot be stretched: it keeps its brightness.
    if (hi == lo) return;
    for (int i = 0; i < count; ++i) {
        const double x = double(e[i] - lo) / double(hi - lo);
        y[i] = std::clamp(int((1 - x) * low + x * high), 0, 255);
    }
}

// ---- CUndoRedoColorEffect ----

std::array<uint8_t, 256> CUndoRedoColorEffect::GetTargetColors() const {
    std::array<uint8_t, 256> targets{};
    const CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return targets;
    const CColorSelection* selection = palette->GetColorSelection();
    const uint8_t* flags = selection && selection->HasFlags() ? selection->GetFlags() : nullptr;
    const int count = std::min(palette->GetColorCount(), 256);
    // Without a selection all entries up to the colour count are targets; positions past the count
    // stay 0, so loops over 256 skip them.
    for (int i = 0; i < count; ++i) targets[size_t(i)] = flags ? (flags[i] ? 1 : 0) : 1;
    return targets;
}

void CUndoRedoColorEffect::StoreKept(CColorCompData& data) {
    const CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    const CColorSelection* selection = palette->GetColorSelection();
    // The choice between marked and whole palette is remembered with the marks, so a later restore
    // covers the same entries even if the selection has changed by then.
    m_marked = selection && selection->HasFlags();
    if (m_marked) {
        std::memcpy(m_marks.data(), selection->GetFlags(), m_marks.size());
        data.StoreMarked(*palette, m_marks.data());
    } else {
        data.Store(*palette);
    }
}

bool CUndoRedoColorEffect::RestoreKept(CColorCompData& data) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return false;
    return m_marked ? data.RestoreMarked(*palette, m_marks.data()) : data.Restore(*palette);
}

bool CUndoRedoColorEffect::BeginPreview() {
    m_kept = std::make_unique<CColorCompData>();
    StoreKept(*m_kept);
    return m_kept->IsHolding();
}

// Does nothing when no colours are kept, so it may be called after a dialog that never previewed.
void CUndoRedoColorEffect::EndPreview(bool redraw) {
    if (!IsPreviewing()) return;
    RestoreKept(*m_kept);
    m_kept.reset();
    if (redraw) RefreshPaletteGrid(true);
}

// Transforms the colours as they stand now. Running it twice without restoring the kept colours in
// between applies the effect twice: an offset of 10 would become 20.
void CUndoRedoColorEffect::TransformTargets(bool emptyComments) {
    CPaletteEditor* editor = GetPaletteEditor();
    CRuvo2Palette* palette = GetEditPalette();
    if (!editor || !palette) return;
    const std::array<uint8_t, 256> targets = GetTargetColors();
    for (int i = 0; i < 256; ++i) {
        if (!targets[size_t(i)]) continue;
        uint8_t bgr[3];
        editor->GetEntries(i, 1, bgr);
        TransformColor(bgr);
        editor->SetEntries(i, 1, bgr);
        if (emptyComments) palette->SetComment(i, {});
    }
}

bool CUndoRedoColorEffect::UpdatePreview() {
    TransformTargets(false);
    RefreshPaletteGrid(true);
    return true;
}

void CUndoRedoColorEffect::WriteEntry(int index, const uint8_t* bgr) {
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->SetEntries(index, 1, bgr);
}

// The colours must be kept before the first write, or undo would have nothing to return to.
bool CUndoRedoColorEffect::Execute() {
    BeginPreview();
    UpdatePreview();
    RefreshPaletteList(false);
    return true;
}

bool CUndoRedoColorEffect::RunDialog(IColorEffectDialogs::Kind kind) {
    if (IColorEffectDialogs* dialogs = GetColorEffectDialogs()) {
        // A cancelled dialog puts the kept colours back and returns false, so the palette ends as
        // it began.
        if (!dialogs->Run(kind, *this, false)) {
            EndPreview(true);
            return false;
        }
        // The dialog leaves its last preview applied; without one it never previewed.
        if (!IsPreviewing()) {
            BeginPreview();
            UpdatePreview();
        }
        RefreshPaletteList(false);
        return true;
    }
    // The qualified name skips virtual dispatch; an override of Execute that calls RunDialog would
    // otherwise call itself again.
    return CUndoRedoColorEffect::Execute();
}

void CUndoRedoColorEffect::Exchange() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette || !m_kept) return;
    // Both copies cover the entries the effect was run on.
    auto current = std::make_unique<CColorCompData>();
    // Captures the present colours before the restore overwrites them, using the remembered marks
    // and not the current selection. The two copies then trade places, so repeated calls go back
    // and forth.
    if (m_marked)
        current->StoreMarked(*palette, m_marks.data());
    else
        current->Store(*palette);
    RestoreKept(*m_kept);
    m_kept = std::move(current);
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
}

// ---- Transforms ----

void CUndoRedoColorEffectGrayScale::TransformColor(uint8_t* bgr) const {
    // The weighted sum is cut to an integer, not rounded: pure green gives 150.45 and becomes 150,
    // pure red 76.5 and becomes 76.
    const uint8_t v = uint8_t(int((bgr[1] * 0.59 + bgr[2] * 0.30) + bgr[0] * 0.11));
    bgr[0] = bgr[1] = bgr[2] = v;
}

void CUndoRedoColorEffectNega::TransformColor(uint8_t* bgr) const {
    // Its own inverse: 200 becomes 55, and 55 becomes 200 again.
    for (int i = 0; i < 3; ++i) bgr[i] = uint8_t(255 - bgr[i]);
}

void CUndoRedoColorEffectSwapColorElement::TransformColor(uint8_t* bgr) const {
    // Bytes are in blue, green, red order, so kind 0 swaps red with blue, 1 red with green and 2
    // blue with green. Another kind changes nothing.
    switch (m_kind) {
    case 0: std::swap(bgr[2], bgr[0]); break;
    case 1: std::swap(bgr[2], bgr[1]); break;
    case 2: std::swap(bgr[0], bgr[1]); break;
    default: break;
    }
}

std::string CUndoRedoColorEffectSwapColorElement::GetName() const {
    switch (m_kind) {
    case 1: return "パレット色の赤-緑要素を交換";
    case 2: return "パレット色の青-緑要素を交換";
    default: return "パレット色の赤-青要素を交換";
    }
}

void CUndoRedoColorEffectDelete::TransformColor(uint8_t* bgr) const {
    // Ignores the incoming colour; each target gets the editor's erase colour.
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->GetEraseColor(bgr);
}

bool CUndoRedoColorEffectDelete::UpdatePreview() {
    // Passing true empties the comments of the targets as well, which the other transforms leave
    // alone.
    TransformTargets(true);
    RefreshPaletteGrid(true);
    return true;
}

void CUndoRedoColorEffectRGBOffset::TransformColor(uint8_t* bgr) const {
    // Each channel is limited on its own, so 250 plus 20 becomes 255 instead of wrapping to 14.
    bgr[2] = ClampByte(bgr[2] + m_red);
    bgr[1] = ClampByte(bgr[1] + m_green);
    bgr[0] = ClampByte(bgr[0] + m_blue);
}

void CUndoRedoColorEffectRGBOffset::ReadParams(const CPreviewParams& params) {
    // The rows come as red, green, blue, the reverse of the byte order in a colour.
    m_red = int16_t(ParamValue(params, 0));
    m_green = int16_t(ParamValue(params, 1));
    m_blue = int16_t(ParamValue(params, 2));
}

void CUndoRedoColorEffectHLSOffset::TransformColor(uint8_t* bgr) const {
    uint16_t hls[3];
    RgbToHls(hls, bgr[2], bgr[1], bgr[0]);
    // A grey has saturation 0 and keeps it, since raising it would tint the grey with a hue it
    // does not have.
    const uint8_t saturation = hls[2] ? ClampByte(hls[2] + m_saturation) : 0;
    HlsToBgr(bgr, uint16_t(WrapInclusive(hls[0] + m_hue, 359)), ClampByte(hls[1] + m_lightness), saturation);
}

void CUndoRedoColorEffectHLSOffset::ReadParams(const CPreviewParams& params) {
    m_hue = int16_t(ParamValue(params, 0));
    m_lightness = int16_t(ParamValue(params, 1));
    m_saturation = int16_t(ParamValue(params, 2));
}

void CUndoRedoColorEffectSimple::TransformColor(uint8_t* bgr) const {
    uint16_t hls[3];
    RgbToHls(hls, bgr[2], bgr[1], bgr[0]);
    // Only the hue is replaced; lightness and saturation pass through, so the targets end up as
    // shades of one hue.
    HlsToBgr(bgr, m_hue, uint8_t(hls[1]), uint8_t(hls[2]));
}

void CUndoRedoColorEffectSimple::ReadParams(const CPreviewParams& params) {
    // Values outside the circle are limited, not wrapped: 400 becomes 359.
    m_hue = uint16_t(std::clamp(ParamValue(params, 0), 0, 359));
}

// ---- Luminance effects ----

namespace {

// The two lists run in parallel: target k has its palette index at index[k] and its luma at
// ycbcr[3 * k], followed by the two chroma values.
struct LumaTargets {
    std::vector<int> index;
    std::vector<uint16_t> ycbcr;  // three per target
};

LumaTargets ReadLuma(const CPaletteEditor& editor, const std::array<uint8_t, 256>& targets) {
    LumaTargets t;
    for (int i = 0; i < 256; ++i) {
        if (!targets[size_t(i)]) continue;
        uint8_t bgr[3];
        editor.GetEntries(i, 1, bgr);
        uint16_t ycc[3];
        RgbToYCbCr(ycc, bgr[2], bgr[1], bgr[0]);
        t.index.push_back(i);
        t.ycbcr.insert(t.ycbcr.end(), ycc, ycc + 3);
    }
    return t;
}

// Needs one y per target, already within 0 to 255, because the cast would wrap other values. The
// stored chroma is written back unchanged, so only brightness moves.
void WriteLuma(CPaletteEditor& editor, const LumaTargets& t, const std::vector<int>& y) {
    for (size_t k = 0; k < t.index.size(); ++k) {
        uint8_t bgr[3];
        YCbCrToBgr(bgr, uint8_t(y[k]), uint8_t(t.ycbcr[k * 3 + 1]), uint8_t(t.ycbcr[k * 3 + 2]));
        editor.SetEntries(t.index[k], 1, bgr);
    }
}

}  // namespace

bool CUndoRedoColorEffectLightness::UpdatePreview() {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return false;
    const LumaTargets t = ReadLuma(*editor, GetTargetColors());
    const int n = int(t.index.size());
    std::vector<int> e(t.index.size()), y(t.index.size());
    // Brightness is added before the stretch and may leave the byte range; 250 plus 20 gives 270,
    // which StretchLuminance limits to 255.
    for (int k = 0; k < n; ++k) e[size_t(k)] = t.ycbcr[size_t(k) * 3] + m_brightness;
    StretchLuminance(e.data(), n, m_contrast, y.data());
    WriteLuma(*editor, t, y);
    RefreshPaletteGrid(true);
    return true;
}

void CUndoRedoColorEffectLightness::ReadParams(const CPreviewParams& params) {
    m_brightness = ParamValue(params, 0);
    m_contrast = ParamValue(params, 1);
}

// Has no settings, so it keeps the colours and applies the effect at once, without a dialog.
bool CUndoRedoColorEffectAutoContrast::Execute() {
    BeginPreview();
    UpdatePreview();
    return true;
}

bool CUndoRedoColorEffectAutoContrast::UpdatePreview() {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return false;
    const LumaTargets t = ReadLuma(*editor, GetTargetColors());
    if (t.index.empty()) return true;
    // The limits start reversed so that the first target sets both.
    int lo = 255, hi = 0;
    for (size_t k = 0; k < t.index.size(); ++k) {
        lo = std::min<int>(lo, t.ycbcr[k * 3]);
        hi = std::max<int>(hi, t.ycbcr[k * 3]);
    }
    // One brightness for all targets cannot be stretched: they stay as they are.
    if (hi > lo) {
        std::vector<int> y(t.index.size());
        for (size_t k = 0; k < t.index.size(); ++k) {
            // Maps the darkest target to 0 and the brightest to 255. With luma from 50 to 150, a
            // target at 100 gets x = 0.5 and 127.5, cut to 127.
            const double x = double(t.ycbcr[k * 3] - lo) / double(hi - lo);
            y[k] = std::clamp(int((1 - x) * 0 + x * 255), 0, 255);
        }
        WriteLuma(*editor, t, y);
    }
    RefreshPaletteGrid(true);
    return true;
}

// ---- Gradations ----

namespace {

// Adding 0.5 rounds to the nearest value: 10 and 20 at x = 0.25 give 12.5, stored as 13.
uint8_t Mix(uint8_t a, uint8_t b, double x) { return uint8_t(int(a * (1 - x) + b * x + 0.5)); }

void MixColor(const uint8_t* a, const uint8_t* b, double x, uint8_t* out) {
    for (int c = 0; c < 3; ++c) out[c] = Mix(a[c], b[c], x);
}

}  // namespace

bool CUndoRedoColorEffectGradation::Execute() {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return false;
    const std::array<uint8_t, 256> targets = GetTargetColors();
    std::vector<int> list;
    for (int i = 0; i < 256; ++i)
        if (targets[size_t(i)]) list.push_back(i);
    // Two targets are needed for a start and an end; with one, span below would be 0 and the
    // division undefined. Returning before BeginPreview means a refused command keeps nothing.
    if (list.size() < 2) {
        LastError() = "処理対象の色が少なすぎます。\n2色以上を選択してから実行してください。";
        return false;
    }
    BeginPreview();
    uint8_t first[3], last[3];
    // Both end colours are read before the loop writes anything, since the loop rewrites the ends
    // too.
    editor->GetEntries(list.front(), 1, first);
    editor->GetEntries(list.back(), 1, last);
    const double span = double(list.size() - 1);
    for (size_t k = 0; k < list.size(); ++k) {
        // Steps follow the position in the list, not the palette index: targets 3, 10 and 40 get
        // 0, 0.5 and 1, although 10 lies much nearer to 3.
        uint8_t bgr[3];
        MixColor(first, last, double(k) / span, bgr);
        WriteEntry(list[k], bgr);
    }
    RefreshPaletteGrid(true);
    return true;
}

bool CUndoRedoColorEffectSquareGradation::FindRectangle(const uint8_t* flags, int colorCount, int& left, int& top,
                                                        int& right, int& bottom) {
    // The grid is 16 cells wide, and right and bottom lie one past the last cell. Without flags,
    // 10 colours give one row of 10; 40 colours give two full rows, and the last 8 entries stay
    // outside.
    if (!flags) {
        left = top = 0;
        right = colorCount < 16 ? colorCount : 16;
        bottom = colorCount < 16 ? 1 : colorCount / 16;
        return true;
    }
    int first = 0;
    while (first < 256 && !flags[first]) ++first;
    // Flags that are present but all clear form no rectangle.
    if (first == 256) return false;
    // The first set flag is taken as the top left corner; the width is read from its row, and rows
    // are added while they are set across that width. Flags 17, 18, 33 and 34 give left 1, top 1,
    // right 3, bottom 3.
    left = first % 16;
    top = first / 16;
    right = left + 1;
    while (right < 16 && flags[top * 16 + right]) ++right;
    bottom = top + 1;
    for (; bottom < 16; ++bottom) {
        bool full = true;
        for (int c = left; c < right; ++c) full = full && flags[bottom * 16 + c];
        if (!full) break;
    }
    // The growth above looks only along the edges it follows, so all 256 cells are compared with
    // the result. Adding flag 50 to the example leaves a set cell outside the rectangle, and the
    // selection is refused.
    for (int i = 0; i < 256; ++i) {
        const int row = i / 16, column = i % 16;
        const bool inside = row >= top && row < bottom && column >= left && column < right;
        if (inside != (flags[i] != 0)) return false;
    }
    return true;
}

bool CUndoRedoColorEffectSquareGradation::Execute() {
    CPaletteEditor* editor = GetPaletteEditor();
    CRuvo2Palette* palette = GetEditPalette();
    if (!editor || !palette) return false;
    const CColorSelection* selection = palette->GetColorSelection();
    const uint8_t* flags = selection && selection->HasFlags() ? selection->GetFlags() : nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!FindRectangle(flags, palette->GetColorCount(), left, top, right, bottom)) {
        LastError() = "長方形領域になるように色を選択してください。";
        return false;
    }
    const int w = right - left, h = bottom - top;
    // A rectangle of at most 2 by 2 consists of its corners alone, with no cell between them to
    // blend. One long side is enough, so a single row of three passes.
    if (w < 3 && h < 3) {
        LastError() = "縦横のどちらかの長さが 3 以上になるように長方形で選択してください。";
        return false;
    }
    // The corners are read, and both side columns computed from them, before any entry is written,
    // because the loop overwrites the corners as well.
    uint8_t topLeft[3], topRight[3], bottomLeft[3], bottomRight[3];
    editor->GetEntries(top * 16 + left, 1, topLeft);
    editor->GetEntries(top * 16 + right - 1, 1, topRight);
    editor->GetEntries((bottom - 1) * 16 + left, 1, bottomLeft);
    editor->GetEntries((bottom - 1) * 16 + right - 1, 1, bottomRight);
    std::vector<uint8_t> rowLeft(size_t(h) * 3), rowRight(size_t(h) * 3);
    for (int r = 0; r < h; ++r) {
        // A single row has no vertical step; 0 avoids dividing by zero, and the top and bottom
        // corners are the same cells then.
        const double t = h == 1 ? 0.0 : double(r) / double(h - 1);
        MixColor(topLeft, bottomLeft, t, &rowLeft[size_t(r) * 3]);
        MixColor(topRight, bottomRight, t, &rowRight[size_t(r) * 3]);
    }
    BeginPreview();
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const double s = w == 1 ? 0.0 : double(c) / double(w - 1);
            uint8_t bgr[3];
            // Blends each row between its left and right side colours. In a 3 by 3 square the
            // centre uses t = 0.5 and s = 0.5, so it mixes all four corners.
            MixColor(&rowLeft[size_t(r) * 3], &rowRight[size_t(r) * 3], s, bgr);
            WriteEntry(((top + r) * 16 + left + c) % 256, bgr);
        }
    RefreshPaletteGrid(true);
    return true;
}
