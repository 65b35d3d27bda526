#pragma once
// The chip image window of the chip palette dialog: a page shown through the
// view's engine with the chip grid and, on every assigned chip, its chip
// palette number on a coloured label (the labels are drawn by the window's
// widget from GetLabels). The chips are the dialog's working map. Its tools
// paint chips along a stroke or fill a rectangle of chips.
#include <array>
#include <functional>
#include <vector>

#include "engine/CImageLine.h"
#include "view/CGeneralImageWnd.h"

class CImageTipPaletteMap;
class CRuvo2View;

class CImageTipImageWnd : public CGeneralImageWnd {
public:
    enum ToolId : int { kToolRoupe = 0, kToolPalm = 1, kToolFreeCurve = 2, kToolFullRectangle = 3 };

    struct Label {
        CRect chip;  // client pixels the label is clipped to
        int number;
    };

    CImageTipImageWnd();

    // Opens where the view stands: its zoom and scroll position.
    void Attach(CRuvo2View* view, int pageIndex, CImageTipPaletteMap* map);
    CRuvo2View* GetView() const { return m_view; }
    CImageTipPaletteMap* GetMap() const { return m_map; }
    void SelectTool(int id);
    int GetToolId() const;

    bool& ShowGrid() { return m_showGrid; }
    bool& ShowNumbers() { return m_showNumbers; }
    CImageLine& GridLine() { return m_gridLine; }
    void SetNumberColors(int number, const RGBTRIPLE& background, const RGBTRIPLE& text);
    void GetNumberColors(int number, RGBTRIPLE& background, RGBTRIPLE& text) const;
    // "Dialog\Image\TipPalette.ini".
    void ExchangeSettings(bool save);
    // The pointer over an image point, or leaving (the dialog's hovered entry).
    void SetOnHover(std::function<void(CPoint, bool)> onHover) { m_onHover = std::move(onHover); }
    void Hover(CPoint imagePoint, bool leaving) {
        if (m_onHover) m_onHover(imagePoint, leaving);
    }
    // A chip's number picked with the right button becomes the dialog's
    // current number (without a dialog, the map's).
    void SetOnPick(std::function<void(int)> onPick) { m_onPick = std::move(onPick); }
    void PickNumber(int number);
    // Every new zoom, whoever set it: loupe, wheel, keys or commands.
    void SetOnZoomChanged(std::function<void()> changed) { m_onZoomChanged = std::move(changed); }

    // The chips of the rectangle (in chips) drawn again.
    void RedrawChips(const CRect& chips);
    // The labels of the visible assigned chips; none below zoom 1.
    std::vector<Label> GetLabels() const;
    // The chip under a client point, clamped to the map.
    CPoint ChipFromPoint(CPoint client) const;

    // ---- CGeneralImageWnd ----
    void SetZoomFactor(int level) override;
    int GetZoomFactor() const override { return m_zoom; }
    ScrollBarState& HScroll() override { return m_hScroll; }
    ScrollBarState& VScroll() override { return m_vScroll; }
    CSize GetImageSize() const override;
    bool HasImage() const override { return m_view != nullptr; }
    void RebuildBackBuffer() override;
    void Render(bool paint) override;
    void PaintToScreen(IImagePaintTarget& target) override;

private:
    void RenderRect(CRect rect);
    void DrawGrid(const CRect& rect);

    CRuvo2View* m_view = nullptr;
    int m_pageIndex = 0;
    CImageTipPaletteMap* m_map = nullptr;
    int m_zoom = 1;
    ScrollBarState m_hScroll;
    ScrollBarState m_vScroll;
    bool m_showGrid = true;
    bool m_showNumbers = true;
    CImageLine m_gridLine;
    std::array<RGBTRIPLE, 16> m_background;
    std::array<RGBTRIPLE, 16> m_text;
    std::function<void(CPoint, bool)> m_onHover;
    std::function<void(int)> m_onPick;
    std::function<void()> m_onZoomChanged;
};

// The default label colours of a number (the presets of its settings).
void GetDefaultNumberColors(int number, RGBTRIPLE& background, RGBTRIPLE& text);
