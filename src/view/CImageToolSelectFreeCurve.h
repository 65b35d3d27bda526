#pragma once
// The free selection tool ("自由選択"): the drag traces a free-hand curve
// that the release closes back to its start and commits as the area it
// encloses.
#include "view/CImageToolSelect.h"

class CImageToolSelectFreeCurve : public CImageToolSelect {
public:
    explicit CImageToolSelectFreeCurve(CRuvo2View* view = nullptr) : CImageToolSelect(view) {}

    // "ImageTool\SelectFreeCurve.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolSelectFreeCurve; }
    int GetZoneCursorIndex(int zone) override { return zone + 32; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

protected:
    void BeginShape(int zone) override;
    void ContinueShape() override;
    void StartShapeFromPress() override;
    void FinishShape() override;

private:
    CPoint CurvePoint(CPoint p) const;
    void AddSegment(CPoint from, CPoint to, bool includeStart, bool redraw);

    CPoint m_last;
    CPoint m_first;
};
