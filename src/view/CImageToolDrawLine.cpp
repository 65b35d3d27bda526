/*
 * Draws a straight line as a drag. A press fixes the start and previews a zero-length line; a move
 * puts back the pixels of the last preview from the engine's backup and draws again, so the layer
 * already holds the result on release. With anti-aliasing on, release swaps that preview for a
 * smooth line between the same adjusted end points. m_changedRect, m_previewStart and m_previewEnd
 * carry the state from one preview to the next and on to the release, so they must describe the
 * line last drawn. The option values live in one static object that the clones for different views
 * share.
 */
#include "view/CImageToolDrawLine.h"

#include <algorithm>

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
#include "view/MouseKeys.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

struct LineSettings {
    PenSettings pen;
    bool enableEditUnit = false;   // "EnableEditUnit"
    bool enableEditUnit2 = false;  // "EnableEditUnit2"
    bool antialias = false;        // not stored
};

LineSettings& Settings() {
    static LineSettings settings;
    return settings;
}

}  // namespace

using namespace OptionBarIds;

// The flag selects the direction, so loading and saving go through the same keys and can't drift
// apart.
void CImageToolDrawLine::ExchangeSettings(bool save) {
    LineSettings& s = Settings();
    const CIniFile ini("ImageTool\\DrawLine.ini");
    s.pen.Exchange(ini, save);
    ini.ExchangeBool(save, {}, "EnableEditUnit", s.enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", s.enableEditUnit2);
}

bool CImageToolDrawLine::IsAntialias() { return Settings().antialias; }

// Returns the engine's own field by reference, so a caller's write takes effect there directly.
bool& CImageToolDrawLine::CombineWithVisibleLayers() { return GetEngineSettings().antialiasWithVisibleLayers; }

std::unique_ptr<CImageTool> CImageToolDrawLine::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawLine>(&view);
}

// ---- Option bar ----

void CImageToolDrawLine::SetUseEditUnit(bool use) { Settings().enableEditUnit = use; }

void CImageToolDrawLine::SetUseEditUnit2(bool use) { Settings().enableEditUnit2 = use; }

PenSettings* CImageToolDrawLine::GetPenSettings() { return &Settings().pen; }

void CImageToolDrawLine::OnSetCursor() { SetToolCursor(CCursorManager::kLineCursor, *GetView()); }

void CImageToolDrawLine::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo,
                                           kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel,
                                           kEffectCombo, kDashLabel, kDashCombo, kStepLabel, kStepCombo, kEditUnitCheck,
                                           kEditUnit2Check, kAntialiasCheck, kCombineCheck, kLineAlignCheck});
    LoadPatternHistories();
}

// The option state goes first because it picks the pen: the tool's stored pen, or the fixed one
// for anti-aliasing.
void CImageToolDrawLine::RefreshOptionBar() {
    ApplyLineOptionState(Settings().antialias);
    RestoreToolEditUnits(Settings().enableEditUnit, Settings().enableEditUnit2);
}

void CImageToolDrawLine::SetAntialias(bool on) {
    Settings().antialias = on;
    ApplyLineOptionState(on);
}

// Turning anti-aliasing on puts the fixed pen values 1 and 0 in the option bar and forces effect
// 0; turning it off applies the tool's stored pen and shows the effect the engine holds at that
// moment. The argument decides, not the stored setting, which lets Activate ask for the plain
// state without changing the option.
void CImageToolDrawLine::ApplyLineOptionState(bool antialias) {
    CImageEditor* engine = GetImageEditor();
    if (antialias) {
        ApplyPenToOptionBar(1, 0);
        if (engine && engine->m_penEffect != 0) {
            SetEffect(0);
            GetShell().SelectOptionBarComboData(kEffectCombo, 0);
        }
    } else {
        ApplyToolPen();
        if (engine) {
            UpdateEffectField(engine->m_penEffect);
            GetShell().SelectOptionBarComboData(kEffectCombo, engine->m_penEffect);
        }
    }
    EnableOptionBarControls({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo, kEffectLabel,
                             kEffectCombo, kDashLabel, kDashCombo, kLineAlignCheck},
                            !antialias);
    // The step controls depend on two options. With anti-aliasing off and lineAlign on, for
    // example, the pen controls are enabled but these stay disabled, so a change of lineAlign has
    // to come through here again.
    EnableOptionBarControls({kStepLabel, kStepCombo}, !antialias && !GetImageToolSettings().lineAlign);
    EnableOptionBarControls({kCombineCheck}, antialias);
}

void CImageToolDrawLine::Activate(bool active) {
    CImageToolDraw::Activate(active);
    // Leaving the tool gives back the normal pen and controls. Settings().antialias stays true, so
    // the next RefreshOptionBar brings the anti-aliased state back.
    if (!active && IsInActiveView() && Settings().antialias) ApplyLineOptionState(false);
}

// ---- Preview ----

CShapeLine& CImageToolDrawLine::ChooseShape() const {
    // The order is a priority: anti-aliasing previews with the plain line whatever else is set,
    // then lineAlign wins over a custom step pattern. The pattern's phase is reset for each
    // preview because the shape is shared and would otherwise carry on from where the last drawing
    // stopped.
    SharedShapes& shapes = GetSharedShapes();
    if (Settings().antialias) return shapes.line;
    if (GetImageToolSettings().lineAlign) return shapes.lineAlign;
    if (shapes.lineCustom.HasPattern()) {
        shapes.lineCustom.ResetPhase();
        return shapes.lineCustom;
    }
    return shapes.line;
}

void CImageToolDrawLine::UpdateLinePreview(CPoint start, CPoint end, bool background) {
    // The key state and the edit unit are recorded before the early returns below, so
    // OnModifierKeyChanged compares against what this call used even if nothing was redrawn.
    m_lastCorrect = MouseKeys().IsActive(kMouseKeyCorrectShape);
    if (m_lastCorrect) ConstrainTo45Degrees(start, end);
    m_lastUnit = GetActiveEditUnit();
    if (!(m_lastUnit == CSize(1, 1))) SnapLineToEditUnit(start, end);
    CShapeLine& shape = ChooseShape();
    // The shape has the last word on the end points. The comparison below and the stored preview
    // points therefore use the adjusted values, not the raw cursor.
    shape.AdjustEnd(start, end);

    CImageEditor* engine = GetImageEditor();
    if (m_previewShown) {
        // Cursor moves that end on the same adjusted points, such as moves within one edit unit,
        // cost no drawing.
        if (start == m_previewStart && end == m_previewEnd) return;
        // A copy is clipped, so m_changedRect keeps its full extent for the redraw further down.
        CRect inside = m_changedRect;
        if (!engine->ClipRectToImage(inside)) return;
        engine->RestoreFromBackup(inside.left, inside.top, inside.Width(), inside.Height());
    }
    const CRect old = m_changedRect;
    m_changedRect.SetRectEmpty();
    shape.SetIncludeStart(true);
    CShapePenDrawNormal pen(engine, background);
    CShapePenBroken& broken = GetSharedShapes().broken;
    const bool dashed = broken.HasDashes();
    if (dashed) {
        // The dash pen is shared and outlives this call, while its target is a local. The target
        // must be cleared after drawing, or the shared pen would keep a dangling pointer.
        broken.SetTarget(&pen);
        broken.ResetPhase();
    }
    engine->DrawShapeWithPen(shape, dashed ? static_cast<CShapePen&>(broken) : pen, start.x, start.y, end.x, end.y,
                             false, &m_changedRect);
    if (dashed) broken.SetTarget(nullptr);
    ShowDragStatus(start, end);
    // The old rectangle counts only if this drag drew it; on the first preview it is left over
    // from earlier work. When a line touches no pixel, m_previewShown becomes false and the next
    // move skips the restore.
    CRect area = m_changedRect;
    if (m_previewShown) area.UnionRect(old, m_changedRect);
    RedrawRect(area);
    m_previewShown = !m_changedRect.IsRectEmpty();
    m_previewStart = start;
    m_previewEnd = end;
}

// Uses the stored preview points, so the angle correction and snapping carry over to the smooth
// line. The one-dot preview has to be wiped before composing, or its pixels would remain under the
// result.
void CImageToolDrawLine::FinishAntialiasedLine(bool background) {
    CImageEditor* engine = GetImageEditor();
    CRect inside = m_changedRect;
    if (!engine->ClipRectToImage(inside)) return;
    engine->RestoreFromBackup(inside.left, inside.top, inside.Width(), inside.Height());
    engine->ComposeEditImage(inside.left, inside.top, inside.Width(), inside.Height());
    engine->DrawAntialiasedLine(m_previewStart.x, m_previewStart.y, m_previewEnd.x, m_previewEnd.y, background);
}

// ---- Mouse ----

void CImageToolDrawLine::BeginLine(bool background, CPoint start) {
    HidePenPoint(true);
    m_start = start;
    // Must be cleared before the first preview; otherwise UpdateLinePreview would restore the area
    // of the previous line.
    m_previewShown = false;
    UpdateLinePreview(m_start, m_start, background);
}

// The second press of a quick pair arrives as a double click. If no double-click action takes it,
// it starts a line like a normal press.
void CImageToolDrawLine::OnLButtonDblClk(const ToolMouseEvent& event) {
    if (!LeftButtonDoubleAction(event)) OnLButtonDown(event);
}

void CImageToolDrawLine::OnLButtonDown(const ToolMouseEvent& event) {
    if (CancelDrawDrag() || LeftButtonPick() || !CanEditCurrentLayer(true)) return;
    BeginLine(false, event.imagePoint);
    BeginDrag(kDragLeft, kModeStroke);
}

// Returns true even when the layer can't be edited: the press is used up either way.
bool CImageToolDrawLine::DrawWithRightButton(const ToolMouseEvent& event) {
    if (!CanEditCurrentLayer(true)) return true;
    BeginLine(true, event.imagePoint);
    BeginDrag(kDragRight, kModeRightStroke);
    return true;
}

void CImageToolDrawLine::OnMouseMove(const ToolMouseEvent& event) {
    if (!IsDragging(kDragAny)) {
        CImageToolDraw::OnMouseMove(event);
        return;
    }
    if (AutoScrollIfNeeded()) return;
    switch (GetDragMode()) {
    case kModeStroke: UpdateLinePreview(m_start, event.imagePoint, false); break;
    case kModeRightStroke: UpdateLinePreview(m_start, event.imagePoint, true); break;
    default: DrawDragMove(); break;
    }
}

void CImageToolDrawLine::OnLButtonUp(const ToolMouseEvent&) {
    if (EndDrawDrag() || !IsDragging(kDragLeft)) return;
    EndDrag();
    if (Settings().antialias) FinishAntialiasedLine(false);
    CommitDrawing();
}

// The smooth line has to be in place before the base handler ends the drag. The mode test keeps
// the base's own right-button drags out.
void CImageToolDrawLine::OnRButtonUp(const ToolMouseEvent& event) {
    if (IsDragging(kDragRight) && GetDragMode() == kModeRightStroke && Settings().antialias)
        FinishAntialiasedLine(true);
    CImageToolDraw::OnRButtonUp(event);
}

// Replays a move at the current cursor so the preview follows a key without mouse movement. It
// does so only if the edit unit or the correction differs from the last update; outline drags
// compare their own pair of values.
bool CImageToolDrawLine::OnModifierKeyChanged(unsigned) {
    if (!IsDragging(kDragAny)) return false;
    const int16_t mode = GetDragMode();
    if (mode == kModeStroke || mode == kModeRightStroke) {
        if (GetActiveEditUnit() == m_lastUnit && MouseKeys().IsActive(kMouseKeyCorrectShape) == m_lastCorrect)
            return false;
    } else if (mode == kModeOutline) {
        if (GetActiveEditUnit() == m_outlineUnit && IsSquareMode(true) == m_outlineSquare) return false;
    } else {
        return false;
    }
    OnMouseMove(CursorEvent(MouseAction::move, MouseButton::none));
    return true;
}
