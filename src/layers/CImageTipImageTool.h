#pragma once
// The chip painting tools of the chip image window: the free curve paints
// the chip under the pointer with the dialog's current number, the filled
// rectangle fills every chip between the press and the pointer. A release
// commits the stroke to the working map's committed copy; a right press
// during the stroke restores it. A right press otherwise picks the chip's
// number as the current one.
#include <memory>

#include "view/CGeneralImageTool.h"

class CImageTipImageWnd;
class CImageTipPaletteMap;

class CImageTipImageTool : public CGeneralImageTool {
public:
    CImageTipImageTool(CImageTipImageWnd* window, int toolId);

    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseLeave() override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }

protected:
    CImageTipImageWnd* Window() const;
    CImageTipPaletteMap* Map() const;
    // The stroke's chips back from the committed map.
    virtual CRect CancelStroke() = 0;
    void Hover(CPoint point);
};

class CImageTipImageToolFreeCurve : public CImageTipImageTool {
public:
    explicit CImageTipImageToolFreeCurve(CImageTipImageWnd* window);
    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;

protected:
    CRect CancelStroke() override;

private:
    void Paint(CPoint chip);
    CRect m_changed;
};

class CImageTipImageToolFullRectangle : public CImageTipImageTool {
public:
    explicit CImageTipImageToolFullRectangle(CImageTipImageWnd* window);
    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;

protected:
    CRect CancelStroke() override;

private:
    void Fill(CPoint start, CPoint end);
    CPoint m_start;
    CPoint m_end;
    CRect m_filled;
};

// The tool of that id (0 loupe, 1 hand, 2 free curve, 3 filled rectangle).
std::unique_ptr<CGeneralImageTool> CreateImageTipTool(CImageTipImageWnd* window, int id);
