/*
 * Captures the target layers' pixels, whole or under the selection, as a stamp and puts copies of
 * it into the layers at the cursor. All instances share one CStampShareInfo, whose owner is the
 * instance showing the preview. CaptureStamp fills the sources, PrepareStampImages converts them
 * for the current image, and ShowStampPreview draws into the layers themselves after saving the
 * pixels beneath. Those saved pixels must go back before the stamp's size, images or owner change
 * and before an undo step is recorded. A press writes the copy and holds its undo command, which
 * the release hands to the undo list unless the copy was taken back first.
 */
#include "view/CImageToolStamp.h"

#include <cstring>

#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoImageStamp.h"
#include "undo/CUndoRedoList.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CStampShareInfo.h"
#include "view/CToolPreview.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/OptionBarIds.h"

namespace {

struct StampSettings {
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
};

StampSettings& Settings() {
    static StampSettings settings;
    return settings;
}

// share lives while count is above zero, and the anchor returns to 1 with the last instance.
// ShowStampPreview reads the anchor, so a change shows when the preview is next placed.
struct StampGlobals {
    int count = 0;
    std::unique_ptr<CStampShareInfo> share;
    uint8_t anchor = 1;
};

StampGlobals& Globals() {
    static StampGlobals globals;
    return globals;
}

// Tone, colour mask, range effect, the drawing tools' selection mask and the
// filtering of the background colour.
constexpr uint16_t kStampFlags = 0xD6;

constexpr int kRandomEffectCheck = 217;
constexpr int kFlipHorizontalCheck = 224;
constexpr int kFlipVerticalCheck = 225;
constexpr int kRandomEffectButton = 218;

// The order follows GetTargetLayers, because sources, converted images and backups are paired with
// layers by index. Indices past the page's last layer are skipped, so the result can be shorter
// than the engine's list. The pointers are borrowed from the page.
std::vector<CLayer*> TargetLayers(const CImageEditor& engine) {
    std::vector<CLayer*> layers;
    CPage* page = engine.GetPage();
    if (!page) return layers;
    for (unsigned index : engine.GetTargetLayers())
        if (int(index) < page->GetLayerCount()) layers.push_back(page->GetLayer(int(index)));
    return layers;
}

// Copies the part of rect inside the layer between the layer and a buffer
// of rect's size.
void CopyWithBackup(CLayer& layer, const CRect& rect, std::vector<uint8_t>& backup, bool toBackup) {
    const int bpp = layer.GetBytesPerPixel(), width = layer.GetWidth();
    CRect inside;
    // Cells outside the layer are neither read nor written. A 10 wide rect starting at x = -3
    // copies 7 pixels per row, beginning at column 3 of the buffer.
    if (!inside.IntersectRect(rect, CRect(0, 0, width, layer.GetHeight()))) return;
    // A buffer too small for rect is left alone in both directions, so backups have to be
    // allocated for the current stamp size beforehand.
    if (backup.size() < size_t(rect.Width()) * size_t(rect.Height()) * size_t(bpp)) return;
    const size_t bytes = size_t(inside.Width()) * size_t(bpp);
    for (int y = inside.top; y < inside.bottom; ++y) {
        uint8_t* pixels = layer.GetPixels() + (size_t(y) * size_t(width) + size_t(inside.left)) * size_t(bpp);
        uint8_t* saved = backup.data() +
                         (size_t(y - rect.top) * size_t(rect.Width()) + size_t(inside.left - rect.left)) * size_t(bpp);
        if (toBackup)
            std::memcpy(saved, pixels, bytes);
        else
            std::memcpy(pixels, saved, bytes);
    }
}

// The stamp writes into every target layer, not only the edit layer, so the
// composites of the layers above and below are made again before showing.
void RedrawLayers(CImageEditor& engine, const CRect& area) { engine.RedrawChangedRect(area); }

}  // namespace

CImageToolStamp::CImageToolStamp(CRuvo2View* view) : CImageToolSelect(view) {
    StampGlobals& g = Globals();
    if (g.count++ == 0) g.share = std::make_unique<CStampShareInfo>();
}

CImageToolStamp::~CImageToolStamp() {
    StampGlobals& g = Globals();
    if (--g.count == 0) {
        g.share.reset();
        g.anchor = 1;
    } else if (g.share && g.share->owner == this) {
        // The shared data outlives this instance here, so it must not keep a pointer to it or
        // count its preview as shown.
        g.share->owner = nullptr;
        g.share->shown = false;
    }
}

void CImageToolStamp::ExchangeSettings(bool save) {
    const CIniFile ini("ImageTool\\DrawStamp.ini");
    ini.ExchangeBool(save, {}, "EnableEditUnit", Settings().enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", Settings().enableEditUnit2);
}

void CImageToolStamp::SetAnchor(uint8_t anchor) { Globals().anchor = anchor; }
uint8_t CImageToolStamp::GetAnchor() { return Globals().anchor; }
CStampShareInfo* CImageToolStamp::GetShareInfo() { return Globals().share.get(); }

std::unique_ptr<CImageTool> CImageToolStamp::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolStamp>(&view);
}

void CImageToolStamp::SetUseEditUnit(bool use) { Settings().enableEditUnit = use; }
void CImageToolStamp::SetUseEditUnit2(bool use) { Settings().enableEditUnit2 = use; }

// ---- Capture and conversion ----

void CImageToolStamp::Activate(bool on) {
    // Only the instance in the active view captures; the others would overwrite the shared stamp
    // with their own image.
    if (on && IsInActiveView()) CaptureStamp();
}

// With a selection the stamp is its rectangle and mask; without one it is the whole page. Nothing
// changes when there is no shared data or no page.
void CImageToolStamp::CaptureStamp() {
    CImageEditor* engine = GetImageEditor();
    CStampShareInfo* share = GetShareInfo();
    CPage* page = engine ? engine->GetPage() : nullptr;
    if (!share || !page) return;
    const std::vector<CLayer*> layers = TargetLayers(*engine);
    const int n = int(layers.size());
    const CImageSelection* selection = GetEditLayerSelection();
    const CSize pageSize(page->GetWidth(), page->GetHeight());
    if (selection && selection->HasMask()) {
        const CRect rect = selection->GetRect();
        share->AllocateSources(n, rect.Size());
        share->origin = rect.TopLeft();
        // Runs before the loop, which reads each layer's floating pixels.
        engine->PickUpFloatingPixels();
        for (int i = 0; i < n; ++i) {
            const CImageSelection& own = layers[size_t(i)]->GetSelection();
            // A layer whose own selection has the same rectangle supplies its floating pixels, a
            // buffer of just that size. From any other layer the rectangle is cut out of the
            // page-sized pixels.
            if (own.HasMask() && own.GetRect() == rect)
                engine->BufferToDib(*share->sources[size_t(i)], own.GetFloatingPixels(), rect.Size(), nullptr, page);
            else
                engine->BufferToDib(*share->sources[size_t(i)], layers[size_t(i)]->GetPixels(), pageSize, &rect, page);
        }
        std::memcpy(share->sourceMask.data(), selection->GetMask(), share->sourceMask.size());
    } else {
        share->AllocateSources(n, pageSize);
        share->origin = CPoint(0, 0);
        for (int i = 0; i < n; ++i)
            engine->BufferToDib(*share->sources[size_t(i)], layers[size_t(i)]->GetPixels(), pageSize, nullptr, page);
        // Without a selection every pixel of the page belongs to the stamp.
        std::fill(share->sourceMask.begin(), share->sourceMask.end(), uint8_t(1));
    }
    share->RenderStamp();
    share->outline.Build(share->GetStampMask(), share->size.cx, share->size.cy, true);
    // The converted images still belong to the previous stamp; the next mouse move sees this flag
    // and converts again.
    share->ready = false;
    // Comes last because the mask and the floating pixels were read from this selection. Going
    // through the undo list lets the user bring the selection back.
    if (selection && selection->HasMask())
        GetView()->GetUndoRedoList().Execute(std::make_unique<CUndoRedoImageSelectionCancel>(false, GetView()), true);
}

// Source i goes into target layer i, so the counts must match: a stamp taken from two layers is
// refused while three are targeted. Clearing ready also turns the cursor to the unavailable shape.
bool CImageToolStamp::CheckStampLayerCount() {
    CStampShareInfo* share = GetShareInfo();
    CImageEditor* engine = GetImageEditor();
    if (share && engine && int(engine->GetTargetLayers().size()) == share->layerCount) return true;
    Host().SetStatusText("選択レイヤ数が合わないため、この画像に対してスタンプを実行できません。");
    if (share) share->ready = false;
    return false;
}

bool CImageToolStamp::PrepareStampImages() {
    CStampShareInfo* share = GetShareInfo();
    CImageEditor* engine = GetImageEditor();
    if (!share || !engine) return false;
    // The preview in the layers was drawn from the images about to go.
    CRect hidden;
    HideStampPreview(hidden, true);
    share->FreeConvertedImages();
    // Set before the check, which clears it again on a mismatch; it stays true only if every image
    // below converts.
    share->ready = true;
    share->shown = false;
    if (!CheckStampLayerCount()) return false;
    share->AllocateConvertedImages();
    for (int i = 0; i < share->layerCount; ++i) {
        CDibSection& converted = *share->converted[size_t(i)];
        engine->StoreDib(converted, share->GetStampImage(i), share->origin, nullptr);
        // TransferStamp hands these rows straight to the layers, so an image with another pixel
        // size must not be used.
        if (!converted.IsCreated() || converted.GetBytesPerPixel() != engine->GetBytesPerPixel()) {
            share->ready = false;
            return false;
        }
    }
    return true;
}

// ---- Preview ----

void CImageToolStamp::OnMouseMove(const ToolMouseEvent&) {
    CStampShareInfo* share = GetShareInfo();
    CImageEditor* engine = GetImageEditor();
    if (!share || !engine || IsDragging(kDragAny)) return;
    // Ownership moves to the view under the mouse. The old owner first puts its pixels back
    // through its own engine, because the backups and converted images are about to be replaced
    // for this one.
    if (share->owner != this) {
        if (CImageToolStamp* old = share->owner) {
            CRect hidden;
            old->HideStampPreview(hidden, true);
            if (!old->IsInActiveView()) old->GetImageEditor()->StopOutlineTimer();
        }
        share->owner = this;
        PrepareStampImages();
        // Sized for this image's bytes per pixel, which may differ from the previous owner's.
        share->AllocatePreviewBackups(engine->GetBytesPerPixel());
    }
    // After a failure ready stays false, so every further move tries again and succeeds once the
    // layer count fits.
    if (!share->ready && !PrepareStampImages()) return;
    if (CheckStampLayerCount())
        ShowStampPreview();
    else
        share->ready = false;
}

void CImageToolStamp::ShowStampPreview() {
    CStampShareInfo& share = *GetShareInfo();
    CImageEditor& engine = *GetImageEditor();
    const CPoint p = GetCursorImagePos();
    const CSize size = share.GetStampSize();
    // A turned copy is placed by the unturned one and centred on it.
    const bool turning = share.randomOn && (GetStampRandomSettings().switches & StampRandomSettings::kRotate);
    const CSize anchoring = turning ? share.sourceSize : size;
    // Remembered so that OnModifierKeyChanged can tell whether a key changed the unit.
    m_previewUnit = GetActiveEditUnit();
    CPoint topLeft;
    // An edit unit larger than one pixel decides the place and the anchor is ignored. Otherwise
    // anchor 0 puts the cursor on the first pixel, 2 on the last and any other value in the
    // centre. With anchor 2, x = 100 and a width of 40 the copy starts at 61 and covers 61 to 100.
    if (!(m_previewUnit == CSize(1, 1)))
        topLeft = SnapMoveOffset(share.origin, share.origin, p, m_previewUnit);
    else if (GetAnchor() == 0)
        topLeft = p;
    else if (GetAnchor() == 2)
        topLeft = CPoint(p.x + 1 - anchoring.cx, p.y + 1 - anchoring.cy);
    else
        topLeft = CPoint(p.x - anchoring.cx / 2, p.y - anchoring.cy / 2);
    // Keeps the centre in place: a 40 x 20 source centred on (100, 100) starts at (80, 90), and
    // its 20 x 40 turned copy is shifted by (10, -10) to (90, 80).
    if (turning) topLeft.Offset((share.sourceSize.cx - size.cx) / 2, (share.sourceSize.cy - size.cy) / 2);
    if (share.shown && topLeft == share.previewPos) return;
    const CRect rect(topLeft, size);
    CRect area = rect;
    // The old copy must leave the layers before the new backup is taken, or the backup would save
    // stamped pixels as the original ones. It is not redrawn on its own; its area joins the new
    // one for a single redraw.
    if (share.shown) {
        CRect old;
        HideStampPreview(old, false);
        area.UnionRect(area, old);
    }
    // Kept for HideStampPreview, which must restore these very layers even if the target layers
    // change meanwhile.
    share.previewLayers = TargetLayers(engine);
    share.backups.resize(share.previewLayers.size());
    for (size_t i = 0; i < share.previewLayers.size(); ++i)
        CopyWithBackup(*share.previewLayers[i], rect, share.backups[i], true);
    TransferStamp(rect);
    share.shown = true;
    share.previewPos = topLeft;
    if (engine.ClipRectToImage(area)) RedrawLayers(engine, area);
    ShowRectStatus(rect);
    engine.StartOutlineTimer();
}

// Serves both the preview and the final copy, so what is stamped matches what was shown.
void CImageToolStamp::TransferStamp(const CRect& rect) {
    CStampShareInfo& share = *GetShareInfo();
    CImageEditor& engine = *GetImageEditor();
    const std::vector<CLayer*> layers = TargetLayers(engine);
    for (size_t i = 0; i < layers.size() && i < share.converted.size(); ++i) {
        const CDibSection& image = *share.converted[i];
        // A fresh copy for each layer, so a change made to it in the call cannot reach the next
        // one. The image is passed from row 0 with a negative step, each further row lying lower
        // in memory.
        CRect put = rect;
        engine.PutPixels(layers[i]->GetPixels(), put, image.GetRow(0), -image.GetRowWidth(), CPoint(),
                         share.GetStampMask(), rect, kStampFlags, nullptr);
    }
}

// Puts the saved pixels back and returns the area they covered, empty if nothing was shown.
// Another owner does the work itself, since the redraw belongs to its engine. The area comes from
// the current stamp size, so this must run before RenderStamp changes it. Without redraw the
// caller has to redraw the area.
void CImageToolStamp::HideStampPreview(CRect& rect, bool redraw) {
    rect.SetRectEmpty();
    CStampShareInfo* share = GetShareInfo();
    if (!share) return;
    if (share->owner && share->owner != this) {
        share->owner->HideStampPreview(rect, redraw);
        return;
    }
    if (!share->shown) return;
    rect = CRect(share->previewPos, share->GetStampSize());
    for (size_t i = 0; i < share->previewLayers.size() && i < share->backups.size(); ++i)
        CopyWithBackup(*share->previewLayers[i], rect, share->backups[i], false);
    // previewPos is left as it is; StampAtPreview still reads it after hiding.
    share->shown = false;
    CRect area = rect;
    if (redraw && GetImageEditor()->ClipRectToImage(area)) RedrawLayers(*GetImageEditor(), area);
}

void CImageToolStamp::FinishOperation() {
    // A copy not yet released is undone first, then a shown preview is removed.
    TakeBackPending();
    HideCursorPreview();
}

void CImageToolStamp::HideCursorPreview() {
    CRect hidden;
    HideStampPreview(hidden, true);
}

// While the preview is shown the layers hold stamped pixels, so the saved ones beneath are handed
// over for each layer.
void CImageToolStamp::CollectPreview(CToolPreview& preview) {
    const CStampShareInfo* share = GetShareInfo();
    if (!share || !share->IsStampPreviewShownBy(this)) return;
    const CRect rect(share->previewPos, share->GetStampSize());
    for (size_t i = 0; i < share->previewLayers.size() && i < share->backups.size(); ++i)
        preview.AddSaved(*share->previewLayers[i], rect, share->backups[i], rect);
}

// ---- Stamping ----

void CImageToolStamp::OnLButtonDown(const ToolMouseEvent&) {
    if (IsDragging(kDragAny) || !CanEditCurrentLayer(false)) return;
    StampAtPreview();
    // The drag begins even if nothing was stamped. It keeps OnMouseMove from drawing a new preview
    // until the button is released.
    BeginDrag(kDragLeft, -1);
}

void CImageToolStamp::StampAtPreview() {
    CStampShareInfo* share = GetShareInfo();
    if (!share || !share->ready || !share->shown || share->owner != this) return;
    CRect hidden;
    // The original pixels must be back before SaveBefore, or undo would restore the preview
    // instead of the image.
    HideStampPreview(hidden, false);
    const CRect rect(share->previewPos, share->GetStampSize());
    auto command = std::make_unique<CUndoRedoImageStamp>(rect, GetView());
    if (!command->SaveBefore()) return;
    TransferStamp(rect);
    CImageEditor& engine = *GetImageEditor();
    CRect area = rect;
    if (engine.ClipRectToImage(area)) {
        engine.SaveToBackup(area.left, area.top, area.Width(), area.Height());
        RedrawLayers(engine, area);
    }
    // Held until the release, so that a right click or FinishOperation can still take the copy
    // back.
    m_pending = std::move(command);
}

void CImageToolStamp::OnLButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    if (!m_pending) return;
    // The press already wrote the pixels; only now does the step enter the undo list.
    GetView()->GetUndoRedoList().Execute(std::move(m_pending), true);
    // A new turn and colour shift for the next copy.
    if (GetShareInfo() && GetShareInfo()->randomOn) RefreshStamp();
}

// Undoes the copy of a left drag still in progress. Its command never reached the undo list, so no
// step remains there.
void CImageToolStamp::TakeBackPending() {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    if (!m_pending) return;
    m_pending->Undo();
    m_pending.reset();
}

void CImageToolStamp::OnRButtonDown(const ToolMouseEvent&) {
    // During a left drag the right button takes back the copy and keeps the tool; otherwise it
    // leaves the tool.
    if (IsDragging(kDragLeft)) {
        TakeBackPending();
        return;
    }
    if (IsDragging(kDragAny)) return;
    // The registry retires this instance; nothing may follow.
    if (CRuvo2ViewManager* views = GetViewManager()) views->SetTool(nullptr, false);
}

void CImageToolStamp::OnSetCursor() {
    const CStampShareInfo* share = GetShareInfo();
    ShowSystemCursor(share && share->ready ? SystemCursor::arrow : SystemCursor::unavailable, *GetView());
}

void CImageToolStamp::OnDitheringToggled() {
    // The converted images are shared, so only the owner makes them again.
    if (GetShareInfo() && GetShareInfo()->owner == this) PrepareStampImages();
}

void CImageToolStamp::OnColorsChanged(int flag, int) {
    CStampShareInfo* share = GetShareInfo();
    if (flag != 0 || !share || !share->owner || !share->ready) return;
    // The preview's cells change back in the layers: whatever redraws the
    // image next may only render, so they are composed and drawn here.
    CRect hidden;
    share->owner->HideStampPreview(hidden, true);
    // Without an owner the next mouse move takes the preview over and converts the images again,
    // with the colours then in force.
    share->owner = nullptr;
}

void CImageToolStamp::DrawOverlay(int x, int y, int w, int h, bool mainGridShown) {
    const CStampShareInfo* share = GetShareInfo();
    if (!share || !share->IsStampPreviewShownBy(this)) return;
    GetImageEditor()->DrawDashedOutline(x, y, w, h, mainGridShown, share->outline,
                                        GetView()->GetSelectionLineStyle(true), share->previewPos);
}

// Returns true while this instance shows the preview, even if it is scrolled out of view; rect
// grows only by the visible part.
bool CImageToolStamp::OnBlinkTimer(CRect& rect) {
    const CStampShareInfo* share = GetShareInfo();
    if (!share || !share->IsStampPreviewShownBy(this)) return false;
    CImageEditor& engine = *GetImageEditor();
    CRect preview(share->previewPos, share->GetStampSize());
    if (engine.ClipRectToVisibleArea(preview)) {
        DrawOverlay(preview.left, preview.top, preview.Width(), preview.Height(), engine.IsMainGridShown());
        rect.UnionRect(rect, preview);
    }
    return true;
}

bool CImageToolStamp::OnModifierKeyChanged(unsigned) {
    // Nothing moves while a copy is held by the left button or when the key left the unit
    // unchanged.
    if (IsDragging(kDragLeft) || GetActiveEditUnit() == m_previewUnit) return false;
    // The mouse stood still, so a move is made up to place the preview by the new unit.
    OnMouseMove(CursorEvent(MouseAction::move, MouseButton::none));
    return true;
}

// ---- Flips and option bar ----

void CImageToolStamp::RefreshStamp() {
    CStampShareInfo* share = GetShareInfo();
    if (!share) return;
    CRect hidden;
    HideStampPreview(hidden, true);
    share->RenderStamp();
    if (CImageToolStamp* owner = share->owner) {
        owner->PrepareStampImages();
        share->AllocatePreviewBackups(owner->GetImageEditor()->GetBytesPerPixel());
    }
    share->outline.Build(share->GetStampMask(), share->size.cx, share->size.cy, true);
}

void CImageToolStamp::OnRandomEffectToggled(bool on) {
    CStampShareInfo* share = GetShareInfo();
    // An unchanged state returns early, so it does not cause a new random turn.
    if (!share || share->randomOn == on) return;
    share->randomOn = on;
    RefreshStamp();
}

void CImageToolStamp::RefreshOptionBar() {
    CImageEditor* engine = GetImageEditor();
    CRuvo2ViewManager* views = GetViewManager();
    if (!engine || !views) return;
    UpdateEffectField(engine->m_rangeEffect);
    CViewShell& shell = views->GetShell();
    shell.SelectOptionBarComboData(OptionBarIds::kEffectCombo, engine->m_rangeEffect);
    const CStampShareInfo* share = GetShareInfo();
    const bool random = share && share->randomOn;
    shell.SetOptionBarCheck(kRandomEffectCheck, random);
    // The edit units are this tool's own: SetUseEditUnit and SetUseEditUnit2 store them in
    // Settings(), and ExchangeSettings carries them to and from the ini file.
    RestoreToolEditUnits(Settings().enableEditUnit, Settings().enableEditUnit2);
    shell.SetOptionBarCheck(kFlipHorizontalCheck, GetStampFlips().horizontal);
    shell.SetOptionBarCheck(kFlipVerticalCheck, GetStampFlips().vertical);
}

void CImageToolStamp::BuildOptionBar() {
    using namespace OptionBarIds;
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kRangeEffectLabel,
                                           kEffectCombo, kEditUnitCheck, kEditUnit2Check, kFlipHorizontalCheck,
                                           kFlipVerticalCheck, kRangeTransparentCheck, kRandomEffectCheck,
                                           kRandomEffectButton});
}
