/*
 * Turns a text into a mask and lets a click commit that mask as a selection. The shape, its text
 * and its style are held once for all instances, and m_owner names the instance whose selector
 * shows the outline. A mouse move takes the preview over or shifts it, a press starts a drag with
 * the zone as its mode, and the release commits a copy of the mask at the outline's corner. An
 * empty m_mask means the shape is rendered again when next taken. The shared data needs a living
 * instance: the first one loads it, the last one saves and frees it.
 */
#include "view/CImageToolSelectText.h"

#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CUnicodeString.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/OptionBarIds.h"

namespace {

constexpr char kSettingsFile[] = "ImageTool\\SelectText.ini";
// Option-bar button "詳細設定(&S)...".
constexpr int kDetailButton = 193;

// share exists exactly while instances is above zero. The two edit unit flags sit outside it, so
// they keep their values when the last tool goes.
struct TextToolState {
    int instances = 0;
    std::unique_ptr<CSelectTextShareInfo> share;
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
};

TextToolState& State() {
    static TextToolState state;
    return state;
}

// The pointer is borrowed, and null until one is set. BuildTextShape treats null like a text that
// covers nothing.
ITextMaskRenderer*& Renderer() {
    static ITextMaskRenderer* renderer = nullptr;
    return renderer;
}

ISelectTextDialog*& Dialog() {
    static ISelectTextDialog* dialog = nullptr;
    return dialog;
}

}  // namespace

// Returns the previous renderer so that the caller can put it back. A mask already built stays in
// use until InvalidateTextShape drops it.
ITextMaskRenderer* SetTextMaskRenderer(ITextMaskRenderer* renderer) {
    ITextMaskRenderer* previous = Renderer();
    Renderer() = renderer;
    return previous;
}
ITextMaskRenderer* GetTextMaskRenderer() { return Renderer(); }

ISelectTextDialog* SetSelectTextDialog(ISelectTextDialog* dialog) {
    ISelectTextDialog* previous = Dialog();
    Dialog() = dialog;
    return previous;
}
ISelectTextDialog* GetSelectTextDialog() { return Dialog(); }

// ---- Style ----

void CSelectTextStyle::LoadSave(bool save, const std::string& section, const CIniFile& ini) {
    ini.ExchangeInt(save, section, "Height", height);
    ini.ExchangeInt(save, section, "Width", width);
    ini.ExchangeString(save, section, "FontName", fontName);
    ini.ExchangeBool(save, section, "Bold", bold);
    ini.ExchangeBool(save, section, "Italic", italic);
    ini.ExchangeBool(save, section, "Underline", underline);
    ini.ExchangeBool(save, section, "StrikeOut", strikeOut);
    ini.ExchangeInt(save, section, "Align", align);
}

// ---- Shared data ----

CSelectTextShareInfo::CSelectTextShareInfo() { LoadSave(false); }

// The text passes through a CUnicodeString both ways and is copied back only on a load. The mask
// is not touched here, so a load over a built shape would leave the old one in place.
void CSelectTextShareInfo::LoadSave(bool save) {
    const CIniFile ini(kSettingsFile);
    m_style.LoadSave(save, "Style", ini);
    CUnicodeString text;
    text.Assign(m_text.c_str(), int(m_text.size()));
    ini.ExchangeUnicodeString(save, text);
    if (!save) m_text = text.Str();
}

// The renderer fills m_size along with the mask. On failure mask and outline are both empty, so no
// earlier shape can be shown for the new text.
bool CSelectTextShareInfo::BuildTextShape() {
    m_mask.clear();
    m_outline.Reset();
    ITextMaskRenderer* renderer = GetTextMaskRenderer();
    if (renderer) m_mask = renderer->RenderTextMask(m_style, m_text, m_size);
    // One byte per pixel is required: a size of 40 x 16 needs exactly 640 bytes. The factors are
    // widened before multiplying so that the product cannot overflow an int.
    if (m_mask.empty() || m_mask.size() != size_t(m_size.cx) * size_t(m_size.cy)) {
        m_mask.clear();
        Host().SetStatusText("表示可能な文字列を設定してください。");
        return false;
    }
    // The shared outline stays at (0, 0); PlaceTextPreview copies it into a selector and moves
    // only the copy.
    m_outline.SetFromMask(m_mask.data(), CRect(0, 0, m_size.cx, m_size.cy));
    return true;
}

// Clears the owner without touching its selector. HideTextPreview must therefore run first,
// because afterwards it finds no owner and returns.
void CSelectTextShareInfo::InvalidateTextShape() {
    m_mask.clear();
    m_valid = false;
    m_owner = nullptr;
}

// ---- Tool ----

CImageToolSelectText::CImageToolSelectText(CRuvo2View* view) : CImageToolSelect(view) {
    if (State().instances++ == 0) State().share = std::make_unique<CSelectTextShareInfo>();
}

CImageToolSelectText::~CImageToolSelectText() {
    // Other instances may live on with the shared data, so a pointer to this one must not stay
    // behind.
    if (Share().m_owner == this) Share().m_owner = nullptr;
    if (--State().instances == 0) {
        State().share->LoadSave(true);
        State().share.reset();
    }
}

CSelectTextShareInfo* CImageToolSelectText::GetShareInfo() { return State().share.get(); }

// Works on State() alone, so it can run while no instance exists, unlike the text and style.
void CImageToolSelectText::ExchangeSettings(bool save) {
    const CIniFile ini(kSettingsFile);
    ini.ExchangeBool(save, {}, "EnableEditUnit", State().enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", State().enableEditUnit2);
}

std::unique_ptr<CImageTool> CImageToolSelectText::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolSelectText>(&view);
}

void CImageToolSelectText::SetUseEditUnit(bool use) { State().enableEditUnit = use; }
void CImageToolSelectText::SetUseEditUnit2(bool use) { State().enableEditUnit2 = use; }

// A preview owned by any instance counts, not only one shown by this tool.
bool CImageToolSelectText::HasUnfinishedOperation() {
    return Share().m_owner != nullptr || CImageToolSelect::HasUnfinishedOperation();
}

void CImageToolSelectText::FinishOperation() {
    CImageToolSelect::FinishOperation();
    if (!Share().m_owner) return;
    HideTextPreview();
    Share().m_owner = nullptr;
}

// The mask is kept, so the next move takes the preview again without rendering. The owner is
// cleared last because HideTextPreview finds the selector through it.
void CImageToolSelectText::HideCursorPreview() {
    HideTextPreview();
    Share().m_owner = nullptr;
}

void CImageToolSelectText::Activate(bool active) {
    if (!active && Share().m_owner == this) Share().m_owner = nullptr;
}

// Halves are rounded down: a 41 x 16 shape with the cursor at (100, 50) starts at (80, 42).
CPoint CImageToolSelectText::GetTextPreviewOrigin() const {
    const CPoint p = GetCursorImagePos();
    return {p.x - Share().m_size.cx / 2, p.y - Share().m_size.cy / 2};
}

void CImageToolSelectText::ShowTextPreview() {
    if (TakeTextPreview()) PlaceTextPreview(GetTextPreviewOrigin());
}

// The old owner's outline goes while m_owner still names it. If the build fails, this instance
// remains owner with m_valid false; OnMouseMove then ends in MoveTextPreview, which returns at
// once, so a text without pixels is not rendered again on every move.
bool CImageToolSelectText::TakeTextPreview() {
    CSelectTextShareInfo& share = Share();
    if (share.m_owner) share.m_owner->HideTextPreview();
    share.m_owner = this;
    share.m_valid = false;
    if (share.m_mask.empty() && !share.BuildTextShape()) return false;
    share.m_valid = true;
    return true;
}

// An outline already shown here is left where it is. After a failed build the selector has no
// points, so each press tries to build again.
bool CImageToolSelectText::PreviewUnderCursor() {
    // An undo, a redo or a command finished the preview while the mouse stood still.
    if (Share().m_owner != this || GetSelector().GetPointCount() == 0) ShowTextPreview();
    return Share().m_valid && Share().m_owner == this;
}

void CImageToolSelectText::PlaceTextPreview(CPoint origin) {
    CImageSelector& selector = GetSelector();
    selector.CopyFrom(Share().m_outline);
    selector.MoveTo(origin);
    GetView()->RedrawImageRect(selector.GetBounds());
}

void CImageToolSelectText::MoveTextPreview() {
    if (!Share().m_valid) return;
    CImageSelector& selector = GetSelector();
    const CPoint origin = GetTextPreviewOrigin();
    // Taken before the move, so that the old and the new place are redrawn together. Moving a 41 x
    // 16 outline from (80, 42) to (83, 42) redraws x from 80 to 124. Comparing corners relies on
    // the mask being trimmed to its bounds.
    const CRect old = selector.GetBounds();
    if (origin == old.TopLeft()) return;
    selector.MoveTo(origin);
    CRect area;
    area.UnionRect(old, selector.GetBounds());
    GetView()->RedrawImageRect(area);
}

// Empties the owner's selector, which may belong to another view. m_owner and m_valid stay, and
// that state makes OnMouseMove show the outline again.
void CImageToolSelectText::HideTextPreview() {
    CImageToolSelectText* owner = Share().m_owner;
    if (!owner) return;
    CImageSelector& selector = owner->GetSelector();
    if (selector.GetPointCount() == 0) return;
    selector.RemoveAllPoints();
    owner->GetView()->RedrawImageRect(selector.GetBounds());
}

void CImageToolSelectText::OnMouseMove(const ToolMouseEvent& event) {
    if (IsDragging(kDragLeft)) {
        if (AutoScrollIfNeeded()) return;
        const int mode = GetDragMode();
        // A drag begun in a text zone or outside leaves the outline at the pressed place; the
        // other modes are the base class's.
        if ((mode < kZoneNew || mode > kZoneIntersect) && mode != kZoneOutside) CImageToolSelect::OnMouseMove(event);
        return;
    }
    if (IsDragging(kDragAny)) return;
    const int zone = HitTest();
    const bool outsideCancels = GetSelectToolSettings().outsideLeftCancel;
    if ((zone >= kZoneNew && zone <= kZoneIntersect) || (zone == kZoneOutside && !outsideCancels)) {
        if (Share().m_owner != this || (!(GetSelector().GetPointCount() > 0) && Share().m_valid))
            ShowTextPreview();
        else
            MoveTextPreview();
    } else {
        HideTextPreview();
    }
}

void CImageToolSelectText::OnLButtonDown(const ToolMouseEvent&) {
    if (!ConsumePendingPopup()) return;
    const int zone = HitTest();
    if (zone >= kZoneNew && zone <= kZoneIntersect) {
        // Without a shape no drag begins, so the release that follows returns at its first test.
        if (!PreviewUnderCursor()) {
            Host().MessageBox("文字列を設定してください。", MB_OK, {});
            return;
        }
        BeginDrag(kDragLeft, int16_t(zone));
    } else if (zone == kZoneOutside) {
        // Taking the preview builds the shape and makes this the owner, which the release checks
        // before committing. Hiding the outline afterwards keeps both facts.
        if (!GetSelectToolSettings().outsideLeftCancel) PreviewUnderCursor();
        HideTextPreview();
        // The press hides the outline, as every outside press does, until it ends.
        HideOutlineForDrag();
        RedrawEditSelection();
        BeginDrag(kDragLeft, kZoneOutside);
        // Fixes the choice at the press: on release false cancels the selection and true commits
        // the text, even if the setting changes in between.
        m_newSelectionStarted = !GetSelectToolSettings().outsideLeftCancel;
    } else {
        HideTextPreview();
        BeginByZone(zone);
    }
}

void CImageToolSelectText::OnLButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    const int mode = GetDragMode();
    EndDrag();
    CSelectTextShareInfo& share = Share();
    // Read before the commit, which finishes the tool and takes the outline away.
    const CRect at(GetSelector().GetBounds().TopLeft(), share.m_size);
    if (mode >= kZoneNew && mode <= kZoneIntersect) {
        CommitTextShape(mode, true, at);
    } else if (mode == kZoneOutside) {
        ShowOutlineAgain();
        if (!m_newSelectionStarted)
            CancelSelection(false);
        else if (share.m_valid && share.m_owner == this)
            CommitTextShape(kZoneOutside, false, at);
        else
            RedrawEditSelection();
    } else {
        EndByZone(mode);
    }
}

void CImageToolSelectText::CommitTextShape(int zone, bool merge, const CRect& at) {
    CommitSelection(zone, merge, Share().CopyTextShapeMask(), at);
    // Tested anew because the commit changed the selection, so the cursor may now be in another
    // zone.
    const int next = HitTest();
    const bool shows = (next >= kZoneNew && next <= kZoneIntersect) ||
                       (next == kZoneOutside && !GetSelectToolSettings().outsideLeftCancel);
    // Goes back to the committed place instead of being centred again; the next move shifts it.
    if (shows && TakeTextPreview()) PlaceTextPreview(at.TopLeft());
}

void CImageToolSelectText::OnRButtonUp(const ToolMouseEvent& event) {
    CImageToolSelect::OnRButtonUp(event);
    if (IsDragging(kDragAny) || (GetSelector().GetPointCount() > 0) || Share().m_owner != this || !Share().m_valid)
        return;
    const int zone = HitTest();
    if (zone >= kZoneNew && zone <= kZoneIntersect) ShowTextPreview();
}

void CImageToolSelectText::RefreshOptionBar() {
    CImageToolSelect::RefreshOptionBar();
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().SetOptionBarText(OptionBarIds::kQuickTextEdit, Share().m_text);
    RestoreToolEditUnits(State().enableEditUnit, State().enableEditUnit2);
}

void CImageToolSelectText::BuildOptionBar() {
    using namespace OptionBarIds;
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kRangeEffectLabel,
                                           kEffectCombo, kSelectOperationLabel, kSelectOperationCombo,
                                           kSelectFilterLabel, kSelectFilterCombo, kEditUnitCheck, kEditUnit2Check,
                                           kRangeTransparentCheck, kDetailButton});
}

// Only drops the old shape; the new text is rendered when a move or a press next takes the
// preview.
void CImageToolSelectText::SetText(const std::u16string& text) {
    HideTextPreview();
    Share().InvalidateTextShape();
    Share().m_text = text;
}

void CImageToolSelectText::OpenTextDialog() {
    ISelectTextDialog* dialog = GetSelectTextDialog();
    if (!dialog) return;
    const std::optional<SelectTextChoice> choice = dialog->AskSelectText({Share().m_text, Share().m_style});
    if (!choice) return;
    SetText(choice->text);
    // Can follow SetText because the mask is already dropped and nothing is rendered before the
    // next take.
    Share().m_style = choice->style;
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().SetOptionBarText(OptionBarIds::kQuickTextEdit, Share().m_text);
}
