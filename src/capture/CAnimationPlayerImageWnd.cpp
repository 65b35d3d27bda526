/*
 * Composes animation frames into a 24-bit canvas and shows it zoomed, flipped or tiled.
 * RenderFrame draws the source's current frame over what the canvas holds, then derives the
 * mirrored copy and the diamond tile from it; Render turns the result into the back buffer and
 * PaintToScreen adds the margins. The canvas carries over from frame to frame, so callers clear or
 * restore it first where a frame must not build on the last one. An empty optional buffer means
 * that its feature is off or could not get memory, and the code then falls back to the plainer
 * picture. Zoom and scroll positions live in the bound source, while a tool is parked as long as
 * no source is bound.
 */
#include "capture/CAnimationPlayerImageWnd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "capture/PlayerCanvas.h"
#include "core/TextFunctions.h"
#include "engine/BufferTransforms.h"
#include "platform/Host.h"
#include "view/CFrameSource.h"
#include "view/CGeneralImageTool.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"
#include "view/IGeneralImageWindow.h"

namespace {

// The placeholder while no source is bound, and the base of the step tool.
class CAnimationPlayerImageTool : public CGeneralImageTool {
public:
    using CGeneralImageTool::CGeneralImageTool;
    void OnSetCursor() override { ShowCursor(-1); }

protected:
    void ShowCursor(int index) const {
        // A tool can be asked for a cursor while the image has no window; nothing happens then.
        if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(index);
    }
};

// Left click: next frame; right click: previous frame; a double click is one
// more click.
class CAnimationPlayerImageToolStep : public CAnimationPlayerImageTool {
public:
    CAnimationPlayerImageToolStep(CGeneralImageWnd* window, std::function<void(bool)> step)
        : CAnimationPlayerImageTool(window, CAnimationPlayerImageWnd::kToolStep), m_step(std::move(step)) {}
    void OnSetCursor() override { ShowCursor(kStepCursor); }
    void OnLButtonDown(uint16_t, CPoint) override { Step(true); }
    void OnLButtonDblClk(uint16_t, CPoint) override { Step(true); }
    void OnRButtonDown(uint16_t, CPoint) override { Step(false); }
    void OnRButtonDblClk(uint16_t, CPoint) override { Step(false); }

private:
    static constexpr int kStepCursor = 54;
    void Step(bool next) {
        if (m_step) m_step(next);
    }
    std::function<void(bool)> m_step;
};

// The colour value has red in its low byte, while the triple is stored blue, green, red: 0x0000FF
// becomes {0, 0, 255}.
RGBTRIPLE TripleFromColorRef(uint32_t color) { return {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)}; }

// A buffer of that many bytes, or empty when it cannot be had.
bool Allocate(std::vector<uint8_t>& buffer, size_t bytes) {
    try {
        buffer.assign(bytes, 0);
        return true;
    } catch (const std::bad_alloc&) {
        // An empty buffer is what the rest of the class tests for, so a failed allocation must
        // leave exactly that.
        buffer.clear();
        buffer.shrink_to_fit();
        return false;
    }
}

}  // namespace

CAnimationPlayerImageWnd::CAnimationPlayerImageWnd() {
    // The callback is looked up at the click, not here, so it may be set after construction.
    SetTool(std::make_unique<CAnimationPlayerImageToolStep>(this, [this](bool next) {
        if (m_callbacks.step) m_callbacks.step(next);
    }));
}

CAnimationPlayerImageWnd::~CAnimationPlayerImageWnd() = default;

// ---- Source ----

void CAnimationPlayerImageWnd::SetSource(CFrameSource* source) {
    if (!source) {
        ClearSource();
        return;
    }
    // Set before the calls below, because the size and the scroll states are read through it. The
    // buffers go as well, since they hold the old source's picture.
    m_source = source;
    FreeBuffers();
    m_imageSize = TiledImageSize();
    m_origin = CPoint(0, 0);
    // The extent and the scroll bars change under a render hold, as there is no canvas to draw
    // from yet.
    PushRenderHold(false);
    UpdateViewExtent();
    UpdateScrollBars();
    PopRenderHold();
    // While the window is not shown nothing is composed; Refresh makes up for it when it finds the
    // canvas empty.
    if (IsReady()) {
        RenderFrame(false);
        Render(true);
    }
    // The tool that was in use before the source went away, or was picked meanwhile, takes over
    // from the placeholder.
    if (GetToolId() == kToolPlaceholder && m_parkedTool) SetTool(std::move(m_parkedTool));
    if (m_callbacks.sourceChanged) m_callbacks.sourceChanged();
}

void CAnimationPlayerImageWnd::ClearSource() {
    m_source = nullptr;
    FreeBuffers();
    m_imageSize = CSize();
    // A second call in a row must not park again: it would put the placeholder in the place of the
    // user's tool.
    if (!m_parkedTool) {
        m_parkedTool = TakeTool();
        SetTool(std::make_unique<CAnimationPlayerImageTool>(this, kToolPlaceholder));
    }
    if (IGeneralImageWindow* window = GetWindow()) {
        window->ShowScrollBar(0, false);
        window->ShowScrollBar(1, false);
        window->Invalidate();
    }
    if (m_callbacks.sourceChanged) m_callbacks.sourceChanged();
}

CSize CAnimationPlayerImageWnd::TiledImageSize() const {
    if (!m_source) return CSize();
    const CSize size = m_source->GetCanvasSize();
    if (!m_tiles) return size;
    // Multiplied in 64 bits because the counts can push a side past the int range; the size of one
    // tile is then used. A 320 x 240 canvas with 3 x 2 tiles gives 960 x 480.
    const int64_t w = int64_t(size.cx) * m_tileCounts.cx, h = int64_t(size.cy) * m_tileCounts.cy;
    return w > INT32_MAX || h > INT32_MAX ? size : CSize(int(w), int(h));
}

void CAnimationPlayerImageWnd::FreeBuffers() {
    // Clearing alone would keep the memory reserved, so each buffer is shrunk as well.
    for (auto* buffer : {&m_canvas, &m_mirrored, &m_savedCanvas, &m_mask, &m_savedMask, &m_mirroredMask, &m_diamond}) {
        buffer->clear();
        buffer->shrink_to_fit();
    }
    m_canvasSize = CSize();
    // Lets the next EnsureBuffers try again after a failure.
    m_canvasFailed = false;
}

void CAnimationPlayerImageWnd::EnsureBuffers() {
    const CSize size = m_source ? m_source->GetCanvasSize() : CSize();
    const size_t bytes = PlayerCanvasBytes(size);
    // The canvas has three bytes a pixel and the mask one.
    const size_t maskBytes = bytes / 3;
    // With the size unchanged the composed canvas is kept, so an option switched in mid-animation
    // does not lose earlier frames. Just the buffers that depend on the options come and go.
    if (!m_canvas.empty() && size == m_canvasSize) {
        if (Flipped()) {
            if (m_mirrored.empty()) Allocate(m_mirrored, bytes);
        } else {
            // These must be emptied, not merely ignored: drawing picks the mirrored copy whenever
            // it is not empty.
            m_mirrored.clear();
            m_mirroredMask.clear();
        }
        if (DiamondTiles()) {
            if (m_mask.empty()) {
                Allocate(m_mask, maskBytes);
                Allocate(m_diamond, bytes);
            }
            if (Flipped() && m_mirroredMask.empty()) Allocate(m_mirroredMask, maskBytes);
        } else {
            m_mask.clear(), m_savedMask.clear(), m_diamond.clear(), m_mirroredMask.clear();
        }
        return;
    }
    FreeBuffers();
    // An empty canvas size is no failure. A positive size with 0 bytes is too large and counts as
    // one, like a refused allocation.
    m_canvasFailed = size.cx > 0 && size.cy > 0 && (bytes == 0 || !Allocate(m_canvas, bytes));
    if (m_canvas.empty()) return;
    m_canvasSize = size;
    // A failure here is not reported; the buffer stays empty and the picture appears without that
    // effect.
    if (Flipped()) Allocate(m_mirrored, bytes);
    if (DiamondTiles()) {
        Allocate(m_diamond, bytes);
        Allocate(m_mask, maskBytes);
        if (Flipped()) Allocate(m_mirroredMask, maskBytes);
    }
    // Allocate fills with zeros, so the background still has to be put in before the first frame.
    ClearCanvas();
}

void CAnimationPlayerImageWnd::UpdateScrollBarsHeld() {
    PushRenderHold(false);
    UpdateViewExtent();
    UpdateScrollBars();
    PopRenderHold();
}

void CAnimationPlayerImageWnd::RenderFrame(bool paint) {
    bool changed = false;
    const CSize imageSize = TiledImageSize();
    // The source's canvas may have changed since the last frame, so the size is compared at every
    // call.
    if (imageSize != m_imageSize) {
        m_imageSize = imageSize;
        UpdateScrollBarsHeld();
        changed = true;
    }
    EnsureBuffers();
    RebuildBackBuffer();
    if (m_canvas.empty()) {
        changed = true;
    } else if (m_source && m_source->IsCurrentFrameValid() && m_source->IsFrameUsed()) {
        if (m_source->GetFrameDisposal() == kDisposalPrevious) {
            // Saved before the frame is drawn, so that RestoreSavedCanvas can take it away again.
            // An existing copy is kept: drawing the same frame twice would otherwise save a canvas
            // that already contains it.
            if (m_savedCanvas.empty()) m_savedCanvas = m_canvas;
            if (!m_mask.empty() && m_savedMask.empty()) m_savedMask = m_mask;
        }
        m_source->DrawFrame(m_canvas.data(), m_canvasSize, m_mask.empty() ? nullptr : m_mask.data());
        const CPoint origin = m_source->GetCanvasOrigin();
        if (origin != m_origin) {
            m_origin = origin;
            changed = true;
        }
        // The flips go into a copy. The canvas stays unflipped, because the next frame is drawn on
        // it in the source's own orientation.
        if (Flipped()) ApplyFlips();
        if (DiamondTiles() && !m_diamond.empty()) {
            // The tile is built from the flipped picture and mask where they exist, so flipping
            // and diamond tiling combine.
            const uint8_t* picture = m_mirrored.empty() ? m_canvas.data() : m_mirrored.data();
            const std::vector<uint8_t>& mask = m_mirroredMask.empty() ? m_mask : m_mirroredMask;
            BuildDiamondTile(m_diamond.data(), picture, mask.empty() ? nullptr : mask.data(), m_canvasSize);
        }
    }
    // A changed size or origin repaints the margins too.
    if (paint) Render(true);
    if (changed && paint && GetWindow()) GetWindow()->Invalidate();
}

void CAnimationPlayerImageWnd::ClearCanvas() {
    if (m_canvas.empty()) return;
    if (m_backImageOn && !m_backImage.empty())
        FillCanvasPattern(m_canvas.data(), m_canvasSize, m_backImage.data(), m_backImageSize);
    else
        FillCanvasColor(m_canvas.data(), m_canvasSize, m_backColor);
    // The mask restarts with the canvas; otherwise it would still mark areas of frames that have
    // been cleared away.
    std::fill(m_mask.begin(), m_mask.end(), uint8_t(0));
}

void CAnimationPlayerImageWnd::RestoreSavedCanvas() {
    if (m_savedCanvas.empty() || m_canvas.empty()) return;
    // The sizes are compared because a copy may be left from before a change; one that does not
    // fit is dropped.
    if (m_savedCanvas.size() == m_canvas.size()) m_canvas = m_savedCanvas;
    if (!m_savedMask.empty() && m_savedMask.size() == m_mask.size()) m_mask = m_savedMask;
    // Emptying the copies lets RenderFrame save again at the next frame with this disposal.
    m_savedCanvas.clear();
    m_savedMask.clear();
}

void CAnimationPlayerImageWnd::ApplyFlips() {
    // The sizes differ when the mirrored buffer could not be allocated, and the flips are then
    // left out.
    if (m_mirrored.size() != m_canvas.size()) return;
    // Copied anew for each frame, since flipping the previous result again would undo it.
    m_mirrored = m_canvas;
    const bool masked = !m_mask.empty() && m_mirroredMask.size() == m_mask.size();
    if (masked) m_mirroredMask = m_mask;
    const int stride = m_canvasSize.cx * 3;
    if (m_flipLeftRight) {
        FlipHorizontal24(m_mirrored.data(), stride, m_canvasSize);
        if (masked) FlipHorizontal8(m_mirroredMask.data(), m_canvasSize.cx, m_canvasSize);
    }
    if (m_flipUpDown) {
        FlipVertical24(m_mirrored.data(), stride, m_canvasSize);
        if (masked) FlipVertical8(m_mirroredMask.data(), m_canvasSize.cx, m_canvasSize);
    }
}

const uint8_t* CAnimationPlayerImageWnd::GetShownCanvas() const {
    // The diamond tile is made from the mirrored copy and that from the canvas, so the most
    // finished buffer comes first.
    if (!m_diamond.empty()) return m_diamond.data();
    if (!m_mirrored.empty()) return m_mirrored.data();
    return GetCanvas();
}

void CAnimationPlayerImageWnd::Refresh() {
    if (!m_source) return;
    UpdateScrollBarsHeld();
    RebuildBackBuffer();
    // An existing canvas is not composed again, which would draw the current frame over itself a
    // second time.
    if (m_canvas.empty()) RenderFrame(false);
    Render(true);
}

// ---- Tools ----

void CAnimationPlayerImageWnd::SetToolById(int id) {
    if (GetToolId() == id) return;
    std::unique_ptr<CGeneralImageTool> tool;
    switch (id) {
    case kToolStep:
        tool = std::make_unique<CAnimationPlayerImageToolStep>(this, [this](bool next) {
            if (m_callbacks.step) m_callbacks.step(next);
        });
        break;
    case kToolLoupe: tool = std::make_unique<CGeneralImageToolRoupe>(this, kToolLoupe); break;
    case kToolHand: tool = std::make_unique<CGeneralImageToolPalm>(this, nullptr, kToolHand); break;
    // An unknown id leaves the present tool, or the parked one, in place.
    default: return;
    }
    // While no source is bound the choice waits as the parked tool.
    if (GetToolId() == kToolPlaceholder && m_parkedTool)
        m_parkedTool = std::move(tool);
    else
        SetTool(std::move(tool));
}

int CAnimationPlayerImageWnd::GetToolId() const {
    const CGeneralImageTool* tool = GetTool();
    return tool ? tool->GetToolId() : kToolPlaceholder;
}

// ---- Display options ----

void CAnimationPlayerImageWnd::SetBackgroundColor(uint32_t colorRef) {
    m_backColor = colorRef;
    // The background is part of the canvas pixels, so a new colour needs a cleared canvas. What
    // earlier frames had left there is lost and the current frame is drawn alone.
    ClearCanvas();
    RenderFrame(false);
    Render(true);
}

void CAnimationPlayerImageWnd::SetTiles(bool on) {
    m_tiles = on;
    ClearCanvas();
    RenderFrame(true);
}

void CAnimationPlayerImageWnd::SetTileKind(uint8_t kind) {
    if (kind == m_tileKind) return;
    m_tileKind = kind;
    // Picking another kind also switches tiling on.
    m_tiles = true;
    ClearCanvas();
    RenderFrame(true);
}

void CAnimationPlayerImageWnd::SetTileCounts(int across, int down) {
    m_tileCounts = CSize(std::clamp(across, 1, 100), std::clamp(down, 1, 100));
    ClearCanvas();
    RenderFrame(true);
}

void CAnimationPlayerImageWnd::SetCenterLine(bool on) {
    m_centerLine = on;
    // The line goes into the back buffer and the margins, not into the canvas, so no frame has to
    // be composed again.
    Render(true);
}

void CAnimationPlayerImageWnd::SetCenterLineColor(uint32_t colorRef) {
    m_centerLineColor = colorRef;
    if (m_centerLine) Render(true);
}

void CAnimationPlayerImageWnd::SetFlips(bool leftRight, bool upDown) {
    m_flipLeftRight = leftRight;
    m_flipUpDown = upDown;
    // No clearing is needed, as the flips are redone from the canvas into their own buffer.
    RenderFrame(true);
}

void CAnimationPlayerImageWnd::SetBackgroundImage(std::vector<uint8_t> pixels, CSize size) {
    // The pixels must match the size exactly, because the pattern fill reads by that size. An
    // empty vector passes when the byte count is 0 and turns the image off.
    if (pixels.size() != PlayerCanvasBytes(size)) return;
    m_backImage = std::move(pixels);
    m_backImageSize = size;
    m_backImageOn = !m_backImage.empty();
    ClearCanvas();
    RenderFrame(false);
    Render(true);
}

void CAnimationPlayerImageWnd::SetBackgroundImageOn(bool on) {
    m_backImageOn = on && !m_backImage.empty();
    ClearCanvas();
    RenderFrame(false);
    Render(true);
}

// ---- CGeneralImageWnd ----

void CAnimationPlayerImageWnd::RebuildBackBuffer() {
    if (!IsReady()) return;
    int width = GetImageSize().cx, height = GetImageSize().cy;
    // Tiles cover the whole client area, so the buffer takes its size. Otherwise the zoomed image
    // size decides, adjusted by GetBufferExtent.
    if (m_tiles) {
        width = GetClientSize().cx;
        height = GetClientSize().cy;
    } else {
        ImageToClientSize(width, height);
        GetBufferExtent(width, height);
    }
    // A buffer of the right size is reused, as this runs for every rendered frame.
    if (m_buffer.IsCreated() && m_buffer.GetWidth() == width && m_buffer.GetHeight() == height) return;
    // No buffer is kept for an empty area; the tile drawing and painting test IsCreated for this
    // case.
    if (width <= 0 || height <= 0) {
        m_buffer.Destroy();
        return;
    }
    m_buffer.CreateEx(width, height, 24);
}

void CAnimationPlayerImageWnd::SetZoomFactor(int level) {
    // Kept in the source, so going back to a source brings back its own zoom.
    if (m_source) m_source->GetViewState().zoom = level;
    if (m_callbacks.sourceChanged) m_callbacks.sourceChanged();
}

int CAnimationPlayerImageWnd::GetZoomFactor() const { return m_source ? m_source->GetViewState().zoom : 1; }

void CAnimationPlayerImageWnd::SaveZoomState(int level, CPoint scroll) {
    if (!m_source) return;
    m_source->GetViewState().savedZoom = level;
    m_source->GetViewState().savedPosition = scroll;
}

bool CAnimationPlayerImageWnd::GetSavedZoomState(int& level, CPoint& scroll) const {
    if (!m_source) return false;
    level = m_source->GetViewState().savedZoom;
    scroll = m_source->GetViewState().savedPosition;
    return true;
}

// The idle states exist because a reference must be returned even when no source is bound.
ScrollBarState& CAnimationPlayerImageWnd::HScroll() { return m_source ? m_source->GetViewState().hScroll : m_idleH; }
ScrollBarState& CAnimationPlayerImageWnd::VScroll() { return m_source ? m_source->GetViewState().vScroll : m_idleV; }

// Without the callback the window counts as shown.
bool CAnimationPlayerImageWnd::IsReady() const { return m_callbacks.isShown ? m_callbacks.isShown() : true; }

void CAnimationPlayerImageWnd::RenderTiledBuffer() {
    const uint8_t* tile = GetShownCanvas();
    if (!tile || !m_buffer.IsCreated()) return;
    const int bytes = m_buffer.GetBytesPerPixel();
    // The stride is passed negated: starting from row 0, each following row lies at a lower
    // address.
    RenderTiles(m_buffer.GetRow(0), CSize(m_buffer.GetWidth(), m_buffer.GetHeight()), -ptrdiff_t(m_buffer.GetStride()),
                bytes, tile, m_canvasSize, CPoint(HScroll().position, VScroll().position), GetZoomFactor());
}

void CAnimationPlayerImageWnd::Render(bool paint) {
    if (!CanRender() || !IsReady()) return;
    // A canvas that could not be made leaves the empty state on screen, and the
    // user is told; one not composed yet (the window shown before its first
    // frame) is no failure.
    bool failed = m_canvasFailed;
    try {
        // The back buffer must be filled before the base class puts it on the screen.
        if (!failed) DrawBackBuffer();
        CGeneralImageWnd::Render(paint);
    } catch (...) {
        // Exceptions end here as a reported failure and do not reach the caller, which may be a
        // timer tick.
        failed = true;
    }
    if (failed)
        ReportRenderFailure();
    else
        m_renderFailureReported = false;
}

void CAnimationPlayerImageWnd::DrawBackBuffer() {
    // Tiling uses whichever buffer GetShownCanvas picks. The plain view leaves the diamond tile
    // aside and is the one that draws the centre line.
    if (m_tiles)
        RenderTiledBuffer();
    else if (const uint8_t* shown = m_mirrored.empty() ? GetCanvas() : m_mirrored.data())
        BlitImageToBackBuffer(shown, m_canvasSize.cx, m_centerLine, TripleFromColorRef(m_centerLineColor), m_origin);
}

void CAnimationPlayerImageWnd::ReportRenderFailure() {
    if (m_renderFailureReported) return;
    // Set before the message box opens, because the box runs an event loop in which another tick
    // may render and fail again. A successful Render clears it, so a later failure is reported
    // once more.
    m_renderFailureReported = true;
    const CSize client = GetClientSize();
    const CDibSection& buffer = GetBackBuffer();
    const bool hasBuffer = buffer.IsCreated();
    AfxMessageBox(FormatString("レンダリング時に例外が発生しました。\nお手数ですが、以下の値と共に再現手順などをご報告"
                               "いただけますと幸いです。\n\nZoom: %d, DibSize: %d x %d, ClientSize: %d x %d\n",
                               GetZoomFactor(), hasBuffer ? buffer.GetWidth() : 0, hasBuffer ? buffer.GetHeight() : 0,
                               int(client.cx), int(client.cy)),
                  MB_OK);
}

void CAnimationPlayerImageWnd::PaintToScreen(IImagePaintTarget& target) {
    const CRect client(CPoint(), GetClientSize());
    const RGBTRIPLE back = TripleFromColorRef(m_backColor);
    // No source gives the default margin colour, while a source without a canvas gives the chosen
    // background.
    if (!m_source) {
        target.Fill(client, DefaultMarginColor());
        return;
    }
    if (m_tiles) {
        if (m_canvas.empty() || !m_buffer.IsCreated())
            target.Fill(client, back);
        else
            target.Blit(m_buffer, CRect(0, 0, m_buffer.GetWidth(), m_buffer.GetHeight()), CPoint(0, 0), false);
        return;
    }
    if (m_canvas.empty()) {
        target.Fill(client, back);
        return;
    }
    PaintBufferAndMargins(target, back);
    if (!m_centerLine) return;
    const CRect image = GetImageClientRect();
    const RGBTRIPLE line = TripleFromColorRef(m_centerLineColor);
    // The line's segments in the margins; the buffer holds the rest.
    CRect rect(m_origin, CSize(1, 1));
    // Mapping the one-pixel rectangle at the origin takes zoom and scrolling into account; its
    // left and top edges place the two lines.
    ImageRectToClient(rect);
    const int lineX = rect.left, lineY = rect.top;
    // A line beside the image runs the full client height in one piece. One that crosses it is
    // split: with a client of 0..200 and an image of 50..150, the pieces are 0..50 and 150..200.
    if (lineX < image.left || lineX >= image.right) {
        target.Fill(CRect(lineX, client.top, lineX + 1, client.bottom), line);
    } else {
        target.Fill(CRect(lineX, client.top, lineX + 1, image.top), line);
        target.Fill(CRect(lineX, image.bottom, lineX + 1, client.bottom), line);
    }
    // The same split for the horizontal line, with the pieces left and right of the image.
    if (lineY < image.top || lineY >= image.bottom) {
        target.Fill(CRect(client.left, lineY, client.right, lineY + 1), line);
    } else {
        target.Fill(CRect(client.left, lineY, image.left, lineY + 1), line);
        target.Fill(CRect(image.right, lineY, client.right, lineY + 1), line);
    }
}
