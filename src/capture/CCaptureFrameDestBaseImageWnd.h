#pragma once
// The image pane of the destination windows: animation frames composed from
// their parts at their destination positions on a canvas rectangle, with
// onion frames, centre lines through destination (0, 0), bound boxes of the
// edited elements and a rubber band. Derived panes decide the canvas, which
// frames are drawn and where their zoom record lives; this base owns the
// display settings, the frame buffer and the painting.
//
// Destination coordinates are the documents' positions; canvas coordinates
// are destination coordinates minus the canvas's top-left corner (they are
// the image coordinates of CGeneralImageWnd and address the frame buffer).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/CCaptureFrameDestWndInfo.h"
#include "view/CGeneralImageWnd.h"

class CFrameCoordinateSystem;
class CImageEditor;
class CRuvo2Palette;

// What composing one part needs, whichever document it comes from.
struct DestPartSource {
    CImageEditor* engine = nullptr;
    const uint8_t* pixels = nullptr;  // top-left pixel of the source rectangle
    int rowLength = 0;
    CSize size;  // of the source rectangle
    CPoint dest;
    int invert = 0;
    int rotate = 0;
    int blend = 0;
    int alpha = 100;
    bool transparent = false;
    const CRuvo2Palette* palette = nullptr;
};

class CCaptureFrameDestBaseImageWnd : public CGeneralImageWnd {
public:
    enum ToolKind : int { kToolMove = 1, kToolRoupe = 2, kToolPalm = 3 };

    // What both panes ask of the window around them; unset ones do nothing.
    struct PaneHooks {
        // The lists show a new selection or the live positions of a drag.
        std::function<void()> listsChanged;
        // The title follows the zoom and the mode.
        std::function<void()> titleChanged;
        // Status bar text of a drag (unset: the status bar's message pane).
        std::function<void(const std::string&)> status;
        // A drag of the move tool ended, kept or cancelled.
        std::function<void()> dragEnded;
    };
    // The display settings and their defaults (a new installation).
    struct Settings {
        bool visiblePrev2Frame = false;
        bool visiblePrev1Frame = true;
        bool visibleNext1Frame = false;
        uint32_t bgColor = 0xFFFFFF;  // COLORREF 0x00BBGGRR
        bool visibleCenterline = true;
        uint32_t centerline = 0x0000FF;
        uint32_t boundBoxColor = 0x00FFFF;
        bool fixedCanvas = false;
        CRect fixedCanvasRect{0, 0, 256, 256};
        bool onionskin = false;
    };
    // Beyond this many canvas pixels no frame buffer is made: the pane shows
    // its background only.
    static constexpr int64_t kMaxCanvasPixels = int64_t(64) * 1024 * 1024;

    CCaptureFrameDestBaseImageWnd();
    ~CCaptureFrameDestBaseImageWnd() override;

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }

    // ---- What derived panes provide ----
    virtual CCaptureFrameDestWndInfo& GetWndInfo() = 0;
    virtual const CCaptureFrameDestWndInfo& GetWndInfo() const = 0;
    virtual CRect GetCanvasRect() const = 0;
    virtual const PaneHooks& GetPaneHooks() const = 0;
    // The pane's move tool.
    virtual std::unique_ptr<CGeneralImageTool> MakeMoveTool() = 0;
    virtual void RenderFrames(bool /*paint*/) {}
    // The frame buffer into the back buffer, then the bound boxes.
    virtual void BlitCanvas();

    // ---- CGeneralImageWnd ----
    int GetZoomFactor() const override { return GetWndInfo().zoom; }
    void SaveZoomState(int level, CPoint scroll) override;
    bool GetSavedZoomState(int& level, CPoint& scroll) const override;
    ScrollBarState& HScroll() override { return GetWndInfo().hScroll; }
    ScrollBarState& VScroll() override { return GetWndInfo().vScroll; }
    CSize GetImageSize() const override;
    bool HasImage() const override { return true; }
    void RebuildBackBuffer() override;
    void Render(bool paint) override { Redraw(paint, true); }
    void PaintToScreen(IImagePaintTarget& target) override;
    void FreeBackBuffer() override;

    // ---- Drawing ----
    // The frame buffer into the back buffer (recomposed first when it had to
    // be made anew) and, with paint, a repaint of the window.
    void Redraw(bool paint, bool overlay);
    // After the data or the layout changed.
    virtual void Refresh();
    // True when the frame buffer was made anew (its contents undefined).
    bool EnsureCanvasBuffer();
    void FillBackground();
    void DrawBoundBox(CRect rect);
    // Where destination (0, 0) lies in canvas coordinates.
    CPoint GetCanvasOrigin() const;
    const std::vector<uint8_t>& GetFrameBuffer() const { return m_frameBuffer; }
    CSize GetFrameBufferSize() const { return m_frameBufferSize; }

    // ---- The rubber band (canvas coordinates; empty for none) ----
    const CRect& GetBandRect() const { return m_band; }
    void SetBandRect(const CRect& rect) { m_band = rect; }
    void DrawBand();
    void FlushDirtyRect();

    // ---- The move tool and the window around ----
    // Kinds 1 move, 2 loupe, 3 hand; nothing for the kind in use or any other.
    void SetToolKind(int kind);
    int GetToolKind() const;
    // "EnableEditUnit", "EnableEditUnit2": snapping of the move tool.
    bool& EnableEditUnit() { return m_editUnit1; }
    bool& EnableEditUnit2() { return m_editUnit2; }
    bool EnableEditUnit() const { return m_editUnit1; }
    bool EnableEditUnit2() const { return m_editUnit2; }
    CSize GetDestEditUnit() const;
    void ShowStatus(const std::string& text) const;
    void NotifyListsChanged() const;
    // One dot on what the pane's mode moves; one undo step.
    virtual void Nudge(int dx, int dy) = 0;

    // ---- Settings ----
    // Section "General" of the window's file; FixedCanvas and
    // FixedCanvasRect only when loading (they are written when they change).
    void ExchangeSettings(const std::string& iniName, bool save);
    void SetFixedCanvas(const std::string& iniName, bool on);
    // The fixed-screen dialog's result: the centre switch and the rectangle
    // are written at once.
    void SetFixedCanvasRect(const std::string& iniName, const CRect& rect, bool centred);

    // ---- Shared steps of the derived RenderFrames ----
    // Frames of n, current c, as the onion switches ask: fn(index, onion) in
    // drawing order (earlier ones lie under later ones).
    void ForEachOnionFrame(int n, int c, const std::function<void(int, bool)>& fn) const;
    static void OnionOrder(int n, int c, bool prev2, bool prev1, bool next1, const std::function<void(int, bool)>& fn);
    // The opacity a part is drawn with.
    static int PartOpacity(int alpha, bool onion, bool onionskin);
    // One part into the frame buffer; framePos in destination coordinates.
    void ComposePart(const DestPartSource& part, CPoint framePos, bool onion, const CFrameCoordinateSystem& system);

private:
    void PaintCenterlineMargins(IImagePaintTarget& target) const;
    void PaintBand(IImagePaintTarget& target) const;

    Settings m_settings;
    std::vector<uint8_t> m_frameBuffer;
    CSize m_frameBufferSize;
    bool m_hasFrameBuffer = false;
    CRect m_band;
    bool m_editUnit1 = false;
    bool m_editUnit2 = false;
};

// 0x00BBGGRR as a screen pixel.
RGBTRIPLE ColorRefToTriple(uint32_t color);
// "FixedCanvasRect" as read: normalised, at least one pixel each way and
// within the coordinate limits.
CRect NormaliseFixedCanvasRect(const CRect& rect);
