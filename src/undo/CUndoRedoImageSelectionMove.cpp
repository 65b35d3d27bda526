/*
 * Runs, undoes and redoes the moves, the release and the removal of a floating selection. A move
 * holds no pixels, only a point that SwapPosition trades with the current top-left; release and
 * removal keep one snapshot per target layer, taken just before its selection is cleared and used
 * up by the undo. Snapshots are matched to layers by position alone, so TargetLayers must give the
 * same order each time. The move of the whole image chains a select-all, a swap and a release, and
 * undoes them backwards.
 */
#include "undo/CUndoRedoImageSelectionMove.h"

#include "core/CLayer.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"
#include "undo/CEngineSnapshotView.h"

namespace {

constexpr int64_t kObjectSize = 96;

// The position in this table is the direction number, so the order must match the cases of
// SelectionMoveTarget. A name added here without a case there falls to the default, which leaves
// the selection in place.
const char* const kMoveNames[] = {
    "選択範囲を上へ移動",
    "選択範囲を下へ移動",
    "選択範囲を左へ移動",
    "選択範囲を右へ移動",
    "選択範囲を中央へ移動",
    "選択範囲を横の中央へ移動",
    "選択範囲を縦の中央へ移動",
    "選択範囲を編集単位1へ移動",
    "選択範囲を編集単位1で上へ移動",
    "選択範囲を編集単位1で下へ移動",
    "選択範囲を編集単位1で左へ移動",
    "選択範囲を編集単位1で右へ移動",
    "選択範囲を編集単位2へ移動",
    "選択範囲を編集単位2で上へ移動",
    "選択範囲を編集単位2で下へ移動",
    "選択範囲を編集単位2で左へ移動",
    "選択範囲を編集単位2で右へ移動",
    "選択範囲を範囲の高さ分上へ移動",
    "選択範囲を範囲の高さ分下へ移動",
    "選択範囲を範囲の幅分左へ移動",
    "選択範囲を範囲の幅分右へ移動",
};
constexpr int kDirections = int(sizeof kMoveNames / sizeof kMoveNames[0]);

// Towards minus infinity; a unit below 1 counts as 1.
int FloorToUnit(int value, int unit) {
    if (unit < 1) unit = 1;
    const int q = value / unit;
    // Integer division truncates towards zero, so a negative value can end up below its own
    // product: -5 with unit 16 gives q = 0, and 0 > -5 lowers q to -1, hence -16. An exact
    // multiple such as -16 stays as it is, and 37 gives 32.
    return (q * unit > value ? q - 1 : q) * unit;
}

// Takes the rectangle by value, so the clip never alters the caller's copy. When the engine
// reports failure the result is an empty rectangle, which callers test before saving to the
// backup.
CRect ClippedTo(const CImageEditor& engine, CRect rect) { return engine.ClipRectToImage(rect) ? rect : CRect(); }

}  // namespace

// Plain arithmetic without clipping, so the target may lie partly or wholly off the page.
CPoint SelectionMoveTarget(int direction, const CRect& r, CSize page, CSize unit1, CSize unit2) {
    const int w = r.Width(), h = r.Height();
    switch (direction) {
    case 0: return {r.left, r.top - 1};
    case 1: return {r.left, r.top + 1};
    case 2: return {r.left - 1, r.top};
    case 3: return {r.left + 1, r.top};
    // A page 100 wide and a selection 30 wide give left 35. A selection wider than the page gets a
    // negative left: 15 on 10 gives -5 / 2 = -2.
    case 4: return {(page.cx - w) / 2, (page.cy - h) / 2};
    case 5: return {(page.cx - w) / 2, r.top};
    case 6: return {r.left, (page.cy - h) / 2};
    // Snaps the corner down to the unit grid, while the four cases after it shift by one unit and
    // keep the offset: top 20 with unit 16 becomes 16 here but 4 in case 8.
    case 7: return {FloorToUnit(r.left, unit1.cx), FloorToUnit(r.top, unit1.cy)};
    case 8: return {r.left, r.top - unit1.cy};
    case 9: return {r.left, r.top + unit1.cy};
    case 10: return {r.left - unit1.cx, r.top};
    case 11: return {r.left + unit1.cx, r.top};
    case 12: return {FloorToUnit(r.left, unit2.cx), FloorToUnit(r.top, unit2.cy)};
    case 13: return {r.left, r.top - unit2.cy};
    case 14: return {r.left, r.top + unit2.cy};
    case 15: return {r.left - unit2.cx, r.top};
    case 16: return {r.left + unit2.cx, r.top};
    case 17: return {r.left, r.top - h};
    // Steps by the selection's own size put it edge to edge with its old place: top 20 and height
    // 10 give 10 here and r.bottom = 30 in the next case.
    case 18: return {r.left, r.bottom};
    case 19: return {r.left - w, r.top};
    case 20: return {r.right, r.top};
    default: return r.TopLeft();
    }
}

// ---- Moves ----

void CUndoRedoImageSelectionMoveBase::SwapPosition() {
    // Emptied first, so that the early return below does not leave the area of an earlier run
    // behind.
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    const CRect before = EditSelectionRect();
    if (before.IsRectEmpty()) return;
    engine.MoveFloatingSelection(m_stored);
    // The old corner was read before the move and now becomes the next target. A selection at (10,
    // 20) with (10, 19) stored ends at (10, 19) with (10, 20) stored, and the next call reverses
    // that.
    m_stored = before.TopLeft();
    m_changed.UnionRect(before, EditSelectionRect());
}

// An out-of-range direction becomes 0 before the cast to uint8_t; a plain cast would turn 256 into
// 0 but 255 into an index past the name table.
CUndoRedoImageSelectionMove::CUndoRedoImageSelectionMove(int direction, IUndoRedoView* view)
    : CUndoRedoImageSelectionMoveBase(view),
      m_direction(uint8_t(direction < 0 || direction >= kDirections ? 0 : direction)) {}

std::string CUndoRedoImageSelectionMove::GetName() const { return kMoveNames[m_direction]; }

bool CUndoRedoImageSelectionMove::Execute() {
    if (!GetEditLayer() || !CheckEditLayerUnlocked()) return false;
    const CRect rect = EditSelectionRect();
    if (rect.IsRectEmpty()) {
        LastError() = "範囲が無いので、移動出来ません。";
        return false;
    }
    CImageEditor& engine = Engine();
    const CPage& page = *GetEditPage();
    // These units apply only when the engine has no view to ask.
    CSize unit1(16, 16), unit2(8, 8);
    if (IImageEditorHost* host = engine.GetView()) {
        unit1 = host->GetEditUnit(1);
        unit2 = host->GetEditUnit(2);
    }
    // The target goes into the stored point first, so the swap both performs the move and leaves
    // the old corner there for Undo.
    m_stored = SelectionMoveTarget(m_direction, rect, CSize(page.GetWidth(), page.GetHeight()), unit1, unit2);
    SwapPosition();
    ShowSelectionStatus();
    return true;
}

CUndoRedoImageSelectionMoved::CUndoRedoImageSelectionMoved(CPoint startTopLeft, IUndoRedoView* view)
    : CUndoRedoImageSelectionMoveBase(view) {
    m_stored = startTopLeft;
}

// The drag has already moved the pixels, so nothing moves here: the start point from the
// constructor is what the first Undo swaps to. A missing layer counts as an empty rectangle and
// gives the same refusal as a drag that ended in place.
bool CUndoRedoImageSelectionMoved::Execute() {
    const CRect rect = GetEditLayer() ? EditSelectionRect() : CRect();
    if (rect.IsRectEmpty() || rect.TopLeft() == m_stored) {
        LastError() = "選択範囲が移動されません。";
        return false;
    }
    m_changed.UnionRect(rect, CRect(m_stored, rect.Size()));
    return true;
}

// ---- Release ----

CUndoRedoImageSelectionCancel::CUndoRedoImageSelectionCancel(bool withEffect, IUndoRedoView* view)
    : CUndoRedoImageSelection(view), m_withEffect(withEffect) {}

bool CUndoRedoImageSelectionCancel::Execute() {
    m_changed.SetRectEmpty();
    if (!GetEditLayer() || !CheckSelectionExists()) return false;
    CImageEditor& engine = Engine();
    CEngineSnapshotView snapshotView(engine);
    // Kept in a member because the selections are cleared below, while the redraw, the backup and
    // later Undo and Redo still need the area.
    m_rect = EditSelectionRect();
    engine.PickUpFloatingPixels();
    // Decided once here; Undo and Redo follow the stored result, so all three take the same branch
    // even if the engine's answer changes later.
    m_effectApplied = m_withEffect && engine.NeedsMaskPass();
    for (CLayer* layer : TargetLayers()) {
        // The snapshots must be stored before the loop that clears the selections, as Undo has
        // nothing else to rebuild them from.
        m_snapshots.AddTail(std::make_unique<CImageSelectionCompData>())
            ->Store(*layer, false, m_effectApplied ? nullptr : &snapshotView);
    }
    if (m_effectApplied) {
        engine.RestoreUnderFloating();
        engine.StampFloating(true);
    }
    for (CLayer* layer : TargetLayers()) layer->GetSelection().Clear();
    Redraw(m_rect);
    if (const CRect inside = ClippedTo(engine, m_rect); !inside.IsRectEmpty())
        engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    return true;
}

void CUndoRedoImageSelectionCancel::Undo() {
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    auto it = m_snapshots.begin();
    for (CLayer* layer : TargetLayers()) {
        if (it == m_snapshots.end()) break;
        if (m_effectApplied) {
            // The effect is not computed again on Redo, so its resulting pixels are captured here,
            // before Restore brings back the earlier state.
            m_pixels.AddTail(std::make_unique<CImageCompData>())->Capture(engine, *layer, m_rect);
        }
        (*it++)->Restore(*layer);
    }
    m_snapshots.DeleteAll();
    if (CImageSelection* edit = engine.GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    const CRect inside = ClippedTo(engine, m_rect);
    if (m_effectApplied) {
        engine.StampFloating(false);
        if (!inside.IsRectEmpty()) engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    }
    Redraw(EditSelectionRect());
    engine.StartOutlineTimer();
}

void CUndoRedoImageSelectionCancel::Redo() {
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    CEngineSnapshotView snapshotView(engine);
    const CRect before = EditSelectionRect();
    auto pixels = m_pixels.begin();
    for (CLayer* layer : TargetLayers()) {
        // Undo emptied the snapshot list, so it is filled again here, before the clear and before
        // the captured pixels overwrite the layer.
        m_snapshots.AddTail(std::make_unique<CImageSelectionCompData>())
            ->Store(*layer, false, m_effectApplied ? nullptr : &snapshotView);
        layer->GetSelection().Clear();
        if (m_effectApplied && pixels != m_pixels.end()) (*pixels++)->Restore(engine, *layer, m_rect);
    }
    m_pixels.DeleteAll();
    if (const CRect inside = ClippedTo(engine, m_rect); !inside.IsRectEmpty())
        engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    Redraw(before);
}

int64_t CUndoRedoImageSelectionCancel::GetSize(bool recompute) {
    // The sum is made only on request; otherwise the last computed value is returned, 0 before the
    // first one.
    if (recompute) m_size = kObjectSize + int64_t(m_snapshots.GetMemorySize()) + m_pixels.GetSize();
    return m_size;
}

// ---- Move of the whole image ----

CUndoRedoImageSelectionMovedAll::CUndoRedoImageSelectionMovedAll(std::unique_ptr<CUndoRedoCommand> selectAll,
                                                                 CPoint startTopLeft, IUndoRedoView* view)
    : CUndoRedoImageSelectionMoveBase(view), m_selectAll(std::move(selectAll)) {
    m_stored = startTopLeft;
}

CUndoRedoImageSelectionMovedAll::~CUndoRedoImageSelectionMovedAll() = default;

bool CUndoRedoImageSelectionMovedAll::Execute() {
    if (!GetEditLayer() || !CheckSelectionExists()) return false;
    CImageEditor& engine = Engine();
    const CRect rect = EditSelectionRect();
    engine.StampFloating(false);
    Redraw(rect);
    CRect area;
    // Covers both the start and the end of the drag: a 100 by 80 selection dragged from (0, 0) to
    // (30, 10) gives (0, 0) to (130, 90), which is then clipped to the image.
    area.UnionRect(rect, CRect(m_stored, rect.Size()));
    if (const CRect inside = ClippedTo(engine, area); !inside.IsRectEmpty())
        engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    m_cancel = std::make_unique<CUndoRedoImageSelectionCancel>(false, GetView());
    return m_cancel->Execute();
}

void CUndoRedoImageSelectionMovedAll::Undo() {
    CImageEditor& engine = Engine();
    engine.PushRedraw(false);
    // Reverse order matters: SwapPosition returns early without a selection, so the release must
    // be undone first and the select-all last. PushRedraw and PopRedraw must stay paired around
    // the steps.
    if (m_cancel) m_cancel->Undo();
    SwapPosition();
    if (m_selectAll) m_selectAll->Undo();
    engine.PopRedraw();
}

void CUndoRedoImageSelectionMovedAll::Redo() {
    CImageEditor& engine = Engine();
    engine.PushRedraw(false);
    if (m_selectAll) m_selectAll->Redo();
    SwapPosition();
    if (m_cancel) m_cancel->Redo();
    engine.PopRedraw();
}

int64_t CUndoRedoImageSelectionMovedAll::GetSize(bool recompute) {
    return kObjectSize + (m_selectAll ? m_selectAll->GetSize(recompute) : 0) +
           (m_cancel ? m_cancel->GetSize(recompute) : 0);
}

// ---- Remove ----

bool CUndoRedoImageSelectionRemove::Execute() {
    const CImageSelection* selection = GetEditLayer() ? Engine().GetEditSelection() : nullptr;
    if (!selection || !selection->HasMask()) {
        LastError() = "選択されていません。";
        return false;
    }
    // The first run and a redo are the same work, so only the check above is specific to Execute.
    Redo();
    return true;
}

void CUndoRedoImageSelectionRemove::Redo() {
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    const CRect rect = EditSelectionRect();
    engine.PickUpFloatingPixels();
    engine.RestoreUnderFloating();
    for (CLayer* layer : TargetLayers()) {
        m_snapshots.AddTail(std::make_unique<CImageSelectionCompData>())->Store(*layer, false, nullptr);
        layer->GetSelection().Clear();
    }
    Redraw(rect);
    if (const CRect inside = ClippedTo(engine, rect); !inside.IsRectEmpty())
        engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
}

void CUndoRedoImageSelectionRemove::Undo() {
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    auto it = m_snapshots.begin();
    for (CLayer* layer : TargetLayers())
        if (it != m_snapshots.end()) (*it++)->Restore(*layer);
    m_snapshots.DeleteAll();
    if (CImageSelection* edit = engine.GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    // What lies under the floating pixels must be saved before they are stamped, or the save would
    // pick up the stamped pixels.
    engine.SaveUnderFloating();
    engine.StampFloating(false);
    const CRect rect = EditSelectionRect();
    if (const CRect inside = ClippedTo(engine, rect); !inside.IsRectEmpty())
        engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    Redraw(rect);
    engine.StartOutlineTimer();
}

int64_t CUndoRedoImageSelectionRemove::GetSize(bool recompute) {
    if (recompute) m_size = kObjectSize + int64_t(m_snapshots.GetMemorySize());
    return m_size;
}
