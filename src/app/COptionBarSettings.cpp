// The option bar's controls that show and set plain settings: the zoom list,
// the effect degree, the checks of the loupe, the hand tool and the drawing
// tools, the dash and step histories, the texture list's views, and the
// refresh of every setting-backed control at start-up.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "app/COptionBar.h"
#include "app/CToolBarManager.h"
#include "controls/CHistroyComboBox.h"
#include "controls/CNumericEdit.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawLine.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolRoupe.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CViewComboBox.h"
#include "view/ui/ZoomComboBox.h"

using namespace OptionBarIds;

namespace {

// Checks that only mirror a setting; each click writes it.
struct SettingCheck {
    int id;
    // Returns a reference, so one function serves for both reading and writing. It is called at
    // each click, and no address of a setting is kept in the table.
    bool& (*setting)();
};

// These accessors give plain struct fields the same function form that the tool classes offer, so
// both kinds fit in the table below.
bool& ScrollWithoutCapture() { return GetImageToolSettings().scrollWithoutCapture; }
bool& AutoWindowSize() { return GetEngineSettings().zoom.autoWindowSize; }
bool& ClipFloatWnd() { return GetEngineSettings().zoom.clipFloatWndOnAutoWndSize; }
bool& MoveCursor() { return GetEngineSettings().zoom.moveCursor; }
bool& LineAlign() { return GetImageToolSettings().lineAlign; }
bool& FilterOutBackColor() { return GetEngineSettings().filterOutSelectionBGColor; }

// A row is enough to have a click stored. A check that must also cause something else needs its
// own branch in the handler in ConnectSettings, as the automatic window size and the line
// alignment have.
constexpr SettingCheck kSettingChecks[] = {
    {kAutoScrollCheck, ScrollWithoutCapture},
    {kClickToCenterCheck, CImageToolRoupe::ClickToCenter},
    {kZoomByRectCheck, CImageToolRoupe::ZoomByRect},
    {kAutoWindowSizeCheck, AutoWindowSize},
    {kClipAtPanelsCheck, ClipFloatWnd},
    {kLoupeCenterCheck, MoveCursor},
    {kHandCenterCheck, CImageToolPalm::CenterOnDblClick},
    {kCombineCheck, CImageToolDrawLine::CombineWithVisibleLayers},
    {kLineAlignCheck, LineAlign},
    {kRangeTransparentCheck, FilterOutBackColor},
};

// Any id other than the dash list's gets the step history. The result is a reference, so
// CommitPattern changes the stored history in place.
DrawToolSettings::History& PatternHistory(int id) {
    DrawToolSettings& s = GetDrawToolSettings();
    return id == kDashCombo ? s.brokenHistory : s.lineHistory;
}

}  // namespace

// Null when the id has no control or the control is not a combo box.
QComboBox* COptionBar::Combo(int id) const { return qobject_cast<QComboBox*>(GetControl(id)); }

void COptionBar::ConnectSettings() {
    QComboBox* zoom = Combo(kZoomCombo);
    connect(zoom, &QComboBox::activated, this, [this, zoom](int index) {
        // Calling an empty std::function throws, so the callback is tested before use.
        CRuvo2View* view = m_owner.activeView ? m_owner.activeView() : nullptr;
        if (CImageEditor* engine = view ? view->GetImageEditor() : nullptr)
            engine->SetZoom(zoom->itemData(index).toInt(), nullptr, false, true, true, false);
        // Selects the zoom the engine now has, which need not be the chosen one, and brings the
        // toolbars' zoom lists into line with it.
        ShowActiveZoom();
    });
    connect(GetEditInt(kEffectDegreeEdit), &CEditInt::valueEdited, this, [this](int value) {
        CRuvo2View* view = m_owner.activeView ? m_owner.activeView() : nullptr;
        CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
        if (!engine) return;
        const int effect = engine->GetEffectiveEffect();
        // Clamped before the narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would
        // turn 300 into 44.
        const auto degree = uint8_t(std::clamp(value, 0, 255));
        // The one degree field serves three engine values, and the effect in force decides which
        // is written: effect 3 writes the amount, effect 4 the index step. Any other effect, such
        // as 0, stores no value.
        if (effect == 1)
            engine->m_effectOpacity = degree;
        else if (effect == 2 || effect == 3)
            engine->m_effectAmount = degree;
        else if (effect == 4 || effect == 5)
            engine->m_indexStep = degree;
        engine->m_effectTableDirty = true;
    });
    for (const SettingCheck& check : kSettingChecks) {
        auto* box = static_cast<QCheckBox*>(GetControl(check.id));
        // The row is captured by value, so the handler does not depend on the loop's reference.
        connect(box, &QCheckBox::clicked, this, [this, check](bool on) {
            check.setting() = on;
            // Has to follow the write above, because it reads the setting and not the check box.
            if (check.id == kAutoWindowSizeCheck) UpdateClipFloatWndCheck();
            if (check.id != kLineAlignCheck) return;
            if (auto* line = dynamic_cast<CImageToolDrawLine*>(ActiveTool()))
                line->ApplyLineOptionState(CImageToolDrawLine::IsAntialias());
        });
    }
    connect(static_cast<QCheckBox*>(GetControl(kAntialiasCheck)), &QCheckBox::clicked, this, [this](bool on) {
        // Antialiasing and corner deletion are not in the table because the tool itself takes the
        // value.
        if (auto* line = dynamic_cast<CImageToolDrawLine*>(ActiveTool())) line->SetAntialias(on);
    });
    connect(static_cast<QCheckBox*>(GetControl(kCornerDeleteCheck)), &QCheckBox::clicked, this, [this](bool on) {
        if (auto* curve = dynamic_cast<CImageToolDrawFreeCurve*>(ActiveTool())) curve->SetCornerDelete(on);
    });
    QComboBox* judge = Combo(kJudgeLayerCombo);
    connect(judge, &QComboBox::activated, this,
            [judge](int index) { GetEngineSettings().judgeLayer = uint8_t(judge->itemData(index).toInt()); });
    ConnectPatterns();
}

void COptionBar::ConnectPatterns() {
    // A pattern is committed in two ways: by picking an entry, or by ending an edit with Return or
    // by leaving the field. The flag tells CommitPattern which one it was.
    for (int id : {kDashCombo, kStepCombo}) {
        auto* box = static_cast<CHistroyComboBox*>(GetControl(id));
        connect(box, &QComboBox::activated, this, [this, id] { CommitPattern(id, true); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, id] { CommitPattern(id, false); });
    }
}

void COptionBar::LoadPatternHistories() {
    CImageToolDraw::LoadPatternHistories();
    for (int id : {kDashCombo, kStepCombo}) {
        auto* box = static_cast<CHistroyComboBox*>(GetControl(id));
        // A list that already has entries is left alone, so a second call neither duplicates them
        // nor clears the field.
        if (box->count() > 0) continue;
        // Adding the first item to an empty combo box makes it current and would send a change
        // signal. That selection is also why the index is set back to -1 after the loop.
        const QSignalBlocker quiet(box);
        for (const std::string& text : PatternHistory(id).items)
            if (box->count() < box->maximum) box->addItem(QString::fromStdString(text));
        // The field starts empty, as the pattern does.
        box->setCurrentIndex(-1);
        box->setEditText({});
    }
}

void COptionBar::CommitPattern(int id, bool fromSelection) {
    auto* box = static_cast<CHistroyComboBox*>(GetControl(id));
    // When CommitText reports false, neither the shape nor the history is touched.
    if (!box->CommitText(fromSelection)) return;
    // Read after CommitText, so that the shape gets the text as the box holds it once the commit
    // is done.
    const std::string text = box->currentText().toStdString();
    SharedShapes& shapes = GetSharedShapes();
    if (id == kDashCombo)
        shapes.broken.ParsePattern(text);
    else
        shapes.lineCustom.ParsePattern(text);
    DrawToolSettings::History& history = PatternHistory(id);
    // The history is rebuilt from the box's list instead of being appended to, so its order,
    // length and handling of repeated entries are those of the box.
    history.items.clear();
    for (int i = 0; i < box->count(); ++i) history.items.push_back(box->itemText(i).toStdString());
    history.changed = true;
}

void COptionBar::ShowActiveZoom() {
    CRuvo2View* view = m_owner.activeView ? m_owner.activeView() : nullptr;
    const CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
    // Without an open view the lists keep the zoom they last showed.
    if (!engine) return;
    SelectZoomInComboBox(*Combo(kZoomCombo), engine->GetZoom());
    // The guarded pointers turn null when a toolbar's combo box is destroyed, so each is tested
    // before use.
    for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(CRuvo2View::ID_VIEW_ZOOM_COMBO))
        if (box) SelectZoomInComboBox(*box, engine->GetZoom());
}

std::vector<int> COptionBar::GetChangedToolBarZoomIndices(int current) {
    const int chosen = CToolBarManager::Get().GetChangedComboSelection(CRuvo2View::ID_VIEW_ZOOM_COMBO, current);
    // The result holds one index at most: with current 5, a selection of 7 gives {7}, and a
    // selection of 5 gives an empty list.
    if (chosen == current) return {};
    return {chosen};
}

void COptionBar::OnChange(const ChangeEvent& event) {
    switch (event.kind) {
    case ChangeKind::viewRect:
    case ChangeKind::viewActivated: ShowActiveZoom(); break;
    case ChangeKind::viewOpened: SyncTextureViews(); break;
    // The view is passed on as a bare pointer and only compared there, never dereferenced, so the
    // call does not depend on how much of the closing view still exists.
    case ChangeKind::viewClosed: OnViewRemoved(event.view); break;
    default: break;
    }
}

void COptionBar::SyncTextureViews() {
    auto* textures = static_cast<CViewComboBox*>(GetControl(kTextureCombo));
    // The items are brought up to date first, so that the view to select has an entry.
    textures->SyncItemCount();
    textures->SelectView(m_textureView);
}

void COptionBar::OnViewRemoved(const void* view) {
    // The null test matters: without it, a null view would equal an unset texture view and be
    // taken for a closed texture.
    const bool wasTexture = view && view == m_textureView;
    // Cleared before the sync, which would otherwise try to select the view that has just closed.
    if (wasTexture) m_textureView = nullptr;
    SyncTextureViews();
    // Qt sends activated for the user's choice only, not for a selection made by code, so it is
    // sent by hand. Directly connected handlers finish before the rules below ask for the fill's
    // texture.
    if (wasTexture) emit static_cast<CViewComboBox*>(GetControl(kTextureCombo))->activated(0);
    ApplyFillSourceRules();
}

// The enabled state comes from the setting, not from the other check box, so callers store the
// setting first.
void COptionBar::UpdateClipFloatWndCheck() { GetControl(kClipAtPanelsCheck)->setEnabled(AutoWindowSize()); }

// Each helper blocks its control's signals while setting it, so showing a setting does not count
// as a change of it. The enabled states come from the same functions the click handlers use.
void COptionBar::RefreshFromSettings() {
    const EngineSettings& engine = GetEngineSettings();
    const ImageToolSettings& tools = GetImageToolSettings();
    const auto check = [this](int id, bool on) {
        auto* box = static_cast<QCheckBox*>(GetControl(id));
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    };
    const auto field = [this](int id, int value) {
        CEditInt* edit = GetEditInt(id);
        const QSignalBlocker quiet(edit);
        edit->SetValue(value);
    };
    const auto list = [this](int id, int data) {
        QComboBox* box = Combo(id);
        const QSignalBlocker quiet(box);
        // findData gives -1 for a value that no item carries; the first item is then shown instead
        // of an empty box.
        box->setCurrentIndex(std::max(0, box->findData(data)));
    };
    check(kHandCenterCheck, CImageToolPalm::CenterOnDblClick());
    check(kAutoScrollCheck, tools.scrollWithoutCapture);
    check(kCornerDeleteCheck, CImageToolDrawFreeCurve::IsCornerDelete());
    field(158, engine.cornerRadius);
    check(kEditUnitCheck, tools.useEditUnit);
    check(kEditUnit2Check, tools.useEditUnit2);
    check(kRangeTransparentCheck, engine.filterOutSelectionBGColor);
    check(kLineAlignCheck, tools.lineAlign);
    check(160, tools.drawInsideRect);
    check(165, tools.fromCenter);
    check(168, tools.square);
    field(178, engine.bezierPrecision);
    field(175, engine.bezierElement);
    field(148, engine.sprayProbability);
    field(33187, engine.blurStrength);
    check(kAutoWindowSizeCheck, engine.zoom.autoWindowSize);
    check(kClipAtPanelsCheck, engine.zoom.clipFloatWndOnAutoWndSize);
    check(kLoupeCenterCheck, engine.zoom.moveCursor);
    UpdateClipFloatWndCheck();
    list(kBlurModeCombo, CImageToolDrawBlur::GetBlurMode());
    list(162, engine.fillStyle);
    list(33191, engine.fillClipping);
    // Sets the gradation list as well as the enabled states. With a texture in use it also resets
    // the stored gradation kind to 0, so this refresh can write a setting.
    ApplyFillSourceRules();
    list(33086, engine.selectFilter);
    EnableBlurStrength();
    list(kJudgeLayerCombo, engine.judgeLayer);
    check(kClickToCenterCheck, CImageToolRoupe::ClickToCenter());
    check(kZoomByRectCheck, CImageToolRoupe::ZoomByRect());
}

void COptionBar::ReleaseFocusTo(QWidget* window) {
    // If the focus is already outside the bar, or no widget has it, nothing happens: isAncestorOf
    // is false for null and for widgets elsewhere. The focus is therefore not taken from a dialog
    // or another window.
    if (!window || !isAncestorOf(QApplication::focusWidget())) return;
    // An open input-method composition ends with the bar's focus.
    QGuiApplication::inputMethod()->reset();
    window->setFocus();
}
