/*
 * Turns mouse presses, drags and key changes into edits of the edit layer's selection. A press is
 * classified by HitTest into a zone number, which becomes the drag's mode; moves, the release and
 * a cancel then branch on that number. Outline moves, resizes and traced shapes are worked out in
 * the shared selector, so the layer's selection stays untouched until a command goes to the undo
 * list. Moving the pixels is different: it shifts the floating pixels and the target layers'
 * selections during the drag, so its cancel has to move them back. The mode must be read before
 * EndDrag, and each HideOutlineForDrag needs one ShowOutlineAgain on both the release and the
 * cancel path.
 */
#include "view/CImageToolSelect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/BufferFunctions.h"
#include "core/CImageSelection.h"
#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/NumericFunctions.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoList.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/IToolHost.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/OptionBarIds.h"
#include "view/PicksBesidePreviews.h"

namespace {

// Client pixels of the handle bands inside the selection's edges, and the
// client size a side needs before it gets them.
constexpr int kHandleBand = 4;
// A side must be longer than this to get bands. At 13 client pixels the two bands take 8 and leave
// 5 in the middle for moving the contents; at 12 the side has no handles.
constexpr int kHandleMinimum = 12;

// Relies on the handle zones being numbered without a gap from 10 to 17. Zone 9 (outside) and mode
// 18 (waiting popup) lie just beyond the two ends.
bool IsHandle(int mode) { return mode >= CImageToolSelect::kZoneTop && mode <= CImageToolSelect::kZoneTopRight; }

}  // namespace

// One instance, built on the first call and shared by every caller, so a change made through the
// returned reference takes effect at the next press in any select tool.
SelectToolSettings& GetSelectToolSettings() {
    static SelectToolSettings settings;
    return settings;
}

// The two mirrors are done differently: a horizontal one needs a reversed copy of each row, a
// vertical one just reads the rows in the opposite order. The result holds newW x newH cells, row
// by row without padding.
std::vector<uint8_t> ResampleMask(const uint8_t* mask, int w, int h, int newW, int newH, bool mirrorX, bool mirrorY) {
    // Declared outside the branch because mask may point into it until ResampleNearest has run.
    std::vector<uint8_t> mirrored;
    if (mirrorX) {
        mirrored.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            std::reverse_copy(mask + size_t(y) * size_t(w), mask + size_t(y + 1) * size_t(w),
                              mirrored.begin() + ptrdiff_t(y) * w);
        mask = mirrored.data();
    }
    // Mirrored rows are read bottom up through a negative pitch.
    const bool upward = mirrorY && h > 0;
    // With w 3 and h 2 the reading starts at mask + 3 with a pitch of -3: row 1 first, then row 0.
    // The test for h > 0 above keeps h - 1 from wrapping when it is converted to size_t.
    const uint8_t* first = upward ? mask + size_t(h - 1) * size_t(w) : mask;
    std::vector<uint8_t> out(size_t(newW) * size_t(newH));
    ResampleNearest(out.data(), newW, newH, first, upward ? -w : w, 0, 0, w, h);
    return out;
}

CImageToolSelect::~CImageToolSelect() = default;

// The option bar's operation is not among the values read here, so reading the settings again
// leaves the chosen combine mode alone.
void CImageToolSelect::ExchangeSelectSettings(bool save) {
    if (save) return;
    SelectToolSettings& s = GetSelectToolSettings();
    const CIniFile ini("ImageTool\\Select.ini");
    ini.ExchangeBool(false, {}, "SelectClip", s.selectClip);
    ini.ExchangeBool(false, {}, "SelOutsideLCancel", s.outsideLeftCancel);
    ini.ExchangeByte(false, {}, "SelInsideRClick", s.insideRightClick);
    ini.ExchangeByte(false, {}, "SelOutsideRClick", s.outsideRightClick);
    ini.ExchangeBool(false, {}, "SelHitTestByPixel", s.hitTestByPixel);
    ini.ExchangeBool(false, {}, "ShowPopupMenuOnUp", s.popupOnUp);
    ExchangeSelectEmptyErrorSetting(false);
}

// ---- Hit test ----

int CImageToolSelect::HitTest() {
    // Without a mask there is nothing to combine with, move or resize, so each press starts a new
    // selection, whatever operation or key is active.
    const CImageSelection* selection = GetEditLayerSelection();
    if (!selection || !selection->HasMask()) return kZoneNew;
    // An operation from 1 to 4 wins over keys and cursor position: with 2 chosen, a press on a
    // handle still removes. With 0 the keys are asked first, and the position counts if none is
    // active.
    switch (GetSelectToolSettings().operation) {
    case 1: return kZoneAdd;
    case 2: return kZoneTrim;
    case 3: return kZoneIntersect;
    case 4: return kZoneOutline;
    case 0: {
        // The order is the priority: when several of these keys are active, the first entry that
        // matches decides.
        static constexpr std::pair<int, int> kKeys[] = {{kMouseKeyAddSelection, kZoneAdd},
                                                        {kMouseKeyRemoveSelection, kZoneTrim},
                                                        {kMouseKeyIntersectSelection, kZoneIntersect},
                                                        {kMouseKeyMoveOutline, kZoneOutline}};
        for (const auto& [action, zone] : kKeys)
            if (MouseKeys().IsActive(action)) {
                // A combining key does not also act as shape correction or edit unit.
                MouseKeys().SuppressHeldKeys(true);
                return zone;
            }
        break;
    }
    default: break;
    }
    // The per-pixel test knows just inside and outside, so no handles are offered while it is on.
    if (GetSelectToolSettings().hitTestByPixel) return IsCursorOnSelection() ? kZoneInside : kZoneOutside;
    const CRect& r = selection->GetRect();
    if (!r.PtInRect(GetCursorImagePos())) return kZoneOutside;
    // The hit on the rectangle is judged in image pixels but the bands in client pixels, so a
    // handle stays equally wide on screen at any zoom.
    const CRect client = GetImageEditor()->ImageRectToClient(r.left, r.top, r.Width(), r.Height());
    const CPoint c = GetCursorClientPos();
    const bool rows = client.Height() > kHandleMinimum, columns = client.Width() > kHandleMinimum;
    const bool left = columns && c.x < client.left + kHandleBand;
    const bool right = columns && c.x >= client.right - kHandleBand;
    // Rows are tested before columns so that corners win over plain sides. For a client rectangle
    // from 100 to 200 both ways, the cursor at (102, 197) is in the left band (below 104) and the
    // bottom band (from 196), which gives kZoneBottomLeft.
    if (rows && c.y < client.top + kHandleBand) return left ? kZoneTopLeft : right ? kZoneTopRight : kZoneTop;
    if (rows && c.y >= client.bottom - kHandleBand)
        return left ? kZoneBottomLeft : right ? kZoneBottomRight : kZoneBottom;
    return left ? kZoneLeft : right ? kZoneRight : kZoneInside;
}

// What counts as "on" depends on hitTestByPixel: without it the whole bounding rectangle does,
// with it the cell under the cursor must be set.
bool CImageToolSelect::IsCursorOnSelection() const {
    const CImageSelection* selection = GetEditLayerSelection();
    if (!selection || !selection->HasMask()) return false;
    const CRect& r = selection->GetRect();
    const CPoint p = GetCursorImagePos();
    if (!r.PtInRect(p)) return false;
    if (!GetSelectToolSettings().hitTestByPixel) return true;
    // The mask is stored row by row, as wide as the rectangle. With its corner at (10, 20) and a
    // width of 5, the point (12, 21) reads cell 1 * 5 + 2 = 7. The PtInRect test above keeps the
    // index within the mask.
    return selection->GetMask()[size_t(p.y - r.top) * size_t(r.Width()) + size_t(p.x - r.left)] != 0;
}

// Merely touching the edge counts as outside: in an image 100 wide, a selection starting at x =
// 100 shares no pixel with it. Without a mask the answer is false.
bool CImageToolSelect::IsSelectionOutsideImage() const {
    const CImageSelection* selection = GetEditLayerSelection();
    if (!selection || !selection->HasMask()) return false;
    const CSize size = GetImageEditor()->GetImageSize();
    CRect inside;
    return !inside.IntersectRect(selection->GetRect(), CRect(0, 0, size.cx, size.cy));
}

// Accepts left drags alone. A contents move begun with another button is not counted here, so
// FinishOperation does not end it; the tool that starts one has to see to that.
bool CImageToolSelect::IsZoneDrag() const {
    return IsDragging(kDragLeft) && GetDragMode() >= kZoneNew && GetDragMode() <= kZoneTopRight;
}

// ---- Pending operations ----

bool CImageToolSelect::HasUnfinishedOperation() { return IsZoneDrag(); }

// A pending zone drag is dropped, not committed: this takes the same path as a right press during
// the drag.
void CImageToolSelect::FinishOperation() {
    if (!IsZoneDrag()) return;
    const int mode = GetDragMode();
    EndDrag();
    CancelByMode(mode);
}

// Modes outside 3 to 17, such as the waiting popup, fall through and need no undoing here. The
// caller has already ended the drag, hence the mode as a parameter.
void CImageToolSelect::CancelByMode(int mode) {
    if (mode >= kZoneNew && mode <= kZoneIntersect)
        CancelShape();
    else if (mode == kZoneOutline)
        CancelOutlineMove();
    else if (mode == kZoneInside)
        CancelMoveContents(true);
    else if (mode == kZoneOutside)
        CancelOutsideClick();
    else if (IsHandle(mode))
        CancelResize();
}

// ---- Mouse ----

void CImageToolSelect::OnLButtonDown(const ToolMouseEvent&) {
    // The order matters because ConsumePendingPopup has a side effect: it ends a waiting popup and
    // returns false, which uses up this press. The last test then turns the press away while a
    // drag of another kind runs.
    if (IsDragging(kDragLeft) || !ConsumePendingPopup() || IsDragging(kDragAny)) return;
    const int zone = HitTest();
    // Both points are stored before a zone begins, since a shape may start later from the press
    // point and OutsideDragMove measures its distance from m_pressClient.
    m_pressImage = GetCursorImagePos();
    m_pressClient = GetCursorClientPos();
    if (zone >= kZoneNew && zone <= kZoneIntersect)
        BeginShape(zone);
    else if (zone == kZoneOutside)
        BeginOutsidePress();
    else
        BeginByZone(zone);
}

void CImageToolSelect::OnMouseMove(const ToolMouseEvent&) {
    // When AutoScrollIfNeeded returns true, this event does no drag step of its own.
    if (!IsDragging(kDragLeft) || AutoScrollIfNeeded()) return;
    const int mode = GetDragMode();
    if (mode >= kZoneNew && mode <= kZoneIntersect)
        ContinueShape();
    else if (mode == kZoneOutside)
        OutsideDragMove();
    else
        DragMoveByZone();
}

void CImageToolSelect::OnLButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    const int mode = GetDragMode();
    // The drag ends before the result is worked out, so the question EndMoveContents may ask comes
    // up with no drag running.
    EndDrag();
    EndByZone(mode);
}

// The cases go by priority: cancel a left drag, ignore the press during another drag, pick a layer
// if its key is active, and then act on the selection. Without a selection the popup is the sole
// action, whatever the right-click settings say.
void CImageToolSelect::OnRButtonDown(const ToolMouseEvent&) {
    if (IsDragging(kDragLeft)) {
        const int mode = GetDragMode();
        EndDrag();
        CancelByMode(mode);
        return;
    }
    if (IsDragging(kDragAny)) return;
    if (MouseKeys().IsActive(kMouseKeyPickLayer)) {
        IToolHost* host = GetToolHost();
        // PickEditLayerBesidePreviews is the fallback for when there is no tool host or the host
        // reports that it selected nothing.
        if (!host || !host->SelectLayerAtCursor(*GetView())) PickEditLayerBesidePreviews(*GetView());
        return;
    }
    const CImageSelection* selection = GetEditLayerSelection();
    if (!selection || !selection->HasMask()) {
        ShowSelectionPopup(true);
        return;
    }
    const SelectToolSettings& s = GetSelectToolSettings();
    RunRightClickAction(IsCursorOnSelection() ? s.insideRightClick : s.outsideRightClick);
}

void CImageToolSelect::OnRButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragRight)) return;
    const int mode = GetDragMode();
    EndDrag();
    // Passes false so that the menu opens now; with true, popupOnUp would put it off again.
    if (mode == kModePopup) ShowSelectionPopup(false);
}

bool CImageToolSelect::ConsumePendingPopup() {
    if (!IsDragging(kDragRight) || GetDragMode() != kModePopup) return true;
    EndDrag();
    return false;
}

// Values other than 1 and 2 do nothing, so a setting of 0 switches the right click off.
void CImageToolSelect::RunRightClickAction(int action) {
    if (action == 1) {
        ShowSelectionPopup(true);
    } else if (action == 2) {
        // The layer's editability is asked just when the engine needs a mask pass; otherwise the
        // selection is released without that check.
        if (!GetImageEditor()->NeedsMaskPass() || CanEditCurrentLayer(false)) CancelSelection(true);
    }
}

// Works in two steps when popupOnUp is set: the press begins a right drag in mode kModePopup, and
// OnRButtonUp calls again with defer false to open the menu. A left press in between drops the
// waiting menu through ConsumePendingPopup.
void CImageToolSelect::ShowSelectionPopup(bool defer) {
    if (GetSelectToolSettings().popupOnUp && defer) {
        BeginDrag(kDragRight, kModePopup);
        return;
    }
    if (CRuvo2ViewManager* views = GetViewManager()) views->GetShell().ShowImagePopupMenu(*GetView());
}

bool CImageToolSelect::OnModifierKeyChanged(unsigned) {
    if (!IsDragging(kDragAny)) {
        // With no drag running a key can still change the zone HitTest reports, so the cursor has
        // to be judged again. The suppression HitTest puts on held keys is lifted here too.
        GetView()->NudgeCursor();
        MouseKeys().SuppressHeldKeys(false);
        return false;
    }
    const int mode = GetDragMode();
    bool changed = false;
    // A move follows the keys whichever button drags it (the hand's is the right).
    if (mode == kZoneOutline || mode == kZoneInside)
        changed = GetActiveEditUnit() != m_moveUnit || IsShapeCorrectionHeld() != m_moveOnAxis;
    else if (!IsDragging(kDragLeft))
        return false;
    else if ((mode >= kZoneNew && mode <= kZoneIntersect) || (mode == kZoneOutside && m_newSelectionStarted))
        changed = ShapeKeyStateChanged();
    if (!changed) return false;
    // Replays a move at the current cursor, so the result follows the key without the mouse
    // moving. For a move of pixels or outline, MoveTarget stores the new unit and axis state on
    // the way, and the next key event is compared with those.
    OnMouseMove(CursorEvent(MouseAction::move, MouseButton::none));
    return true;
}

void CImageToolSelect::OnSetCursor() {
    CRuvo2View& view = *GetView();
    // The cursor is asked for before the move that brought the pointer here
    // reaches the engine: the zone is judged where the pointer is now.
    if (!IsDragging(kDragLeft)) GetImageEditor()->UpdateCursorPosition(view.GetCursorClientPos(), false);
    // During a drag the cursor follows the drag's mode, not what lies under the pointer, so a
    // resize keeps its arrow even when the pointer leaves the band.
    const int zone = IsDragging(kDragLeft) ? GetDragMode() : HitTest();
    if (zone >= kZoneNew && zone <= kZoneIntersect)
        ShowFixedCursor(GetZoneCursorIndex(zone), view);
    else if (zone == kZoneOutside)
        ShowFixedCursor(GetSelectToolSettings().outsideLeftCancel && !m_newSelectionStarted
                            ? CCursorManager::kOutsideClickCursor
                            : GetZoneCursorIndex(kZoneNew),
                        view);
    else
        ShowSystemCursor(ZoneSystemCursor(zone), view);
}

// Opposite handles share an arrow, as they pull along the same line. The default covers zones 7
// and 8, the two kinds of move.
SystemCursor CImageToolSelect::ZoneSystemCursor(int zone) {
    switch (zone) {
    case kZoneTop:
    case kZoneBottom: return SystemCursor::sizeNS;
    case kZoneTopLeft:
    case kZoneBottomRight: return SystemCursor::sizeNWSE;
    case kZoneLeft:
    case kZoneRight: return SystemCursor::sizeWE;
    case kZoneBottomLeft:
    case kZoneTopRight: return SystemCursor::sizeNESW;
    default: return SystemCursor::sizeAll;
    }
}

// The range effect and the pen effect are kept in step with one effect table. With pen 3, choosing
// range 5 sets the pen to 0 and marks the table dirty, while choosing range 3 leaves both alone.
// Choosing range 0 frees the table only if the pen effect is 0 as well.
void CImageToolSelect::SetEffect(int effect) {
    UpdateEffectField(effect);
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    engine->m_rangeEffect = uint8_t(effect);
    if (effect != 0 && effect != engine->m_penEffect) {
        engine->m_penEffect = 0;
        engine->m_effectTableDirty = true;
    } else if (effect == 0 && engine->m_penEffect == 0) {
        engine->FreeEffectTable();
    }
}

void CImageToolSelect::RefreshOptionBar() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    // The engine's value is the source here: the tool's field and the combo box are both brought
    // into line with it.
    UpdateEffectField(engine->m_rangeEffect);
    if (CRuvo2ViewManager* views = GetViewManager()) {
        views->GetShell().SelectOptionBarComboData(OptionBarIds::kEffectCombo, engine->m_rangeEffect);
        views->GetShell().SelectOptionBarComboData(OptionBarIds::kSelectOperationCombo,
                                                   GetSelectToolSettings().operation);
    }
}

// ---- Zones ----

void CImageToolSelect::BeginByZone(int zone) {
    // If the layer can't be edited, a press inside begins no drag, and the following moves and
    // release are ignored by their kDragLeft tests. Moving the outline skips that question, since
    // it changes no pixels.
    if (zone == kZoneOutline)
        BeginOutlineMove();
    else if (zone == kZoneInside && CanEditCurrentLayer(false))
        BeginMoveContents();
    else if (IsHandle(zone))
        BeginResize(zone);
}

void CImageToolSelect::DragMoveByZone() {
    const int mode = GetDragMode();
    if (mode == kZoneOutline)
        OutlineMoveDragMove();
    else if (mode == kZoneInside)
        MoveContentsDragMove();
    else if (IsHandle(mode))
        ResizeDragMove();
}

void CImageToolSelect::EndByZone(int mode) {
    if (mode >= kZoneNew && mode <= kZoneIntersect) {
        FinishShape();
        CommitShape(mode, true);
    } else if (mode == kZoneOutline) {
        EndOutlineMove();
    } else if (mode == kZoneInside) {
        EndMoveContents();
    } else if (mode == kZoneOutside) {
        // Balances the HideOutlineForDrag of BeginOutsidePress, for the plain click as well as for
        // the new shape.
        ShowOutlineAgain();
        // No shape was started, so the press was a click and releases the selection. Otherwise the
        // shape is committed as kZoneOutside, which CommitSelection treats like kZoneNew.
        if (!m_newSelectionStarted) {
            ClearOutline();
            CancelSelection(false);
        } else {
            FinishShape();
            CommitShape(kZoneOutside, false);
        }
        // OnSetCursor reads this flag between drags too; left set, it would show the new-shape
        // cursor where a click cancels the selection.
        m_newSelectionStarted = false;
    } else if (IsHandle(mode)) {
        EndResize();
    }
}

// The mask comes either from the caller, with rect as its place, or from the traced outline when
// mask is empty. The area given to the command spans the outline, the new rectangle and, with
// merge, the old selection: new columns 10 to 20 and old ones 30 to 40 give 10 to 40.
void CImageToolSelect::CommitSelection(int operation, bool merge, std::vector<uint8_t> mask, const CRect& rect) {
    CImageSelector& selector = GetSelector();
    CRect area = selector.GetBounds();
    const CImageSelection* selection = GetEditLayerSelection();
    if (merge && selection && selection->HasMask()) area.UnionRect(area, selection->GetRect());
    CRect newRect = rect;
    if (!mask.empty()) {
        selector.RemoveAllPoints();
    } else {
        // The mask and its bounds must be taken before Reset below discards the outline.
        mask = selector.BuildMask(true);
        newRect = selector.GetBounds();
    }
    selector.Reset();
    area.UnionRect(area, newRect);
    std::unique_ptr<CUndoRedoCommand> command;
    switch (operation) {
    case kZoneNew:
    case kZoneOutside:
        command = std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, std::move(mask),
                                                               area, newRect, GetView());
        break;
    case kZoneAdd:
        command = std::make_unique<CUndoRedoImageSelectionAdd>(std::move(mask), area, newRect, GetView());
        break;
    case kZoneTrim:
        command = std::make_unique<CUndoRedoImageSelectionTrim>(std::move(mask), area, newRect, GetView());
        break;
    case kZoneIntersect:
        command = std::make_unique<CUndoRedoImageSelectionIntersect>(std::move(mask), area, newRect, GetView());
        break;
    // Any other operation records nothing, but the traced outline has already been dropped by
    // then.
    default: return;
    }
    GetView()->GetUndoRedoList().Execute(std::move(command), true);
}

void CImageToolSelect::CancelSelection(bool effect) {
    GetView()->GetUndoRedoList().Execute(std::make_unique<CUndoRedoImageSelectionCancel>(effect, GetView()), true);
}

void CImageToolSelect::RedrawSelection(const CRect& rect) {
    if (!rect.IsRectEmpty()) GetView()->RedrawImageRect(rect);
}

void CImageToolSelect::RedrawMovedContents(const CRect& rect) { GetImageEditor()->RedrawChangedRect(rect); }

// Counts from the start of the drag each time, so no error builds up over many moves. A selection
// at (10, 10) pressed at (15, 12) goes to (17, 11) when the cursor is at (22, 13). The axis
// constraint alters the cursor before the edit unit snaps it. The unit and axis state are stored
// for OnModifierKeyChanged to compare with.
CPoint CImageToolSelect::MoveTarget() {
    CPoint cursor = GetCursorImagePos();
    m_moveOnAxis = IsShapeCorrectionHeld();
    if (m_moveOnAxis) ConstrainToAxis(m_cursorAtStart, cursor);
    m_moveUnit = GetActiveEditUnit();
    if (!(m_moveUnit == CSize(1, 1))) return SnapMoveOffset(m_cursorAtStart, m_positionAtStart, cursor, m_moveUnit);
    return m_positionAtStart + (cursor - m_cursorAtStart);
}

// ---- Moving the pixels ----

void CImageToolSelect::BeginMoveContents(uint8_t button) {
    CImageEditor& engine = *GetImageEditor();
    // The edit layer must have a selection here, as the pointer is used unchecked; HitTest reports
    // kZoneInside only when there is a mask.
    const CRect rect = GetEditLayerSelection()->GetRect();
    m_positionAtStart = rect.TopLeft();
    m_cursorAtStart = GetCursorImagePos();
    m_moveUnit = CSize(1, 1);
    m_moveOnAxis = false;
    engine.PickUpFloatingPixels();
    engine.RestoreUnderFloating();
    BeginDrag(button, kZoneInside);
    engine.StampFloating(true);
    RedrawMovedContents(rect);
    ShowRectStatus(rect);
}

// One step of the floating pixels: put back what they cover, move the selections, save what lies
// under the new place, then stamp. Saving before restoring would take the floating pixels for
// background and leave a trail of them.
void CImageToolSelect::MoveFloatingTo(CPoint topLeft) {
    CImageEditor& engine = *GetImageEditor();
    const CRect before = GetEditLayerSelection()->GetRect();
    engine.RestoreUnderFloating();
    const CPage* page = engine.GetPage();
    // Each target layer's selection goes to the same corner. Indexes past the page's layer count
    // and layers without a mask are passed over.
    for (unsigned index : engine.GetTargetLayers())
        if (page && int(index) < page->GetLayerCount()) {
            CImageSelection& s = page->GetLayer(int(index))->GetSelection();
            if (s.HasMask()) s.MoveTo(topLeft);
        }
    engine.SaveUnderFloating();
    engine.StampFloating(true);
    CRect area;
    area.UnionRect(before, GetEditLayerSelection()->GetRect());
    RedrawMovedContents(area);
}

void CImageToolSelect::MoveContentsDragMove() {
    // Called even if the position turns out unchanged, because it also records the unit and axis
    // state.
    const CPoint target = MoveTarget();
    const CImageSelection* selection = GetEditLayerSelection();
    if (!selection || !selection->HasMask() || target == selection->GetRect().TopLeft()) return;
    MoveFloatingTo(target);
    ShowRectStatus(GetEditLayerSelection()->GetRect());
}

void CImageToolSelect::EndMoveContents() {
    CImageEditor& engine = *GetImageEditor();
    CUndoRedoList& list = GetView()->GetUndoRedoList();
    // Asked only when no pixel of the selection is left in the image. On yes the move is taken
    // back first, without a redraw, so the removal starts from the original place. On no the move
    // is recorded like any other.
    if (IsSelectionOutsideImage() && AfxMessageBox("選択範囲が完全に画像の外に出ました。\n選択範囲を削除しますか？",
                                                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CancelMoveContents(false);
        list.Execute(std::make_unique<CUndoRedoImageSelectionRemove>(GetView()), true);
        return;
    }
    const CRect rect = GetEditLayerSelection()->GetRect();
    engine.StampFloating(false);
    RedrawMovedContents(rect);
    CRect area;
    // Covers the place left and the place reached: a 20 x 20 selection moved from (10, 10) to (50,
    // 10) gives columns 10 to 70. Just the part within the image is saved to the backup.
    area.UnionRect(rect, CRect(m_positionAtStart, rect.Size()));
    if (engine.ClipRectToImage(area)) engine.SaveToBackup(area.left, area.top, area.Width(), area.Height());
    // Unlike the other commands in this class, this one is passed with false: MoveFloatingTo has
    // already carried out the move during the drag.
    list.Execute(std::make_unique<CUndoRedoImageSelectionMoved>(m_positionAtStart, GetView()), false);
}

// Runs the same cycle as MoveFloatingTo, back to the starting corner, but stamps with false as the
// move is over. With redraw false the caller's next command is left to repaint.
void CImageToolSelect::CancelMoveContents(bool redraw) {
    CImageEditor& engine = *GetImageEditor();
    const CRect moved = GetEditLayerSelection()->GetRect();
    engine.RestoreUnderFloating();
    const CPage* page = engine.GetPage();
    for (unsigned index : engine.GetTargetLayers())
        if (page && int(index) < page->GetLayerCount()) {
            CImageSelection& s = page->GetLayer(int(index))->GetSelection();
            if (s.HasMask()) s.MoveTo(m_positionAtStart);
        }
    engine.SaveUnderFloating();
    engine.StampFloating(false);
    const CRect start = GetEditLayerSelection()->GetRect();
    if (redraw) {
        CRect area;
        area.UnionRect(moved, start);
        RedrawMovedContents(area);
    }
    ShowRectStatus(start);
}

// ---- Moving the outline ----

void CImageToolSelect::BeginOutlineMove() {
    // The selector receives a copy of the outline and is what moves from here on. The layer's
    // selection keeps its place, which is why a cancel has nothing to restore in it.
    const CImageSelection& selection = *GetEditLayerSelection();
    m_positionAtStart = selection.GetRect().TopLeft();
    m_cursorAtStart = GetCursorImagePos();
    BeginDrag(kDragLeft, kZoneOutline);
    HideOutlineForDrag();
    GetSelector().Reset();
    GetSelector().SetFromMask(selection.GetMask(), selection.GetRect());
    RedrawSelection(selection.GetRect());
    ShowRectStatus(selection.GetRect());
}

void CImageToolSelect::OutlineMoveDragMove() {
    CImageSelector& selector = GetSelector();
    const CPoint target = MoveTarget();
    // Compared with the selector's bounds rather than the layer's selection, since the selector
    // holds the position reached so far.
    const CRect old = selector.GetBounds();
    if (target == old.TopLeft()) return;
    selector.MoveTo(target);
    CRect area;
    area.UnionRect(old, selector.GetBounds());
    RedrawSelection(area);
    ShowRectStatus(selector.GetBounds());
}

// Pushes the outline state, and ShowOutlineAgain pops it; a new way out of a drag must call that
// exactly once or the two get out of step.
void CImageToolSelect::HideOutlineForDrag() {
    CImageEditor& engine = *GetImageEditor();
    engine.PushOutline(false);
    engine.StopOutlineTimer();
}

void CImageToolSelect::ShowOutlineAgain() {
    GetImageEditor()->PopOutline();
    GetImageEditor()->StartOutlineTimer();
}

void CImageToolSelect::RedrawEditSelection() {
    if (const CImageSelection* selection = GetEditLayerSelection(); selection && selection->HasMask())
        GetView()->RedrawImageRect(selection->GetRect());
}

void CImageToolSelect::EndOutlineMove() {
    const CImageSelection& selection = *GetEditLayerSelection();
    CImageSelector& selector = GetSelector();
    const CRect bounds = selector.GetBounds();
    // Copied because the command takes ownership of its mask while the layer still holds its own.
    // The cells stay the same; the new bounds alone express the move.
    std::vector<uint8_t> mask(selection.GetMask(), selection.GetMask() + selection.GetCellCount());
    CRect redraw;
    redraw.UnionRect(bounds, selection.GetRect());
    selector.Reset();
    ShowOutlineAgain();
    // Back at the starting place: the outline is repainted and no undo step is recorded.
    if (bounds == selection.GetRect()) {
        RedrawSelection(redraw);
        return;
    }
    GetView()->GetUndoRedoList().Execute(
        std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kMoveOutline, std::move(mask), redraw,
                                                     bounds, GetView()),
        true);
}

void CImageToolSelect::CancelOutlineMove() {
    CRect area;
    area.UnionRect(GetSelector().GetBounds(), GetEditLayerSelection()->GetRect());
    GetSelector().Reset();
    ShowOutlineAgain();
    RedrawSelection(area);
}

// ---- Resizing by a handle ----

void CImageToolSelect::BeginResize(int zone) {
    const CImageSelection& selection = *GetEditLayerSelection();
    BeginDrag(kDragLeft, int16_t(zone));
    HideOutlineForDrag();
    // An empty m_resizedMask means "nothing to change", and EndResize relies on it: a press and
    // release without a move leaves the selection as it is.
    m_resizedMask.clear();
    m_resizedRect.SetRectEmpty();
    GetSelector().Reset();
    GetSelector().SetFromMask(selection.GetMask(), selection.GetRect());
    RedrawSelection(selection.GetRect());
    ShowRectStatus(selection.GetRect());
}

// Resamples from the layer's original mask on each move, not from the last result, so detail lost
// while the box is small returns when it grows again.
void CImageToolSelect::ResizeDragMove() {
    const CImageSelection& selection = *GetEditLayerSelection();
    const CRect& r = selection.GetRect();
    // The edges are inclusive here so that they can cross. For columns 10 to 19, dragging the
    // right handle to 5 gives right 5 below left 10; mirrorX is set, the swap gives 5 to 10, and
    // newRect runs from 5 to 11, 6 wide.
    int left = r.left, top = r.top, right = r.right - 1, bottom = r.bottom - 1;
    const CPoint p = GetCursorImagePos();
    const int zone = GetDragMode();
    // A side handle matches one of these four tests and a corner handle two, so edges not being
    // dragged keep their original place.
    if (zone == kZoneTop || zone == kZoneTopLeft || zone == kZoneTopRight) top = p.y;
    if (zone == kZoneBottom || zone == kZoneBottomLeft || zone == kZoneBottomRight) bottom = p.y;
    if (zone == kZoneLeft || zone == kZoneTopLeft || zone == kZoneBottomLeft) left = p.x;
    if (zone == kZoneRight || zone == kZoneTopRight || zone == kZoneBottomRight) right = p.x;
    const bool mirrorX = right < left, mirrorY = bottom < top;
    if (mirrorX) std::swap(left, right);
    if (mirrorY) std::swap(top, bottom);
    CRect newRect(left, top, right + 1, bottom + 1);
    if (newRect == r && !mirrorX && !mirrorY) {
        // Back where it began: the outline shown and the release both follow.
        if (m_resizedMask.empty()) return;
        m_resizedMask.clear();
        CImageSelector& selector = GetSelector();
        CRect area = selector.GetBounds();
        selector.Reset();
        selector.SetFromMask(selection.GetMask(), r);
        area.UnionRect(area, r);
        RedrawSelection(area);
        ShowRectStatus(r);
        return;
    }
    m_resizedMask =
        ResampleMask(selection.GetMask(), r.Width(), r.Height(), newRect.Width(), newRect.Height(), mirrorX, mirrorY);
    uint8_t* mask = m_resizedMask.data();
    // May make newRect smaller than the resampled box. The code below uses that rectangle and
    // crops the cells out of m_resizedMask itself.
    ShrinkMaskToBounds(&mask, &newRect, true);
    if (newRect.IsRectEmpty()) {
        m_resizedMask.clear();
        return;
    }
    {
        // The shrunk box keeps only its part of the resampled mask.
        std::vector<uint8_t> cropped(size_t(newRect.Width()) * size_t(newRect.Height()));
        // The row length of the uncropped mask, taken from left and right because newRect has
        // already shrunk. With columns 5 to 10 it is 6; if the shrunk box starts at column 7, one
        // row down, the copy begins at cell 1 * 6 + 2 = 8.
        const int fullW = right - left + 1;
        for (int y = 0; y < newRect.Height(); ++y)
            std::copy_n(m_resizedMask.begin() +
                            ptrdiff_t(size_t(y + newRect.top - top) * size_t(fullW) + size_t(newRect.left - left)),
                        newRect.Width(), cropped.begin() + ptrdiff_t(size_t(y) * size_t(newRect.Width())));
        m_resizedMask = std::move(cropped);
    }
    m_resizedRect = newRect;
    CImageSelector& selector = GetSelector();
    CRect area = selector.GetBounds();
    selector.Reset();
    selector.SetFromMask(m_resizedMask.data(), m_resizedRect);
    // Includes the bounds of the previous outline so that it is wiped when the new one is drawn.
    area.UnionRect(area, m_resizedRect);
    RedrawSelection(area);
    ShowRectStatus(m_resizedRect);
}

void CImageToolSelect::EndResize() {
    const CImageSelection& selection = *GetEditLayerSelection();
    CImageSelector& selector = GetSelector();
    CRect area;
    area.UnionRect(selector.GetBounds(), selection.GetRect());
    selector.Reset();
    ShowOutlineAgain();
    if (m_resizedMask.empty()) {
        RedrawSelection(area);
        return;
    }
    std::vector<uint8_t> mask = std::move(m_resizedMask);
    // A moved-from vector has no guaranteed content, so it is cleared to mean "no change" again.
    m_resizedMask.clear();
    // The rectangles are compared first: once they are equal, both masks have the same number of
    // cells and std::equal stays within the selection's mask. An identical result records no
    // command.
    const bool same = m_resizedRect == selection.GetRect() && std::equal(mask.begin(), mask.end(), selection.GetMask());
    if (same) {
        RedrawSelection(area);
        return;
    }
    area.UnionRect(area, m_resizedRect);
    GetView()->GetUndoRedoList().Execute(
        std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kResizeOutline, std::move(mask), area,
                                                     m_resizedRect, GetView()),
        true);
}

// The resize has touched just the selector and m_resizedMask, so discarding both restores the
// former state. The area is computed first, while the selector still has its bounds.
void CImageToolSelect::CancelResize() {
    CRect area;
    area.UnionRect(GetSelector().GetBounds(), GetEditLayerSelection()->GetRect());
    ShowOutlineAgain();
    GetSelector().Reset();
    m_resizedMask.clear();
    RedrawSelection(area);
}

// ---- Outside press ----

void CImageToolSelect::BeginOutsidePress() {
    HideOutlineForDrag();
    RedrawSelection(GetEditLayerSelection()->GetRect());
    GetSelector().Reset();
    BeginDrag(kDragLeft, kZoneOutside);
    // With outsideLeftCancel on, the press stays undecided between click and drag until
    // OutsideDragMove settles it. With it off, a new shape starts at once and a release commits
    // it.
    m_newSelectionStarted = !GetSelectToolSettings().outsideLeftCancel;
    if (m_newSelectionStarted) StartShapeFromPress();
}

void CImageToolSelect::OutsideDragMove() {
    if (m_newSelectionStarted) {
        ContinueShape();
        return;
    }
    // A tool that doesn't start shapes by dragging keeps the press a click, however far the cursor
    // goes.
    if (!StartsShapeByDrag()) return;
    // Measured in client pixels, so zoom doesn't matter, and the limit itself still counts as a
    // click: with a setting of 4, a distance of 4 does nothing and 5 starts the shape.
    if (GetPointDistance(m_pressClient, GetCursorClientPos()) <= float(GetImageToolSettings().dragLengthForSelect))
        return;
    // Set before OnSetCursor, which reads it to change from the cancel cursor to the new-shape
    // one.
    m_newSelectionStarted = true;
    OnSetCursor();
    StartShapeFromPress();
}

// The old selection stays in force: only the traced outline and the started flag are dropped, and
// the hidden outline comes back.
void CImageToolSelect::CancelOutsideClick() {
    CRect area;
    area.UnionRect(GetSelector().GetBounds(), GetEditLayerSelection()->GetRect());
    ShowOutlineAgain();
    GetSelector().Reset();
    m_newSelectionStarted = false;
    RedrawSelection(area);
}
