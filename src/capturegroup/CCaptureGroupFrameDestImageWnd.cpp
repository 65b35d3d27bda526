/*
 * Shows where captured parts land, either as the current frame of a sequence or as the current
 * group, and turns edits there into commands. The documents are looked up again on each call and
 * may be missing, so the lookups pass null on to their callers. RenderFrames composes the parts
 * into the canvas buffer, and BlitCanvas later lays the bound boxes over the result. Drawing
 * rectangles are relative to the corner that GetCanvasRect yields, so drawing and hit testing must
 * use the same canvas. Nudges change copies of the data and hand them to the execute hook, leaving
 * the live objects alone.
 */
#include "capturegroup/CCaptureGroupFrameDestImageWnd.h"

#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupFrameDestImageToolMove.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "view/CRuvo2View.h"

namespace {

// A plain pointer without ownership. The first pane constructed claims it; later panes leave it
// alone while it is set.
CCaptureGroupFrameDestImageWnd* g_instance = nullptr;

}  // namespace

CCaptureGroupFrameDestImageWnd::CCaptureGroupFrameDestImageWnd() {
    SetTool(std::make_unique<CCaptureGroupFrameDestImageToolMove>(this));
    if (!g_instance) g_instance = this;
}

CCaptureGroupFrameDestImageWnd::~CCaptureGroupFrameDestImageWnd() {
    // Only the registered pane clears the pointer, so destroying another one leaves it valid. A
    // pane that still exists does not take over; the pointer stays null until the next
    // construction.
    if (g_instance == this) g_instance = nullptr;
}

CCaptureGroupFrameDestImageWnd* CCaptureGroupFrameDestImageWnd::GetInstance() { return g_instance; }

// ---- Documents ----

CCaptureGroupGroupData* CCaptureGroupFrameDestImageWnd::GetGroupData() const { return GetCurrentCaptureGroupData(); }

CCaptureGroupSequenceData* CCaptureGroupFrameDestImageWnd::GetSequenceData() const {
    return GetCurrentCaptureGroupSequence();
}

CCaptureGroupGroup* CCaptureGroupFrameDestImageWnd::GetCurrentGroup() const {
    const CCaptureGroupGroupData* data = GetGroupData();
    return data ? data->GetCurrentGroup() : nullptr;
}

CCaptureGroupFrame* CCaptureGroupFrameDestImageWnd::GetCurrentFrame() const {
    const CCaptureGroupSequenceData* sequence = GetSequenceData();
    // The cast is unchecked and relies on the sequence's frame list holding nothing but
    // CCaptureGroupFrame objects.
    return sequence ? static_cast<CCaptureGroupFrame*>(sequence->GetFrames().GetCurrentElement()) : nullptr;
}

CCaptureGroupGroup* CCaptureGroupFrameDestImageWnd::GetFrameGroup(const CCaptureGroupFrame& frame) const {
    const CCaptureGroupGroupData* data = GetGroupData();
    return data ? frame.GetGroup(*data) : nullptr;
}

bool CCaptureGroupFrameDestImageWnd::Execute(std::unique_ptr<CCaptureCommand> command, bool showError) {
    // Also false when no hook is set; the command is then destroyed unrun together with the
    // parameter.
    return m_hooks.execute && m_hooks.execute(std::move(command), showError);
}

void CCaptureGroupFrameDestImageWnd::SetReady(bool ready) {
    if (ready == m_ready) return;
    // Set before the layout and refresh below, so that code asking IsReady() during them already
    // gets true.
    m_ready = ready;
    if (ready) {
        UpdateLayout();
        Refresh();
    } else {
        FreeBackBuffer();
    }
}

void CCaptureGroupFrameDestImageWnd::Refresh() {
    if (IGeneralImageWindow* window = GetWindow()) {
        HScroll().visible = window->HasScrollBar(SB_HORZ) ? 1 : 0;
        VScroll().visible = window->HasScrollBar(SB_VERT) ? 1 : 0;
    }
    CCaptureFrameDestBaseImageWnd::Refresh();
}

std::unique_ptr<CGeneralImageTool> CCaptureGroupFrameDestImageWnd::MakeMoveTool() {
    return std::make_unique<CCaptureGroupFrameDestImageToolMove>(this);
}

// ---- Nudges and removal ----

std::unique_ptr<CCaptureCommand> MakeCaptureGroupPartMove(CCaptureGroupGroup& group,
                                                          const std::vector<CPoint>& newDest) {
    // newDest pairs with the selection by position, not by part index: with parts 2 and 5
    // selected, newDest[1] belongs to part 5. Surplus entries on either side are ignored.
    std::vector<unsigned> selected;
    group.GetParts().GetSelectedIndices(selected);
    auto command = std::make_unique<CCaptureGroupCommandPartProperty>(16);
    bool any = false;
    for (size_t i = 0; i < selected.size() && i < newDest.size(); ++i) {
        const CCaptureGroupPart& part = *group.GetPart(int(selected[i]));
        if (!part.m_use || part.m_lock || part.m_dest == newDest[i]) continue;
        // The record carries a complete copy of the part with only the destination changed, so the
        // other properties keep their present values.
        auto values = std::make_unique<CCaptureGroupPart>(part);
        values->m_dest = newDest[i];
        command->AddRecord(int(selected[i]), -1, std::move(values));
        any = true;
    }
    if (!any) return nullptr;
    return command;
}

void CCaptureGroupFrameDestImageWnd::Nudge(int dx, int dy) {
    if (IsSequenceMode()) {
        CCaptureGroupFrame* frame = GetCurrentFrame();
        if (!frame) return;
        auto values = std::make_unique<CCaptureGroupFrame>(*frame);
        values->m_x = NudgedFrameInt(frame->m_x, dx);
        values->m_y = NudgedFrameInt(frame->m_y, dy);
        // When neither coordinate differs after the nudge, nothing is executed, which avoids a
        // command without effect.
        if (!values->m_x.IsDifferent(frame->m_x) && !values->m_y.IsDifferent(frame->m_y)) return;
        auto command = std::make_unique<CCaptureGroupCommandFrameProperty>(7);
        // GetCurrentFrame() returned a frame, so the sequence exists and its current index names
        // that same frame.
        command->AddRecord(GetSequenceData()->GetFrames().GetCurrentIndex(), std::move(values));
        Execute(std::move(command), true);
        return;
    }
    CCaptureGroupGroup* group = GetCurrentGroup();
    if (!group) return;
    std::vector<unsigned> selected;
    group->GetParts().GetSelectedIndices(selected);
    std::vector<CPoint> moved;
    // Locked and unused parts get an entry too. MakeCaptureGroupPartMove matches by position, so
    // leaving one out here would give every later part its neighbour's destination.
    for (unsigned index : selected) {
        const CPoint dest = group->GetPart(int(index))->m_dest;
        // The sum is formed in 64 bits so it cannot overflow before the clamp: 2147483647 plus 1
        // becomes 2147483648 here, which a 32-bit int could not hold.
        moved.push_back(ClampCapturePoint(int64_t(dest.x) + dx, int64_t(dest.y) + dy));
    }
    // Locked and unused parts stay; with nothing else selected there is no step and no message.
    if (auto command = MakeCaptureGroupPartMove(*group, moved)) Execute(std::move(command), false);
}

// Without a current group the list stays empty and the answer is false. Locked or unused parts
// count as long as they are selected.
bool CCaptureGroupFrameDestImageWnd::CanRemoveParts() const {
    if (IsSequenceMode()) return false;
    const CCaptureGroupGroup* group = GetCurrentGroup();
    std::vector<unsigned> selected;
    if (group) group->GetParts().GetSelectedIndices(selected);
    return !selected.empty();
}

void CCaptureGroupFrameDestImageWnd::RemoveParts() {
    if (CanRemoveParts()) Execute(std::make_unique<CCaptureGroupCommandPartRemove>(), true);
}

// ---- Canvas ----

void CCaptureGroupFrameDestImageWnd::SetZoomFactor(int level) {
    m_info.zoom = level;
    if (m_hooks.titleChanged) m_hooks.titleChanged();
}

void CCaptureGroupFrameDestImageWnd::FreezeCanvas() {
    if (m_frozen) return;
    // The rectangle must be taken before the flag is set; afterwards GetCanvasRect() would just
    // return the old m_frozenRect. A second freeze keeps the first rectangle.
    m_frozenRect = GetCanvasRect();
    m_frozen = true;
}

// A fixed canvas wins over a frozen one, and a frozen one over the live bounds. Reading the live
// bounds during a drag would move the origin along with the dragged parts.
CRect CCaptureGroupFrameDestImageWnd::GetCanvasRect() const {
    if (GetSettings().fixedCanvas) return GetSettings().fixedCanvasRect;
    if (m_frozen) return m_frozenRect;
    CRect canvas;
    if (IsSequenceMode()) {
        if (CCaptureGroupSequenceData* sequence = GetSequenceData()) canvas = sequence->GetBounds();
    } else if (const CCaptureGroupGroup* group = GetCurrentGroup()) {
        canvas = group->GetBounds(GetGroupData()->GetCoordinateSystem());
    }
    // Empty bounds give a canvas of one dot without a margin, so callers still get a rectangle
    // with an area.
    if (canvas.IsRectEmpty()) return CRect(0, 0, 1, 1);
    // Bounds of (0, 0)-(32, 48) become (-64, -64)-(96, 112), so the canvas corner is usually not
    // the destination origin.
    canvas.InflateRect(64, 64);
    return canvas;
}

CRect CCaptureGroupFrameDestImageWnd::GetGroupPartRect(const CCaptureGroupPart& part,
                                                       const CPoint* canvasTopLeft) const {
    const CCaptureGroupGroupData* data = GetGroupData();
    if (!data) return CRect();
    const CFrameCoordinateSystem& system = data->GetCoordinateSystem();
    // Callers that loop over parts pass the corner in, since GetCanvasRect() may have to go
    // through the whole group each time.
    const CPoint topLeft = canvasTopLeft ? *canvasTopLeft : GetCanvasRect().TopLeft();
    CRect rect = system.GetRect(part.m_dest, part.m_srcRect.Size());
    rect.OffsetRect(-topLeft.x, -topLeft.y);
    // The rectangle so far has the unturned source size; quarter turns are applied last, by the
    // coordinate system in use.
    if (part.IsQuarterTurn()) rect = system.TransposeRect(rect);
    return rect;
}

CRect CCaptureGroupFrameDestImageWnd::GetFrameRect(const CCaptureGroupFrame& frame) const {
    const CCaptureGroupGroup* group = GetFrameGroup(frame);
    if (!group) return CRect();
    CRect rect = group->GetBounds(GetGroupData()->GetCoordinateSystem());
    // The bounds are those of the group placed at (0, 0). With a bounds left of 10, a frame x of
    // 100 and a canvas left of 46, the result starts at 10 + 100 - 46 = 64.
    rect.OffsetRect(frame.GetDestPos() - GetCanvasRect().TopLeft());
    return rect;
}

void CCaptureGroupFrameDestImageWnd::RenderFrames(bool paint) {
    EnsureCanvasBuffer();
    FillBackground();
    if (IsSequenceMode()) {
        const CCaptureGroupSequenceData* sequence = GetSequenceData();
        // Stays -1 without a sequence, so the check below also guards the sequence pointer used in
        // the loop.
        const int current = sequence ? sequence->GetFrames().GetCurrentIndex() : -1;
        if (current >= 0)
            ForEachOnionFrame(sequence->GetFrameCount(), current,
                              [this](int i, bool onion) { DrawSequenceFrame(i, onion); });
    } else if (const CCaptureGroupGroup* group = GetCurrentGroup()) {
        DrawGroup(*group, CPoint(), false);
    }
    // With paint false only the buffer is brought up to date; showing it is left to the caller.
    if (paint) Redraw(true, false);
}

void CCaptureGroupFrameDestImageWnd::DrawSequenceFrame(int index, bool onion) {
    const CCaptureGroupSequenceData* sequence = GetSequenceData();
    if (!sequence || index < 0 || index >= sequence->GetFrameCount()) return;
    const CCaptureGroupFrame& frame = *sequence->GetFrame(index);
    if (const CCaptureGroupGroup* group = GetFrameGroup(frame)) DrawGroup(*group, frame.GetDestPos(), onion);
}

// Draws nothing while the group data has no source view, because the pixels come from there.
void CCaptureGroupFrameDestImageWnd::DrawGroup(const CCaptureGroupGroup& group, CPoint framePos, bool onion) {
    const CCaptureGroupGroupData* data = GetGroupData();
    CRuvo2View* view = data ? data->GetSourceView() : nullptr;
    if (!view) return;
    // Has to run down to part 0, as GetThumbnail does; the other direction would change which part
    // covers which.
    for (int i = group.GetPartCount() - 1; i >= 0; --i) {
        const CCaptureGroupPart& part = *group.GetPart(i);
        if (!part.m_use) continue;
        DestPartSource source;
        source.engine = view->GetImageEditor();
        // This call also fills in rowLength, which belongs to the returned pixels.
        source.pixels = part.GetSourcePixels(*data, &source.rowLength);
        source.size = part.m_srcRect.Size();
        source.dest = part.m_dest;
        source.invert = part.m_invert;
        source.rotate = part.m_rotate;
        source.blend = part.m_bondMode;
        source.alpha = part.m_alpha;
        source.transparent = part.m_transparent != 0;
        source.palette = part.GetSourcePalette(*data, false);
        ComposePart(source, framePos, onion, data->GetCoordinateSystem());
    }
}

void CCaptureGroupFrameDestImageWnd::BlitCanvas() {
    CCaptureFrameDestBaseImageWnd::BlitCanvas();
    // The boxes follow the base blit, which would otherwise paint over them.
    DrawBoundBoxes();
}

void CCaptureGroupFrameDestImageWnd::DrawBoundBoxes() {
    if (IsSequenceMode()) {
        const CCaptureGroupFrame* frame = GetCurrentFrame();
        if (frame && GetFrameGroup(*frame)) DrawBoundBox(GetFrameRect(*frame));
        return;
    }
    const CCaptureGroupGroup* group = GetCurrentGroup();
    if (!group) return;
    const CPoint topLeft = GetCanvasRect().TopLeft();
    const CBaseDataPtrArray& parts = group->GetParts();
    for (int i = group->GetPartCount() - 1; i >= 0; --i) {
        const CCaptureGroupPart& part = *group->GetPart(i);
        // The current part gets a box even when it is not selected; an unused part gets none even
        // when it is.
        if (part.m_use && (i == parts.GetCurrentIndex() || part.IsSelected()))
            DrawBoundBox(GetGroupPartRect(part, &topLeft));
    }
}
