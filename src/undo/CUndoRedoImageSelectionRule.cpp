/*
 * Builds selection masks from rules and hands each to RunInner, which combines it with the current
 * selection. A mask holds one byte per cell, row by row, and belongs to a rectangle;
 * TrimMaskToBounds takes both by reference and narrows them together, so they must be passed on as
 * a pair. The rectangle given before the mask's own is the area to redraw. Rules that need user
 * input get it through one shared asker pointer, and without an asker they end as if cancelled.
 */
#include "undo/CUndoRedoImageSelectionRule.h"

#include <algorithm>

#include "core/CImageSelection.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "undo/SelectionShapes.h"

namespace {

// Returns a reference to the static pointer so that the setter can assign through it. The pointer
// is not owned: whoever installs an asker must keep it alive until it is replaced.
ISelectionOptionsAsker*& OptionsAsker() {
    static ISelectionOptionsAsker* asker = nullptr;
    return asker;
}

std::vector<uint8_t> Ones(const CRect& rect) {
    // Negative sides are raised to 0 before the cast, since a width of -3 would otherwise become a
    // huge size_t.
    return std::vector<uint8_t>(size_t(std::max(rect.Width(), 0)) * size_t(std::max(rect.Height(), 0)), 1);
}

CRect Union(const CRect& a, const CRect& b) {
    CRect u;
    u.UnionRect(a, b);
    return u;
}

}  // namespace

ISelectionOptionsAsker* SetSelectionOptionsAsker(ISelectionOptionsAsker* asker) {
    ISelectionOptionsAsker* previous = OptionsAsker();
    OptionsAsker() = asker;
    return previous;
}

ISelectionOptionsAsker* GetSelectionOptionsAsker() { return OptionsAsker(); }

// ---- Select all ----

std::string CUndoRedoImageSelectionSelectAll::GetName() const {
    switch (m_kind) {
    case kNonBack: return "背景色以外を全て選択";
    case kBack: return "背景色を全て選択";
    case kColorDifference: return "1つ下のレイヤとの色差分を選択";
    case kIndexDifference: return "1つ下のレイヤとの色番号差分を選択";
    case kHoles: return "線画の穴を選択";
    default: return "全てを選択";
    }
}

bool CUndoRedoImageSelectionSelectAll::Execute() {
    if (!GetEditLayer() || m_kind > kHoles) return false;
    const CSize size = Engine().GetImageSize();
    const CRect whole(0, 0, size.cx, size.cy);
    CRect rect = whole;
    std::vector<uint8_t> mask;
    const int edit = GetEditPage()->GetEditLayerIndex();
    switch (m_kind) {
    case kAll: mask = Ones(whole); break;
    case kNonBack: mask = Engine().MaskNonBackColor(); break;
    case kBack:
        mask = Engine().MaskNonBackColor();
        // The cells are flipped before trimming, while the mask still covers the whole image;
        // flipping a trimmed mask would lose the back colour outside its bounds.
        for (uint8_t& cell : mask) cell = cell ? 0 : 1;
        break;
    case kColorDifference:
    case kIndexDifference: mask = Engine().MaskLayerDifference(m_kind == kIndexDifference, edit, edit + 1); break;
    case kHoles: mask = Engine().MaskHoles(); break;
    }
    // Selecting everything skips this, as a mask full of ones already fills its rectangle.
    if (m_kind != kAll) TrimMaskToBounds(mask, rect);
    if (mask.empty()) {
        if (m_kind == kHoles) Host().MessageBox("穴は見つかりませんでした。", MB_OK, {});
        return false;
    }
    return RunInner(std::move(mask), whole, rect);
}

// ---- Invert ----

bool CUndoRedoImageSelectionInvert::Execute() {
    if (!GetEditLayer()) return false;
    const CImageSelection* selection = Engine().GetEditSelection();
    if (!selection || !selection->HasMask()) {
        LastError() = "範囲が無いので、反転出来ません。";
        return false;
    }
    const CSize size = Engine().GetImageSize();
    CRect rect(0, 0, size.cx, size.cy);
    std::vector<uint8_t> mask(size_t(size.cx) * size_t(size.cy), 1);
    const CRect old = selection->GetRect();
    CRect inside;
    // The old selection may reach past the image, so only the shared part is visited. Each mask
    // has its own origin and row width: with old.left = -1 and a width of 3, image pixel (0, 0) at
    // old.top = 0 reads old cell 1 and clears new cell 0.
    if (inside.IntersectRect(old, rect))
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x)
                if (selection->GetMask()[size_t(y - old.top) * size_t(old.Width()) + size_t(x - old.left)])
                    mask[size_t(y) * size_t(size.cx) + size_t(x)] = 0;
    TrimMaskToBounds(mask, rect);
    return RunInner(std::move(mask), Union(old, rect), rect);
}

// ---- Rectangle ----

bool CUndoRedoImageSelectionRectangle::Execute() {
    if (!GetEditLayer() || !CheckSelectionExists()) return false;
    const CRect rect = EditSelectionRect();
    // Adding a full block over the bounding rectangle fills the gaps and leaves the selected cells
    // selected.
    return RunInner(kAdd, Ones(rect), rect, rect);
}

// ---- Colour index ----

bool CUndoRedoImageSelectionSelectColorIndex::Execute() {
    CLayer* layer = GetEditLayer();
    if (!layer) return false;
    if (GetData().GetBitDepth() > 8 || layer->GetBytesPerPixel() != 1) {
        LastError() = "256色以下の画像にのみ対応しています。";
        return false;
    }
    SelectionColorIndexRequest request;
    const uint8_t* source = layer->GetPixels();
    if (m_table) {
        // The operation keeps its default of 0 on this path; only the asker can choose another.
        std::copy_n(m_table, 256, request.marks.begin());
    } else {
        ISelectionOptionsAsker* asker = GetSelectionOptionsAsker();
        std::optional<SelectionColorIndexRequest> answer =
            asker ? asker->AskColorIndex(Engine().GetPalette()) : std::nullopt;
        if (!answer) return false;
        request = *answer;
        // The display image replaces the layer's pixels only when the sizes agree, because the
        // loop below reads one source byte for each cell of the layer-sized mask.
        if (request.judgeByVisibleLayers && Engine().GetDisplayImage() &&
            Engine().GetImageSize() == CSize(layer->GetWidth(), layer->GetHeight()))
            source = Engine().GetDisplayImage();
    }
    if (!source) return false;
    CRect rect(0, 0, layer->GetWidth(), layer->GetHeight());
    std::vector<uint8_t> mask(size_t(rect.Width()) * size_t(rect.Height()));
    // A source byte cannot exceed 255, so the lookup stays within the 256 marks. Any non-zero mark
    // becomes 1.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = request.marks[source[i]] != 0;
    TrimMaskToBounds(mask, rect);
    return RunInner(request.operation, std::move(mask), Union(rect, EditSelectionRect()), rect);
}

// ---- Coordinates ----

bool CUndoRedoImageSelectionSelectCoordinate::Execute() {
    if (!GetEditLayer()) return false;
    ISelectionOptionsAsker* asker = GetSelectionOptionsAsker();
    const std::optional<SelectionCoordinateRequest> answer = asker ? asker->AskCoordinate() : std::nullopt;
    // An empty rectangle is treated like a cancelled question.
    if (!answer || answer->rect.IsRectEmpty()) return false;
    return RunInner(answer->operation, Ones(answer->rect), Union(answer->rect, EditSelectionRect()), answer->rect);
}

// ---- Chip-palette strays ----

bool CUndoRedoImageSelectionTipSelect::Execute() {
    CLayer* layer = GetEditLayer();
    const CPage* page = GetEditPage();
    if (!layer || !page || layer->GetBytesPerPixel() != 1 || !layer->GetPixels()) return false;
    const int w = layer->GetWidth(), h = layer->GetHeight();
    const int chipW = GetData().GetChipWidth(), chipH = GetData().GetChipHeight();
    std::vector<uint8_t> mask(size_t(w) * size_t(h), 0);
    const uint8_t* map = page->GetChipMap();
    // Without a map or with a zero chip size the mask stays all zero; the size test also guards
    // the divisions below.
    if (map && chipW > 0 && chipH > 0) {
        const uint8_t* pixels = layer->GetPixels();
        for (int y = 0; y < h; ++y) {
            const int row = y / chipH;
            for (int x = 0; x < w; ++x) {
                const int column = x / chipW;
                if (row >= page->GetChipRows() || column >= page->GetChipColumns()) continue;
                const uint8_t palette = map[size_t(row) * size_t(page->GetChipColumns()) + size_t(column)];
                const uint8_t index = pixels[size_t(y) * size_t(w) + size_t(x)];
                // Sixteen indices share a palette number: a chip with palette 2 accepts 32 to 47,
                // so index 50 (50 / 16 = 3) is marked. Map values above 15 mark nothing, and
                // pixels beyond the chip grid were skipped and stay 0.
                mask[size_t(y) * size_t(w) + size_t(x)] = palette <= 15 && index / 16 != palette;
            }
        }
    }
    const CRect whole(0, 0, w, h);
    CRect rect = whole;
    TrimMaskToBounds(mask, rect);
    return RunInner(std::move(mask), whole, rect);
}
