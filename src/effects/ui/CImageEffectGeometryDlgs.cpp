/*
 * Builds the rotation, continuous rotation, scaling and arrow dialogs and turns their controls
 * into effect parameters. In the first three, the constructor sets up the controls, partly from a
 * settings file, OnFieldEdited() brings dependent controls into step and then schedules a preview,
 * and MakeParams() reads the controls into a new parameter object. The controls hold the working
 * values, so anything derived must be written back to its control before a preview is scheduled.
 * The arrow dialog keeps no values and runs an undoable command on each click.
 */
#include "effects/ui/CImageEffectGeometryDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "core/CanvasLimits.h"
#include "effects/EffectDialogRules.h"
#include "effects/GeometricEffects.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"
#include "view/ViewImageCommands.h"

namespace {

// Appends the button on a new row, since rowCount() lies past the rows in use, and spans three
// columns. The id becomes the object name, which is how CImageEffectRotateContDlg::Mode() and
// SetMode() find their buttons again.
QRadioButton* AddRadio(QWidget* parent, QGridLayout* grid, int id, const QString& text) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::number(id));
    grid->addWidget(button, grid->rowCount(), 0, 1, 3);
    return button;
}

// The label a field was added with: its buddy.
QLabel* FieldLabel(const QWidget& dialog, const QWidget* field) {
    // Returns null when no label has the field as its buddy. The rotation constructor uses the
    // result directly, so it may ask only for fields that were given a label.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == field) return label;
    return nullptr;
}

}  // namespace

// ---- Rotation ----

CImageEffectRotateDlg::CImageEffectRotateDlg(CPreviewCommand* command, QWidget* parent)
    : CEffectOptionDlg(command, "イメージの回転", "Rotate.ini", parent) {
    QRadioButton* left = AddRadio(this, Grid(), kLeft, "左(&L)");
    m_right = AddRadio(this, Grid(), kRight, "右(&R)");
    (Ini().GetInt(kSection, "Way", 0) == 1 ? m_right : left)->setChecked(true);
    AddCheck(kInterpolate, "Interpolatin", "線形補間(&I)", true);
    AddDoubleField(kAngle, "Angle", "角度 : ", 0, 0, 359);
    auto* tools = new QHBoxLayout;
    m_snap = new CButtonFlat(this);
    m_snap->setObjectName(QString::number(kSnap));
    m_snap->setText("45");
    if (!m_snap->Init(nullptr, 149)) m_snap->InitText();
    m_snap->setToolTip("角度を45度ずつ変化させます。");
    auto* zero = new CButtonFlat(this);
    zero->setObjectName(QString::number(kZero));
    zero->setText("0°");
    zero->InitText();
    zero->setToolTip("角度を 0°にします。");
    tools->addWidget(m_snap);
    tools->addWidget(zero);
    Grid()->addLayout(tools, NextRow(), 1);
    auto* placeholder = new QWidget(this);
    m_dial = new CAngleWnd(this);
    m_dial->setObjectName(QString::number(kDial));
    m_dial->Create(placeholder, this);
    m_dial->setFixedSize(96, 96);
    Grid()->addWidget(m_dial, NextRow(), 1);
    // The offset may run a full canvas limit in either direction. Both fields start at 0 and are
    // given no settings key.
    const CSize limits = GetCanvasLimits().Size();
    AddField(kMoveX, nullptr, "移動(&M) :", 0, -limits.cx, limits.cx);
    AddField(kMoveY, nullptr, ",", 0, -limits.cy, limits.cy);
    FieldLabel(*this, Field(kMoveX))->setObjectName(QString::number(kMoveLabel));
    FieldLabel(*this, Field(kMoveY))->setObjectName(QString::number(kMoveSeparator));
    // Field, up-down control and label are switched together. MakeParams() reads the offset even
    // when they are disabled, in which case it stays at the initial 0.
    const bool movable = CUndoRedoImageEffect::HasEditSelectionOnSinglePage();
    for (int id : {kMoveX, kMoveY}) {
        Field(id)->setEnabled(movable);
        findChild<QWidget*>(UpDownName(id))->setEnabled(movable);
    }
    for (int id : {kMoveLabel, kMoveSeparator}) findChild<QLabel*>(QString::number(id))->setEnabled(movable);
    SetSnap(Ini().GetBool(kSection, "Snap45", false));
    connect(m_snap, &QPushButton::clicked, this, [this] { SetSnap(!m_dial->m_snap); });
    connect(zero, &QPushButton::clicked, this, [this] {
        Double(kAngle)->SetValue(0);
        ShowDial();
        SchedulePreview(true);
    });
    // Changing direction leaves the angle field alone but moves the dial, because its position is
    // computed from the angle and Way() together.
    for (QRadioButton* button : {left, m_right})
        connect(button, &QRadioButton::clicked, this, [this] {
            ShowDial();
            SchedulePreview(true);
        });
    connect(Check(kInterpolate), &QCheckBox::clicked, this, [this] { SchedulePreview(true); });
    AddCommonButtons(kAuto);
    ShowDial();
}

int CImageEffectRotateDlg::Way() const { return m_right->isChecked() ? 1 : 0; }

// The dial holds the snap state and the button only shows it; the click handler and SaveExtra()
// read it from the dial.
void CImageEffectRotateDlg::SetSnap(bool on) {
    m_dial->m_snap = on;
    m_snap->SetChecked(on);
}

void CImageEffectRotateDlg::ShowDial() { m_dial->SetAngle(RotateDialFromAngle(Double(kAngle)->m_value, Way())); }

// Takes the dial's angle into the field without calling ShowDial(), so a dial being dragged is not
// repositioned from the value it has just produced.
void CImageEffectRotateDlg::OnAngleChanged() {
    Double(kAngle)->SetValue(RotateAngleFromDial(m_dial->m_angle, Way()));
    SchedulePreview();
}

void CImageEffectRotateDlg::OnFieldEdited(int id) {
    if (id == kAngle) ShowDial();
    SchedulePreview();
}

void CImageEffectRotateDlg::SaveExtra() {
    Ini().WriteBool(kSection, "Snap45", m_dial->m_snap);
    Ini().WriteInt(kSection, "Way", Way());
}

std::unique_ptr<CPreviewParams> CImageEffectRotateDlg::MakeParams() const {
    auto params = std::make_unique<RotateParams>();
    const double angle = Double(kAngle)->m_value;
    // The effect gets one signed angle: 90 in the field becomes 90 for left and -90 for right, so
    // the direction is not passed separately.
    params->angle = Way() == 1 ? -angle : angle;
    params->interpolation = Check(kInterpolate)->isChecked() ? 1 : 0;
    params->offset = CPoint(FieldValue(kMoveX), FieldValue(kMoveY));
    return params;
}

// ---- Continuous rotation ----

CImageEffectRotateContDlg::CImageEffectRotateContDlg(CPreviewCommand* command, QWidget* parent)
    : CEffectOptionDlg(command, "イメージの連続回転", "RotateCont.ini", parent) {
    m_autoDefault = false;
    const char* modes[4] = {"開始角＋枚数＋終了角(&0)", "開始角＋回転角＋枚数(&1)", "一回転させる（左回り）(&2)",
                            "一回転させる（右回り）(&3)"};
    // Clamping makes exactly one button match in the loop below, even when the stored number is
    // out of range: 7 becomes 3 and -1 becomes 0.
    const int mode = std::clamp(Ini().GetInt(kSection, "Mode", 0), 0, 3);
    for (int i = 0; i < 4; ++i) {
        QRadioButton* button = AddRadio(this, Grid(), kModeButtons[i], modes[i]);
        button->setChecked(i == mode);
        connect(button, &QRadioButton::clicked, this, [this] {
            ApplyMode();
            SchedulePreview();
        });
    }
    AddCheck(kInterpolate, "Interpolation", "線形補間(&I)", true);
    AddCheck(kFold, "Fold", "右端で折り返す(&F)", true);
    for (int id : {kInterpolate, kFold})
        connect(Check(id), &QCheckBox::clicked, this, [this] { SchedulePreview(true); });
    AddDoubleField(kStart, "StartAngle", "開始角 : ", 0, -1000, 1000);
    AddDoubleField(kRotate, "RotateAngle", "回転角 : ", 0, -1000, 1000);
    AddField(kCount, "Count", "枚数 : ", 1, 1, 360);
    AddDoubleField(kEnd, "End", "終了角 : ", 0, -1000, 1000);
    AddCommonButtons();
    // ApplyMode() looks up the four numeric fields by object name, so they must all have been
    // added by now. It is called here because setChecked() does not emit clicked.
    ApplyMode();
}

int CImageEffectRotateContDlg::Mode() const {
    for (int i = 0; i < 4; ++i)
        if (findChild<QRadioButton*>(QString::number(kModeButtons[i]))->isChecked()) return i;
    return 0;
}

// Checking a button from code does not emit clicked, so the fields are brought up to date here.
// Unlike a click, this schedules no preview.
void CImageEffectRotateContDlg::SetMode(int mode) {
    findChild<QRadioButton*>(QString::number(kModeButtons[std::clamp(mode, 0, 3)]))->setChecked(true);
    ApplyMode();
}

void CImageEffectRotateContDlg::ApplyMode() {
    const int mode = Mode();
    // Start and count can be edited in every mode. Mode 0 also opens the end angle and mode 1 the
    // step, while in modes 2 and 3 both are only shown as results.
    const bool enabled[4] = {true, mode == 1, true, mode == 0};
    const int ids[4] = {kStart, kRotate, kCount, kEnd};
    for (int i = 0; i < 4; ++i) {
        findChild<QWidget*>(QString::number(ids[i]))->setEnabled(enabled[i]);
        findChild<QWidget*>(UpDownName(ids[i]))->setEnabled(enabled[i]);
    }
    Recompute();
}

// Passes all four values through RecomputeRotateCont(), which updates the struct in place, and
// writes back only step and end. Start and count are inputs in every mode.
void CImageEffectRotateContDlg::Recompute() {
    RotateContAngles angles{Double(kStart)->m_value, Double(kRotate)->m_value, Double(kEnd)->m_value,
                            FieldValue(kCount)};
    RecomputeRotateCont(Mode(), angles);
    Double(kRotate)->SetValue(angles.step);
    Double(kEnd)->SetValue(angles.end);
}

void CImageEffectRotateContDlg::OnFieldEdited(int) {
    Recompute();
    SchedulePreview();
}

void CImageEffectRotateContDlg::SaveExtra() { Ini().WriteInt(kSection, "Mode", Mode()); }

// The end angle is not passed on. It influences the effect only through the step that Recompute()
// derived, so Recompute() must have run after the last edit.
std::unique_ptr<CPreviewParams> CImageEffectRotateContDlg::MakeParams() const {
    auto params = std::make_unique<RotateContParams>();
    params->start = Double(kStart)->m_value;
    params->step = Double(kRotate)->m_value;
    params->count = FieldValue(kCount);
    params->fold = Check(kFold)->isChecked();
    params->interpolation = Check(kInterpolate)->isChecked() ? 1 : 0;
    return params;
}

// ---- Scaling ----

CImageEffectScalingDlg::CImageEffectScalingDlg(CPreviewCommand* command, CSize size, QWidget* parent)
    : CEffectOptionDlg(command, "イメージの拡大・縮小", "Scaling.ini", parent), m_size(size) {
    const CSize limits = GetCanvasLimits().Size();
    const int row = NextRow();
    for (int i = 0; i < 2; ++i) {
        auto* current = new QLabel(QString::number(i ? size.cy : size.cx), this);
        current->setObjectName(QString::number(1126 + i));
        Grid()->addWidget(new QLabel(i ? "現在の高さ : " : "現在の幅 : ", this), row + i, 0);
        Grid()->addWidget(current, row + i, 1);
    }
    AddField(kWidth, nullptr, "幅(&W) : ", size.cx, 1, limits.cx);
    AddField(kHeight, nullptr, "高さ(&E) : ", size.cy, 1, limits.cy);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QString::number(kMode));
    m_mode->addItems({"倍", "分の1", "％"});
    m_mode->setCurrentIndex(std::clamp(Ini().GetInt(kSection, "ScaleMode", 0), 0, 2));
    Grid()->addWidget(m_mode, NextRow(), 1);
    AddDoubleField(kFactor, nullptr, "倍率(&M) : ", 1.0, 0, 100);
    AddField(kPercent, nullptr, "割合 : ", 100, 0, 10000);
    AddCheck(kInterpolate, "Interpolating", "線形補間(&L) ", true);
    AddCheck(kKeepAspect, "KeepAspectRatio", "縦横の比率を保持(&R)", true);
    AddCheck(kScale01, "Scale01", "0.1単位で補正(&H)", false);
    Double(kFactor)->m_fineStep = Check(kScale01)->isChecked();
    connect(Check(kScale01), &QCheckBox::clicked, this, [this](bool on) { Double(kFactor)->m_fineStep = on; });
    connect(Check(kInterpolate), &QCheckBox::clicked, this, [this] { SchedulePreview(true); });
    // Turning the ratio on corrects the height from the present width at once; turning it off
    // leaves both numbers as they are.
    connect(Check(kKeepAspect), &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        SetFieldValue(kHeight, AspectHeightForWidth(m_size, FieldValue(kWidth)));
        SchedulePreview();
    });
    connect(m_mode, &QComboBox::activated, this, [this] {
        ShowModeControls();
        ApplyFactor();
    });
    AddCommonButtons(kAuto);
    ShowModeControls();
    Field(kWidth)->setFocus();
    Field(kWidth)->selectAll();
}

void CImageEffectScalingDlg::ShowModeControls() {
    const bool percent = m_mode->currentIndex() == kScalePercent;
    for (int id : {kFactor, kPercent}) {
        // With percent false, kFactor gives false == false and is shown, while kPercent gives true
        // == false and is hidden; percent mode reverses both.
        const bool shown = (id == kPercent) == percent;
        findChild<QWidget*>(QString::number(id))->setVisible(shown);
        findChild<QWidget*>(UpDownName(id))->setVisible(shown);
    }
    Check(kScale01)->setEnabled(!percent);
}

// Scales the original m_size and not the numbers now in the fields, so repeated edits do not
// compound: entering 2 and then 3 for a width of 100 asks for three times 100, not 600.
void CImageEffectScalingDlg::ApplyFactor() {
    const CSize size = ScaleSizeByFactor(m_size, m_mode->currentIndex(), Double(kFactor)->m_value, FieldValue(kPercent),
                                         GetCanvasLimits().Size());
    SetFieldValue(kWidth, size.cx);
    SetFieldValue(kHeight, size.cy);
}

// Factor edits set both size fields and ignore the ratio box. A width or height edit changes the
// other only while the ratio is kept, each time from m_size, so rounding does not build up. Size
// edits do not flow back into the factor fields.
void CImageEffectScalingDlg::OnFieldEdited(int id) {
    const bool keep = Check(kKeepAspect)->isChecked();
    if (id == kFactor || id == kPercent)
        ApplyFactor();
    else if (id == kWidth && keep)
        SetFieldValue(kHeight, AspectHeightForWidth(m_size, FieldValue(kWidth)));
    else if (id == kHeight && keep)
        SetFieldValue(kWidth, AspectWidthForHeight(m_size, FieldValue(kHeight)));
    SchedulePreview();
}

void CImageEffectScalingDlg::SaveExtra() { Ini().WriteInt(kSection, "ScaleMode", m_mode->currentIndex()); }

// Only the final width and height reach the effect; mode, factor and percent matter only through
// what ApplyFactor() wrote to these fields.
std::unique_ptr<CPreviewParams> CImageEffectScalingDlg::MakeParams() const {
    auto params = std::make_unique<ScalingParams>();
    params->size = CSize(FieldValue(kWidth), FieldValue(kHeight));
    params->interpolation = Check(kInterpolate)->isChecked() ? 1 : 0;
    return params;
}

// ---- Arrow panel ----

CImageEffectDotRotateDlg::CImageEffectDotRotateDlg(IUndoRedoView& view, bool shift, QWidget* parent)
    : QDialog(parent), m_view(view), m_shift(shift) {
    setWindowTitle(shift ? "ドットシフト" : "ドットローテート");
    auto* grid = new QGridLayout(this);
    const struct {
        int id;
        const char* text;
        int row, column;
    } arrows[] = {{kUp, "↑", 0, 1}, {kLeft, "←", 1, 0}, {kRight, "→", 1, 2}, {kDown, "↓", 2, 1}};
    for (const auto& arrow : arrows) {
        auto* button = new QPushButton(arrow.text, this);
        button->setObjectName(QString::number(arrow.id));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press an arrow and move the image.
        button->setAutoDefault(false);
        grid->addWidget(button, arrow.row, arrow.column);
        // The id is captured by value, because the loop variable refers to a local array that is
        // gone when a click arrives.
        connect(button, &QPushButton::clicked, this, [this, id = arrow.id] { Move(id); });
    }
}

void CImageEffectDotRotateDlg::Move(int id) {
    // The offset has the opposite sign to the arrow in screen coordinates: up is (0, 1) and left
    // is (1, 0). An id that is none of up, down and left counts as right.
    const CPoint offset = id == kUp     ? CPoint(0, 1)
                          : id == kDown ? CPoint(0, -1)
                          : id == kLeft ? CPoint(1, 0)
                                        : CPoint(-1, 0);
    std::unique_ptr<CUndoRedoCommand> command;
    if (m_shift)
        command = std::make_unique<CUndoRedoImageEffectDotShift>(offset, &m_view);
    else
        command =
            std::make_unique<CUndoRedoImageEffectDotRotate>(offset, CUndoRedoImageEffectDotRotate::kGiven, &m_view);
    m_view.GetUndoRedoList().Execute(std::move(command), true);
}
