/*
 * Draws rectangles and ellipses, outlined or filled, with one class whose m_kind picks the
 * settings, cursor, option bar and drawing call. A press stores the start and draws a first shape,
 * a move restores the changed pixels from the engine's backup and draws the adjusted shape, and a
 * left release commits what the layer already shows. The outlined kinds use a pen and handle the
 * pen point; the filled ones do neither and track their preview in m_previewShown.
 */
#include "view/CImageToolDrawRectangle.h"

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapePenDraw.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

using Kind = CImageToolDrawRectFamily::Kind;

// The pen is used by the outlined kinds alone; for the filled ones it is neither stored nor handed
// out.
struct RectToolSettings {
    PenSettings pen;
    bool enableEditUnit = false;   // "EnableEditUnit"
    bool enableEditUnit2 = false;  // "EnableEditUnit2"
};

// The numeric value of Kind indexes this array and kKinds, so a new kind needs a larger array here
// and a row there. The entries are shared by the tool's clones.
RectToolSettings& Settings(Kind kind) {
    static RectToolSettings settings[4];
    return settings[int(kind)];
}

struct KindInfo {
    const char* file;
    int index;
    int cursor;
};

// The rows must follow the order of the Kind values, since lookups go by position and not by the
// index field.
constexpr KindInfo kKinds[] = {
    {"ImageTool\\DrawRectangle.ini", kToolDrawRectangle, 5},
    {"ImageTool\\DrawFullRectangle.ini", kToolDrawFullRectangle, 6},
    {"ImageTool\\DrawCircle.ini", kToolDrawCircle, 7},
    {"ImageTool\\DrawFullCircle.ini", kToolDrawFullCircle, 8},
};

}  // namespace

using namespace OptionBarIds;

void CImageToolDrawRectFamily::ExchangeSettings(Kind kind, bool save) {
    RectToolSettings& s = Settings(kind);
    const CIniFile ini(kKinds[int(kind)].file);
    if (kind == Kind::rectangle || kind == Kind::circle) s.pen.Exchange(ini, save);
    ini.ExchangeBool(save, {}, "EnableEditUnit", s.enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", s.enableEditUnit2);
}

int CImageToolDrawRectFamily::GetToolIndex() const { return kKinds[int(m_kind)].index; }

// ---- Option bar ----

void CImageToolDrawRectFamily::SetUseEditUnit(bool use) { Settings(m_kind).enableEditUnit = use; }

void CImageToolDrawRectFamily::SetUseEditUnit2(bool use) { Settings(m_kind).enableEditUnit2 = use; }

// Null for the filled kinds, so callers must be ready for a tool without a pen.
PenSettings* CImageToolDrawRectFamily::GetPenSettings() { return IsFilled() ? nullptr : &Settings(m_kind).pen; }

void CImageToolDrawRectFamily::OnSetCursor() {
    if (IsFilled())
        ShowFixedCursor(kKinds[int(m_kind)].cursor, *GetView());
    else
        SetToolCursor(kKinds[int(m_kind)].cursor, *GetView());
}

void CImageToolDrawRectFamily::BuildOptionBar() {
    CRuvo2ViewManager* views = GetViewManager();
    if (!views) return;
    std::vector<int> ids;
    // Room for 24 ids avoids regrowing: the outlined rectangle, with the longest list, adds 5 + 5
    // + 3 + 4 + 1 = 18, while the filled circle adds 9.
    ids.reserve(24);
    const auto add = [&ids](std::initializer_list<int> more) {
        for (int id : more) ids.push_back(id);
    };
    if (!IsFilled()) add({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo});
    add({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel, kEffectCombo});
    if (IsRectangle()) add({kCornerRadiusLabel, kCornerRadiusEdit, kCornerRadiusSpin});
    add({kEditUnitCheck, kEditUnit2Check, kFromCenterCheck, kSquareCheck});
    if (!IsFilled()) add({kDrawInsideRectCheck});
    views->GetShell().LayoutOptionBar(ids);
}

// The corner radius is copied into the engine settings, where DrawShape reads it for the outlined
// rectangle.
void CImageToolDrawRectFamily::RefreshOptionBar() {
    ApplyToolPen();
    ShowPenEffect();
    if (IsRectangle()) GetEngineSettings().cornerRadius = GetDrawToolSettings().cornerRadius;
    RestoreToolEditUnits(Settings(m_kind).enableEditUnit, Settings(m_kind).enableEditUnit2);
}

// ---- Preview ----

void CImageToolDrawRectFamily::UpdatePreview(CPoint start, CPoint end, bool background) {
    // The order of the adjustments matters. Squaring comes before mirroring and is repeated after
    // snapping, because an edit unit with unequal sides, say 8 by 16, can pull a square out of
    // shape. The pen inset comes last, so that it works on the final rectangle and isn't snapped
    // away.
    const ImageToolSettings& settings = GetImageToolSettings();
    m_lastSquare = IsSquareMode(true);
    if (m_lastSquare) ConstrainToSquare(start, end);
    if (settings.fromCenter) MirrorStartAboutCenter(start, end);
    m_lastUnit = GetActiveEditUnit();
    if (!(m_lastUnit == CSize(1, 1))) {
        SnapRectToEditUnit(start, end);
        if (m_lastSquare) ConstrainToSquare(start, end);
    }
    if (!IsFilled() && settings.drawInsideRect) InsetByPenSize(start, end);

    CImageEditor* engine = GetImageEditor();
    const bool shown = IsPreviewShown();
    if (shown) {
        // Compares the adjusted corners, so moves that snap to the same shape draw nothing.
        if (start == m_previewStart && end == m_previewEnd) return;
        // Clipping a copy leaves m_changedRect whole, as it is still needed for the redraw area.
        CRect inside = m_changedRect;
        if (!engine->ClipRectToImage(inside)) return;
        engine->RestoreFromBackup(inside.left, inside.top, inside.Width(), inside.Height());
    }
    CRect old = m_changedRect;
    m_changedRect.SetRectEmpty();
    // HidePenPoint is handed old as well, which is why the outlined kinds include old in the
    // redraw below even for the first preview of a drag.
    if (!IsFilled()) HidePenPoint(false, &old);
    DrawShape(start, end, background);
    ShowDragStatus(start, end);
    CRect area = m_changedRect;
    if (!IsFilled() || shown) area.UnionRect(old, m_changedRect);
    RedrawRect(area);
    m_previewStart = start;
    m_previewEnd = end;
    // Set for the filled kinds only. A shape that touched no pixel counts as not shown, so the
    // next move has nothing to restore.
    if (IsFilled()) m_previewShown = !m_changedRect.IsRectEmpty();
}

// Draws into the layer and records the touched area in m_changedRect, which UpdatePreview has
// emptied beforehand. The corner radius is set right before drawing because the rectangle shape is
// shared. The outlined kinds pass the background choice to the pen, the filled ones pass it as 1
// or 0.
void CImageToolDrawRectFamily::DrawShape(CPoint start, CPoint end, bool background) {
    CImageEditor* engine = GetImageEditor();
    SharedShapes& shapes = GetSharedShapes();
    switch (m_kind) {
    case Kind::rectangle: {
        shapes.rectangle.SetCornerRadius(GetEngineSettings().cornerRadius);
        CShapePenDrawNormal pen(engine, background);
        engine->DrawShapeWithPen(shapes.rectangle, pen, start.x, start.y, end.x, end.y, false, &m_changedRect);
        break;
    }
    case Kind::circle: {
        CShapePenDrawNormal pen(engine, background);
        engine->DrawShapeWithPen(shapes.circle, pen, start.x, start.y, end.x, end.y, false, &m_changedRect);
        break;
    }
    case Kind::fullRectangle:
        CImageEditor::FillRoundRect(*engine, start.x, start.y, end.x, end.y, background ? 1 : 0, &m_changedRect);
        break;
    case Kind::fullCircle:
        CImageEditor::FillEllipse(*engine, start.x, start.y, end.x, end.y, background ? 1 : 0, &m_changedRect);
        break;
    }
}

// ---- Mouse ----

void CImageToolDrawRectFamily::Begin(bool background) {
    m_start = GetCursorImagePos();
    // Clears the traces of the previous shape before the first preview; otherwise UpdatePreview
    // could restore an area that belongs to finished work.
    if (IsFilled())
        m_previewShown = false;
    else
        m_changedRect.SetRectEmpty();
    UpdatePreview(m_start, m_start, background);
}

// Without a double-click action, the second press of a quick pair begins a new shape.
void CImageToolDrawRectFamily::OnLButtonDblClk(const ToolMouseEvent& event) {
    if (!LeftButtonDoubleAction(event)) OnLButtonDown(event);
}

// The checks run in order and the first that applies uses up the press: cancelling a running drag,
// then picking, then refusing a layer that can't be edited.
void CImageToolDrawRectFamily::OnLButtonDown(const ToolMouseEvent&) {
    if (CancelDrawDrag() || LeftButtonPick() || !CanEditCurrentLayer(true)) return;
    Begin(false);
    BeginDrag(kDragLeft, kModeStroke);
}

// Reports the press as handled even if the layer refuses editing.
bool CImageToolDrawRectFamily::DrawWithRightButton(const ToolMouseEvent&) {
    if (!CanEditCurrentLayer(true)) return true;
    Begin(true);
    BeginDrag(kDragRight, kModeRightStroke);
    return true;
}

// Without a drag, the outlined kinds leave the move to the base class and the filled ones ignore
// it. During a drag, scrolling takes precedence, and modes other than the two strokes are the
// base's drags.
void CImageToolDrawRectFamily::OnMouseMove(const ToolMouseEvent& event) {
    if (!IsDragging(kDragAny)) {
        if (!IsFilled()) CImageToolDraw::OnMouseMove(event);
        return;
    }
    if (AutoScrollIfNeeded()) return;
    switch (GetDragMode()) {
    case kModeStroke: UpdatePreview(m_start, event.imagePoint, false); break;
    case kModeRightStroke: UpdatePreview(m_start, event.imagePoint, true); break;
    default: DrawDragMove(); break;
    }
}

// No final drawing is needed, as the last preview is the result. The drag ends before the commit.
void CImageToolDrawRectFamily::OnLButtonUp(const ToolMouseEvent&) {
    if (EndDrawDrag() || !IsDragging(kDragLeft)) return;
    EndDrag();
    CommitDrawing();
}

// Redraws through a replayed move if a key changed the edit unit or the square mode since the last
// update. Outline drags compare the values kept for the outline; other modes ignore keys.
bool CImageToolDrawRectFamily::OnModifierKeyChanged(unsigned) {
    if (!IsDragging(kDragAny)) return false;
    const int16_t mode = GetDragMode();
    if (mode == kModeStroke || mode == kModeRightStroke) {
        if (GetActiveEditUnit() == m_lastUnit && IsSquareMode(true) == m_lastSquare) return false;
    } else if (mode == kModeOutline) {
        if (GetActiveEditUnit() == m_outlineUnit && IsSquareMode(true) == m_outlineSquare) return false;
    } else {
        return false;
    }
    OnMouseMove(CursorEvent(MouseAction::move, MouseButton::none));
    return true;
}
