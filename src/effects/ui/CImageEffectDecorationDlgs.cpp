/*
 * Builds the option dialogs of four effects and turns their controls into parameter objects. Two
 * base classes hold the rows that a pair of dialogs share; a derived constructor adds its own rows
 * around them, then the common buttons, and schedules the first preview last. MakeParams reads the
 * controls back by the ids they were added with, so the rows must exist before it runs. Choices
 * that the row helpers do not store are written by the SaveExtra overrides, or by the destructor
 * in the shadow dialog.
 */
#include "effects/ui/CImageEffectDecorationDlgs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

#include "controls/CCommandImageList.h"
#include "controls/CNumericEdit.h"
#include "effects/ComboColorChoice.h"
#include "effects/DecorationEffects.h"
#include "effects/FilterEffects.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

// ---- Edges ----

namespace {

// The shape items' pictures in the shared icon list.
constexpr int kCircleImage = 100, kSquareImage = 101;

}  // namespace

CImageEffectEdgeBaseDlg::CImageEffectEdgeBaseDlg(CPreviewCommand* command, const QString& caption,
                                                 const std::string& fileName, QWidget* parent)
    : CEffectOptionDlg(command, caption, fileName, parent) {}

// Called from the derived constructors, not from the base one, so that each dialog can place its
// colour choosers above these rows. It must run before SaveExtra or MakeParams, since both use
// m_shape without a null test.
void CImageEffectEdgeBaseDlg::AddEdgeRows() {
    AddField(1160, "Size", "太さ(&W) : ", 1, 1, 100);
    AddField(1046, "Alpha", "不透明度(&L) : ", 100, 1, 100);
    m_shape = new QComboBox(this);
    m_shape->setObjectName(QString::number(kShape));
    const CCommandImageList& images = GetCommandImageList();
    m_shape->setIconSize(images.GetCellSize());
    m_shape->addItem(images.GetIcon(kCircleImage), "円形");
    m_shape->addItem(images.GetIcon(kSquareImage), "四角形");
    // The stored number is also the row, 0 for the circle and 1 for the square. Clamping keeps a
    // bad entry usable: 7 selects row 1 and -3 row 0.
    m_shape->setCurrentIndex(std::clamp(Ini().GetInt(kSection, "Shape", 0), 0, 1));
    Grid()->addWidget(m_shape, NextRow(), 1);
    // Connected after the stored shape is set, so restoring it does not schedule a preview.
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this] { SchedulePreview(true); });
}

void CImageEffectEdgeBaseDlg::SaveExtra() { Ini().WriteInt(kSection, "Shape", m_shape->currentIndex()); }

CImageEffectDotEdgeDlg::CImageEffectDotEdgeDlg(CPreviewCommand* command, QWidget* parent)
    : CImageEffectEdgeBaseDlg(command, "指定色に縁を加える", "DotEdge.ini", parent) {
    AddChooser(1375, "対象色 : ", "TargetColorKind", "TargetColor", kComboDraw);
    AddChooser(1191, "縁の色 : ", "EdgeColorKind", "EdgeColor", kComboBlack);
    AddEdgeRows();
    AddCommonButtons();
    // Comes last because the preview needs the parameters, and MakeParams reads every control
    // added above.
    SchedulePreview();
}

std::unique_ptr<CPreviewParams> CImageEffectDotEdgeDlg::MakeParams() const {
    auto params = std::make_unique<DotEdgeParams>();
    params->target = EngineColor(Chooser(1375));
    params->edge = EngineColor(Chooser(1191));
    params->shape = m_shape->currentIndex();
    params->opacity = FieldValue(1046);
    params->size = FieldValue(1160);
    return params;
}

CImageEffectEdgeDlg::CImageEffectEdgeDlg(CPreviewCommand* command, QWidget* parent)
    : CImageEffectEdgeBaseDlg(command, "縁を加える", "Edge.ini", parent) {
    AddChooser(1191, "縁の色 : ", "EdgeColorKind", "EdgeColor", kComboBlack);
    AddEdgeRows();
    // The two buttons share a parent, so Qt keeps them exclusive and m_inside alone tells the
    // side. Only a stored 1 selects the inside; other values fall back to the outside.
    auto* outside = new QRadioButton("選択範囲の外側(&O)", this);
    outside->setObjectName("1310");
    m_inside = new QRadioButton("選択範囲の内側(&I)", this);
    m_inside->setObjectName("1059");
    (Ini().GetInt(kSection, "Side", 0) == 1 ? m_inside : outside)->setChecked(true);
    Grid()->addWidget(outside, NextRow(), 0, 1, 3);
    Grid()->addWidget(m_inside, NextRow(), 0, 1, 3);
    for (QRadioButton* button : {outside, m_inside})
        connect(button, &QRadioButton::clicked, this, [this] { SchedulePreview(true); });
    AddCommonButtons();
    SchedulePreview();
}

// The base version has to be called as well, or the shape would no longer be saved.
void CImageEffectEdgeDlg::SaveExtra() {
    CImageEffectEdgeBaseDlg::SaveExtra();
    Ini().WriteInt(kSection, "Side", m_inside->isChecked() ? 1 : 0);
}

std::unique_ptr<CPreviewParams> CImageEffectEdgeDlg::MakeParams() const {
    auto params = std::make_unique<EdgeParams>();
    params->side = m_inside->isChecked() ? 1 : 0;
    params->color = EngineColor(Chooser(1191));
    params->shape = m_shape->currentIndex();
    params->opacity = FieldValue(1046);
    params->size = FieldValue(1160);
    return params;
}

// ---- Shadow and cut-out ----

CImageEffectShadowBaseDlg::CImageEffectShadowBaseDlg(CPreviewCommand* command, const QString& caption,
                                                     const std::string& fileName, QWidget* parent)
    : CEffectOptionDlg(command, caption, fileName, parent) {}

// Both derived dialogs read these controls by the shared ids, so an id or range changed here
// affects the shadow and the cut-out alike.
void CImageEffectShadowBaseDlg::AddShadowRows() {
    AddChooser(kShadowColor, "影の色 : ", "ShadowColorKind", "ShadowColor", kComboBlack);
    AddField(kBlur, "Blur", "ぼかし(&S) : ", 4, 0, 20);
    AddField(kX, "X", "描画位置 X(&X) : ", 2, -32, 32);
    AddField(kY, "Y", "描画位置 Y(&Y) : ", 2, -32, 32);
    AddField(kAlpha, "Alpha", "不透明度(&L) : ", 100, 0, 100);
    QCheckBox* same = AddCheck(kXequalY, "XequalY", "X = Y", true);
    // Switching the link on takes X as the master: X 5 and Y 2 become 5 and 5. When the two are
    // equal already nothing changes, so no preview is scheduled.
    connect(same, &QCheckBox::clicked, this, [this](bool on) {
        if (on && FieldValue(kX) != FieldValue(kY)) {
            SetFieldValue(kY, FieldValue(kX));
            SchedulePreview();
        }
    });
}

// While linked, the field just edited wins, whichever it is: typing -7 in Y sets X to -7. Blur and
// opacity edits skip the copy and only schedule the preview.
void CImageEffectShadowBaseDlg::OnFieldEdited(int id) {
    if ((id == kX || id == kY) && Check(kXequalY)->isChecked()) SetFieldValue(id == kX ? kY : kX, FieldValue(id));
    SchedulePreview();
}

CImageEffectShadowDlg::CImageEffectShadowDlg(CPreviewCommand* command, QWidget* parent)
    : CImageEffectShadowBaseDlg(command, "影を加える", "Shadow.ini", parent) {
    AddShadowRows();
    // This check gets no ini key; its state is read here and written back in the destructor.
    QCheckBox* keep = AddCheck(kContinue, nullptr, "連続使用(&C)", Ini().GetBool(kSection, "Continue", false));
    AddCommonButtons();
    connect(keep, &QCheckBox::clicked, this, &CImageEffectShadowDlg::ShowContinueCaptions);
    ShowContinueCaptions();
    SchedulePreview();
}

// Saves the check however the dialog is closed, cancelling included. The check box can still be
// read here, because child widgets are deleted later, in the QWidget destructor.
CImageEffectShadowDlg::~CImageEffectShadowDlg() {
    Ini().WriteBool(kSection, "Continue", Check(kContinue)->isChecked());
}

void CImageEffectShadowDlg::ShowContinueCaptions() {
    const bool on = Check(kContinue)->isChecked();
    Button(kOk)->setText(on ? "実行" : "OK");
    Button(kCancel)->setText(on ? "閉じる" : "キャンセル");
}

// With the check off this is the ordinary OK. With it on, the base accept is not called, so the
// dialog stays open and the settings have to be saved here by hand.
void CImageEffectShadowDlg::accept() {
    if (!Check(kContinue)->isChecked()) {
        CEffectOptionDlg::accept();
        return;
    }
    SaveSettings();
    SaveAutoPreview();
    IUndoRedoView* view = GetActiveUndoRedoView();
    // Without an active view the settings are still saved, but no shadow is recorded.
    if (!view) return;
    const auto params = MakeParams();
    RunInPlaceOfPreview(m_command, [&] {
        // The cast relies on MakeParams of this class building a ShadowParams; a different type
        // returned there would break it.
        view->GetUndoRedoList().Execute(
            std::make_unique<CUndoRedoImageEffectShadow>(static_cast<const ShadowParams&>(*params), false, view),
            true);
    });
}

std::unique_ptr<CPreviewParams> CImageEffectShadowDlg::MakeParams() const {
    auto params = std::make_unique<ShadowParams>();
    params->color = EngineColor(Chooser(kShadowColor));
    params->blur = FieldValue(kBlur);
    params->opacity = FieldValue(kAlpha);
    params->x = FieldValue(kX);
    params->y = FieldValue(kY);
    return params;
}

CImageEffectCutoutDlg::CImageEffectCutoutDlg(CPreviewCommand* command, QWidget* parent)
    : CImageEffectShadowBaseDlg(command, "切り抜き", "Cutout.ini", parent) {
    AddShadowRows();
    QCheckBox* fill = AddCheck(kFillInside, "FillInside", "内部を塗りつぶす(&F)", true);
    CChooseColorComboDlg* inside =
        AddChooser(kInsideColor, "内部の色 : ", "InsideColorKind", "InsideColor", kComboWhite);
    // The clicked signal comes only from the user, so the chooser's enabled state has to be set
    // once here to match the check box as restored.
    inside->EnableControls(fill->isChecked());
    connect(fill, &QCheckBox::clicked, this, [this](bool on) {
        Chooser(kInsideColor)->EnableControls(on);
        SchedulePreview(true);
    });
    AddCommonButtons();
    SchedulePreview();
}

std::unique_ptr<CPreviewParams> CImageEffectCutoutDlg::MakeParams() const {
    auto params = std::make_unique<CutoutParams>();
    params->shadowColor = EngineColor(Chooser(kShadowColor));
    // The inside colour is passed even while its chooser is disabled; fillInside tells whether the
    // fill is wanted.
    params->insideColor = EngineColor(Chooser(kInsideColor));
    params->fillInside = Check(kFillInside)->isChecked() ? 1 : 0;
    params->blur = FieldValue(kBlur);
    params->opacity = FieldValue(kAlpha);
    params->x = FieldValue(kX);
    params->y = FieldValue(kY);
    return params;
}
