/*
 * Gives the editing tools their common behaviour: sending mouse events to the right handler,
 * tracking a drag together with the mouse capture, checking whether a layer may be changed, and
 * handling the wheel and auto-scroll. The tool owns neither view nor data; it reaches the engine,
 * window and shell through the view each time. Some methods tolerate a tool without a view, but
 * those that use the engine or shell directly need one.
 */
#include "view/CImageTool.h"

#include <algorithm>

#include "core/CImageSelection.h"
#include "core/CImageSelector.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/IRuvo2ViewWindow.h"
#include "view/ImageToolSettings.h"
#include "view/ViewMessages.h"

CImageTool::CImageTool(CRuvo2View* view) : m_data(view ? &view->GetData() : nullptr), m_view(view) {}

CImageTool::~CImageTool() {
    // A point auto-scroll must not outlive the tool that runs it.
    if (m_pointAutoScroll && m_view) m_view->GetWindow().KillTimer(CImageEditor::kTimerScrollWithoutCapture);
}

// ---- Drag state ----

void CImageTool::BeginDrag(uint8_t state, int16_t mode) {
    m_dragState = state;
    m_dragMode = mode;
    if (m_view) m_view->GetWindow().SetCapture();
}

// During a right drag, kind 3 gives true and kind 2 false, while kDragAny gives true for whichever
// button is dragging.
bool CImageTool::IsDragging(int kind) const {
    if (kind == kDragLeft || kind == kDragRight || kind == kDragMiddle) return m_dragState == kind;
    return m_dragState != kDragNone;
}

// Move and leave are handled first because they do not depend on a button. Of the rest, whatever
// is neither down nor up counts as a double click.
void CImageTool::OnMouse(const ToolMouseEvent& event) {
    switch (event.action) {
    case MouseAction::move: OnMouseMove(event); return;
    case MouseAction::leave: OnMouseLeave(event); return;
    default: break;
    }
    const bool down = event.action == MouseAction::down, up = event.action == MouseAction::up;
    switch (event.button) {
    case MouseButton::left: down ? OnLButtonDown(event) : up ? OnLButtonUp(event) : OnLButtonDblClk(event); return;
    case MouseButton::right: down ? OnRButtonDown(event) : up ? OnRButtonUp(event) : OnRButtonDblClk(event); return;
    case MouseButton::middle: down ? OnMButtonDown(event) : up ? OnMButtonUp(event) : OnMButtonDblClk(event); return;
    case MouseButton::none: return;
    }
}

ToolMouseEvent CImageTool::CursorEvent(MouseAction action, MouseButton button) const {
    ToolMouseEvent event;
    event.action = action;
    event.button = button;
    // Without an engine the event keeps its default positions.
    if (const CImageEditor* engine = GetImageEditor()) {
        event.imagePoint = engine->GetCursorImagePos();
        event.clientPoint = engine->GetCursorClientPos();
    }
    if (m_view) event.keyFlags = m_view->GetKeyFlags();
    return event;
}

void CImageTool::EndDrag() {
    // Cleared before the capture is released, so code that runs because of the release already
    // sees no drag.
    m_dragState = kDragNone;
    if (m_view && m_view->GetWindow().GetMouseCapture() == MouseCapture::View) m_view->GetWindow().ReleaseCapture();
}

// ---- Accessors ----

CImageEditor* CImageTool::GetImageEditor() const { return m_view ? m_view->GetImageEditor() : nullptr; }

// Needs a view with an engine, as do the other accessors that use GetImageEditor without a check.
CPoint CImageTool::GetCursorImagePos() const { return GetImageEditor()->GetCursorImagePos(); }

CPoint CImageTool::GetCursorClientPos() const { return GetImageEditor()->GetCursorClientPos(); }

CImageSelector& CImageTool::GetSelector() const { return GetImageEditor()->GetShapeSelector(); }

bool CImageTool::SelectorHasPoints() const { return GetSelector().GetPointCount() != 0; }

// Returns null when the data, the current page or the edit layer is missing, so callers must test
// the result.
CImageSelection* CImageTool::GetEditLayerSelection() const {
    CPage* page = m_data ? m_data->GetCurrentPage() : nullptr;
    CLayer* layer = page ? page->GetEditLayer() : nullptr;
    return layer ? &layer->GetSelection() : nullptr;
}

bool CImageTool::HasLockedTargetLayer() const { return GetImageEditor()->GetLockedTargetCount() > 0; }

CPoint CImageTool::ClampToImage(CPoint point) const {
    const CSize size = GetImageEditor()->GetImageSize();
    // In an image 640 wide, x = 700 becomes 639 and -5 becomes 0. The inner max keeps the upper
    // bound from going below the lower one for an empty image, which std::clamp does not allow;
    // the point is then 0, 0.
    return CPoint(std::clamp(point.x, 0, std::max(0, size.cx - 1)), std::clamp(point.y, 0, std::max(0, size.cy - 1)));
}

bool CImageTool::IsInActiveView() const {
    const CRuvo2ViewManager* views = GetViewManager();
    return m_view && views && views->GetActiveView() == m_view;
}

void CImageTool::ClearOutline() {
    CImageSelector& selector = GetSelector();
    // Taken before the points are removed, since the redraw needs the area the outline used to
    // cover.
    const CRect bounds = selector.GetBounds();
    selector.RemoveAllPoints();
    m_view->RedrawImageRect(bounds);
}

// ---- Checks and services ----

bool CImageTool::CanEditCurrentLayer(bool editLayerOnly) {
    CPage* page = m_data ? m_data->GetCurrentPage() : nullptr;
    CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (!layer) return false;
    // With editLayerOnly just the edit layer's own lock counts; otherwise a single locked target
    // layer is enough to refuse.
    const bool locked = editLayerOnly ? layer->IsLocked() : HasLockedTargetLayer();
    if (locked) {
        AfxMessageBox("処理対象のレイヤがロックされているので編集する事が出来ません。", MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!layer->IsVisible() && GetImageToolSettings().noDrawToHiddenLayer) {
        Host().SetStatusText("【警告】 不可視レイヤは編集する事が事が出来ません。");
        return false;
    }
    if (editLayerOnly && m_view->GetShell().IsToneImageEmpty()) {
        AfxMessageBox("トーンイメージが空です。\nトーンを変更してください。", MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

bool CImageTool::AutoScrollIfNeeded() {
    CImageEditor* engine = GetImageEditor();
    // A timer already running is reported first, so the answer stays true even if the tool or
    // engine would not let a new scroll start now.
    if (engine->IsAutoScrollTimerRunning()) return true;
    if (!AllowsAutoScroll() || !engine->CanAutoScroll()) return false;
    engine->StartAutoScrollTimer();
    return true;
}

void CImageTool::StartPointAutoScroll() {
    // The flag keeps starts and stops paired: repeated calls do not set the timer again, and the
    // destructor knows whether there is one to kill.
    if (m_pointAutoScroll) return;
    m_view->GetWindow().SetTimer(CImageEditor::kTimerScrollWithoutCapture, 1);
    m_pointAutoScroll = true;
}

void CImageTool::StopPointAutoScroll() {
    if (!m_pointAutoScroll) return;
    m_view->GetWindow().KillTimer(CImageEditor::kTimerScrollWithoutCapture);
    m_pointAutoScroll = false;
}

// Effects 1 to 5 set up the field from the table. Above 8 the field is enabled with its present
// label, and the remaining values, 0 and 6 to 8, get just the general label with the other
// settings at their defaults.
void CImageTool::UpdateEffectField(int effect) {
    struct Row {
        const char* label;
        int initial, minimum, maximum;
    };
    // Indexed by effect - 1, so the order of the rows must follow the effect numbers.
    static const Row kRows[] = {
        {"不透明度", 100, 1, 100}, {"明度", 30, 1, 100},  {"暗度", 30, 1, 100},
        {"足す値", 1, 1, 255},     {"引く値", 1, 1, 255},
    };
    EffectFieldState field;
    if (effect >= 1 && effect <= 5) {
        const Row& row = kRows[effect - 1];
        const CImageEditor* engine = GetImageEditor();
        field.label = row.label;
        field.setUp = true;
        field.initial = row.initial;
        field.minimum = row.minimum;
        field.maximum = row.maximum;
        // Effect 1 has its own value, 2 and 3 share m_effectAmount, and 4 and 5 share m_indexStep.
        field.value = effect == 1   ? engine->m_effectOpacity
                      : effect <= 3 ? engine->m_effectAmount
                                    : engine->m_indexStep;
        field.enabled = true;
        field.redraw = true;
    } else if (effect > 8) {
        field.keepLabel = true;
        field.enabled = true;
        field.redraw = true;
    } else {
        field.label = "効果度";
    }
    m_view->GetShell().SetEffectField(field);
}

void CImageTool::ShowDragStatus(const CPoint& start, const CPoint& end) {
    Host().SetStatusText(FormatDragStatus(start, end));
}

void CImageTool::ShowRectStatus(const CRect& rect) { Host().SetStatusText(FormatRectStatus(rect)); }

// ---- Mouse wheel ----

bool CImageTool::OnMouseWheel(uint16_t flags, int16_t delta, CPoint) {
    const ImageToolSettings& s = GetImageToolSettings();
    // Ctrl selects a second, separately configured mode, so the same action can be assigned to
    // both settings.
    const int mode = (flags & MK_CONTROL) ? s.ctrlWheelMode : s.wheelMode;
    CImageEditor* engine = GetImageEditor();
    if (!engine) return false;
    switch (mode) {
    case 1: {
        // Less than one full notch is ignored and not accumulated. A larger delta still zooms by a
        // single step, around the image point under the cursor.
        if (delta < WHEEL_DELTA && delta > -WHEEL_DELTA) return false;
        const CPoint anchor = engine->GetCursorImagePos();
        engine->StepZoom(delta > 0 ? 1 : -1, &anchor, false, false);
        return true;
    }
    case 2: {
        // Integer division drops partial notches: with WHEEL_DELTA at 120, a delta of 240 gives
        // -20 and a delta of 60 gives 0. The minus sign makes turning the wheel forward scroll up.
        const int step = -10 * (delta / WHEEL_DELTA);
        if (step == 0) return false;
        const bool canH = engine->GetHScroll().visible, canV = engine->GetVScroll().visible;
        bool horizontal;
        // Vertical scrolling comes first, and Shift changes to horizontal only when that bar is
        // visible too. With just the horizontal bar visible, the wheel scrolls sideways without
        // Shift.
        if (canV)
            horizontal = (flags & MK_SHIFT) && canH;
        else if (canH)
            horizontal = true;
        else
            return false;
        engine->ScrollTo(horizontal ? step : 0, horizontal ? 0 : step, true, true);
        m_view->NavigatorTrackViewRect();
        return false;
    }
    case 3: {
        const int notches = delta / WHEEL_DELTA;
        // Only the direction counts, so three notches in one message still pass 1 or -1.
        if (notches != 0) m_view->GetShell().SetPenSize(notches > 0 ? 1 : -1, true);
        return false;
    }
    default: return false;
    }
}
