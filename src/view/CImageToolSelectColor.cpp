/*
 * Two selection tools that derive their area from pixel values in the judge image. The area tool
 * fills outwards from the pressed pixel straight away, keeps the cropped mask in m_pending and
 * hands it over at commit. The colour tool only gathers line segments in the selector while the
 * drag runs, and asks the engine for the mask once the stroke is committed. Both show their
 * progress through the selector from GetSelector(), and each keeps its edit-unit flags in a
 * function-local static that outlives the tool objects.
 */
#include "view/CImageToolSelectColor.h"

#include "core/BufferFunctions.h"
#include "core/CImageSelection.h"
#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

struct ColorSelectSettings {
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
};

// One instance for the whole process, so a tool made by CloneForView sees the same flags without
// copying them.
ColorSelectSettings& AutoSettings() {
    static ColorSelectSettings settings;
    return settings;
}

ColorSelectSettings& ColorSettings() {
    static ColorSelectSettings settings;
    return settings;
}

// Both tools use the same key names; what keeps their values apart is the file and the settings
// object the caller passes.
void Exchange(const char* file, bool save, ColorSelectSettings& s) {
    const CIniFile ini(file);
    ini.ExchangeBool(save, {}, "EnableEditUnit", s.enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", s.enableEditUnit2);
}

// Option-bar label 221 "判別レイヤ" and combo 222.
constexpr int kJudgeLayerLabel = 221;
constexpr int kJudgeLayerCombo = 222;

void LayoutColorTool() {
    using namespace OptionBarIds;
    // With no view manager there is no option bar to arrange, and the call does nothing.
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kRangeEffectLabel,
                                           kEffectCombo, kSelectOperationLabel, kSelectOperationCombo, kJudgeLayerLabel,
                                           kJudgeLayerCombo, kEditUnitCheck, kEditUnit2Check, kRangeTransparentCheck});
}

}  // namespace

// ---- Colour area ----

void CImageToolSelectAuto::ExchangeSettings(bool save) { Exchange("ImageTool\\SelectAuto.ini", save, AutoSettings()); }

std::unique_ptr<CImageTool> CImageToolSelectAuto::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolSelectAuto>(&view);
}

void CImageToolSelectAuto::SetUseEditUnit(bool use) { AutoSettings().enableEditUnit = use; }
void CImageToolSelectAuto::SetUseEditUnit2(bool use) { AutoSettings().enableEditUnit2 = use; }

void CImageToolSelectAuto::RefreshOptionBar() {
    CImageToolSelect::RefreshOptionBar();
    // Applied after the base refresh, so that the flags stored for this tool are the last ones
    // set.
    RestoreToolEditUnits(AutoSettings().enableEditUnit, AutoSettings().enableEditUnit2);
}

void CImageToolSelectAuto::BuildOptionBar() { LayoutColorTool(); }

// Returns false, leaving m_pending and m_pendingRect as they were, when the cursor is off the
// image, no judge image is available or the fill finds nothing. On success m_pending holds one
// byte per pixel of m_pendingRect, row after row without padding.
bool CImageToolSelectAuto::BuildAreaMask(bool outsidePress) {
    CImageEditor& engine = *GetImageEditor();
    const CPoint p = GetCursorImagePos();
    const CSize size = engine.GetImageSize();
    // The right and bottom limits are exclusive: in an image 100 wide, x = 99 passes and x = 100
    // is refused. The point seeds a fill over buffers of exactly the image size.
    if (p.x < 0 || p.y < 0 || p.x >= size.cx || p.y >= size.cy) return false;
    const uint8_t* judge = nullptr;
    // Declared beside the pointer so that it lives as long as judge, which may refer to its
    // storage.
    std::vector<uint8_t> judgeCopy;
    if (!engine.GetJudgeImage(judge, judgeCopy)) return false;
    const CRect whole(0, 0, size.cx, size.cy);
    // Zero-filled, and widened to size_t before multiplying so that a large image does not
    // overflow int.
    std::vector<uint8_t> work(size_t(size.cx) * size_t(size.cy));
    CRect found;
    engine.ScanFillRegion(p, work.data(), whole, judge, found, false);
    if (found.IsRectEmpty()) return false;
    // When the fill covers the image, the work buffer already has the layout of the result and is
    // moved instead of copied.
    if (found == whole) {
        m_pending = std::move(work);
    } else {
        // Crops to the found rectangle: for left 10, top 20, right 13, bottom 22 it is 3 x 2 = 6
        // bytes, read from column 10 of row 20 with the image width as the source stride.
        m_pending.assign(size_t(found.Width()) * size_t(found.Height()), 0);
        CopyBlock(m_pending.data(), found.Width(), 0, 0, found.Width(), found.Height(), work.data(), size.cx,
                  found.left, found.top);
    }
    m_pendingRect = found;
    CImageSelector& selector = GetSelector();
    selector.SetFromMask(m_pending.data(), m_pendingRect);
    CRect area = selector.GetBounds();
    const CImageSelection* selection = GetEditLayerSelection();
    // A press outside the old selection also repaints the rectangle of that selection, not just
    // the new area.
    if (outsidePress && selection && selection->HasMask()) area.UnionRect(area, selection->GetRect());
    GetView()->RedrawImageRect(area);
    ShowRectStatus(selector.GetBounds());
    return true;
}

void CImageToolSelectAuto::BeginShape(int zone) {
    GetSelector().Reset();
    // The drag starts only if an area was found; a failed fill leaves the selector empty and no
    // drag running.
    if (BuildAreaMask(false)) BeginDrag(kDragLeft, int16_t(zone));
}

void CImageToolSelectAuto::StartShapeFromPress() {
    // The flag takes the result of the fill, so a press that finds no area does not count as a new
    // selection.
    m_newSelectionStarted = BuildAreaMask(true);
    if (m_newSelectionStarted) ShowFixedCursor(GetZoneCursorIndex(kZoneNew), *GetView());
}

void CImageToolSelectAuto::CancelShape() {
    m_pending.clear();
    ClearOutline();
}

void CImageToolSelectAuto::CommitShape(int zone, bool merge) {
    std::vector<uint8_t> mask = std::move(m_pending);
    // A moved-from vector has unspecified contents, so clear() makes sure it is empty.
    // m_pendingRect still describes the mask that was moved out.
    m_pending.clear();
    CommitSelection(zone, merge, std::move(mask), m_pendingRect);
}

// ---- Colour ----

void CImageToolSelectColor::ExchangeSettings(bool save) {
    Exchange("ImageTool\\SelectColor.ini", save, ColorSettings());
}

std::unique_ptr<CImageTool> CImageToolSelectColor::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolSelectColor>(&view);
}

void CImageToolSelectColor::SetUseEditUnit(bool use) { ColorSettings().enableEditUnit = use; }
void CImageToolSelectColor::SetUseEditUnit2(bool use) { ColorSettings().enableEditUnit2 = use; }

void CImageToolSelectColor::RefreshOptionBar() {
    CImageToolSelect::RefreshOptionBar();
    RestoreToolEditUnits(ColorSettings().enableEditUnit, ColorSettings().enableEditUnit2);
}

void CImageToolSelectColor::BuildOptionBar() { LayoutColorTool(); }

CPoint CImageToolSelectColor::StrokePoint(CPoint p) const {
    // With clipping on, points beyond the edge are pulled onto the image; otherwise the stroke may
    // run outside it.
    return GetSelectToolSettings().selectClip ? ClampToImage(p) : p;
}

void CImageToolSelectColor::AddSegment(CPoint from, CPoint to, bool includeStart) {
    CShapeLine& line = GetSharedShapes().line;
    line.SetIncludeStart(includeStart);
    CRect changed;
    GetSelector().AddShape(line, from, to, 0, 0, true, &changed);
    // The line shape is shared with other tools, so its include-start setting goes back to true
    // after use.
    line.SetIncludeStart(true);
    m_last = to;
}

void CImageToolSelectColor::BeginShape(int zone) {
    const CPoint p = StrokePoint(GetCursorImagePos());
    GetSelector().Reset();
    // A segment from a point to itself puts the pressed pixel in the stroke, so a click without
    // movement still names a colour.
    AddSegment(p, p, true);
    BeginDrag(kDragLeft, int16_t(zone));
}

void CImageToolSelectColor::ContinueShape() {
    const CPoint p = StrokePoint(GetCursorImagePos());
    // m_last is already in the stroke as the end of the previous segment, so the new one leaves
    // out its start. An unmoved cursor adds nothing.
    if (p != m_last) AddSegment(m_last, p, false);
}

void CImageToolSelectColor::StartShapeFromPress() {
    // The first segment runs from the press to the present cursor, so the movement before the
    // shape started is not lost.
    AddSegment(StrokePoint(m_pressImage), StrokePoint(GetCursorImagePos()), true);
}

void CImageToolSelectColor::CommitShape(int zone, bool merge) {
    CImageEditor& engine = *GetImageEditor();
    const uint8_t* judge = nullptr;
    std::vector<uint8_t> judgeCopy;
    if (!engine.GetJudgeImage(judge, judgeCopy)) return;
    CRect rect;
    // The mask and its rectangle come from the engine here, not from the outline, which holds only
    // the stroke.
    std::vector<uint8_t> mask = engine.SelectByColor(judge, rect);
    if (mask.empty()) {
        // Nothing of those colours: the stroke goes and the command gets no mask.
        ClearOutline();
        GetSelector().Reset();
    }
    CommitSelection(zone, merge, std::move(mask), rect);
}
