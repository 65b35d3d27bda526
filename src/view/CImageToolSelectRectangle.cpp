/*
 * Rectangle and ellipse selection dragged out between two points. UpdateOutline passes both points
 * through clipping, square, centre and edit-unit rules, then replaces the shape in the selector
 * and redraws the old and new areas together. PrepareShape supplies the shape to draw, and the
 * square state and edit unit last used are remembered so that a key change can be noticed. Each
 * tool has its own process-wide settings.
 */
#include "view/CImageToolSelectRectangle.h"

#include <algorithm>

#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

struct ShapeSelectSettings {
    bool enableEditUnit = false;   // "EnableEditUnit"
    bool enableEditUnit2 = false;  // "EnableEditUnit2"
    uint8_t cornerRadius = 0;      // "CornerRadius" (rectangle only)
};

ShapeSelectSettings& RectangleSettings() {
    static ShapeSelectSettings settings;
    return settings;
}

ShapeSelectSettings& CircleSettings() {
    static ShapeSelectSettings settings;
    return settings;
}

// Takes an open file so that the rectangle tool can exchange its corner radius through the same
// object.
void ExchangeUnits(const CIniFile& ini, bool save, ShapeSelectSettings& s) {
    ini.ExchangeBool(save, {}, "EnableEditUnit", s.enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", s.enableEditUnit2);
}

void Layout(std::initializer_list<int> controls) {
    if (CRuvo2ViewManager* views = GetViewManager()) views->GetShell().LayoutOptionBar(controls);
}

}  // namespace

using namespace OptionBarIds;

// ---- Rectangle ----

void CImageToolSelectRectangle::ExchangeSettings(bool save) {
    ShapeSelectSettings& s = RectangleSettings();
    const CIniFile ini("ImageTool\\SelectRectangle.ini");
    ini.ExchangeByte(save, {}, "CornerRadius", s.cornerRadius);
    ExchangeUnits(ini, save, s);
}

std::unique_ptr<CImageTool> CImageToolSelectRectangle::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolSelectRectangle>(&view);
}

void CImageToolSelectRectangle::SetUseEditUnit(bool use) { RectangleSettings().enableEditUnit = use; }
void CImageToolSelectRectangle::SetUseEditUnit2(bool use) { RectangleSettings().enableEditUnit2 = use; }

void CImageToolSelectRectangle::SetCornerRadius(int radius) {
    // Clamped before narrowing to a byte: 300 becomes 255 and -5 becomes 0, whereas a bare cast
    // would turn 300 into 44.
    RectangleSettings().cornerRadius = uint8_t(std::clamp(radius, 0, 255));
}

int CImageToolSelectRectangle::GetCornerRadius() { return RectangleSettings().cornerRadius; }

void CImageToolSelectRectangle::RefreshOptionBar() {
    const int radius = RectangleSettings().cornerRadius;
    if (CRuvo2ViewManager* views = GetViewManager()) views->GetShell().SetOptionBarNumber(kCornerRadiusEdit, radius);
    // The stored radius goes to the shared shape as well as to the edit box, keeping the two in
    // step.
    GetSharedShapes().rectangle.SetCornerRadius(radius);
    CImageToolSelect::RefreshOptionBar();
    const ShapeSelectSettings& s = RectangleSettings();
    RestoreToolEditUnits(s.enableEditUnit, s.enableEditUnit2);
}

void CImageToolSelectRectangle::BuildOptionBar() {
    Layout({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kRangeEffectLabel, kEffectCombo,
            kCornerRadiusLabel, kCornerRadiusEdit, kCornerRadiusSpin, kSelectOperationLabel, kSelectOperationCombo,
            kSelectFilterLabel, kSelectFilterCombo, kEditUnitCheck, kEditUnit2Check, kSquareCheck, kFromCenterCheck,
            kRangeTransparentCheck});
}

CShape& CImageToolSelectRectangle::PrepareShape() {
    CShapeRectangle& rectangle = GetSharedShapes().rectangle;
    // The rectangle object is shared, so the radius is set again each time rather than relied on
    // from an earlier use.
    rectangle.SetCornerRadius(RectangleSettings().cornerRadius);
    return rectangle;
}

void CImageToolSelectRectangle::BeginShape(int zone) {
    GetSelector().Reset();
    // Both corners start at the press, giving a shape of minimal size before the drag begins.
    UpdateOutline(m_pressImage, m_pressImage);
    BeginDrag(kDragLeft, int16_t(zone));
}

bool CImageToolSelectRectangle::ShapeKeyStateChanged() {
    // Compares with the values UpdateOutline stored when it last ran, so it reports true only if a
    // redraw would use a different square mode or unit.
    return IsSquareMode(true) != m_square || GetActiveEditUnit() != m_unit;
}

void CImageToolSelectRectangle::UpdateOutline(CPoint first, CPoint second) {
    if (GetSelectToolSettings().selectClip) {
        first = ClampToImage(first);
        second = ClampToImage(second);
    }
    // Stored before the early return below, so that ShapeKeyStateChanged compares with the current
    // state even when the corners stay the same.
    m_square = IsSquareMode(true);
    if (m_square) ConstrainToSquare(first, second);
    if (GetImageToolSettings().fromCenter) MirrorStartAboutCenter(first, second);
    m_unit = GetActiveEditUnit();
    // A unit of 1 x 1 means every pixel is a valid corner, so snapping is skipped.
    if (!(m_unit == CSize(1, 1))) {
        SnapRectToEditUnit(first, second);
        // Snapping to a unit with unequal sides, such as 16 x 8, can spoil the square, so the
        // constraint is applied a second time.
        if (m_square) ConstrainToSquare(first, second);
    }
    CImageSelector& selector = GetSelector();
    const bool hadPoints = selector.GetPointCount() != 0;
    CRect area;
    if (hadPoints) {
        // The adjusted corners are compared, so cursor movement that snaps to the same place
        // causes no redraw. The test is made only when an outline exists; corners left from an
        // earlier drag cannot suppress the first drawing.
        if (first == m_first && second == m_second) return;
        // Read before the reset, because the old outline has to be erased along with drawing the
        // new one.
        area = selector.GetBounds();
        selector.Reset();
    }
    CRect changed;
    selector.AddShape(PrepareShape(), first, second, 0, 0, false, &changed);
    ShowDragStatus(first, second);
    area.UnionRect(area, selector.GetBounds());
    GetView()->RedrawImageRect(area);
    m_first = first;
    m_second = second;
}

// ---- Ellipse ----

void CImageToolSelectCircle::ExchangeSettings(bool save) {
    // The temporary file object lives until the end of this statement, long enough for both
    // exchanges.
    ExchangeUnits(CIniFile("ImageTool\\SelectCircle.ini"), save, CircleSettings());
}

std::unique_ptr<CImageTool> CImageToolSelectCircle::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolSelectCircle>(&view);
}

void CImageToolSelectCircle::SetUseEditUnit(bool use) { CircleSettings().enableEditUnit = use; }
void CImageToolSelectCircle::SetUseEditUnit2(bool use) { CircleSettings().enableEditUnit2 = use; }

void CImageToolSelectCircle::RefreshOptionBar() {
    CImageToolSelect::RefreshOptionBar();
    // Applied last, so the flags stored for the ellipse follow whatever the base refresh has set.
    RestoreToolEditUnits(CircleSettings().enableEditUnit, CircleSettings().enableEditUnit2);
}

void CImageToolSelectCircle::BuildOptionBar() {
    Layout({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kRangeEffectLabel, kEffectCombo,
            kSelectOperationLabel, kSelectOperationCombo, kSelectFilterLabel, kSelectFilterCombo, kEditUnitCheck,
            kEditUnit2Check, kSquareCheck, kFromCenterCheck, kRangeTransparentCheck});
}

// Needs no preparation, as the ellipse settings hold nothing that affects its form.
CShape& CImageToolSelectCircle::PrepareShape() { return GetSharedShapes().circle; }
