#pragma once
// The picture area of the animation player: it holds the frame source being
// played (not owned), composes its frames onto a canvas of its own, keeps the
// saved canvas the after-display mode 3 needs, and shows the canvas once or
// tiled (plain or diamond tiles), mirrored when asked, on a background colour
// or a repeated background image, with an optional centre line through the
// frame origin. Zoom and scroll live in the source's display state, so every
// source keeps its own view.
//
// A canvas larger than the player's pixel limit, or one that cannot be
// allocated, is not made: the window then shows its empty state.
#include <functional>
#include <vector>

#include "view/CGeneralImageWnd.h"

class CFrameSource;

class CAnimationPlayerImageWnd : public CGeneralImageWnd {
public:
    enum : int { kToolPlaceholder = 0, kToolStep = 1, kToolLoupe = 2, kToolHand = 3 };
    enum : uint8_t { kTileNormal = 0, kTileDiamond = 1 };

    CAnimationPlayerImageWnd();
    ~CAnimationPlayerImageWnd() override;

    // What the window asks of the player: whether it is shown, the step
    // tool's next and previous frame, a title or counter refresh.
    struct Callbacks {
        std::function<bool()> isShown;
        std::function<void(bool next)> step;
        std::function<void()> sourceChanged;
    };
    void SetCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    void SetSource(CFrameSource* source);
    void ClearSource();
    CFrameSource* GetSource() const { return m_source; }
    // Composes the current frame and, when asked, shows it.
    void RenderFrame(bool paint);
    void ClearCanvas();
    void RestoreSavedCanvas();
    // Brings the view up to date after the player was shown again.
    void Refresh();
    void SetToolById(int id);
    int GetToolId() const;

    // ---- Display options ----
    void SetBackgroundColor(uint32_t colorRef);
    uint32_t GetBackgroundColor() const { return m_backColor; }
    void SetTiles(bool on);
    bool GetTiles() const { return m_tiles; }
    void SetTileKind(uint8_t kind);
    uint8_t GetTileKind() const { return m_tileKind; }
    void SetTileCounts(int across, int down);
    CSize GetTileCounts() const { return m_tileCounts; }
    void SetCenterLine(bool on);
    bool GetCenterLine() const { return m_centerLine; }
    void SetCenterLineColor(uint32_t colorRef);
    uint32_t GetCenterLineColor() const { return m_centerLineColor; }
    void SetFlips(bool leftRight, bool upDown);
    bool GetFlipLeftRight() const { return m_flipLeftRight; }
    bool GetFlipUpDown() const { return m_flipUpDown; }
    // A packed 24-bit image repeated behind the frames; an empty one is none.
    void SetBackgroundImage(std::vector<uint8_t> pixels, CSize size);
    bool HasBackgroundImage() const { return !m_backImage.empty(); }
    void SetBackgroundImageOn(bool on);
    bool GetBackgroundImageOn() const { return m_backImageOn; }

    // ---- Read back (tests, the frames-to-pages command) ----
    const uint8_t* GetCanvas() const { return m_canvas.empty() ? nullptr : m_canvas.data(); }
    // The canvas as shown: after the flips and the diamond tile.
    const uint8_t* GetShownCanvas() const;
    CSize GetCanvasSize() const { return m_canvasSize; }
    CPoint GetCanvasOrigin() const { return m_origin; }

    // ---- CGeneralImageWnd ----
    void RebuildBackBuffer() override;
    void SetZoomFactor(int level) override;
    int GetZoomFactor() const override;
    void SaveZoomState(int level, CPoint scroll) override;
    bool GetSavedZoomState(int& level, CPoint& scroll) const override;
    ScrollBarState& HScroll() override;
    ScrollBarState& VScroll() override;
    CSize GetImageSize() const override { return m_imageSize; }
    bool HasImage() const override { return m_source != nullptr; }
    bool IsReady() const override;
    void Render(bool paint) override;
    void PaintToScreen(IImagePaintTarget& target) override;

private:
    bool DiamondTiles() const { return m_tiles && m_tileKind == kTileDiamond; }
    bool Flipped() const { return m_flipLeftRight || m_flipUpDown; }
    CSize TiledImageSize() const;
    void FreeBuffers();
    void EnsureBuffers();
    void ApplyFlips();
    void UpdateScrollBarsHeld();
    void RenderTiledBuffer();
    void DrawBackBuffer();
    void ReportRenderFailure();

    Callbacks m_callbacks;
    // The source has a picture to show but no canvas could be made for it.
    bool m_canvasFailed = false;
    // A failure is reported once, until a picture is drawn again.
    bool m_renderFailureReported = false;
    std::unique_ptr<CGeneralImageTool> m_parkedTool;
    uint32_t m_backColor = 0xFFFFFF;
    bool m_tiles = false;
    uint8_t m_tileKind = kTileNormal;
    CFrameSource* m_source = nullptr;
    std::vector<uint8_t> m_canvas, m_mirrored, m_savedCanvas, m_mask, m_savedMask, m_mirroredMask, m_diamond;
    CSize m_canvasSize;
    CSize m_imageSize;
    CSize m_tileCounts{4, 4};
    bool m_centerLine = false;
    uint32_t m_centerLineColor = 0x0000FF;
    CPoint m_origin;
    bool m_backImageOn = false;
    std::vector<uint8_t> m_backImage;
    CSize m_backImageSize;
    bool m_flipLeftRight = false;
    bool m_flipUpDown = false;
    // The records a pane without a source points its scroll bars at.
    ScrollBarState m_idleH, m_idleV;
};
