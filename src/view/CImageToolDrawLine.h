#pragma once
// The line tool ("直線"): a straight line from the press point to the
// cursor, previewed in the layer while dragging and committed on release.
// The line can be held to 45 degrees ("図形・位置補正"), snapped to the edit
// unit, drawn in equal runs ("LineAlign"), in steps ("段"), dashed ("破線")
// or anti-aliased (replacing the one-dot preview on release).
//
// Sub-modes: 0 left drag, 1 right drag in the background colour, 2 to 5
// the base's right-button drags.
#include "view/CImageToolDraw.h"

class CShapeLine;

class CImageToolDrawLine : public CImageToolDraw {
public:
    // Option-bar controls.
    enum : int {
        kAntialiasCheck = OptionBarIds::kAntialiasCheck,
        kCombineCheck = OptionBarIds::kCombineCheck,
        kLineAlignCheck = OptionBarIds::kLineAlignCheck,
    };

    explicit CImageToolDrawLine(CRuvo2View* view = nullptr) : CImageToolDraw(view) {}

    // "ImageTool\DrawLine.ini".
    static void ExchangeSettings(bool save);
    // Option bar "アンチエイリアス": not stored, off at every start.
    static bool IsAntialias();
    // Option bar "可視レイヤと合成": anti-aliased pixels take the colours of
    // the visible layers; not stored.
    static bool& CombineWithVisibleLayers();

    int GetToolIndex() const override { return kToolDrawLine; }
    bool ShowsPenPoint() override { return true; }
    bool DrawWithRightButton(const ToolMouseEvent& event) override;
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    PenSettings* GetPenSettings() override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override;
    void Activate(bool active) override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    bool OnModifierKeyChanged(unsigned key) override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // Check 216; the "LineAlign" check 33089 calls ApplyLineOptionState with
    // the current anti-aliasing.
    void SetAntialias(bool on);
    void ApplyLineOptionState(bool antialias);

    bool IsPreviewShown() const { return m_previewShown; }
    CPoint GetPreviewStart() const { return m_previewStart; }
    CPoint GetPreviewEnd() const { return m_previewEnd; }

private:
    void BeginLine(bool background, CPoint start);
    void UpdateLinePreview(CPoint start, CPoint end, bool background);
    CShapeLine& ChooseShape() const;
    void FinishAntialiasedLine(bool background);

    CPoint m_start;
    bool m_previewShown = false;
    CPoint m_previewStart;
    CPoint m_previewEnd;
    // What the last preview used, for the key changes.
    bool m_lastCorrect = false;
    CSize m_lastUnit{1, 1};
};
