/*
 * Renders a text, draws it into the edit layer as a preview under the mouse and turns it into an
 * undoable drawing on a click. Mouse moves lead through UpdateTextPreview to ErasePreview, which
 * puts the backup pixels back, and DrawTextAt, which draws at the new place. All tool objects work
 * on one CDrawTextShareInfo: showingTool owns the preview, fixingTool the fixed position.
 * overlayRect is the whole text box with its outline, lastDrawnRect just the part that reached the
 * layer. Option-bar changes go through RefreshText, which drops the rendering or, for a fixed
 * text, renders it again in place.
 */
#include "effects/CImageToolDrawText.h"

#include <algorithm>

#include "core/CLayer.h"
#include "effects/CDrawTextShareInfo.h"
#include "effects/CImageGradationData.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "undo/CUndoRedoImageDraw.h"
#include "undo/CUndoRedoList.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CToolPreview.h"
#include "view/CViewShell.h"
#include "view/ImageToolFactory.h"
#include "view/ImageToolSettings.h"

namespace {

// Option-bar controls of the tool.
enum : int {
    kFontCombo = 199,
    kFontLabel = 200,
    kTextEdit = 201,
    kTextLabel = 202,
    kSizeEdit = 203,
    kSizeLabel = 204,
    kSizeSpin = 205,
    kDetailButton = 206
};
// Tone, colour mask, pen effect and the selection mask by setting.
constexpr uint16_t kPutFlags = CImageEditor::kPutTone | CImageEditor::kPutColorMask | CImageEditor::kPutPenEffect |
                               CImageEditor::kPutSelectionMaskBySetting;

// The shared state exists exactly while count is above zero: the first constructor creates it, the
// last destructor frees it.
struct TextToolObjects {
    int count = 0;
    std::unique_ptr<CDrawTextShareInfo> share;
};

TextToolObjects& Objects() {
    static TextToolObjects objects;
    return objects;
}

// UpdateTextPreview and OnRButtonDown store their own this pointer in the shared state, so the
// cast gives back the same tool object.
CImageToolDrawText* AsTool(void* tool) { return static_cast<CImageToolDrawText*>(tool); }

}  // namespace

CImageToolDrawText::CImageToolDrawText(CRuvo2View* view) : CImageToolDraw(view) {
    if (Objects().count++ == 0) Objects().share = std::make_unique<CDrawTextShareInfo>();
}

// The last tool frees the shared state and returns at once, because share refers to freed memory
// from then on. Any earlier one takes itself out of showingTool and fixingTool, through which the
// remaining tools would otherwise call a dead object; the fixed position goes with its fixer.
CImageToolDrawText::~CImageToolDrawText() {
    CDrawTextShareInfo& share = Share();
    if (--Objects().count == 0) {
        Objects().share.reset();
        return;
    }
    if (share.showingTool == this) share.showingTool = nullptr;
    if (share.fixingTool == this) {
        share.SetPositionFixed(false);
        share.fixingTool = nullptr;
    }
}

void CImageToolDrawText::Register() {
    // The registered factory makes a tool without a view, which still counts as a living object;
    // CloneForView makes the ones bound to a view.
    RegisterImageTool(kToolDrawText, [] { return std::unique_ptr<CImageTool>(new CImageToolDrawText); });
}

CDrawTextShareInfo* CImageToolDrawText::GetShareInfo() { return Objects().share.get(); }

std::unique_ptr<CImageTool> CImageToolDrawText::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawText>(&view);
}

bool CImageToolDrawText::IsOwner() const { return Share().showingTool == this; }

void CImageToolDrawText::OnSetCursor() { ShowFixedCursor(13, *GetView()); }

void CImageToolDrawText::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar(
            {kFontLabel, kFontCombo, kTextLabel, kTextEdit, kSizeLabel, kSizeEdit, kSizeSpin, kDetailButton});
}

void CImageToolDrawText::RefreshOptionBar() {
    CRuvo2ViewManager* views = GetViewManager();
    if (!views) return;
    CViewShell& shell = views->GetShell();
    shell.SetOptionBarText(kTextEdit, Share().textW.Str());
    shell.SetOptionBarText(kFontCombo, CUnicodeString::FromUtf8(Share().style.fontName).Str());
    shell.SetOptionBarText(kSizeEdit, CUnicodeString::FromUtf8(std::to_string(Share().style.height)).Str());
}

// lastDrawnRect is shared, so this is true also while another view's tool shows the preview;
// FinishOperation reaches that one through HidePreview.
bool CImageToolDrawText::HasUnfinishedOperation() { return !Share().lastDrawnRect.IsRectEmpty() || m_refreshPending; }

void CImageToolDrawText::FinishOperation() {
    HidePreview();
    if (!m_refreshPending) return;
    m_refreshPending = false;
    GetView()->KillTimer(kTimerRefresh);
    // The pending refresh stood for edits not yet rendered. Without this, EnsureRendered would
    // reuse the old rendering at the next move.
    Share().ClearRendering();
}

void CImageToolDrawText::OnColorsChanged(int flag, int) {
    if (flag == 0) RebuildPreview(0, 0);
}

void CImageToolDrawText::RebuildPreview(int, int) {
    const CTextRendererStyle& style = Share().style;
    const bool fromGradation =
        style.colorMode == 1 && style.gradation && style.gradation->UseColorMode == CImageGradationData::kDrawToBack;
    if (style.colorMode == 2 || fromGradation) RefreshText(true);
}

// ---- Rendering and the preview ----

bool CImageToolDrawText::EnsureRendered() {
    CDrawTextShareInfo& share = Share();
    // A rendering is reused until ClearRendering drops it, so a plain mouse move does not render
    // the text again.
    if (!share.IsRendered()) share.Render();
    if (!share.IsTextEmpty()) return true;
    Host().SetStatusText("表示可能な文字列を設定してください。");
    return false;
}

// Draws the rendered text with its top-left at position and adds its whole box to area. Callers
// pass the area that ErasePreview filled, so one redraw covers both the old and the new place.
void CImageToolDrawText::DrawTextAt(CRect& area, CPoint position) {
    CDrawTextShareInfo& share = Share();
    CImageEditor* engine = GetImageEditor();
    CLayer* layer = engine ? engine->GetEditLayer() : nullptr;
    if (!layer || !share.GetRenderer() || !share.GetCoverageMask()) return;
    const CRect placement(position, share.GetRenderer()->GetSize());
    // Set before clipping: a text wholly outside the drawable area still has an outline and a
    // place to be fixed at, while lastDrawnRect stays empty and OnLButtonDown refuses to commit
    // it.
    share.overlayRect = placement;
    area.UnionRect(area, placement);
    ShowRectStatus(placement);
    CRect clipped = placement;
    if (!engine->ClipRectToDrawArea(clipped)) return;
    // Drawn over the layer's own pixels, so that soft edges, border and
    // shadow blend with what lies underneath.
    CDibSection work;
    engine->BufferToDib24(work, layer->GetPixels(), engine->GetImageSize(), &clipped, nullptr);
    if (!work.IsCreated()) return;
    // work holds just the clipped part, so the text is shifted into its coordinates: with
    // position.x at -10 and clipped.left at 0 it starts at -10 and loses its first ten columns.
    share.GetRenderer()->DrawTo(work, position.x - clipped.left, position.y - clipped.top);
    CDibSection stored;
    engine->StoreDib(stored, work, clipped.TopLeft(), nullptr);
    // PutPixels reads these rows in the layer's own pixel format, so another pixel size must not
    // get through.
    if (!stored.IsCreated() || stored.GetBytesPerPixel() != engine->GetBytesPerPixel()) return;
    CRect put = clipped;
    engine->PutPixels(layer->GetPixels(), put, stored.GetRow(0), -stored.GetRowWidth(), CPoint(),
                      share.GetCoverageMask()->data(), placement, kPutFlags, nullptr);
    // Set last, when the pixels are in the layer: ErasePreview restores exactly this rectangle,
    // and a click needs it to be non-empty.
    share.lastDrawnRect = clipped;
}

// Works for the owner alone, since the preview lies in the layer of the owner's view. The overlay
// box joins area even when no pixel was drawn, so that the outline vanishes too. Both rectangles
// end up empty, and a second call restores nothing.
void CImageToolDrawText::ErasePreview(CRect& area) {
    if (!IsOwner()) return;
    CDrawTextShareInfo& share = Share();
    area.UnionRect(area, share.overlayRect);
    share.overlayRect.SetRectEmpty();
    CRect& drawn = share.lastDrawnRect;
    if (drawn.IsRectEmpty()) return;
    GetImageEditor()->RestoreFromBackup(drawn.left, drawn.top, drawn.Width(), drawn.Height());
    drawn.SetRectEmpty();
}

void CImageToolDrawText::HidePreview() {
    CDrawTextShareInfo* share = GetShareInfo();
    if (!share || !share->showingTool) return;
    if (!IsOwner()) {
        // The tool called here is the owner, so the forwarding ends after one step.
        AsTool(share->showingTool)->HidePreview();
        return;
    }
    CRect area;
    ErasePreview(area);
    if (GetImageEditor()->ClipRectToImage(area)) RedrawRect(area);
}

void CImageToolDrawText::HideCursorPreview() {
    // A pending refresh would draw the text back under what set it aside.
    FinishOperation();
    // Dropped even when no refresh was pending: UpdateTextPreview stops early for a fixed text
    // that is still rendered.
    if (CDrawTextShareInfo* share = GetShareInfo()) share->ClearRendering();
}

void CImageToolDrawText::CollectPreview(CToolPreview& preview) {
    const CDrawTextShareInfo* share = GetShareInfo();
    if (share && IsOwner() && !share->lastDrawnRect.IsRectEmpty())
        preview.AddFromBackup(*GetImageEditor(), share->lastDrawnRect);
}

// Shows the preview in this tool's view. With follow set, a fixed text or an unchanged position
// ends the call early; without it the text is drawn again even where it already lies.
void CImageToolDrawText::UpdateTextPreview(bool follow) {
    CDrawTextShareInfo& share = Share();
    if (IsDragging(kDragAny) || !GetView()) return;
    // A fixed text stays where it was fixed; taken out of the layer (a tool
    // change, saving) it comes back there at its fixer's next move.
    const bool fixedHere = share.fixingTool == this && share.overlayRect.IsRectEmpty();
    if (follow && share.IsPositionFixed() && share.IsRendered() && !share.IsTextEmpty() && !fixedHere) return;
    // Has to come before showingTool changes: ErasePreview does nothing for a tool that is no
    // longer the owner, and the old text would stay in the other view's layer.
    if (share.showingTool && !IsOwner()) AsTool(share.showingTool)->HidePreview();
    share.showingTool = this;
    if (!EnsureRendered()) return;
    const CSize size = share.GetRenderer()->GetSize();
    const CPoint cursor = GetCursorImagePos();
    // Centres the text on the cursor: with the cursor at (100, 50) and a size of 60 x 20 it starts
    // at (70, 40).
    CPoint position(cursor.x - size.cx / 2, cursor.y - size.cy / 2);
    if (share.IsPositionFixed() && share.fixingTool == this) position = share.fixedRect.TopLeft();
    if (follow && !share.overlayRect.IsRectEmpty() && position == share.overlayRect.TopLeft()) return;
    CRect area;
    // The old text must leave the layer first, because DrawTextAt blends with the layer's current
    // pixels and would mix it in.
    ErasePreview(area);
    DrawTextAt(area, position);
    if (GetImageEditor()->ClipRectToImage(area)) RedrawRect(area);
    GetImageEditor()->StartOutlineTimer();
}

void CImageToolDrawText::RefreshText(bool now) {
    CDrawTextShareInfo& share = Share();
    if (!share.IsPositionFixed()) {
        HidePreview();
        share.ClearRendering();
        return;
    }
    if (share.fixingTool != this) {
        // The fixed text lies in its fixer's layer, so that tool does the work; there fixingTool
        // is the tool itself and the call goes no further.
        if (share.fixingTool) AsTool(share.fixingTool)->RefreshText(now);
        return;
    }
    // A stroke from outside the view would take the text in with its own pixels.
    if (!now || GetView()->IsOutsideStrokeOn()) {
        GetView()->SetTimer(kTimerRefresh, kRefreshDelayMs);
        m_refreshPending = true;
        return;
    }
    CRect area;
    ErasePreview(area);
    share.ClearRendering();
    // The top-left stays fixed while the size may change with the new style. A text that now
    // renders to nothing is just erased.
    if (EnsureRendered()) DrawTextAt(area, share.fixedRect.TopLeft());
    if (GetImageEditor()->ClipRectToImage(area)) RedrawRect(area);
}

void CImageToolDrawText::OnTimer(unsigned id) {
    if (id != kTimerRefresh) return;
    GetView()->KillTimer(kTimerRefresh);
    // Cleared before RefreshText, which sets it again when it has to wait further.
    m_refreshPending = false;
    RefreshText(true);
}

// ---- Outline ----

void CImageToolDrawText::DrawOverlay(int x, int y, int w, int h, bool mainGridShown) {
    const CDrawTextShareInfo& share = Share();
    if (!IsOwner() || share.overlayRect.IsRectEmpty() || IsDragging(kDragLeft)) return;
    GetImageEditor()->DrawDashedOutline(x, y, w, h, mainGridShown, share.GetOutline(),
                                        GetView()->GetSelectionLineStyle(true), share.overlayRect.TopLeft());
}

// Answers true as long as this tool has an outline, even one scrolled out of view, in which case
// rect is left as it was.
bool CImageToolDrawText::OnBlinkTimer(CRect& rect) {
    const CDrawTextShareInfo& share = Share();
    if (!IsOwner() || share.overlayRect.IsRectEmpty() || IsDragging(kDragLeft)) return false;
    CImageEditor& engine = *GetImageEditor();
    CRect visible = share.overlayRect;
    if (!engine.ClipRectToVisibleArea(visible)) return true;
    DrawOverlay(visible.left, visible.top, visible.Width(), visible.Height(), engine.IsMainGridShown());
    rect.UnionRect(rect, visible);
    return true;
}

// ---- Mouse ----

void CImageToolDrawText::OnMouseMove(const ToolMouseEvent&) { UpdateTextPreview(true); }

void CImageToolDrawText::OnLButtonDown(const ToolMouseEvent&) {
    CDrawTextShareInfo& share = Share();
    if (share.textW.IsEmpty()) {
        Host().MessageBox("文字列を設定してください。", MB_OK, {});
        return;
    }
    // While a text is fixed, only the tool that fixed it can commit it.
    if (share.IsPositionFixed() && share.fixingTool != this) return;
    if (!IsOwner() || share.lastDrawnRect.IsRectEmpty()) return;
    BeginDrag(kDragLeft, kModePress);
    // DrawOverlay draws nothing during a left drag, so this redraw takes the outline away while
    // the button is down.
    RedrawRect(share.overlayRect);
}

// Commits the preview. Its pixels are already in the layer, so the command gets just their
// rectangle and the options.
void CImageToolDrawText::OnLButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    CDrawTextShareInfo& share = Share();
    const CRect drawn = share.lastDrawnRect;
    const CUndoRedoImageDraw::Options options{.text = true,
                                              .keepCoveredPixels = GetImageToolSettings().noDrawToCoveredPixels};
    CRuvo2View* view = GetView();
    view->GetUndoRedoList().Execute(std::make_unique<CUndoRedoImageDraw>(drawn, options, view), true);
    EndDrag();
    // Emptied without restoring: the next ErasePreview would otherwise put backup pixels over this
    // rectangle.
    share.lastDrawnRect.SetRectEmpty();
    share.overlayRect.SetRectEmpty();
    share.SetPositionFixed(false);
    share.fixingTool = nullptr;
}

// Cancels a press, or else switches between a fixed and a moving text.
void CImageToolDrawText::OnRButtonDown(const ToolMouseEvent&) {
    CDrawTextShareInfo& share = Share();
    if (IsDragging(kDragLeft)) {
        // The drag must end first, as UpdateTextPreview returns during one. Passing false redraws
        // although the position may be unchanged, which brings the outline back.
        EndDrag();
        UpdateTextPreview(false);
        return;
    }
    if (share.textW.IsEmpty()) return;
    if (!share.IsPositionFixed()) {
        // Only a shown preview has a place to keep.
        if (!IsOwner() || share.overlayRect.IsRectEmpty()) return;
        share.SetPositionFixed(true);
        share.fixedRect = share.overlayRect;
        share.fixingTool = this;
        Host().SetStatusText("座標を固定しました。固定を解除するには、もう一度右クリックしてください。");
        return;
    }
    // Any text tool can release the position, not just its fixer; the text then moves to the
    // cursor in this tool's view.
    share.SetPositionFixed(false);
    share.fixingTool = nullptr;
    Host().SetStatusText("座標の固定を解除しました。");
    UpdateTextPreview(true);
}

// ---- Option bar ----

void CImageToolDrawText::ApplyDialog(const CTextRendererStyle& style, const std::string& text,
                                     const CUnicodeString& textW) {
    CDrawTextShareInfo& share = Share();
    share.style = style;
    share.text = text;
    share.textW = textW;
    // The shared style and texts have to be in place by now, since this and RefreshText both read
    // them.
    RefreshOptionBar();
    RefreshText(true);
}

void CImageToolDrawText::OnFontNameChanged(const std::string& name, bool selected) {
    Share().style.fontName = name;
    // A true value renders a fixed text at once, a false one waits for the timer.
    RefreshText(selected);
}

void CImageToolDrawText::OnTextEdited(const std::u16string& text) {
    CDrawTextShareInfo& share = Share();
    share.textW.Assign(text.c_str(), int(text.size()));
    // The UTF-8 copy is derived from textW, so the two have to change together.
    share.text = share.textW.ToUtf8();
    RefreshText(false);
}

void CImageToolDrawText::OnSizeChanged(int height) {
    // The height is kept within 1 to 256: 0 becomes 1 and 300 becomes 256.
    Share().style.height = std::clamp(height, 1, 256);
    RefreshText(false);
}
