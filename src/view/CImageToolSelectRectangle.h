#pragma once
// The rectangle selection tool ("矩形選択"): the drag's diagonal spans a
// rectangle (rounded by "CornerRadius"), traced into the view engine's
// selector and committed on release by the zone's combine operation. The
// ellipse tool (CImageToolSelectCircle) traces the inscribed ellipse the
// same way.
#include "view/CImageToolSelect.h"

class CShape;

class CImageToolSelectRectangle : public CImageToolSelect {
public:
    explicit CImageToolSelectRectangle(CRuvo2View* view = nullptr) : CImageToolSelect(view) {}

    // "ImageTool\SelectRectangle.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolSelectRectangle; }
    int GetZoneCursorIndex(int zone) override { return zone + 20; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void SetCornerRadius(int radius) override;
    // The rounding of the selection's corners, kept apart from the drawing tools'.
    static int GetCornerRadius();
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // The outline of the shape between the two corners, after clamping,
    // square, centre start and edit units.
    void UpdateOutline(CPoint first, CPoint second);

protected:
    void BeginShape(int zone) override;
    void ContinueShape() override { UpdateOutline(m_pressImage, GetCursorImagePos()); }
    void StartShapeFromPress() override { UpdateOutline(m_pressImage, GetCursorImagePos()); }
    bool ShapeKeyStateChanged() override;
    // The shape traced and its rounding.
    virtual CShape& PrepareShape();

private:
    CPoint m_first;
    CPoint m_second;
    bool m_square = false;
    CSize m_unit{1, 1};
};

class CImageToolSelectCircle : public CImageToolSelectRectangle {
public:
    explicit CImageToolSelectCircle(CRuvo2View* view = nullptr) : CImageToolSelectRectangle(view) {}

    // "ImageTool\SelectCircle.ini".
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolSelectCircle; }
    int GetZoneCursorIndex(int zone) override { return zone + 24; }
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void SetCornerRadius(int) override {}
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

protected:
    CShape& PrepareShape() override;
};
