/*
 * Free-hand selection built from short line segments. Each move joins the last point to the cursor
 * in the selector, and FinishShape adds the segment that leads back to the first point. m_last
 * carries the end of one segment to the start of the next, while m_first stays fixed for the whole
 * curve.
 */
#include "view/CImageToolSelectFreeCurve.h"

#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

struct FreeCurveSelectSettings {
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
};

// Shared by all instances of the tool, including those made by CloneForView.
FreeCurveSelectSettings& Settings() {
    static FreeCurveSelectSettings settings;
    return settings;
}

}  // namespace

void CImageToolSelectFreeCurve::ExchangeSettings(bool save) {
    const CIniFile ini("ImageTool\\SelectFreeCurve.ini");
    ini.ExchangeBool(save, {}, "EnableEditUnit", Settings().enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", Settings().enableEditUnit2);
}

std::unique_ptr<CImageTool> CImageToolSelectFreeCurve::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolSelectFreeCurve>(&view);
}

void CImageToolSelectFreeCurve::SetUseEditUnit(bool use) { Settings().enableEditUnit = use; }
void CImageToolSelectFreeCurve::SetUseEditUnit2(bool use) { Settings().enableEditUnit2 = use; }

void CImageToolSelectFreeCurve::RefreshOptionBar() {
    CImageToolSelect::RefreshOptionBar();
    RestoreToolEditUnits(Settings().enableEditUnit, Settings().enableEditUnit2);
}

void CImageToolSelectFreeCurve::BuildOptionBar() {
    using namespace OptionBarIds;
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kRangeEffectLabel,
                                           kEffectCombo, kSelectOperationLabel, kSelectOperationCombo,
                                           kSelectFilterLabel, kSelectFilterCombo, kEditUnitCheck, kEditUnit2Check,
                                           kRangeTransparentCheck});
}

CPoint CImageToolSelectFreeCurve::CurvePoint(CPoint p) const {
    // Both the curve and its closing point go through this, so with clipping on no end point lies
    // outside the image.
    return GetSelectToolSettings().selectClip ? ClampToImage(p) : p;
}

void CImageToolSelectFreeCurve::AddSegment(CPoint from, CPoint to, bool includeStart, bool redraw) {
    CShapeLine& line = GetSharedShapes().line;
    // Set on a line shape that other tools share, hence the return to true once the segment is
    // added.
    line.SetIncludeStart(includeStart);
    CRect changed;
    GetSelector().AddShape(line, from, to, 0, 0, redraw, &changed);
    line.SetIncludeStart(true);
    m_last = to;
}

void CImageToolSelectFreeCurve::BeginShape(int zone) {
    const CPoint p = CurvePoint(GetCursorImagePos());
    // Kept after clipping, so the closing segment ends exactly on the first pixel drawn.
    m_first = p;
    GetSelector().Reset();
    AddSegment(p, p, true, true);
    BeginDrag(kDragLeft, int16_t(zone));
}

void CImageToolSelectFreeCurve::ContinueShape() {
    const CPoint p = CurvePoint(GetCursorImagePos());
    // Leaves out the start pixel, which the previous segment already added.
    if (p != m_last) AddSegment(m_last, p, false, true);
}

void CImageToolSelectFreeCurve::StartShapeFromPress() {
    // Starts from the press, not from the cursor, so that the curve closes at the place where the
    // button went down.
    m_first = CurvePoint(m_pressImage);
    AddSegment(m_first, CurvePoint(GetCursorImagePos()), true, true);
}

void CImageToolSelectFreeCurve::FinishShape() {
    // An empty selector has no curve to close. With a first point of (2,2) and a last of (9,5),
    // this adds the line from (9,5) to (2,2), leaving out (9,5) because it is already there, and
    // asks for no redraw.
    if (GetSelector().GetPointCount() != 0) AddSegment(m_last, m_first, false, false);
}
