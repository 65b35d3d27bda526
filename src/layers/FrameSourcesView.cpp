/*
 * Supplies animation frames from three places: the layers of the edit page, the pages of the
 * document and its palettes. The player's current frame number is turned into a layer, page or
 * palette on every call, and an index out of range gives null, which the timing getters answer
 * with 0. DrawFrame passes the pixels and a palette to the engine's CompositePart, while
 * ReflectToEditor makes the frame the edit one through an undoable command. Nothing is cached
 * here, so changes made in the editor show at the next call. The factory at the end creates the
 * source for a kind and has to be registered before the player can get one through it.
 */
#include "layers/FrameSourcesView.h"

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "layers/CUndoRedoLayerChangeEdit.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "palette/CUndoRedoPaletteList.h"
#include "view/CRuvo2View.h"

namespace {

// Used by the GetFrameDelayMs methods only; the GetFrameDelay methods return the raw value without
// this unit.
constexpr int kDelayUnitMs = 2;

// The command takes the index of its own list, so a layer source has to pass the array index and
// not the frame number.
template <class Command>
void ExecuteEditChange(CRuvo2View& view, int index) {
    view.GetUndoRedoList().Execute(std::make_unique<Command>(index, &view), false);
}

// The page's merged image, as the page is shown. The engine keeps no
// composite of its current page (its own image stands for it), and a page of
// one visible layer shows that layer.
const uint8_t* MergedImage(CImageEditor& engine, CPage& page) {
    // Without this test the current page would go on to the composite branch, although the engine
    // holds its picture itself.
    if (&page == engine.GetPage() && engine.GetDisplayImage()) return engine.GetDisplayImage();
    // The composite is built only when the page has none yet, so repeated frames reuse it. The
    // result can still be null, and both callers test for that before drawing.
    if (!page.GetDisplayImage()) engine.UpdatePageComposite(page, true, false);
    return page.GetDisplayImage();
}

}  // namespace

FrameSourceViewState& CFrameSourceView::GetViewState() { return m_view.GetFrameSourceViewState(); }
CRuvo2Data& CFrameSourceView::Data() const { return m_view.GetData(); }
// Looked up anew each time, so the source follows a change of the edit page; null when there is
// none.
CPage* CFrameSourceView::EditPage() const { return Data().GetCurrentPage(); }

// ---- Layers ----

int CFrameSourceLayer::GetFrameCount() const {
    const CPage* page = EditPage();
    return page ? page->GetLayerCount() : 0;
}

CSize CFrameSourceLayer::GetCanvasSize() const {
    const CPage* page = EditPage();
    return page ? CSize(page->GetWidth(), page->GetHeight()) : CSize();
}

// Mirrors the frame number: with 5 layers, frame 0 is index 4 and frame 4 is index 0. Without a
// page the count is 0 and frame 0 gives -1, which CurrentLayer turns into null.
int CFrameSourceLayer::GetLayerIndex() const { return GetFrameCount() - 1 - GetCurrentFrame(); }

CLayer* CFrameSourceLayer::CurrentLayer() const {
    const CPage* page = EditPage();
    const int index = GetLayerIndex();
    return page && index >= 0 && index < page->GetLayerCount() ? page->GetLayer(index) : nullptr;
}

int CFrameSourceLayer::GetFrameDelayMs() const {
    const CLayer* layer = CurrentLayer();
    return layer ? layer->GetFrame().GetDelay(kDelayUnitMs) : 0;
}

int CFrameSourceLayer::GetFrameDelay() const {
    const CLayer* layer = CurrentLayer();
    return layer ? layer->GetFrame().GetDelayRaw() : 0;
}

uint8_t CFrameSourceLayer::GetFrameDisposal() const {
    const CLayer* layer = CurrentLayer();
    return layer ? layer->GetFrame().GetAfterMode() : 0;
}

// A missing layer counts as unused.
bool CFrameSourceLayer::IsFrameUsed() const {
    const CLayer* layer = CurrentLayer();
    return layer && layer->GetFrame().GetUse() != 0;
}

// Draws one layer alone, at the canvas origin and with the size of the page, because the canvas is
// exactly the page here.
void CFrameSourceLayer::DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) {
    CImageEditor* engine = m_view.GetImageEditor();
    const CPage* page = EditPage();
    const CLayer* layer = CurrentLayer();
    // An early return leaves canvas and mask as the caller prepared them.
    if (!engine || !page || !layer || !layer->GetPixels()) return;
    CPoint position(0, 0);
    engine->CompositePart(canvas, canvasSize, mask, position, layer->GetPixels(), page->GetWidth(), page->GetWidth(),
                          page->GetHeight(), 0, 0, 0, 100, layer->GetFrame().GetTransparent() != 0,
                          Data().GetCurrentPalette(), Data().GetFrameCoordinateSystem());
}

// The layer is looked up first so that no command is made for an index outside the array.
void CFrameSourceLayer::ReflectToEditor(int /*previousFrame*/) {
    if (CurrentLayer()) ExecuteEditChange<CUndoRedoLayerChangeEditSingle>(m_view, GetLayerIndex());
}

// ---- Pages ----

int CFrameSourcePage::GetFrameCount() const { return Data().GetPageCount(); }

// The document stores the bounds, so they are computed again before reading; otherwise a moved or
// resized page would give the old rectangle.
CRect CFrameSourcePage::Bounds() const {
    Data().ComputeFrameBounds();
    return Data().GetFrameBounds();
}

CSize CFrameSourcePage::GetCanvasSize() const {
    const CRect bounds = Bounds();
    return CSize(bounds.Width(), bounds.Height());
}

// Where the document's zero point lies on the canvas: bounds starting at (-10, -4) put it at (10,
// 4).
CPoint CFrameSourcePage::GetCanvasOrigin() const {
    const CRect bounds = Bounds();
    return CPoint(-bounds.left, -bounds.top);
}

CPage* CFrameSourcePage::CurrentPage() const {
    const int index = GetCurrentFrame();
    return index >= 0 && index < Data().GetPageCount() ? Data().GetPage(index) : nullptr;
}

int CFrameSourcePage::GetFrameDelayMs() const {
    const CPage* page = CurrentPage();
    return page ? page->GetFrame().GetDelay(kDelayUnitMs) : 0;
}

int CFrameSourcePage::GetFrameDelay() const {
    const CPage* page = CurrentPage();
    return page ? page->GetFrame().GetDelayRaw() : 0;
}

uint8_t CFrameSourcePage::GetFrameDisposal() const {
    const CPage* page = CurrentPage();
    return page ? page->GetFrame().GetAfterMode() : 0;
}

bool CFrameSourcePage::IsFrameUsed() const {
    const CPage* page = CurrentPage();
    return page && page->GetFrame().GetUse() != 0;
}

// Uses the bounds stored by the last ComputeFrameBounds and does not refresh them. GetCanvasSize
// or GetCanvasOrigin has to run first after pages have moved, so that the positions match the
// canvas.
void CFrameSourcePage::DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) {
    CImageEditor* engine = m_view.GetImageEditor();
    CPage* page = CurrentPage();
    if (!engine || !page) return;
    const uint8_t* pixels = MergedImage(*engine, *page);
    if (!pixels) return;
    const CFrameCoordinateSystem& system = Data().GetFrameCoordinateSystem();
    // The destination point alone is not the top-left corner; the coordinate system derives the
    // rectangle from the point and the page size.
    const CRect rect = system.GetRect(page->GetFrame().GetDestPoint(), CSize(page->GetWidth(), page->GetHeight()));
    const CRect bounds = Data().GetFrameBounds();
    // Shifts document coordinates to canvas ones: a page at left 30 with bounds starting at -10 is
    // drawn at x 40.
    CPoint position(rect.left - bounds.left, rect.top - bounds.top);
    const CPaletteEditor* palettes = m_view.GetPaletteEditor();
    // Pages can have palettes of their own, so the palette editor is asked for this page's; the
    // document's current palette serves when the view has no palette editor.
    const CRuvo2Palette* palette = palettes ? palettes->GetPaletteOfPage(page) : Data().GetCurrentPalette();
    engine->CompositePart(canvas, canvasSize, mask, position, pixels, page->GetWidth(), rect.Width(), rect.Height(), 0,
                          0, 0, 100, page->GetFrame().GetTransparent() != 0, palette, system);
}

void CFrameSourcePage::ReflectToEditor(int /*previousFrame*/) {
    if (CurrentPage()) ExecuteEditChange<CUndoRedoPageChangeEditSingle>(m_view, GetCurrentFrame());
}

// ---- Palettes ----

int CFrameSourcePalette::GetFrameCount() const { return Data().GetPaletteCount(); }

// All frames show the same picture, the edit page, so its size is the canvas for every palette.
CSize CFrameSourcePalette::GetCanvasSize() const {
    const CPage* page = EditPage();
    return page ? CSize(page->GetWidth(), page->GetHeight()) : CSize();
}

CRuvo2Palette* CFrameSourcePalette::CurrentPalette() const {
    const int index = GetCurrentFrame();
    return index >= 0 && index < Data().GetPaletteCount() ? Data().GetPalette(index) : nullptr;
}

int CFrameSourcePalette::GetFrameDelayMs() const {
    const CRuvo2Palette* palette = CurrentPalette();
    return palette ? palette->GetFrame().GetDelay(kDelayUnitMs) : 0;
}

int CFrameSourcePalette::GetFrameDelay() const {
    const CRuvo2Palette* palette = CurrentPalette();
    return palette ? palette->GetFrame().GetDelayRaw() : 0;
}

// Draws the merged edit page with the frame's palette. The transparency argument is fixed to
// false, where layers and pages pass the flag of their own frame.
void CFrameSourcePalette::DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) {
    CImageEditor* engine = m_view.GetImageEditor();
    CPage* page = EditPage();
    if (!engine || !page) return;
    const uint8_t* pixels = MergedImage(*engine, *page);
    if (!pixels) return;
    CPoint position(0, 0);
    engine->CompositePart(canvas, canvasSize, mask, position, pixels, page->GetWidth(), page->GetWidth(),
                          page->GetHeight(), 0, 0, 0, 100, false, CurrentPalette(), Data().GetFrameCoordinateSystem());
}

void CFrameSourcePalette::ReflectToEditor(int /*previousFrame*/) {
    if (CurrentPalette()) ExecuteEditChange<CUndoRedoPaletteChangeEditSingle>(m_view, GetCurrentFrame());
}

// Each call makes a new source that keeps a reference to the view, so the view has to outlive it.
// Other kinds give null.
std::unique_ptr<CFrameSource> CreateViewFrameSource(CRuvo2View& view, FrameSourceKind kind) {
    switch (kind) {
    case FrameSourceKind::layer: return std::make_unique<CFrameSourceLayer>(view);
    case FrameSourceKind::page: return std::make_unique<CFrameSourcePage>(view);
    case FrameSourceKind::palette: return std::make_unique<CFrameSourcePalette>(view);
    default: return nullptr;
    }
}

void RegisterViewFrameSources() { SetFrameSourceFactory(&CreateViewFrameSource); }
