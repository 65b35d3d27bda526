/*
 * Lets an engine run without a window: one object plays the view, frame window, tool overlay,
 * document and most services, and hands itself out through the context. The constructor fills the
 * document and the context; Start then creates the engine and binds it, so tests call Start before
 * they use engine. Many calls the engine makes outwards end up in public lists and counters, while
 * fields such as clientSize and cursor are the answers it gets and can be changed by a test. The
 * template at the end swaps an engine's drawing operations for a log.
 */
#pragma once
// A view for engine tests: owns a document, its engine and palette editor,
// and records what the engine asks of the window around it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CImageLine.h"
#include "engine/CPaletteEditor.h"
#include "engine/CSimpleImage.h"
#include "engine/IImageEditorHost.h"
#include "engine/ZoomScrollBars.h"

struct RecordingScrollBars : IScrollBarWindow {
    // bar indexes an array of two, so it has to be 0 or 1.
    bool HasScrollBar(int bar) const override { return styleBars[bar]; }
    // Changes what HasScrollBar reports afterwards and logs the call even when the state stays the
    // same.
    void ShowScrollBar(int bar, bool show) override {
        styleBars[bar] = show;
        shows.push_back({bar, show});
    }
    void SetScrollInfo(int bar, int minimum, int maximum, int page, int position, bool) override {
        // Keeps just the latest values for a bar. SetScrollPos does not update the position stored
        // here; it goes to its own list.
        info[bar] = {minimum, maximum, page, position};
    }
    void SetScrollPos(int bar, int position, bool) override { positions.push_back({bar, position}); }
    bool GetScrollTrackPos(int bar, int& position) override {
        // A negative trackPosition means that no thumb is being dragged, and position is left
        // untouched. 0 is a valid track position.
        if (trackPosition < 0) return false;
        (void)bar;
        position = trackPosition;
        return true;
    }
    // A fixed size keeps layout results independent of the machine's scroll bar metrics.
    int GetVScrollBarWidth() const override { return 17; }
    int GetHScrollBarHeight() const override { return 17; }
    void RecalcFrame() override { ++recalcs; }

    struct Info {
        int minimum, maximum, page, position;
    };
    bool styleBars[2] = {false, false};
    std::vector<std::pair<int, bool>> shows;
    std::map<int, Info> info;
    std::vector<std::pair<int, int>> positions;
    int trackPosition = -1;
    int recalcs = 0;
};

// Pictures by path, and the answers of the file dialog.
struct ScriptedImageLoader : ISimpleImageLoader {
    bool LoadImageFile(const std::string& path, CSimpleImage& image) override {
        // Logged before the lookup, so a path that fails to load is recorded too. On failure image
        // stays as it was.
        loads.push_back(path);
        auto it = pictures.find(path);
        if (it == pictures.end()) return false;
        // Copies the picture, so the same path can be loaded again.
        image = it->second;
        return true;
    }
    bool ChooseImageFile(std::string& path) override {
        // The incoming path is what the caller proposes to the dialog; it is saved before the
        // choice overwrites it. On cancel it stays unchanged.
        offered.push_back(path);
        if (chosen.empty()) return false;
        path = chosen;
        return true;
    }
    std::map<std::string, CSimpleImage> pictures;
    std::string chosen;  // empty: the dialog is cancelled
    std::vector<std::string> loads;
    std::vector<std::string> offered;
};

// The context and the services hold plain pointers to this object and its members, so it must stay
// at one address for as long as the engine or palette editor uses them.
class EngineTestView : public IImageEditorHost,
                       public IFrameWindow,
                       public IToolOverlay,
                       public IEditorDocument,
                       public IWaitCursor,
                       public IStatusBar,
                       public IPaletteFiles,
                       public ICaptureOutlines,
                       public IFloatingPanels,
                       public IChangeSubscriber {
public:
    // A document of one page and one palette; indexed palettes get a grey ramp.
    EngineTestView(int width, int height, int bitDepth, int colorCount = 256) {
        data.Create(width, height, bitDepth, colorCount, 0, true);
        CRuvo2Palette* palette = data.GetPalette(0);
        // The ramp covers the palette's real count and is not stretched: a document of 16 colours
        // gets greys 0 to 15.
        for (int i = 0; i < palette->GetColorCount(); ++i) {
            uint8_t* c = palette->GetColor(i);
            c[0] = c[1] = c[2] = uint8_t(i);
        }
        // The entries were written directly, so the table is rebuilt once they are all in place.
        palette->RebuildColorTable();
        services.waitCursor = this;
        services.statusBar = this;
        services.paletteFiles = this;
        services.captureOutlines = this;
        services.floatingPanels = this;
        services.imageLoader = &imageLoader;
        context.data = &data;
        context.view = this;
        context.document = this;
        context.services = &services;
        values.editUnit = {16, 16};
        values.editUnit2 = {8, 8};
        values.scrollWithoutCapture = true;
        // RGBTRIPLE is blue first, so the moving line below alternates black and red in single
        // pixels, while this one has runs of four black and four white.
        values.normalLine = CImageLine{RGBTRIPLE{}, RGBTRIPLE{255, 255, 255}, 3};
        values.movingLine = CImageLine{RGBTRIPLE{}, RGBTRIPLE{0, 0, 255}, 1};
        // Created once the context is filled, because it is given this view and can reach the
        // context through it. The context keeps a plain pointer; ownership stays here.
        paletteEditor = std::make_unique<CPaletteEditor>(this);
        context.paletteEditor = paletteEditor.get();
    }

    // Creates the engine through the factory (or takes one) and binds it.
    CImageEditor& Start(std::unique_ptr<CImageEditor> made = nullptr) {
        engine = made ? std::move(made) : CImageEditor::CreateImageEditor(data, this);
        context.imageEditor = engine.get();
        // Runs after the context has the new engine, so calls that come back through the context
        // during the reset find it.
        engine->ResetAll(false);
        return *engine;
    }

    CPage& Page(int i = 0) { return *data.GetPage(i); }
    // The layer index comes first and the page second. Neither is checked, so both must exist.
    CLayer& Layer(int i, int page = 0) { return *Page(page).GetLayer(i); }

    CSize GetClientSize() override { return clientSize; }
    IScrollBarWindow& GetScrollBars() override { return bars; }
    void BlitScreen(const CDibSection&, const CRect& rect, bool validate) override {
        // The pixels are ignored; the rectangles and the number of validating blits are what tests
        // can compare.
        blits.push_back(rect);
        if (validate) ++validations;
    }
    // One entry per id: setting a running timer again replaces its interval.
    void SetTimer(unsigned id, unsigned ms) override { timers[id] = ms; }
    void KillTimer(unsigned id) override {
        // Erasing an id that is not running does nothing, but the call is still logged in killed.
        timers.erase(id);
        killed.push_back(id);
    }
    bool IsCursorInView() override { return cursorInView; }
    CPoint GetCursorClientPos() override { return cursor; }
    // Feeds back into GetCursorClientPos, so the engine sees the position it has set.
    void SetCursorClientPos(CPoint point) override { cursor = point; }
    void NudgeCursor() override {}
    MouseCapture GetMouseCapture() override { return capture; }
    IFrameWindow& GetFrameWindow() override { return *this; }
    IToolOverlay* GetToolOverlay() override { return this; }
    ImageEditorContext& GetContext() override { return context; }
    const EditorValues& GetValues() override { return values; }

    // IFrameWindow
    bool IsFrameNormal() override { return frameNormal; }
    FrameBorders GetFrameBorders() override { return borders; }
    CRect GetFrameRect() override { return frameRect; }
    CRect GetMdiClientRect() override { return mdiClient; }
    // The new rectangle is what GetFrameRect returns from now on, as with a real window.
    void SetFrameRect(const CRect& rect, bool) override {
        frameRect = rect;
        ++frameMoves;
    }

    // IToolOverlay
    bool IsMovingSelection() override { return false; }
    void DrawOverlay(int, int, int, int, bool) override {}
    bool OnBlinkTimer(CRect&) override { return false; }
    void OnTimer(unsigned id) override { toolTimers.push_back(id); }

    // The services
    void UpdateDocumentTitle() override { ++titleUpdates; }
    void BackupDocument() override { ++backups; }
    // Begin and end work on one counter, so it returns to 0 when they are paired and goes negative
    // after an extra end.
    void BeginWaitCursor() override { ++waitCursors; }
    void EndWaitCursor() override { --waitCursors; }
    void SetCursorPositionText(const std::string& text) override { statusTexts.push_back(text); }
    void UpdateStatusPanes() override {}
    bool LoadPaletteFile(const std::string&, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) override {
        // The path is ignored. Palettes are handed over as copies, so paletteFile can be loaded
        // repeatedly; when it is empty, nothing is added and the load reports failure.
        for (const auto& p : paletteFile) {
            auto copy = std::make_unique<CRuvo2Palette>();
            copy->CopyFrom(*p, true);
            palettes.push_back(std::move(copy));
        }
        return !paletteFile.empty();
    }
    std::string GetRegisteredPalettePath(int) override { return {}; }
    std::vector<CRect> GetShownFloatingPanelRects() override { return panels; }
    void OnViewMouseMove() override {}
    void RefreshCaptureOutline(const CRuvo2Data&, CCaptureOutline&, bool force) override {
        // Just the force flag is recorded; the outline itself is left alone.
        captureRefreshes.push_back(force);
    }

    // What this view published: the navigator's rectangles, the zoom combo
    // boxes' index, the thumbnails' scopes.
    void OnChange(const ChangeEvent& event) override {
        // Changes can come from other views as well, and those must not mix with this view's
        // records.
        if (event.view != this) return;
        switch (event.kind) {
        case ChangeKind::pixels: navigatorRects.push_back(event.rect); break;
        case ChangeKind::viewRect:
            // An event may arrive before Start has bound an engine, so the pointer is tested;
            // zoomIndex then keeps its old value. The index is taken from the engine's current
            // zoom, not from the event.
            if (engine) zoomIndex = FindZoomLevelIndex(engine->GetZoom());
            break;
        case ChangeKind::layers: layerThumbnailScopes.push_back(int(event.scope)); break;
        case ChangeKind::pages: pageThumbnailScopes.push_back(int(event.scope)); break;
        default: break;
        }
    }

    // Members are destroyed in reverse order, so the engine goes first, then the palette editor,
    // then this document. Keep it declared ahead of the two that work on it.
    CRuvo2Data data;
    std::unique_ptr<CPaletteEditor> paletteEditor;
    std::unique_ptr<CImageEditor> engine;
    RecordingScrollBars bars;
    EditorServices services;
    EditorValues values;
    ImageEditorContext context;
    std::vector<std::unique_ptr<CRuvo2Palette>> paletteFile;

    CSize clientSize{200, 150};
    bool frameNormal = true;
    FrameBorders borders{4, 30, 8, 34};
    CRect frameRect{0, 0, 300, 300};
    CRect mdiClient{0, 0, 1000, 800};
    std::vector<CRect> panels;
    bool cursorInView = false;
    CPoint cursor;
    MouseCapture capture = MouseCapture::None;

    std::vector<CRect> blits;
    int validations = 0;
    std::map<unsigned, unsigned> timers;
    std::vector<unsigned> killed;
    int frameMoves = 0;
    std::vector<std::string> statusTexts;
    int titleUpdates = 0;
    // Stays -1 until a view rectangle change arrives while an engine is bound.
    int zoomIndex = -1;
    std::vector<int> layerThumbnailScopes;
    std::vector<int> pageThumbnailScopes;
    int backups = 0;
    std::vector<CRect> navigatorRects;
    std::vector<unsigned> toolTimers;
    int waitCursors = 0;
    std::vector<bool> captureRefreshes;
    ScriptedImageLoader imageLoader;
    // Declared last, so it is constructed after the lists that OnChange writes to and destroyed
    // before them.
    CChangeSubscription subscription{this};
};

// An engine of a family that records what the redraw pipeline asks of the
// rendering operations.
template <class Family>
class RecordingEngine : public Family {
public:
    using Family::Family;
    // what names the operation and rect holds its edges. The default comparison lets a test check
    // a whole list of calls at once.
    struct Call {
        std::string what;
        CRect rect;
        bool operator==(const Call&) const = default;
    };
    // The engine passes position and size, while the log keeps edges: x 10 with w 30 is stored as
    // left 10, right 40. The family's own method is not called, so nothing is rendered.
    void RenderRect(int x, int y, int w, int h, bool) override { calls.push_back({"render", {x, y, x + w, y + h}}); }
    void RenderRectComposited(int x, int y, int w, int h, bool) override {
        calls.push_back({"composited", {x, y, x + w, y + h}});
    }
    void RenderRectOverlays(int x, int y, int w, int h, bool) override {
        calls.push_back({"overlays", {x, y, x + w, y + h}});
    }
    void DrawMainGrid(int x, int y, int w, int h) override { calls.push_back({"main grid", {x, y, x + w, y + h}}); }
    void DrawGrid(int x, int y, int w, int h, const CGridInfo&) override {
        calls.push_back({"grid", {x, y, x + w, y + h}});
    }
    void DrawQuarterGrid(int x, int y, int w, int h) override { calls.push_back({"quarter", {x, y, x + w, y + h}}); }
    // Receives edges already, so the values are stored without conversion.
    void FillMargin(int l, int t, int r, int b) override { calls.push_back({"margin", {l, t, r, b}}); }
    void DrawDashedOutline(int x, int y, int w, int h, bool, const CSelectionFrameList&, const CImageLine&,
                           CPoint) override {
        calls.push_back({"outline", {x, y, x + w, y + h}});
    }
    // Copies the calls of one kind in the order they were made; an unknown name gives an empty
    // list.
    std::vector<Call> Named(const std::string& what) const {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.what == what) found.push_back(c);
        return found;
    }
    // One list for all operations, so the order between different kinds, such as rendering before
    // grids, can be checked too.
    std::vector<Call> calls;
};
