#pragma once
// What the engine and the palette editor of a view ask of that view and of
// the windows around it (frame, status bar, panels, position navigator,
// current tool). The editing view implements it; tests pass a recording one.
// Frame-window rectangles are in MDI-client coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CDibSection;
class CImageEditor;
struct CCaptureOutline;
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

class IImageEditorHost {
public:
    virtual ~IImageEditorHost() = default;

    // The view's document data and its other parts.
    virtual CRuvo2Data& GetData() = 0;
    virtual CPaletteEditor* GetPaletteEditor() = 0;
    virtual CImageEditor* GetImageEditor() = 0;
    virtual ISelectorView* GetSelectorView() = 0;

    // The view's window.
    virtual CSize GetClientSize() = 0;
    // Neither maximised nor minimised.
    virtual bool IsFrameNormal() = 0;
    virtual IScrollBarWindow& GetScrollBars() = 0;
    // Copies that client rectangle of the screen bitmap (same coordinates)
    // to the window; with validate the whole window is then valid.
    virtual void BlitScreen(const CDibSection& screen, const CRect& clientRect, bool validate) = 0;
    virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;

    // The view's frame window.
    virtual FrameBorders GetFrameBorders() = 0;
    virtual CRect GetFrameRect() = 0;
    virtual CRect GetMdiClientRect() = 0;
    virtual std::vector<CRect> GetShownFloatingPanelRects() = 0;
    // Sizes the frame (no activation, no Z-order change); with move also
    // places it at the rectangle's top-left.
    virtual void SetFrameRect(const CRect& rect, bool move) = 0;

    // Mouse cursor and capture.
    virtual bool IsCursorInView() = 0;
    virtual CPoint GetCursorClientPos() = 0;
    virtual void SetCursorClientPos(CPoint point) = 0;
    // Sets the cursor to its own position so that its shape updates.
    virtual void NudgeCursor() = 0;
    virtual MouseCapture GetMouseCapture() = 0;
    // The application's wait cursor around a long operation.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Main frame and panels.
    virtual void SetCursorPositionText(const std::string& text) = 0;  // status-bar pane 1
    virtual void UpdateDocumentTitle() = 0;
    // Selects the zoom table index in the zoom combo boxes.
    virtual void SelectZoomIndex(int index) = 0;
    // Scope 0 the edit layer, 1 the edit and selected layers, 2 all.
    virtual void RefreshLayerThumbnails(int scope) = 0;
    virtual void RefreshPageThumbnails(int scope) = 0;
    // Timer 105: one automatic backup of the view's document.
    virtual void BackupDocument() = 0;
    // None while the palette panel is not there.
    virtual IPalettePanel* GetPalettePanel() = 0;
    // The palettes of a palette file (a path beginning with "ruvo2:" names
    // one shipped with the program); the reader shows its own messages.
    // False when none was read.
    virtual bool LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) = 0;
    // The file of a registered palette; empty for an unknown number.
    virtual std::string GetRegisteredPalettePath(int number) = 0;

    // Position navigator.
    virtual void PushNavigatorRedraw(bool enable) = 0;
    virtual void PopNavigatorRedraw() = 0;
    virtual void NavigatorRedrawImageRect(const CRect& rect) = 0;
    virtual void NavigatorTrackViewRect() = 0;
    virtual void NavigatorSetViewRect(bool redraw) = 0;

    // The view's current tool.
    virtual bool IsToolMovingSelection() = 0;
    virtual void DrawToolOverlay(int x, int y, int w, int h, bool mainGridShown) = 0;
    // Draws the tool's next overlay phase; false when it has no animation.
    virtual bool GetToolAnimatedOverlayRect(CRect& rect) = 0;
    virtual void PassTimerToTool(unsigned id, uintptr_t argument) = 0;

    // Settings of the view and its tools.
    // "InitWindowRect" and "SaveWindowRect".
    virtual int GetInitWindowRectMode() = 0;
    virtual CRect GetSavedWindowRect() = 0;
    // Edit unit 1 ("EditUnitCX", "EditUnitCY") or 2 ("EditUnit2CX", ...).
    virtual CSize GetEditUnit(int which) = 0;
    // "ScrollWOCap"
    virtual bool GetScrollWithoutCapture() = 0;
    virtual const CImageLine& GetSelectionLineStyle(bool moving) = 0;
    // None when there is no screen tone.
    virtual const IScreenTone* GetScreenTone() = 0;
    // Each pixel of the buffer rectangle (clipped to the page) gets the first
    // index of its chip's palette; noPalette for chips without one.
    virtual void FillChipBaseIndices(uint8_t* buffer, const CRect& rect, const CPage& page,
                                     uint8_t noPalette) = 0;

    // Capture and onion skin.
    // Rebuilds the outline of the capture rectangles on the edit page; without
    // force only when the page or its size changed, and never redraws.
    virtual void RefreshCaptureOutline(CCaptureOutline& outline, bool force) = 0;
    // Reads picture files for the onion skin's image mode.
    virtual ISimpleImageLoader& GetImageLoader() = 0;

    // Picking the edit layer under the cursor and the fill tool's options;
    // the view without a layer list or fill options keeps these defaults.
    // Scrolls the layer list so that the layer's row shows.
    virtual void EnsureLayerVisible(int /*layerIndex*/) {}
    // Makes the layer of the current page the edit layer through the view's
    // undo manager (one undoable step; failures shown by the manager).
    virtual void ChangeEditLayer(int /*layerIndex*/) {}
    // The engine of the view chosen as the fill's texture ("テクスチャ"), or none.
    virtual CImageEditor* GetFillTexture() { return nullptr; }
    // The gradation renderer of the fill, or none.
    virtual IGradationRenderer* GetGradationRenderer() { return nullptr; }
};

// The registry of open views, as the shared grid switches need it.
class IViewRefresher {
public:
    virtual ~IViewRefresher() = default;
    // Every view updates its scroll bars and redraws.
    virtual void RefreshAllViews() = 0;
};
