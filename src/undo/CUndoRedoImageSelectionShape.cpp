/*
 * Reshapes the current selection: each command reads its mask and rectangle, computes a new mask
 * with a helper and passes it to RunInner with an operation. That operation decides what the mask
 * means: cells to add, cells to take away, or a full replacement. Commands with a size get it from
 * Ask, and stop without changes when there is no answer.
 */
#include "undo/CUndoRedoImageSelectionShape.h"

#include "core/CImageSelection.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "undo/CUndoRedoImageSelectionRule.h"
#include "undo/SelectionShapes.h"

namespace {

CRect Union(const CRect& a, const CRect& b) {
    CRect u;
    u.UnionRect(a, b);
    return u;
}

// The window rules report progress over the rows; they run in one pass.
struct RowProgress {
    explicit RowProgress(int rows) : m_rows(rows) { Host().BeginProgress(rows); }
    // The bar is filled and closed when the object goes out of scope. The callers' inner braces
    // make that happen before RunInner starts.
    ~RowProgress() {
        Host().SetProgress(m_rows);
        Host().EndProgress();
    }
    int m_rows;
};

}  // namespace

const CImageSelection* CUndoRedoImageSelectionShape::RequireSelection() const {
    if (!GetEditLayer() || !CheckSelectionExists()) return nullptr;
    return Engine().GetEditSelection();
}

std::optional<int> CUndoRedoImageSelectionShape::Ask(const SelectionValueQuestion& question) {
    ISelectionOptionsAsker* asker = GetSelectionOptionsAsker();
    std::optional<int> value = asker ? asker->AskSelectionValue(question) : std::nullopt;
    // A value outside 1 to 100 is dropped as if the user had cancelled, so callers can use the
    // size unchecked.
    if (value && (*value < 1 || *value > 100)) value.reset();
    return value;
}

bool CUndoRedoImageSelectionExpansion::Execute() {
    const CImageSelection* selection = RequireSelection();
    if (!selection) return false;
    std::optional<int> n = 1;
    if (m_kind == 0) n = Ask({"選択範囲の拡張", "大きさ(&S) : ", "Dialog\\SelectionExpansion.ini", 1});
    if (!n) return false;
    const CRect r = selection->GetRect();
    std::vector<uint8_t> mask;
    {
        RowProgress progress(r.Height());
        mask = ExpandMask(selection->GetMask(), r.Width(), r.Height(), *n);
    }
    // The grown mask has n extra cells on each side, so the rectangle must grow alike before
    // trimming: (10, 10, 20, 20) with n = 3 becomes (7, 7, 23, 23), a 16 by 16 mask.
    CRect rect(r.left - *n, r.top - *n, r.right + *n, r.bottom + *n);
    TrimMaskToBounds(mask, rect);
    return RunInner(kAdd, std::move(mask), Union(r, rect), rect);
}

bool CUndoRedoImageSelectionImpansion::Execute() {
    const CImageSelection* selection = RequireSelection();
    if (!selection) return false;
    std::optional<int> n = 1;
    if (m_kind == 0) n = Ask({"選択範囲を縮小", "サイズ(&S) :", "Dialog\\SelectionImpansion.ini", 1});
    if (!n) return false;
    const CRect r = selection->GetRect();
    std::vector<uint8_t> mask;
    {
        RowProgress progress(r.Height());
        mask = MarkErodedCells(selection->GetMask(), r.Width(), r.Height(), *n);
    }
    // The mask marks the cells to lose, not those to keep, which is why it goes in as a trim.
    return RunInner(kTrim, std::move(mask), r, r);
}

bool CUndoRedoImageSelectionExtract::Execute() {
    const CImageSelection* selection = RequireSelection();
    if (!selection) return false;
    const std::optional<int> n = Ask({"選択範囲の境界線を抽出", "幅(&W) :", "Dialog\\SelectionExtract.ini", 1});
    if (!n) return false;
    const CRect r = selection->GetRect();
    std::vector<uint8_t> mask;
    {
        RowProgress progress(r.Height());
        mask = MarkErodedCells(selection->GetMask(), r.Width(), r.Height(), *n);
    }
    // Flipping the marks makes the trim remove the interior and leave the border. For a solid 10
    // by 10 block and width 2, the inner 6 by 6 cells go and a ring of 64 remains. Unselected
    // cells may be marked too, as a trim cannot add them.
    for (uint8_t& cell : mask) cell = cell ? 0 : 1;
    CRect rect = r;
    TrimMaskToBounds(mask, rect);
    return RunInner(kTrim, std::move(mask), r, rect);
}

bool CUndoRedoImageSelectionBlur::Execute() {
    const CImageSelection* selection = RequireSelection();
    if (!selection) return false;
    const std::optional<int> radius = Ask({"選択範囲の境界線をぼかす", "半径(&R) :", "Dialog\\SelectionBlur.ini", 5});
    if (!radius) return false;
    const CRect r = selection->GetRect();
    std::vector<uint8_t> mask;
    {
        RowProgress progress(r.Height());
        mask = BlurMask(selection->GetMask(), r.Width(), r.Height(), *radius);
    }
    CRect rect = r;
    TrimMaskToBounds(mask, rect);
    // Smoothing can both set and clear cells, so the result replaces the selection instead of
    // being added or trimmed.
    return RunInner(kNew, std::move(mask), r, rect);
}

std::string CUndoRedoImageSelectionResize::GetName() const {
    switch (m_kind) {
    case 1: return "範囲の横幅を1ドット減らす";
    case 2: return "範囲の縦幅を1ドット増やす";
    case 3: return "範囲の縦幅を1ドット減らす";
    default: return "範囲の横幅を1ドット増やす";
    }
}

bool CUndoRedoImageSelectionResize::Execute() {
    if (!GetEditLayer() || !CheckEditLayerUnlocked() || m_kind > 3) return false;
    const CImageSelection* selection = Engine().GetEditSelection();
    if (!selection || !selection->HasMask()) {
        LastError() = "範囲が無いので、移動出来ません。";
        return false;
    }
    const CRect r = selection->GetRect();
    CRect rect = r;
    if (m_kind == 0) ++rect.right;
    if (m_kind == 1) --rect.right;
    if (m_kind == 2) ++rect.bottom;
    if (m_kind == 3) --rect.bottom;
    // When growing, the new rectangle reaches past the old one, so both are joined; when
    // shrinking, the old one already contains the new.
    const CRect redraw = m_kind == 0 || m_kind == 2 ? Union(r, rect) : r;
    std::vector<uint8_t> mask;
    // Narrowing a selection one dot wide gives width 0; the resampling is then skipped and the
    // mask stays empty.
    if (rect.Width() > 0 && rect.Height() > 0)
        mask = ResampleMaskCorners(selection->GetMask(), r.Width(), r.Height(), rect.Width(), rect.Height());
    TrimMaskToBounds(mask, rect);
    return RunInner(kNew, std::move(mask), redraw, rect);
}
