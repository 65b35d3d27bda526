// The option bar's controls of the shape, polygon, Bezier, fill, spray and
// blur tools. Most write a shared setting directly; the corner radius and
// the element count also reach the active view's tool.
#include <QCheckBox>
#include <QComboBox>
#include <functional>

#include "app/COptionBar.h"
#include "controls/CNumericEdit.h"
#include "core/CRuvo2Doc.h"
#include "core/ChangeNotifications.h"
#include "engine/EngineSettings.h"
#include "view/CFillSources.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawBezier.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"

using namespace OptionBarIds;

namespace {

// The texture combo lists the open views after "無し" and follows them as
// they open and close.
class CTextureCombo : public QObject, public IChangeSubscriber {
public:
    CTextureCombo(QComboBox* box, std::function<void()> rebuilt, QObject* parent)
        : QObject(parent), m_box(box), m_rebuilt(std::move(rebuilt)) {}

    void Rebuild() {
        const QSignalBlocker block(m_box);
        while (m_box->count() > 1) m_box->removeItem(1);
        CRuvo2ViewManager* views = GetViewManager();
        const CRuvo2View* texture = GetFillSources().GetTextureView();
        m_box->setCurrentIndex(0);
        for (int i = 0; views && i < views->GetViewCount(); ++i) {
            CRuvo2View* view = views->GetView(i);
            m_box->addItem(QString::fromStdString(view->GetDocument().GetDisplayName()), i);
            if (view == texture) m_box->setCurrentIndex(m_box->count() - 1);
        }
    }
    void OnChange(const ChangeEvent& event) override {
        if (event.kind != ChangeKind::viewOpened && event.kind != ChangeKind::viewClosed) return;
        if (event.kind == ChangeKind::viewClosed && event.view == GetFillSources().GetTextureView())
            GetFillSources().SetTextureView(nullptr);
        Rebuild();
        m_rebuilt();
    }

private:
    QComboBox* m_box;
    std::function<void()> m_rebuilt;
    CChangeSubscription m_subscription{this};
};

template <class Tool>
Tool* ActiveToolAs(CImageTool* tool) {
    return dynamic_cast<Tool*>(tool);
}

}  // namespace

void COptionBar::ConnectDrawToolOptions() {
    const auto tool = [this] { return ActiveTool(); };
    const auto check = [this](int id, auto apply) {
        auto* box = static_cast<QCheckBox*>(GetControl(id));
        connect(box, &QCheckBox::clicked, this, apply);
    };
    check(kDrawInsideRectCheck, [](bool on) { GetImageToolSettings().drawInsideRect = on; });
    check(kFromCenterCheck, [](bool on) { GetImageToolSettings().fromCenter = on; });
    check(kSquareCheck, [](bool on) { GetImageToolSettings().square = on; });
    check(kAutoScrollCheck, [](bool on) { GetImageToolSettings().scrollWithoutCapture = on; });
    check(kLineAlignCheck, [](bool on) { GetImageToolSettings().lineAlign = on; });
    check(kClosePolygonCheck, [](bool on) { CImageToolDrawPolygon::SetClosePolygon(on); });

    const auto field = [this](int id, auto apply) { connect(GetEditInt(id), &CEditInt::valueEdited, this, apply); };
    field(kCornerRadiusEdit, [tool](int radius) {
        GetEngineSettings().cornerRadius = uint8_t(radius);
        if (CImageTool* t = tool()) t->SetCornerRadius(radius);
    });
    field(kBezierElementEdit, [tool](int count) {
        GetEngineSettings().bezierElement = uint8_t(count);
        if (auto* bezier = ActiveToolAs<CImageToolDrawBezier>(tool())) bezier->OnElementCountChanged();
    });
    field(kBezierPrecisionEdit, [](int precision) { GetEngineSettings().bezierPrecision = precision; });
    field(kSprayProbabilityEdit, [](int chance) { GetEngineSettings().sprayProbability = uint16_t(chance); });
    field(kBlurStrengthEdit, [](int strength) { GetEngineSettings().blurStrength = uint8_t(strength); });

    const auto combo = [this](int id, auto apply) {
        auto* box = static_cast<QComboBox*>(GetControl(id));
        connect(box, &QComboBox::activated, this, [box, apply](int index) { apply(box->itemData(index).toInt()); });
    };
    combo(kFillStyleCombo, [](int style) { GetEngineSettings().fillStyle = uint8_t(style); });
    combo(kClippingCombo, [](int clipping) { GetEngineSettings().fillClipping = uint8_t(clipping); });
    combo(kJudgeLayerCombo, [](int layer) { GetEngineSettings().judgeLayer = uint8_t(layer); });
    combo(kBlurModeCombo, [](int mode) { CImageToolDrawBlur::SetBlurMode(uint8_t(mode)); });
    combo(kGradationCombo, [this](int kind) {
        GetEngineSettings().gradationKind = uint8_t(kind);
        ApplyFillSourceRules();
    });
    auto* texture = static_cast<QComboBox*>(GetControl(kTextureCombo));
    m_textureCombo = new CTextureCombo(
        texture, [this] { ApplyFillSourceRules(); }, this);
    connect(texture, &QComboBox::activated, this, [this, texture](int index) {
        CRuvo2ViewManager* views = GetViewManager();
        const int view = index > 0 ? texture->itemData(index).toInt() : -1;
        GetFillSources().SetTextureView(views && view >= 0 ? views->GetView(view) : nullptr);
        ApplyFillSourceRules();
    });
}

// A texture makes the gradation "無し" and disables it; a gradation disables
// the texture; the gradation's details need a gradation.
void COptionBar::ApplyFillSourceRules() {
    EngineSettings& s = GetEngineSettings();
    const bool texture = GetFillSources().GetTextureView() != nullptr;
    if (texture) s.gradationKind = 0;
    SelectOptionBarComboData(kGradationCombo, s.gradationKind);
    for (int id : {kGradationLabel, kGradationCombo}) GetControl(id)->setEnabled(!texture);
    for (int id : {kTextureLabel, kTextureCombo}) GetControl(id)->setEnabled(s.gradationKind == 0);
    GetControl(kGradationButton)->setEnabled(s.gradationKind != 0);
}

void COptionBar::RefreshDrawToolOptions() {
    const ImageToolSettings& tools = GetImageToolSettings();
    const EngineSettings& s = GetEngineSettings();
    SetOptionBarCheck(kDrawInsideRectCheck, tools.drawInsideRect);
    SetOptionBarCheck(kFromCenterCheck, tools.fromCenter);
    SetOptionBarCheck(kSquareCheck, tools.square);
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
    static_cast<CTextureCombo*>(m_textureCombo)->Rebuild();
    ApplyFillSourceRules();
}
