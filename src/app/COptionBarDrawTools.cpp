// The option bar's controls of the shape, polygon, Bezier, fill, spray and
// blur tools. Most write a shared setting directly; the corner radius and
// the element count also reach the active view's tool.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <functional>

#include "app/COptionBar.h"
#include "controls/CNumericEdit.h"
#include "core/CRuvo2Doc.h"
#include "core/ChangeNotifications.h"
#include "effects/CFillGradation.h"
#include "effects/ui/CGradationDlg.h"
#include "engine/EngineSettings.h"
#include "view/CFillSources.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawBezier.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/CImageToolStamp.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CStampShareInfo.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"
#include "view/ui/CStampRandomEffectDlg.h"

using namespace OptionBarIds;

namespace {

// Binds the drawing tools' controls to their settings and keeps dependent controls enabled or
// disabled to match. A user's change is written to the shared settings first; where a tool has
// work to do, the active tool is then looked up by type and told, and a tool of another type is
// passed over. ConnectDrawToolOptions makes the connections, including those of the stamp and the
// text tool, while RefreshDrawToolOptions goes the other way and fills the controls from the
// settings. The fill's texture and gradation exclude each other, so code that changes either one
// must end in ApplyFillSourceRules.
template <class Tool>
Tool* ActiveToolAs(CImageTool* tool) {
    return dynamic_cast<Tool*>(tool);
}

}  // namespace

void COptionBar::ConnectDrawToolOptions() {
    const auto tool = [this] { return ActiveTool(); };
    // Connects to clicked, which Qt sends for the user's click but not for setChecked(), so a
    // refresh of the box does not write the setting back. The cast is unchecked: the id must
    // belong to an existing check box.
    const auto check = [this](int id, auto apply) {
        auto* box = static_cast<QCheckBox*>(GetControl(id));
        connect(box, &QCheckBox::clicked, this, apply);
    };
    check(kDrawInsideRectCheck, [](bool on) { GetImageToolSettings().drawInsideRect = on; });
    check(kFromCenterCheck, [](bool on) { GetImageToolSettings().fromCenter = on; });
    check(kSquareCheck, [](bool on) { GetImageToolSettings().square = on; });
    check(kClosePolygonCheck, [](bool on) { CImageToolDrawPolygon::SetClosePolygon(on); });

    const auto field = [this](int id, auto apply) { connect(GetEditInt(id), &CEditInt::valueEdited, this, apply); };
    // Each tool keeps its own radius: the drawing tools' also drives the engine.
    field(kCornerRadiusEdit, [tool](int radius) {
        if (CImageTool* t = tool()) t->SetCornerRadius(radius);
    });
    field(kBezierElementEdit, [tool](int count) {
        GetEngineSettings().bezierElement = uint8_t(count);
        // OnElementCountChanged takes no count, so the engine setting has to be stored before this
        // call.
        if (auto* bezier = ActiveToolAs<CImageToolDrawBezier>(tool())) bezier->OnElementCountChanged();
    });
    field(kBezierPrecisionEdit, [](int precision) { GetEngineSettings().bezierPrecision = precision; });
    field(kSprayProbabilityEdit, [](int chance) { GetEngineSettings().sprayProbability = uint16_t(chance); });
    field(kBlurStrengthEdit, [](int strength) { GetEngineSettings().blurStrength = uint8_t(strength); });

    const auto combo = [this](int id, auto apply) {
        auto* box = static_cast<QComboBox*>(GetControl(id));
        // The stored value is the item's data, not its position in the list, so items can be
        // reordered without changing what a setting means.
        connect(box, &QComboBox::activated, this, [box, apply](int index) { apply(box->itemData(index).toInt()); });
    };
    combo(kFillStyleCombo, [](int style) { GetEngineSettings().fillStyle = uint8_t(style); });
    combo(kClippingCombo, [](int clipping) { GetEngineSettings().fillClipping = uint8_t(clipping); });
    combo(kBlurModeCombo, [this](int mode) {
        CImageToolDrawBlur::SetBlurMode(uint8_t(mode));
        // Reads the blur mode back from the tool class, so it has to follow SetBlurMode.
        EnableBlurStrength();
    });
    combo(kGradationCombo, [this](int kind) {
        GetEngineSettings().gradationKind = uint8_t(kind);
        // With no texture, kind 2 disables the texture list and enables the details button; kind 0
        // does the opposite.
        ApplyFillSourceRules();
    });
    connect(static_cast<QPushButton*>(GetControl(kGradationButton)), &QPushButton::clicked, this,
            [this] { EditFillGradation(); });
    ConnectStampOptions();
    ConnectDrawTextOptions();
}

// The stamp's random switch (217, its details button 218 enabled with it)
// and flips (224, 225).
void COptionBar::ConnectStampOptions() {
    const auto stamp = [this] { return ActiveToolAs<CImageToolStamp>(ActiveTool()); };
    auto* random = static_cast<QCheckBox*>(GetControl(217));
    // toggled also fires when code sets the box, so the details button follows a refresh too. The
    // tool is told through clicked below, for the user's own clicks only.
    connect(random, &QCheckBox::toggled, this, [this](bool on) { GetControl(218)->setEnabled(on); });
    connect(random, &QCheckBox::clicked, this, [stamp](bool on) {
        if (CImageToolStamp* tool = stamp()) tool->OnRandomEffectToggled(on);
    });
    // toggled fires only on a change, so the starting state has to be set by hand.
    GetControl(218)->setEnabled(random->isChecked());
    connect(static_cast<QPushButton*>(GetControl(218)), &QPushButton::clicked, this, [this, stamp] {
        CStampRandomEffectDlg dialog(window());
        if (dialog.exec() != QDialog::Accepted) return;
        // The stamp tool is looked up after the dialog closes, since another tool may be active by
        // then.
        if (CImageToolStamp* tool = stamp()) tool->RefreshStamp();
    });
    for (int id : {224, 225}) {
        connect(static_cast<QCheckBox*>(GetControl(id)), &QCheckBox::clicked, this, [stamp, id](bool on) {
            (id == 224 ? GetStampFlips().horizontal : GetStampFlips().vertical) = on;
            // The flip is stored even when no stamp tool is active; only the redraw of the stamp
            // needs one.
            if (CImageToolStamp* tool = stamp()) tool->RefreshStamp();
        });
    }
}

// The fill's gradation in its details dialog; the option bar's shape list
// and the dialog's shape are one setting.
void COptionBar::EditFillGradation() {
    CFillGradation& fill = GetFillGradation();
    CImageGradationData record(fill.GetData());
    // The option bar may have changed the kind since the gradation was last stored, so the
    // engine's value replaces the one in the record before the dialog shows it.
    record.Kind = GetEngineSettings().gradationKind;
    CRuvo2ViewManager* views = GetViewManager();
    CRuvo2View* view = views ? views->GetActiveView() : nullptr;
    // True for a view of 8 bits or fewer, false for 24 bits, and false when no view is open.
    const bool indexed = view && view->GetData().GetBitDepth() <= 8;
    CGradationDlg dialog(record, indexed, window());
    if (dialog.DoModal() != QDialog::Accepted) return;
    dialog.GetResult(fill.GetData());
    fill.Save();
    // Copies the dialog's kind back to the engine, so that the rules below select it in the list.
    // A cancelled dialog has returned before anything is written here.
    GetEngineSettings().gradationKind = fill.GetData().Kind;
    ApplyFillSourceRules();
}

// A texture sets the gradation to "無し" and disables it, so the list, the
// details button and the stored kind never disagree; a gradation disables
// the texture; the gradation's details need a gradation.
void COptionBar::ApplyFillSourceRules() {
    EngineSettings& s = GetEngineSettings();
    const bool texture = GetFillSources().GetTextureView() != nullptr;
    // The kind is cleared before the lines below read it. With a texture set and kind 3 stored,
    // the kind becomes 0, the gradation list is disabled, and the texture list stays enabled
    // because the kind is now 0. Without this step both lists would be disabled and the user could
    // not leave the texture.
    if (texture) s.gradationKind = 0;
    SelectOptionBarComboData(kGradationCombo, s.gradationKind);
    for (int id : {kGradationLabel, kGradationCombo}) GetControl(id)->setEnabled(!texture);
    for (int id : {kTextureLabel, kTextureCombo}) GetControl(id)->setEnabled(s.gradationKind == 0);
    GetControl(kGradationButton)->setEnabled(s.gradationKind != 0);
}

// The strength applies to the plain blur only.
void COptionBar::EnableBlurStrength() {
    const bool plain = CImageToolDrawBlur::GetBlurMode() == 0;
    // Ids without a control are skipped here, unlike in the other rules, which need theirs to
    // exist.
    for (int id : {kBlurStrengthLabel, kBlurStrengthEdit, kBlurStrengthSpin})
        if (QWidget* control = GetControl(id)) control->setEnabled(plain);
}

void COptionBar::RefreshDrawToolOptions() {
    const ImageToolSettings& tools = GetImageToolSettings();
    const EngineSettings& s = GetEngineSettings();
    SetOptionBarCheck(kDrawInsideRectCheck, tools.drawInsideRect);
    SetOptionBarCheck(kFromCenterCheck, tools.fromCenter);
    SetOptionBarCheck(kSquareCheck, tools.square);
    // This check and the line alignment below are shown here, but their clicks are handled by the
    // table in ConnectSettings.
    SetOptionBarCheck(kAutoScrollCheck, tools.scrollWithoutCapture);
    SetOptionBarCheck(kLineAlignCheck, tools.lineAlign);
    SetOptionBarCheck(kClosePolygonCheck, CImageToolDrawPolygon::IsClosePolygon());
    GetEditInt(kCornerRadiusEdit)->SetValue(GetDrawToolSettings().cornerRadius);
    GetEditInt(kBezierElementEdit)->SetValue(s.bezierElement);
    GetEditInt(kBezierPrecisionEdit)->SetValue(s.bezierPrecision);
    GetEditInt(kSprayProbabilityEdit)->SetValue(s.sprayProbability);
    GetEditInt(kBlurStrengthEdit)->SetValue(s.blurStrength);
    SelectOptionBarComboData(kFillStyleCombo, s.fillStyle);
    SelectOptionBarComboData(kClippingCombo, s.fillClipping);
    SelectOptionBarComboData(kJudgeLayerCombo, s.judgeLayer);
    SelectOptionBarComboData(kBlurModeCombo, CImageToolDrawBlur::GetBlurMode());
    EnableBlurStrength();
    // The texture list has to match the open views before the rules enable or disable it. The
    // rules also select the gradation, which is why that list is not filled above.
    SyncTextureViews();
    ApplyFillSourceRules();
}
