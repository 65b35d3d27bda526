#pragma once
// What the engine and the palette editor of a view ask of that view: what a
// screen does (client size, present, timers, scroll bars, cursor, capture,
// the document window around it), the current tool's overlay, and the values
// and narrow services passed in (EditorServices.h). What the engine changes
// (pixels, view rectangle, layers, pages) it publishes as change
// notifications; the functions below that keep their old names are thin
// adapters over those, so the engine's callers read as before.
// The editing view implements it; tests pass a recording one.
// Frame-window rectangles are in MDI-client coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ChangeNotifications.h"
#include "engine/EditorServices.h"
#include "platform/Geometry.h"

class CDibSection;
class CImageEditor;
class CImageLine;
class CPage;
class CPaletteEditor;
class CRuvo2Data;
class CRuvo2Palette;
class IGradationRenderer;
class IPalettePanel;
class IScreenTone;
class IScrollBarWindow;
class ISelectorView;
class ISimpleImageLoader;

// Who holds the mouse capture.
enum class MouseCapture { None, View, OtherWindow };

// Sizes the frame and view decorations add around the zoomed image: the
// view's style without scroll bars, then the frame's.
struct FrameBorders {
    int left = 0;
    int top = 0;
    int extraWidth = 0;
    int extraHeight = 0;
};

// The document window (frame) around a view.
class IFrameWindow {
public:
    virtual ~IFrameWindow() = default;
    // Neither maximised nor minimised.
    virtual bool IsFrameNormal() = 0;
    virtual FrameBorders GetFrameBorders() = 0;
    virtual CRect GetFrameRect() = 0;
    virtual CRect GetMdiClientRect() = 0;
    // Sizes the frame (no activation, no Z-order change); with move also
    // places it at the rectangle's top-left.
    virtual void SetFrameRect(const CRect& rect, bool move) = 0;
};

// The view's current tool, as the redraw and the timers reach it.
class IToolOverlay {
public:
    virtual ~IToolOverlay() = default;
    virtual bool IsMovingSelection() = 0;
    virtual void DrawOverlay(int x, int y, int w, int h, bool mainGridShown) = 0;
    // Draws the tool's next overlay phase; false when it has no animation.
    virtual bool OnBlinkTimer(CRect& rect) = 0;
    virtual void OnTimer(unsigned id) = 0;
};

// The view's parts and the services passed in. The view keeps the parts
// current as it makes and deletes them.
struct ImageEditorContext {
    CRuvo2Data* data = nullptr;
    CPaletteEditor* paletteEditor = nullptr;
    CImageEditor* imageEditor = nullptr;
    ISelectorView* selectorView = nullptr;
    // The view's identity in the change notifications it publishes.
    const void* view = nullptr;
    IEditorDocument* document = nullptr;
    const EditorServices* services = nullptr;
    // The navigator's redraw states pushed during zoom and frame changes;
    // the top one holds (false) or lets through the pixel and view-rectangle
    // notifications.
    std::vector<bool> navigatorRedraw;
    bool IsNavigatorHeld() const { return !navigatorRedraw.empty() && !navigatorRedraw.back(); }
};

class IImageEditorHost {
public:
    virtual ~IImageEditorHost() = default;

    // ---- The screen ----
    virtual CSize GetClientSize() = 0;
    virtual IScrollBarWindow& GetScrollBars() = 0;
    // Copies that client rectangle of the screen bitmap (same coordinates)
    // to the window; with validate the whole window is then valid.
    virtual void BlitScreen(const CDibSection& screen, const CRect& clientRect, bool validate) = 0;
    virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;
    virtual bool IsCursorInView() = 0;
    virtual CPoint GetCursorClientPos() = 0;
    virtual void SetCursorClientPos(CPoint point) = 0;
    // Sets the cursor to its own position so that its shape updates.
    virtual void NudgeCursor() = 0;
    virtual MouseCapture GetMouseCapture() = 0;
    virtual IFrameWindow& GetFrameWindow() = 0;

    // ---- Passed in ----
    // None while the view has no tool.
    virtual IToolOverlay* GetToolOverlay() = 0;
    virtual ImageEditorContext& GetContext() = 0;
    virtual const EditorValues& GetValues() = 0;

    // ---- Adapters under the names the engine uses ----
    CRuvo2Data& GetData() { return *GetContext().data; }
    CPaletteEditor* GetPaletteEditor() { return GetContext().paletteEditor; }
    CImageEditor* GetImageEditor() { return GetContext().imageEditor; }
    ISelectorView* GetSelectorView() { return GetContext().selectorView; }

    bool IsFrameNormal() { return GetFrameWindow().IsFrameNormal(); }
    FrameBorders GetFrameBorders() { return GetFrameWindow().GetFrameBorders(); }
    CRect GetFrameRect() { return GetFrameWindow().GetFrameRect(); }
    CRect GetMdiClientRect() { return GetFrameWindow().GetMdiClientRect(); }
    void SetFrameRect(const CRect& rect, bool move) { GetFrameWindow().SetFrameRect(rect, move); }
    std::vector<CRect> GetShownFloatingPanelRects();

    void BeginWaitCursor();
    void EndWaitCursor();
    void SetCursorPositionText(const std::string& text);

    void UpdateDocumentTitle();
    void BackupDocument();

    // Published as notifications: the view rectangle (zoom, scroll, size;
    // the zoom combo boxes follow it), pixels in an image rectangle, layers
    // and pages with a scope (0 the edit element, 1 the edit and selected
    // ones, 2 all).
    void RefreshLayerThumbnails(int scope);
    void RefreshPageThumbnails(int scope);
    // While held (the last push said false), pixel and view-rectangle
    // notifications of this view are not published.
    void PushNavigatorRedraw(bool enable);
    void PopNavigatorRedraw();
    void NavigatorRedrawImageRect(const CRect& rect);
    void NavigatorTrackViewRect();
    // The view rectangle after a step scroll that moved the view by delta.
    void NavigatorViewScrolled(const CSize& delta);

    IPalettePanel* GetPalettePanel();
    bool LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes);
    std::string GetRegisteredPalettePath(int number);
    void RefreshCaptureOutline(CCaptureOutline& outline, bool force);
    // Reads nothing without an image loader.
    ISimpleImageLoader& GetImageLoader();
    void FillChipBaseIndices(uint8_t* buffer, const CRect& rect, const CPage& page, uint8_t noPalette);
    void EnsureLayerVisible(int layerIndex);
    void ChangeEditLayer(int layerIndex);
    CImageEditor* GetFillTexture();
    IGradationRenderer* GetGradationRenderer();

    bool IsToolMovingSelection();
    void DrawToolOverlay(int x, int y, int w, int h, bool mainGridShown);
    bool GetToolAnimatedOverlayRect(CRect& rect);
    void PassTimerToTool(unsigned id, uintptr_t argument);

    int GetInitWindowRectMode() { return GetValues().initWindowRectMode; }
    CRect GetSavedWindowRect() { return GetValues().savedWindowRect; }
    // Edit unit 1 or 2.
    CSize GetEditUnit(int which) { return which == 2 ? GetValues().editUnit2 : GetValues().editUnit; }
    bool GetScrollWithoutCapture() { return GetValues().scrollWithoutCapture; }
    const CImageLine& GetSelectionLineStyle(bool moving) {
        return moving ? GetValues().movingLine : GetValues().normalLine;
    }
    const IScreenTone* GetScreenTone() { return GetValues().screenTone; }

private:
    void Publish(ChangeKind kind, ChangeScope scope = ChangeScope::edit, const CRect& rect = CRect(),
                 const CSize& scrolled = CSize());
    template <class Service>
    Service* Find(Service* EditorServices::*member) {
        const EditorServices* services = GetContext().services;
        return services ? services->*member : nullptr;
    }
};

// The registry of open views, as the shared grid switches need it.
class IViewRefresher {
public:
    virtual ~IViewRefresher() = default;
    // Every view updates its scroll bars and redraws.
    virtual void RefreshAllViews() = 0;
};
