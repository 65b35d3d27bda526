/*
 * Shows the current pattern's frames of the bound document and turns nudges into commands.
 * RenderFrames composes the frames into the canvas buffer through DrawFrame, and BlitCanvas lays
 * the bound boxes over the result. Pattern, frame and mode are looked up on each use instead of
 * being stored, so a change in the document or the active list is picked up by the next call.
 * Commands go to the window's hook when it is set, otherwise straight to the bound document.
 */
#include "capture/CCaptureFrameDestImageWnd.h"

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDestImageToolMove.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureLimits.h"
#include "view/CRuvo2View.h"

namespace {

CCaptureFrameDestImageWnd* g_instance = nullptr;

}  // namespace

// The command list receives the raw pointer, so the caller's command is gone whatever the result.
// The change count is added on refusal too; it stays 0 if Execute does not set it.
bool ExecuteCaptureCommand(CCaptureData& data, std::unique_ptr<CCaptureCommand> command, bool showError) {
    int changes = 0;
    const bool done = data.GetCommandList().Execute(command.release(), showError, &changes);
    data.AddChange(changes);
    return done;
}

CCaptureFrameDestImageWnd::CCaptureFrameDestImageWnd() {
    SetTool(std::make_unique<CCaptureFrameDestImageToolMove>(this));
    // The first pane made takes the slot and a later one does not displace it. Only the holder's
    // destructor empties it again.
    if (!g_instance) g_instance = this;
}

CCaptureFrameDestImageWnd::~CCaptureFrameDestImageWnd() {
    if (g_instance == this) g_instance = nullptr;
}

CCaptureFrameDestImageWnd* CCaptureFrameDestImageWnd::GetInstance() { return g_instance; }

// ---- Binding ----

void CCaptureFrameDestImageWnd::SetCaptureData(CCaptureData* data) {
    // Must come first: GetWndInfo and the current pattern follow m_data, so the steps below
    // already work with the new document. Null is accepted and unbinds the pane.
    m_data = data;
    if (IGeneralImageWindow* window = GetWindow()) {
        // Each document carries its own scroll state, so the visible flags are taken afresh from
        // the bars the window really has.
        HScroll().visible = window->HasScrollBar(SB_HORZ) ? 1 : 0;
        VScroll().visible = window->HasScrollBar(SB_VERT) ? 1 : 0;
    }
    UpdateViewExtent();
    // The push and the pop must stay paired around the scroll bar update; the picture is composed
    // and rendered once, afterwards.
    PushRenderHold(false);
    UpdateScrollBars();
    PopRenderHold();
    // While the pane is not ready nothing is drawn here; SetReady(true) lays out and refreshes
    // later. RenderFrames gets false because Render follows directly.
    if (IsReady()) {
        RebuildBackBuffer();
        RenderFrames(false);
        Render(true);
    }
    if (m_hooks.titleChanged) m_hooks.titleChanged();
}

void CCaptureFrameDestImageWnd::SetReady(bool ready) {
    // A repeated call with the same state does nothing, which avoids a needless layout and
    // refresh.
    if (ready == m_ready) return;
    m_ready = ready;
    if (ready) {
        UpdateLayout();
        Refresh();
    } else {
        // A hidden pane keeps no back buffer; the refresh on the next SetReady(true) brings the
        // picture back.
        FreeBackBuffer();
    }
}

CCapturePattern* CCaptureFrameDestImageWnd::GetCurrentPattern() const {
    return m_data ? m_data->GetCurrentPattern() : nullptr;
}

CCaptureFrame* CCaptureFrameDestImageWnd::GetCurrentFrame() const {
    CCapturePattern* pattern = GetCurrentPattern();
    // The cast relies on a pattern's frame array holding nothing but CCaptureFrame elements. Null
    // comes back when there is no document or no pattern.
    return pattern ? static_cast<CCaptureFrame*>(pattern->GetFrames().GetCurrentElement()) : nullptr;
}

// Without a host the pane counts as being in frame mode.
bool CCaptureFrameDestImageWnd::IsPartMode() const {
    ICaptureHost* host = GetCaptureHost();
    return host && host->GetActiveCaptureList() == CaptureListKind::part;
}

void CCaptureFrameDestImageWnd::ActivateCaptureList(CaptureListKind kind) {
    // The hook has to run before the redraw, since the bound boxes are chosen by the list that is
    // active at that moment.
    if (m_hooks.activateList) m_hooks.activateList(kind);
    Redraw(true, false);
    if (m_hooks.titleChanged) m_hooks.titleChanged();
}

// Ownership passes on in both branches. With neither a hook nor a document the command is
// discarded and the result is false.
bool CCaptureFrameDestImageWnd::RunCommand(std::unique_ptr<CCaptureCommand> command, bool showError) {
    if (m_hooks.executeCommand) return m_hooks.executeCommand(std::move(command), showError);
    return m_data && ExecuteCaptureCommand(*m_data, std::move(command), showError);
}

std::unique_ptr<CGeneralImageTool> CCaptureFrameDestImageWnd::MakeMoveTool() {
    return std::make_unique<CCaptureFrameDestImageToolMove>(this);
}

// ---- Nudges ----

void CCaptureFrameDestImageWnd::Nudge(int dx, int dy) {
    CCaptureFrame* frame = GetCurrentFrame();
    if (!m_data || !frame) return;
    if (IsPartMode()) {
        std::vector<unsigned> selected;
        frame->GetParts().GetSelectedIndices(selected);
        if (selected.empty()) return;
        auto command = std::make_unique<CCaptureCommandPartProperty>(17);
        for (unsigned index : selected) {
            // The move is made on a copy, so the live part stays unchanged until the command runs.
            auto values = std::make_unique<CCapturePart>(*frame->GetPart(int(index)));
            // Widened to 64 bits so that the sum cannot overflow before it is clamped.
            const CPoint dest = ClampCapturePoint(int64_t(values->m_dest.x) + dx, int64_t(values->m_dest.y) + dy);
            // A part the clamp holds in place gets no record. Of two selected parts with one at
            // the limit, only the other is recorded.
            if (dest == values->m_dest) continue;
            values->m_dest = dest;
            command->AddRecord(int(index), -1, std::move(values));
        }
        // A part at the limit stays there without an undo step.
        if (command->HasRecords()) RunCommand(std::move(command), true);
        return;
    }
    auto values = std::make_unique<CCaptureFrame>(*frame);
    values->m_x = NudgedFrameInt(frame->m_x, dx);
    values->m_y = NudgedFrameInt(frame->m_y, dy);
    // Covers a frame already at its limits as well as a zero step: no command, and so no empty
    // undo step.
    if (!values->m_x.IsDifferent(frame->m_x) && !values->m_y.IsDifferent(frame->m_y)) return;
    auto command = std::make_unique<CCaptureCommandFrameProperty>(7);
    command->AddRecord(GetCurrentPattern()->GetFrames().GetCurrentIndex(), std::move(values));
    RunCommand(std::move(command), true);
}

// ---- Canvas ----

CCaptureFrameDestWndInfo& CCaptureFrameDestImageWnd::GetWndInfo() {
    // With no document bound, zoom and scroll go to the pane's own info, so callers always get a
    // valid reference.
    return m_data ? m_data->GetDestWndInfo() : m_unboundInfo;
}

const CCaptureFrameDestWndInfo& CCaptureFrameDestImageWnd::GetWndInfo() const {
    return m_data ? m_data->GetDestWndInfo() : m_unboundInfo;
}

void CCaptureFrameDestImageWnd::SetZoomFactor(int level) {
    // Only stores the level and reports the title; redrawing at the new zoom is left to the
    // caller.
    GetWndInfo().zoom = level;
    if (m_hooks.titleChanged) m_hooks.titleChanged();
}

CRect CCaptureFrameDestImageWnd::GetCanvasRect() const {
    if (GetSettings().fixedCanvas) return GetSettings().fixedCanvasRect;
    const CCapturePattern* pattern = GetCurrentPattern();
    // Without a pattern the canvas is still one pixel in size, never empty.
    if (!pattern) return CRect(0, 0, 1, 1);
    CRect canvas = pattern->GetBounds();
    // Leaves 64 pixels of room on each side: bounds (0,0)-(32,32) become (-64,-64)-(96,96). The
    // origin can thus be negative, which is why the rectangle methods subtract it.
    canvas.InflateRect(64, 64);
    return canvas;
}

// Needs a bound document. With the frame at (10,20) and the canvas origin at (-64,-64), the part's
// rectangle is shifted by (74,84). A quarter turn is applied last, to the rectangle already in
// place.
CRect CCaptureFrameDestImageWnd::GetPartRect(const CCapturePart& part, const CCaptureFrame& frame,
                                             const CPoint* canvasTopLeft) const {
    const CFrameCoordinateSystem& system = m_data->GetCoordinateSystem();
    const CPoint topLeft = canvasTopLeft ? *canvasTopLeft : GetCanvasRect().TopLeft();
    CRect rect = system.GetRect(part.m_dest, part.m_srcRect.Size());
    rect.OffsetRect(frame.GetDestPos() - topLeft);
    if (part.IsQuarterTurn()) rect = system.TransposeRect(rect);
    return rect;
}

CRect CCaptureFrameDestImageWnd::GetFrameRect(const CCaptureFrame& frame) const {
    CRect rect = frame.GetBounds(m_data->GetCoordinateSystem());
    rect.OffsetRect(frame.GetDestPos() - GetCanvasRect().TopLeft());
    return rect;
}

void CCaptureFrameDestImageWnd::RenderFrames(bool paint) {
    EnsureCanvasBuffer();
    // The fill wipes the previous picture, so a pattern without frames, or without a current one,
    // shows plain background.
    FillBackground();
    const CCapturePattern* pattern = GetCurrentPattern();
    if (pattern && pattern->GetFrameCount() > 0) {
        const int current = pattern->GetFrames().GetCurrentIndex();
        if (current >= 0)
            ForEachOnionFrame(pattern->GetFrameCount(), current, [this](int i, bool onion) { DrawFrame(i, onion); });
    }
    // Callers that render by themselves, such as SetCaptureData, pass false to avoid painting
    // twice.
    if (paint) Redraw(true, false);
}

void CCaptureFrameDestImageWnd::DrawFrame(int index, bool onion) {
    const CCapturePattern* pattern = GetCurrentPattern();
    if (!pattern || index < 0 || index >= pattern->GetFrameCount()) return;
    const CCaptureFrame& frame = *pattern->GetFrame(index);
    const CFrameCoordinateSystem& system = m_data->GetCoordinateSystem();
    // Runs from the last part to the first, so part 0 is composed last and lies on top where parts
    // overlap.
    for (int i = frame.GetPartCount() - 1; i >= 0; --i) {
        const CCapturePart& part = *frame.GetPart(i);
        DestPartSource source;
        source.engine = part.m_view ? part.m_view->GetImageEditor() : nullptr;
        // The call also fills in the row length, which ComposePart needs to step through the
        // pixels.
        source.pixels = part.GetSourcePixels(&source.rowLength);
        // The size is the unturned one; the rotation travels separately in source.rotate.
        source.size = part.m_srcRect.Size();
        source.dest = part.m_dest;
        source.invert = part.m_invert;
        source.rotate = part.m_rotate;
        source.blend = part.m_bondMode;
        source.alpha = part.m_alpha;
        source.transparent = part.m_transparent != 0;
        source.palette = part.GetSourcePalette(false);
        ComposePart(source, frame.GetDestPos(), onion, system);
    }
}

void CCaptureFrameDestImageWnd::BlitCanvas() {
    CCaptureFrameDestBaseImageWnd::BlitCanvas();
    const CCapturePattern* pattern = GetCurrentPattern();
    // The boxes are drawn after the base blit and are not part of the composed frames, so a change
    // of selection or mode needs a redraw but no new composition.
    if (pattern && pattern->GetFrameCount() > 0) DrawBoundBoxes(pattern->GetFrames().GetCurrentIndex());
}

void CCaptureFrameDestImageWnd::DrawBoundBoxes(int frameIndex) {
    const CCapturePattern* pattern = GetCurrentPattern();
    if (!pattern || frameIndex < 0 || frameIndex >= pattern->GetFrameCount()) return;
    const CCaptureFrame& frame = *pattern->GetFrame(frameIndex);
    if (!IsPartMode()) {
        DrawBoundBox(GetFrameRect(frame));
        return;
    }
    // Taken once for the whole loop, as each GetCanvasRect call may have to work out the pattern's
    // bounds.
    const CPoint topLeft = GetCanvasRect().TopLeft();
    const CBaseDataPtrArray& parts = frame.GetParts();
    // The current part gets a box even when its selected flag is off.
    for (int i = frame.GetPartCount() - 1; i >= 0; --i)
        if (i == parts.GetCurrentIndex() || parts.GetAt(i)->IsSelected())
            DrawBoundBox(GetPartRect(*frame.GetPart(i), frame, &topLeft));
}
