#pragma once
// Prints copies of the captured selection (or of the whole page) of the
// target layers wherever the user clicks. A live preview, drawn into the
// layers themselves and taken out again before any command runs, follows
// the cursor from view to view; each click is one history step.
#include <cstdint>
#include <memory>

#include "view/CImageToolSelect.h"

class CStampShareInfo;
class CUndoRedoImageStamp;

class CImageToolStamp : public CImageToolSelect {
public:
    explicit CImageToolStamp(CRuvo2View* view = nullptr);
    ~CImageToolStamp() override;

    // "ImageTool\DrawStamp.ini".
    static void ExchangeSettings(bool save);
    // Where the stamp sits by the cursor without an edit unit: 0 its top-left
    // pixel there, 1 centred, 2 its bottom-right pixel there.
    static void SetAnchor(uint8_t anchor);
    static uint8_t GetAnchor();
    // The object every instance shares; none while no instance exists.
    static CStampShareInfo* GetShareInfo();

    bool HasUnfinishedOperation() override { return true; }
    int GetToolIndex() const override { return kToolStamp; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    bool IsMovingSelection() override { return false; }
    void OnLButtonDblClk(const ToolMouseEvent& event) override { OnLButtonDown(event); }
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent&) override {}
    void OnMouseMove(const ToolMouseEvent& event) override;
    void Activate(bool on) override;
    void OnSetCursor() override;
    void OnDitheringToggled() override;
    void OnColorsChanged(int flag, int flags) override;
    void DrawOverlay(int x, int y, int w, int h, bool mainGridShown) override;
    bool OnBlinkTimer(CRect& rect) override;
    bool OnModifierKeyChanged(unsigned key) override;
    void FinishOperation() override;
    // The preview lies in the layers under the cursor: a pick reads beneath it.
    void HideCursorPreview() override;
    void CollectPreview(CToolPreview& preview) override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    void CaptureStamp();
    bool PrepareStampImages();
    bool CheckStampLayerCount();
    void ShowStampPreview();
    void HideStampPreview(CRect& rect, bool redraw);
    void StampAtPreview();
    // After a flip or the random switch changed: render the stamp again.
    void RefreshStamp();
    void OnRandomEffectToggled(bool on);

protected:
    void BeginShape(int) override {}
    void ContinueShape() override {}
    void StartShapeFromPress() override {}

private:
    // The stamp's images through its mask into the layers at rect.
    void TransferStamp(const CRect& rect);
    void TakeBackPending();

    std::unique_ptr<CUndoRedoImageStamp> m_pending;
    CSize m_previewUnit{1, 1};
};
