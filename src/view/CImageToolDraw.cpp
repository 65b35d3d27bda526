/*
 * Handles what the drawing tools have in common: shared settings, pen-point preview, stroke commit
 * and cancel, and the drags started by the right and middle buttons. A press handler stores the
 * start position and calls BeginDrag with a sub-mode; DrawDragMove, EndDrawDrag and CancelDrawDrag
 * then switch on that sub-mode and return false for what the concrete tool must handle itself.
 * Pixels go into the edit layer before they are committed, so each way out must either run
 * CommitDrawing or restore from the engine's backup. Settings and saved colours are static and
 * shared by all tools, while rectangles and drag positions belong to one tool.
 */
#include "view/CImageToolDraw.h"

#include <algorithm>
#include <cstdio>

#include "core/CDrawBackColorInfo.h"
#include "core/CImageSelection.h"
#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoImageDraw.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoList.h"
#include "view/CCursorManager.h"
#include "view/CImageToolSelect.h"
#include "view/CImageToolStamp.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapePenDraw.h"
#include "view/CToolPreview.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/IToolHost.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/PicksBesidePreviews.h"
#include "view/SharedShapes.h"

namespace {

// The document's drawing colour before the last right-button pick and
// before an automatic erase: one copy each for the program.
struct SavedDrawColors {
    // Filled by BeginRightPick just before it changes the colour, and read back when the press
    // turns out to be an outline drag, a scroll or a double click.
    CDrawBackColorInfo beforePick;
    CDrawBackColorInfo beforeAutoDelete;
};

SavedDrawColors& SavedColors() {
    static SavedDrawColors colors;
    return colors;
}

const char kDrawIni[] = "ImageTool\\Draw.ini";

// Loading replaces the whole list and clears its changed flag, so it must come before any edit of
// the list. Saving does nothing unless the flag is set.
void ExchangeHistory(const CIniFile& ini, bool save, const char* section, DrawToolSettings::History& history) {
    if (save) {
        if (!history.changed) return;
        history.changed = false;
        // The old section goes first, because a shorter list would otherwise leave stale keys
        // behind: going from five items to three would keep It003 and It004.
        ini.DeleteSection(section);
        ini.WriteInt(section, "Count", int(history.items.size()));
        for (size_t i = 0; i < history.items.size(); ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "It%03d", int(i));
            ini.WriteString(section, key, history.items[i]);
        }
        return;
    }
    history = {};
    // A combo box keeps a short history; a damaged count cannot make a huge one.
    const int count = std::clamp(ini.GetInt(section, "Count", 0), 0, 100);
    // A count of 2 reads It000 and It001, the same keys that saving writes.
    for (int i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "It%03d", i);
        history.items.push_back(ini.GetString(section, key));
    }
}

}  // namespace

DrawToolSettings& GetDrawToolSettings() {
    static DrawToolSettings settings;
    return settings;
}

void CImageToolDraw::ExchangeDrawSettings(bool save) {
    DrawToolSettings& s = GetDrawToolSettings();
    const CIniFile ini(kDrawIni);
    ini.ExchangeByte(save, {}, "CornerRadius", s.cornerRadius);
    // Saving writes just the corner radius and the changed histories. The other values are read
    // from the file and not written back.
    if (!save) {
        GetEngineSettings().cornerRadius = s.cornerRadius;
        ini.ExchangeByte(false, {}, "RDblClickMode", s.rightDoubleClickMode);
        ini.ExchangeByte(false, {}, "RDragMode", s.rightDragMode);
        ini.ExchangeBool(false, {}, "VisiblePenPoint", s.visiblePenPoint);
        ini.ExchangeBool(false, {}, "AutoDelete", s.autoDelete);
        ini.ExchangeBool(false, {}, "StampMoveCursor", s.stampMoveCursor);
        ini.ExchangeBool(false, {}, "RBtnDrawByBackCol", s.rightButtonDrawsBackColor);
        ini.ExchangeBool(false, {}, "ToggleEffectByRBtn", s.toggleEffectByRightButton);
        // Emptying the lists and the loaded flag together makes the next LoadPatternHistories read
        // the file again.
        s.brokenHistory = {};
        s.lineHistory = {};
        s.historiesLoaded = false;
        return;
    }
    ExchangeHistory(ini, true, "BrokenCustom", s.brokenHistory);
    ExchangeHistory(ini, true, "LineCustom", s.lineHistory);
}

void CImageToolDraw::LoadPatternHistories() {
    DrawToolSettings& s = GetDrawToolSettings();
    if (s.historiesLoaded) return;
    s.historiesLoaded = true;
    const CIniFile ini(kDrawIni);
    ExchangeHistory(ini, false, "BrokenCustom", s.brokenHistory);
    ExchangeHistory(ini, false, "LineCustom", s.lineHistory);
}

// ---- Services ----

CViewShell& CImageToolDraw::GetShell() const { return GetView()->GetShell(); }

bool CImageToolDraw::IsKeyHeld(unsigned key) const {
    // The key table knows the key messages, which are fresher than the last
    // mouse message's flags.
    if (const auto* keys = dynamic_cast<const CDefaultMouseKeys*>(&MouseKeys())) return keys->IsKeyDown(key);
    // With another key source the mouse message's flags must do. They cover Shift and Ctrl here;
    // any other key gives flag 0 and so reads as not held.
    const uint16_t flag = key == VK_SHIFT ? MK_SHIFT : key == VK_CONTROL ? MK_CONTROL : 0;
    return (GetView()->GetKeyFlags() & flag) != 0;
}

void CImageToolDraw::RedrawRect(const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    GetImageEditor()->RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, true, true, false, false);
}

void CImageToolDraw::EnableOptionBarControls(std::initializer_list<int> controls, bool enabled) {
    if (IToolHost* host = GetToolHost())
        for (int control : controls) host->EnableOptionBarControl(control, enabled);
}

void PenSettings::Exchange(const CIniFile& ini, bool save) {
    ini.ExchangeByte(save, {}, "PenShape", shape);
    ini.ExchangeByte(save, {}, "PenSize", size);
    if (!save) {
        // Values from the file are forced into range after reading: a shape of 9 becomes 3 and a
        // size of 0 becomes 1.
        shape = std::min<uint8_t>(shape, 3);
        size = std::clamp<uint8_t>(size, 1, 100);
    }
}

void CImageToolDraw::SetPenSize(int size) {
    PenSettings* pen = GetPenSettings();
    if (!pen) return;
    // A dot drawn with the old pen would leave its rim beside the next one.
    HidePenPoint(true);
    pen->size = uint8_t(std::clamp(size, 1, 100));
    // The engine's pen is updated along with the tool's own, or the next dot would still use the
    // old width. The shape is not changing, so -1 is passed in its place.
    CImageEditor::SetPenShape(pen->size, -1);
}

void CImageToolDraw::SetPenShape(int shape) {
    PenSettings* pen = GetPenSettings();
    if (!pen) return;
    HidePenPoint(true);
    pen->shape = uint8_t(std::clamp(shape, 0, 3));
    CImageEditor::SetPenShape(-1, pen->shape);
}

void CImageToolDraw::ApplyToolPen() {
    if (const PenSettings* pen = GetPenSettings()) ApplyPenToOptionBar(pen->size, pen->shape);
}

void CImageToolDraw::ShowPenEffect() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    UpdateEffectField(engine->m_penEffect);
    GetShell().SelectOptionBarComboData(OptionBarIds::kEffectCombo, engine->m_penEffect);
}

void CImageToolDraw::ApplyPenToOptionBar(int size, int shape) {
    // The engine's pen is set even without a view; just the option bar needs one.
    CImageEditor::SetPenShape(size, shape);
    if (!GetView()) return;
    // Shown only: the field may be disabled, and the tool keeps its own width.
    GetShell().SetOptionBarNumber(OptionBarIds::kPenSizeEdit, size);
    GetShell().SelectOptionBarComboData(OptionBarIds::kPenShapeCombo, shape);
}

// ---- Pen point ----

void CImageToolDraw::HidePenPoint(bool redraw, CRect* extend) {
    // An empty rectangle means that no dot is in the layer, so repeated calls do nothing.
    if (m_penPointRect.IsRectEmpty()) return;
    // The caller's rectangle grows by the unclipped dot, whether or not any of it lies inside the
    // image.
    if (extend) extend->UnionRect(*extend, m_penPointRect);
    CImageEditor* engine = GetImageEditor();
    CRect rect = m_penPointRect;
    if (engine->ClipRectToImage(rect)) {
        engine->RestoreFromBackup(rect.left, rect.top, rect.Width(), rect.Height());
        // With redraw false the layer's pixels are restored but the screen is left to the caller,
        // who can cover the dot through extend.
        if (redraw) RedrawRect(rect);
    }
    m_penPointRect.SetRectEmpty();
}

void CImageToolDraw::OnMouseMove(const ToolMouseEvent& event) {
    // During a drag the layer belongs to the stroke, so no preview dot may be mixed into it.
    if (IsDragging(kDragAny) || !GetDrawToolSettings().visiblePenPoint || !ShowsPenPoint()) return;
    CImageEditor* engine = GetImageEditor();
    const CRect old = m_penPointRect;
    // The old dot must leave the layer before the new one is plotted, otherwise the dots would add
    // up to a trail.
    if (!old.IsRectEmpty()) {
        CRect inside = old;
        if (engine->ClipRectToImage(inside))
            engine->RestoreFromBackup(inside.left, inside.top, inside.Width(), inside.Height());
    }
    m_penPointRect.SetRectEmpty();
    CShapeLine& line = GetSharedShapes().line;
    // The line shape is shared, so the flag is set before each use instead of relying on what its
    // last user left. The line drawn below starts and ends on the same pixel.
    line.SetIncludeStart(true);
    CShapePenDrawNormal pen(engine, false);
    const CPoint p = event.imagePoint;
    engine->DrawShapeWithPen(line, pen, p.x, p.y, p.x, p.y, false, &m_penPointRect);
    CRect area;
    // One redraw over the old and the new dot together removes the first and shows the second.
    area.UnionRect(old, m_penPointRect);
    if (engine->ClipRectToDrawArea(area)) RedrawRect(area);
}

void CImageToolDraw::CollectPreview(CToolPreview& preview) {
    if (!m_penPointRect.IsRectEmpty()) preview.AddFromBackup(*GetImageEditor(), m_penPointRect);
}

// ---- Commit and cancel ----

void CImageToolDraw::CommitDrawing() {
    // Commit and cancel both give back the drawing colour that an automatic erase replaced.
    // Without such an erase this does nothing.
    EndAutoDelete();
    CRuvo2View* view = GetView();
    // The covered-pixels setting is read when the stroke ends, so its value at that moment applies
    // to the whole stroke.
    const CUndoRedoImageDraw::Options options{.keepCoveredPixels = GetImageToolSettings().noDrawToCoveredPixels};
    view->GetUndoRedoList().Execute(std::make_unique<CUndoRedoImageDraw>(m_changedRect, options, view), true);
}

void CImageToolDraw::CancelDrawing() {
    EndAutoDelete();
    CImageEditor* engine = GetImageEditor();
    // The clipping changes m_changedRect itself, so the restore and the redraw below work on the
    // part inside the image.
    if (!engine->ClipRectToImage(m_changedRect)) return;
    engine->RestoreFromBackup(m_changedRect.left, m_changedRect.top, m_changedRect.Width(), m_changedRect.Height());
    RedrawRect(m_changedRect);
}

// ---- Drags of the base ----

bool CImageToolDraw::AllowsAutoScroll() { return !(IsDragging(kDragAny) && GetDragMode() == kModeScroll); }

bool CImageToolDraw::DrawDragMove() {
    if (!IsDragging(kDragAny)) return false;
    switch (GetDragMode()) {
    case kModeOutline: OutlineDragMove(); return true;
    case kModePick: PickMove(false); return true;
    case kModeScroll: ScrollDragMove(); return true;
    case kModeMiddlePick: PickMove(true); return true;
    // The tool's own strokes, the right-button one included, land here. False tells the concrete
    // tool to plot the move itself.
    default: return false;
    }
}

bool CImageToolDraw::EndDrawDrag() {
    if (!IsDragging(kDragAny)) return false;
    switch (GetDragMode()) {
    case kModeRightStroke:
        EndDrag();
        CommitDrawing();
        return true;
    case kModeOutline:
        // The drag is closed first because SelectOutlineAndStamp may replace this tool, after
        // which no member may be touched.
        EndDrag();
        SelectOutlineAndStamp();
        return true;
    case kModePick:
    case kModeScroll:
    case kModeMiddlePick: EndDrag(); return true;
    default: return false;
    }
}

bool CImageToolDraw::CancelDrawDrag() {
    if (!IsDragging(kDragAny)) return false;
    switch (GetDragMode()) {
    case kModeRightStroke:
        CancelDrawing();
        EndDrag();
        return true;
    case kModeOutline:
        EndDrag();
        ClearOutline();
        return true;
    case kModeScroll:
        EndDrag();
        RestoreScroll();
        return true;
    case kModePick:
    // Cancelling a pick drag just stops it: the colour picked last stays.
    case kModeMiddlePick: EndDrag(); return true;
    default: return false;
    }
}

bool CImageToolDraw::DraggedFar() const {
    const CPoint d = GetCursorClientPos() - m_dragStartClient;
    const long long length = GetImageToolSettings().dragLength;
    // Compares squares to avoid a root, in 64 bits so the products cannot overflow. With a drag
    // length of 4, a move of (3, 3) gives 18 against 16 and counts, while (2, 3) gives 13 and does
    // not. A length of 0 counts at once.
    return (long long)d.x * d.x + (long long)d.y * d.y >= length * length;
}

void CImageToolDraw::RestorePickedColor(bool refresh) {
    // Puts back the drawing colour alone; an edit layer changed by the same press stays changed.
    GetView()->GetPaletteEditor()->SetColor(true, SavedColors().beforePick, refresh);
}

// ---- Right button ----

void CImageToolDraw::OnRButtonDown(const ToolMouseEvent& event) {
    // The order matters: a press during a drag cancels it and does nothing else. With no drag
    // running, the effect toggle comes before the background-colour stroke, and the pick is what
    // remains.
    if (CancelDrawDrag()) return;
    if (IsDragging(kDragLeft)) {
        CancelDrawing();
        EndDrag();
        return;
    }
    if (ToggleEffectByRightButton()) return;
    if (GetDrawToolSettings().rightButtonDrawsBackColor && DrawWithRightButton(event)) return;
    BeginRightPick(kDragRight);
}

void CImageToolDraw::OnRButtonDblClk(const ToolMouseEvent& event) {
    // The second press of a fast pair arrives as a double click, so it has to toggle as well or
    // that press would be lost.
    if (ToggleEffectByRightButton()) return;
    if (GetDrawToolSettings().rightButtonDrawsBackColor)
        OnRButtonDown(event);
    else
        RunRightDoubleClickAction(event);
}

bool CImageToolDraw::ToggleEffectByRightButton() {
    if (!GetDrawToolSettings().toggleEffectByRightButton) return false;
    const int effect = GetImageEditor()->m_penEffect;
    const int opposite = OppositePenEffect(effect);
    // An effect that is its own opposite has nothing to toggle, so false lets the press go on to
    // draw or pick.
    if (opposite == effect) return false;
    SetEffect(opposite);
    RefreshOptionBar();
    return true;
}

void CImageToolDraw::BeginRightPick(uint8_t state) {
    HidePenPoint(true);
    // With the layer key held the press picks a layer and nothing more: no colour changes and no
    // drag begins. The host is asked first, and the pick beside the previews is used when there is
    // no host or it declines.
    if (MouseKeys().IsActive(kMouseKeyPickLayer)) {
        IToolHost* host = GetToolHost();
        if (!host || !host->SelectLayerAtCursor(*GetView())) PickEditLayerBesidePreviews(*GetView());
        return;
    }
    // Must be stored before the pick below overwrites the colour, since RestorePickedColor depends
    // on it.
    SavedColors().beforePick = GetData()->GetDrawColor();
    PickColorBesidePreviews(*GetView(), GetCursorImagePos(), true, IsPickFromEditLayer());
    if (GetImageToolSettings().changeEditLayerOnPick) PickEditLayerBesidePreviews(*GetView());
    // The pick has already happened here; the mode decides what moving on with the button down
    // does. Values other than 1 to 3 leave it at the single pick.
    switch (GetDrawToolSettings().rightDragMode) {
    case 1: BeginOutlineDrag(state); break;
    case 2:
        m_dragStartImage = GetCursorImagePos();
        BeginDrag(state, kModePick);
        break;
    case 3: BeginScrollDrag(state); break;
    default: break;
    }
}

void CImageToolDraw::RunRightDoubleClickAction(const ToolMouseEvent& event) {
    const uint8_t mode = GetDrawToolSettings().rightDoubleClickMode;
    if (mode == 0) {
        OnRButtonDown(event);
        return;
    }
    if (mode > 4) return;
    // The first click of the pair has already picked a colour. It is taken back so that the action
    // works on the colour the user had before.
    RestorePickedColor(false);
    if (mode == 1) {
        PickColorBesidePreviews(*GetView(), event.imagePoint, false, IsPickFromEditLayer());
        return;
    }
    static constexpr int kCommands[] = {kCommandSwapColors, kCommandDrawColorToBack, kCommandToggleDrawColor};
    // Modes 2 to 4 map to entries 0 to 2, so mode 3 sends kCommandDrawColorToBack. The checks
    // above keep the index inside the table.
    if (IToolHost* host = GetToolHost()) host->SendMainWindowCommand(kCommands[mode - 2]);
}

bool CImageToolDraw::LeftButtonPick() {
    if (!MouseKeys().IsActive(kMouseKeyLeftClickPick)) return false;
    // The drag is booked on the left button, because that is the button whose release must end it.
    BeginRightPick(kDragLeft);
    return true;
}

bool CImageToolDraw::LeftButtonDoubleAction(const ToolMouseEvent& event) {
    if (!MouseKeys().IsActive(kMouseKeyLeftClickPick)) return false;
    RunRightDoubleClickAction(event);
    return true;
}

// ---- Outline drag ----

void CImageToolDraw::BeginOutlineDrag(uint8_t state) {
    m_dragStartClient = GetCursorClientPos();
    m_dragStartImage = GetCursorImagePos();
    // Clearing the points also makes the first OutlineDragMove build its rectangle, even if the
    // corners happen to equal those of an earlier drag.
    GetSelector().Reset();
    BeginDrag(state, kModeOutline);
    m_moved = false;
}

void CImageToolDraw::OutlineDragMove() {
    if (!m_moved) {
        if (!DraggedFar()) return;
        m_moved = true;
        ShowFixedCursor(CCursorManager::kOutlineCursor, *GetView());
        // Up to the threshold the press counted as a colour pick. Now it is an outline, so the
        // pick is undone.
        RestorePickedColor(true);
    }
    CPoint start = m_dragStartImage, end = GetCursorImagePos();
    if (GetSelectToolSettings().selectClip) {
        start = ClampToImage(start);
        end = ClampToImage(end);
    }
    // The square is made before mirroring about the centre and snapping, and the mode is kept in a
    // member for later key changes.
    m_outlineSquare = IsSquareMode(true);
    if (m_outlineSquare) ConstrainToSquare(start, end);
    if (GetImageToolSettings().fromCenter) MirrorStartAboutCenter(start, end);
    m_outlineUnit = GetActiveEditUnit();
    if (!(m_outlineUnit == CSize(1, 1))) {
        SnapRectToEditUnit(start, end);
        // Snapping moves the corners to the edit unit and can make the sides unequal, so the
        // square is enforced again.
        if (m_outlineSquare) ConstrainToSquare(start, end);
    }
    CImageSelector& selector = GetSelector();
    const bool hadPoints = selector.GetPointCount() != 0;
    // Moves that lead to the same corners need no new outline. The point check is needed because
    // the remembered corners outlive a drag.
    if (hadPoints && start == m_lastOutlineStart && end == m_lastOutlineEnd) return;
    CRect area;
    // The old outline's bounds are taken before Reset, so that the redraw also covers the place it
    // leaves.
    if (hadPoints) area = selector.GetBounds();
    selector.Reset();
    CShapeRectangle& rectangle = GetSharedShapes().rectangle;
    // The rectangle shape is shared and may carry a rounded corner from other use; an outline
    // needs square ones.
    rectangle.SetCornerRadius(0);
    selector.AddShape(rectangle, start, end, 0, 0, false, &area);
    ShowDragStatus(start, end);
    RedrawRect(area);
    m_lastOutlineStart = start;
    m_lastOutlineEnd = end;
}

void CImageToolDraw::SelectOutlineAndStamp() {
    // A press that stayed below the threshold was just a pick, so selection and tool are left as
    // they are.
    if (!m_moved) return;
    // The outline becomes a new selection, which the stamp tool then takes.
    CImageSelector& selector = GetSelector();
    CRect area = selector.GetBounds();
    if (const CImageSelection* selection = GetEditLayerSelection(); selection && selection->HasMask())
        area.UnionRect(area, selection->GetRect());
    // The mask and its bounds must be read before Reset drops the points. The area joins the old
    // selection, the outline and the new bounds.
    std::vector<uint8_t> mask = selector.BuildMask(true);
    const CRect rect = selector.GetBounds();
    selector.Reset();
    area.UnionRect(area, rect);
    // If the command is not carried out, the current tool and the cursor position stay.
    if (!GetView()->GetUndoRedoList().Execute(
            std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, std::move(mask), area,
                                                         rect, GetView()),
            false))
        return;
    // Copied to a local because it is needed again after this tool has been replaced.
    const bool moveCursor = GetDrawToolSettings().stampMoveCursor;
    if (moveCursor) {
        GetView()->SetCursorClientPos(m_dragStartClient);
        // The engine is given the same position directly, so its cursor is up to date before the
        // stamp tool starts.
        GetImageEditor()->UpdateCursorPosition(m_dragStartClient, true);
    }
    CRuvo2ViewManager* views = GetViewManager();
    if (!views) return;
    // This tool is retired by the registry here; only statics may follow.
    views->SetTool(std::make_unique<CImageToolStamp>(), true);
    // Anchor 0 goes with a cursor put back to where the drag began, 2 with a cursor left where it
    // ended.
    CImageToolStamp::SetAnchor(moveCursor ? 0 : 2);
}

// ---- Picks ----

void CImageToolDraw::PickMove(bool middle) {
    const CPoint cursor = GetCursorImagePos();
    // During a pick m_dragStartImage holds the pixel picked last, so moves within one pixel do not
    // pick again.
    if (cursor == m_dragStartImage) return;
    m_dragStartImage = cursor;
    PickColorBesidePreviews(*GetView(), cursor, true, middle ? IsMiddlePickFromEditLayer() : IsPickFromEditLayer());
}

void CImageToolDraw::OnMButtonDown(const ToolMouseEvent& event) {
    if (IsDragging(kDragAny)) return;
    const uint8_t mode = GetImageToolSettings().middleClickMode;
    // Modes 1 to 3 pick a colour; any other value makes the middle button do nothing.
    if (mode < 1 || mode > 3) return;
    HidePenPoint(true);
    // A shape being placed or a text is ink in the layers: the pick reads the picture beside it.
    m_dragStartImage = event.imagePoint;
    PickColorBesidePreviews(*GetView(), m_dragStartImage, true, IsMiddlePickFromEditLayer());
    if (mode == 3 || MouseKeys().IsActive(kMouseKeyPickLayer)) PickEditLayerBesidePreviews(*GetView());
    BeginDrag(kDragMiddle, kModeMiddlePick);
}

void CImageToolDraw::OnMButtonUp(const ToolMouseEvent&) {
    // Releasing the middle button must not end a drag held by another button.
    if (IsDragging(kDragMiddle)) EndDrawDrag();
}

// ---- Scroll drag ----

void CImageToolDraw::BeginScrollDrag(uint8_t state) {
    m_dragStartClient = GetCursorClientPos();
    m_dragStartImage = GetCursorImagePos();
    BeginDrag(state, kModeScroll);
    m_moved = false;
}

void CImageToolDraw::ScrollDragMove() {
    CImageEditor* engine = GetImageEditor();
    if (!m_moved) {
        if (!DraggedFar()) return;
        m_moved = true;
        ShowFixedCursor(CCursorManager::kScrollCursor, *GetView());
        RestorePickedColor(true);
        // Kept from just before the first scroll, so that RestoreScroll can return to this exact
        // position on cancel.
        m_savedScroll = CPoint(engine->GetHScroll().position, engine->GetVScroll().position);
        // The anchor is taken at the threshold and not at the press, so the picture does not jump
        // by the distance already dragged.
        m_scrollAnchor = GetCursorImagePos();
    }
    const CPoint cursor = GetCursorImagePos();
    // Keeps the grabbed pixel under the cursor: with the anchor at x 100 and the cursor now over x
    // 97, the view scrolls by 3.
    engine->ScrollTo(m_scrollAnchor.x - cursor.x, m_scrollAnchor.y - cursor.y, true, true);
    GetView()->NavigatorTrackViewRect();
    // Scrolling changes which pixel lies under the cursor, so the anchor for the next move is read
    // anew.
    m_scrollAnchor = GetCursorImagePos();
}

void CImageToolDraw::RestoreScroll() {
    // Without a move no position was saved in this drag, and m_savedScroll may be from an earlier
    // one.
    if (!m_moved) return;
    GetImageEditor()->ScrollTo(m_savedScroll.x, m_savedScroll.y, true, false);
    GetView()->NavigatorTrackViewRect();
}

// ---- Automatic erase ----

void CImageToolDraw::PrepareAutoDelete() {
    m_autoDeleteActive = false;
    if (!GetDrawToolSettings().autoDelete) return;
    CImageEditor* engine = GetImageEditor();
    CPaletteEditor* colors = GetView()->GetPaletteEditor();
    const CPoint p = GetCursorImagePos();
    const CSize size = engine->GetImageSize();
    // The test below compares palette indexes, so it needs a point inside the image, at most 8
    // bits per pixel and an edit layer. With equal drawing and background colours a swap would
    // change nothing.
    if (p.x < 0 || p.y < 0 || p.x >= size.cx || p.y >= size.cy || engine->GetImageBitsPerPixel() > 8 ||
        !engine->GetEditPixels() || colors->GetDrawIndex() == colors->GetBackIndex())
        return;
    // The preview dot sits in the layer itself, so it must be gone before the pixel under the
    // cursor is read.
    HidePenPoint(false);
    // Pixels are stored row by row: in an image 320 wide, point (5, 2) is entry 2 * 320 + 5 = 645.
    if (engine->GetEditPixels()[size_t(p.y) * size_t(size.cx) + size_t(p.x)] != colors->GetDrawIndex()) return;
    SavedColors().beforeAutoDelete = GetData()->GetDrawColor();
    colors->SetColorIndex(true, colors->GetBackIndex());
    m_autoDeleteActive = true;
}

void CImageToolDraw::EndAutoDelete() {
    // The flag is cleared below, so a second call cannot put an outdated colour back.
    if (!GetDrawToolSettings().autoDelete || !m_autoDeleteActive) return;
    GetView()->GetPaletteEditor()->SetColor(true, SavedColors().beforeAutoDelete, true);
    m_autoDeleteActive = false;
}

// ---- Settings passed in ----

void CImageToolDraw::SetEffect(int effect) {
    UpdateEffectField(effect);
    CImageEditor* engine = GetImageEditor();
    engine->m_penEffect = uint8_t(effect);
    // Pen and range effects share one table. A different pen effect switches the range effect off
    // and marks the table for rebuilding; the same effect leaves both alone, and the table is
    // freed once neither is in use.
    if (effect != 0 && effect != engine->m_rangeEffect) {
        engine->m_rangeEffect = 0;
        engine->m_effectTableDirty = true;
    } else if (effect == 0 && engine->m_rangeEffect == 0) {
        engine->FreeEffectTable();
    }
}

void CImageToolDraw::SetCornerRadius(int radius) {
    // Limited to what a byte holds before the cast, so 300 becomes 255 instead of wrapping to 44.
    // The engine keeps its own copy, which must stay equal.
    const uint8_t value = uint8_t(std::clamp(radius, 0, 255));
    GetDrawToolSettings().cornerRadius = value;
    GetEngineSettings().cornerRadius = value;
}

void CImageToolDraw::Activate(bool active) {
    if (!active || !GetImageToolSettings().autoCancelSelection) return;
    const CImageSelection* selection = GetEditLayerSelection();
    // The mask check avoids an undo entry for cancelling a selection that does not exist.
    if (selection && selection->HasMask())
        GetView()->GetUndoRedoList().Execute(std::make_unique<CUndoRedoImageSelectionCancel>(false, GetView()), true);
}
