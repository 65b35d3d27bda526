#pragma once
// The blur tool ("ぼかし"): blurs ("通常") or smudges ("こする") the pixels
// under the pen along the mouse path. A blur reads the layer as it was
// before the stroke, so one stroke blurs a pixel once however often it
// passes; a smudge carries the paint picked up at the press along. The
// engine's work bitmaps live while the tool is the tool of the active view.
//
// Sub-modes: 0 left stroke, 2 to 5 the base's right-button drags (the right
// button never blurs).
#include "view/CImageToolDraw.h"

class CImageToolDrawBlur : public CImageToolDraw {
public:
    enum : uint8_t { kModeBlur = 0, kModeSmudge = 1 };

    explicit CImageToolDrawBlur(CRuvo2View* view = nullptr) : CImageToolDraw(view) {}

    // "ImageTool\DrawBlur.ini".
    static void ExchangeSettings(bool save);
    // "BlurMode": 0 "通常", 1 "こする"; any other value blurs nothing.
    static uint8_t GetBlurMode();
    static void SetBlurMode(uint8_t mode);

    int GetToolIndex() const override { return kToolDrawBlur; }
    PenSettings* GetPenSettings() override;
    void SetPenSize(int size) override;
    void SetPenShape(int shape) override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override { ApplyToolPen(); }
    void Activate(bool active) override;
    void OnViewActivated() override { PrepareWorkBitmaps(); }
    void OnDitheringToggled() override { PrepareWorkBitmaps(); }
    void OnLButtonDblClk(const ToolMouseEvent& event) override { OnLButtonDown(event); }
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // The engine's work bitmaps at this tool's pen size (freed first).
    void PrepareWorkBitmaps();
    void FreeWorkBitmaps();

private:
    void BlurSegment(CPoint from, CPoint to, bool includeStart);

    CPoint m_last;
};
