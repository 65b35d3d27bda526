#pragma once
// The selection tools that choose pixels by colour, judged on the image
// "JudgeLayer" names: the colour-area tool ("同色領域の選択") selects the
// 4-connected area of exactly the clicked pixel's value; the colour tool
// ("色の選択") selects every pixel whose colour lies under its stroke. Both
// hand their own mask to the commit, so "SelectFilter" does not apply.
#include <vector>

#include "view/CImageToolSelect.h"

class CImageToolSelectAuto : public CImageToolSelect {
public:
    explicit CImageToolSelectAuto(CRuvo2View* view = nullptr) : CImageToolSelect(view) {}

    // "ImageTool\SelectAuto.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolSelectAuto; }
    int GetZoneCursorIndex(int zone) override { return zone + 36; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // The area under the cursor becomes the pending mask and the outline.
    bool BuildAreaMask(bool outsidePress);

protected:
    void BeginShape(int zone) override;
    void ContinueShape() override {}
    void StartShapeFromPress() override;
    void CancelShape() override;
    void CommitShape(int zone, bool merge) override;
    bool StartsShapeByDrag() const override { return false; }

private:
    std::vector<uint8_t> m_pending;
    CRect m_pendingRect;
};

class CImageToolSelectColor : public CImageToolSelect {
public:
    explicit CImageToolSelectColor(CRuvo2View* view = nullptr) : CImageToolSelect(view) {}

    // "ImageTool\SelectColor.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolSelectColor; }
    int GetZoneCursorIndex(int zone) override { return zone + 40; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void OnLButtonDblClk(const ToolMouseEvent&) override {}
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

protected:
    void BeginShape(int zone) override;
    void ContinueShape() override;
    void StartShapeFromPress() override;
    void CommitShape(int zone, bool merge) override;

private:
    CPoint StrokePoint(CPoint p) const;
    void AddSegment(CPoint from, CPoint to, bool includeStart);

    CPoint m_last;
};
