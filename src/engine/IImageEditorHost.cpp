/*
 * Turns the engine's calls on its view into lookups in the view's context. Requests for a service
 * go through Find, which gives null when the services or that one member are absent; the call then
 * does nothing or returns an empty, false or null result, except that the image loader has a
 * fallback object. Layer, page, pixel and view-rectangle changes go through Publish instead, and
 * the navigatorRedraw stack can hold back the last two.
 */
#include "engine/IImageEditorHost.h"

#include <algorithm>

#include "engine/CImageEditor.h"
#include "engine/CSimpleImage.h"

namespace {

class NoImageLoader : public ISimpleImageLoader {
public:
    bool LoadImageFile(const std::string&, CSimpleImage&) override { return false; }
    bool ChooseImageFile(std::string&) override { return false; }
};

// The clamp keeps the cast within the enumeration's range: -1 becomes 0, and 3 becomes all, which
// is 2.
ChangeScope ScopeFromNumber(int scope) { return static_cast<ChangeScope>(std::clamp(scope, 0, int(ChangeScope::all))); }

}  // namespace

// Stamps the event with the context's data and view, so a listener can tell which document and
// view it concerns; callers give only the rest.
void IImageEditorHost::Publish(ChangeKind kind, ChangeScope scope, const CRect& rect, const CSize& scrolled) {
    const ImageEditorContext& context = GetContext();
    ChangeEvent event;
    event.kind = kind;
    event.data = context.data;
    event.view = context.view;
    event.scope = scope;
    event.rect = rect;
    event.scrolled = scrolled;
    PublishChange(event);
}

std::vector<CRect> IImageEditorHost::GetShownFloatingPanelRects() {
    IFloatingPanels* panels = Find(&EditorServices::floatingPanels);
    return panels ? panels->GetShownFloatingPanelRects() : std::vector<CRect>();
}

void IImageEditorHost::BeginWaitCursor() {
    if (IWaitCursor* cursor = Find(&EditorServices::waitCursor)) cursor->BeginWaitCursor();
}

void IImageEditorHost::EndWaitCursor() {
    if (IWaitCursor* cursor = Find(&EditorServices::waitCursor)) cursor->EndWaitCursor();
}

void IImageEditorHost::SetCursorPositionText(const std::string& text) {
    if (IStatusBar* bar = Find(&EditorServices::statusBar)) bar->SetCursorPositionText(text);
}

void IImageEditorHost::UpdateDocumentTitle() {
    if (IEditorDocument* document = GetContext().document) document->UpdateDocumentTitle();
}

void IImageEditorHost::BackupDocument() {
    if (IEditorDocument* document = GetContext().document) document->BackupDocument();
}

void IImageEditorHost::RefreshLayerThumbnails(int scope) { Publish(ChangeKind::layers, ScopeFromNumber(scope)); }

void IImageEditorHost::RefreshPageThumbnails(int scope) { Publish(ChangeKind::pages, ScopeFromNumber(scope)); }

void IImageEditorHost::PushNavigatorRedraw(bool enable) { GetContext().navigatorRedraw.push_back(enable); }

// Only the top state counts, so pushes nest: after false and then true the notifications pass, and
// one pop holds them again. Popping an empty stack is ignored, as pop_back on an empty vector is
// undefined.
void IImageEditorHost::PopNavigatorRedraw() {
    std::vector<bool>& states = GetContext().navigatorRedraw;
    if (!states.empty()) states.pop_back();
}

// A change reported while held is dropped, not queued, and popping the state publishes nothing;
// the caller has to report it again for listeners to see it.
void IImageEditorHost::NavigatorRedrawImageRect(const CRect& rect) {
    if (!GetContext().IsNavigatorHeld()) Publish(ChangeKind::pixels, ChangeScope::edit, rect);
}

void IImageEditorHost::NavigatorTrackViewRect() { NavigatorViewScrolled(CSize()); }

// The rectangle is read from the engine's scroll bars at the time of the call, so the new
// positions must be set first; delta only travels along and isn't added to it.
void IImageEditorHost::NavigatorViewScrolled(const CSize& delta) {
    const CImageEditor* engine = GetImageEditor();
    if (!engine || GetContext().IsNavigatorHeld()) return;
    const CPoint origin(engine->GetHScroll().position, engine->GetVScroll().position);
    Publish(ChangeKind::viewRect, ChangeScope::edit, CRect(origin, engine->GetVisibleSizeRoundedUp()), delta);
}

IPalettePanel* IImageEditorHost::GetPalettePanel() { return Find(&EditorServices::palettePanel); }

bool IImageEditorHost::LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) {
    IPaletteFiles* files = Find(&EditorServices::paletteFiles);
    return files && files->LoadPaletteFile(path, palettes);
}

std::string IImageEditorHost::GetRegisteredPalettePath(int number) {
    IPaletteFiles* files = Find(&EditorServices::paletteFiles);
    return files ? files->GetRegisteredPalettePath(number) : std::string();
}

void IImageEditorHost::RefreshCaptureOutline(CCaptureOutline& outline, bool force) {
    if (ICaptureOutlines* outlines = Find(&EditorServices::captureOutlines))
        outlines->RefreshCaptureOutline(GetData(), outline, force);
}

ISimpleImageLoader& IImageEditorHost::GetImageLoader() {
    // The caller gets a reference, so there must be an object even without a service. This one
    // holds no state, which lets all hosts share it.
    static NoImageLoader none;
    ISimpleImageLoader* loader = Find(&EditorServices::imageLoader);
    return loader ? *loader : none;
}

void IImageEditorHost::FillChipBaseIndices(uint8_t* buffer, const CRect& rect, const CPage& page, uint8_t noPalette) {
    IChipPalettes* chips = Find(&EditorServices::chipPalettes);
    // Without the service or the data the buffer keeps what it held, and the caller isn't told.
    if (chips && GetContext().data) chips->FillChipBaseIndices(buffer, rect, page, *GetContext().data, noPalette);
}

void IImageEditorHost::EnsureLayerVisible(int layerIndex) {
    if (ILayerPicker* layers = Find(&EditorServices::layerPicker)) layers->EnsureLayerVisible(layerIndex);
}

void IImageEditorHost::ChangeEditLayer(int layerIndex) {
    if (ILayerPicker* layers = Find(&EditorServices::layerPicker)) layers->ChangeEditLayer(layerIndex);
}

CImageEditor* IImageEditorHost::GetFillTexture() {
    IFillSources* fill = Find(&EditorServices::fillSources);
    return fill ? fill->GetFillTexture() : nullptr;
}

IGradationRenderer* IImageEditorHost::GetGradationRenderer() {
    IFillSources* fill = Find(&EditorServices::fillSources);
    return fill ? fill->GetGradationRenderer() : nullptr;
}

bool IImageEditorHost::IsToolMovingSelection() {
    IToolOverlay* tool = GetToolOverlay();
    return tool && tool->IsMovingSelection();
}

void IImageEditorHost::DrawToolOverlay(int x, int y, int w, int h, bool mainGridShown) {
    if (IToolOverlay* tool = GetToolOverlay()) tool->DrawOverlay(x, y, w, h, mainGridShown);
}

// More than a query: OnBlinkTimer draws the tool's next phase, so calling this twice moves an
// animation on twice. Without a tool rect stays as it was.
bool IImageEditorHost::GetToolAnimatedOverlayRect(CRect& rect) {
    IToolOverlay* tool = GetToolOverlay();
    return tool && tool->OnBlinkTimer(rect);
}

void IImageEditorHost::PassTimerToTool(unsigned id, uintptr_t) {
    if (IToolOverlay* tool = GetToolOverlay()) tool->OnTimer(id);
}
