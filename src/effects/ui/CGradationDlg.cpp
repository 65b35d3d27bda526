/*
 * Edits a private copy of a gradation record and keeps a small preview in step with it. The
 * constructor builds the controls and then fills them from m_data; after that each handler writes
 * its change into m_data, and those that affect the picture call ScheduleRefresh. That either
 * restarts a short delay or renders at once, and both ways end in RenderPreview, which draws
 * m_data into the preview's own section. The RGB and index editors work directly on the gradations
 * inside m_data. Angle and centre are each shown by several controls, so a change made in one is
 * copied to the others.
 */
#include "effects/ui/CGradationDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/CButtonFlat.h"
#include "controls/CColorWnd.h"
#include "controls/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "effects/RenderGradation.h"
#include "effects/ui/CIndexGradationDlg.h"
#include "effects/ui/CRgbGradationDlg.h"

namespace {

// BuildControls tags the widgets with these ids, and EnableByShape and PlaceEditor look them up by
// id, so an id must stay the same in both places.
enum : int {
    kShapeCombo = 1085,
    kRelative = 1060,
    kCentreLabel = 1466,
    kCentreX = 1134,
    kCentreComma = 1465,
    kCentreY = 1135,
    kSource = 1062,
    kTone = 1061,
    kAngleGroup = 1086,
    kDialPlaceholder = 1072,
    kSnap = 1077,
    kAngleEdit = 1073,
    kDown = 1070,
    kRight = 1071,
    kCustomGroup = 1079,
    kEditorPlaceholder = 1411,
    kNothing = 1412,
    kPreview = 1083,
    kSliderX = 1464,
    kSliderY = 1463,
    kCentreXUpDown = 1040,
    kCentreYUpDown = 1041,
    kAngleUpDown = 1043,
};

// Start on a running QTimer begins the wait again, so a burst of changes leads to a single expiry
// after the last one.
class QtRefreshTimer : public IGradationRefreshTimer {
public:
    QtRefreshTimer(QObject* context, std::function<void()> expiry) {
        m_timer.setSingleShot(true);
        // With context as the receiver, the connection ends when that object is destroyed, and
        // expiry is not called on a dialog that is gone.
        QObject::connect(&m_timer, &QTimer::timeout, context, expiry);
    }
    void Start(int milliseconds) override { m_timer.start(milliseconds); }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

}  // namespace

std::unique_ptr<IGradationRefreshTimer> CreateRefreshTimer(QObject* context, std::function<void()> expiry) {
    return std::make_unique<QtRefreshTimer>(context, std::move(expiry));
}

CGradationPreviewWnd::CGradationPreviewWnd(CGradationDlg* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
    // RenderPreview takes its output size from this widget, and the mouse handler scales by it.
    setFixedSize(96, 96);
    setMouseTracking(true);
}

void CGradationPreviewWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // painted holds the result of the last render; when it failed, the plain background stays.
    if (painted && m_section.IsCreated()) p.drawImage(0, 0, DibSectionToImage(m_section));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CGradationPreviewWnd::mouseMoveEvent(QMouseEvent*) {
    // Asked again on each move, because the shape can change while the preview stays in place.
    setCursor(m_owner->UsesCentre() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CGradationPreviewWnd::mousePressEvent(QMouseEvent* event) {
    if (!m_owner->UsesCentre()) return;
    // The position becomes a percentage of the preview's size: x = 24 in a width of 96 gives 25. A
    // right click puts the centre back in the middle. Both render at once instead of waiting for
    // the delay.
    if (event->button() == Qt::LeftButton)
        m_owner->SetCentre(100.0 * event->position().x() / width(), 100.0 * event->position().y() / height(), true);
    else if (event->button() == Qt::RightButton)
        m_owner->SetCentre(50, 50, true);
}

// The timer has to exist before the body runs, because InitDialog already reaches ScheduleRefresh
// through SetCentre.
CGradationDlg::CGradationDlg(const CImageGradationData& record, bool allowIndexSources, QWidget* parent)
    : QDialog(parent),
      m_ini(kIniName),
      m_data(record),
      m_timer(CreateRefreshTimer(this, [this] { OnRefreshTimer(); })) {
    setWindowTitle("グラデーション詳細設定");
    BuildControls(allowIndexSources);
    InitDialog();
}

CGradationDlg::~CGradationDlg() = default;

void CGradationDlg::PlaceEditor(QWidget* parent, QWidget* editor) {
    QWidget* placeholder = GetDlgItem(parent, kEditorPlaceholder);
    if (!placeholder) return;
    placeholder->hide();
    QWidget* owner = placeholder->parentWidget();
    if (!owner || !owner->layout()) return;
    // For the first editor replaceWidget finds the placeholder and returns its layout item, which
    // the caller must delete; the placeholder widget itself lives on as a hidden child. For the
    // second editor the placeholder can still be found by id but is no longer in the layout, so
    // the result is null and the editor is appended.
    if (QLayoutItem* old = owner->layout()->replaceWidget(placeholder, editor))
        delete old;
    else
        owner->layout()->addWidget(editor);
}

void CGradationDlg::BuildControls(bool allowIndexSources) {
    auto* top = new QGridLayout(this);

    auto* shapeGroup = new QGroupBox("形状(&O)", this);
    auto* shapeBox = new QGridLayout(shapeGroup);
    m_shape = new CComboBoxIL(shapeGroup);
    SetDlgItemId(m_shape, kShapeCombo);
    const std::pair<const char*, int> shapes[] = {
        {"線形", 230}, {"長方形", 231}, {"正方形", 232}, {"円形", 233}, {"放射", 234}};
    // The item data runs from 1 for the first entry to 5 for the last and is what goes into
    // m_data.Kind, so the order of the table matters.
    for (int i = 0; i < 5; ++i) m_shape->AddItem(shapes[i].first, shapes[i].second, i + 1);
    shapeBox->addWidget(m_shape, 0, 0, 1, 7);
    m_relative = new QCheckBox("相対グラデーション(&R)", shapeGroup);
    SetDlgItemId(m_relative, kRelative);
    shapeBox->addWidget(m_relative, 1, 0, 1, 7);
    auto* centreLabel = new QLabel("中心 : ", shapeGroup);
    SetDlgItemId(centreLabel, kCentreLabel);
    shapeBox->addWidget(centreLabel, 2, 0);
    for (int i = 0; i < 2; ++i) {
        m_centre[i] = new CEditDouble(shapeGroup);
        // "100.00" whole, with the frame and the edit's own margins.
        const int frame = m_centre[i]->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_centre[i]);
        m_centre[i]->setMinimumWidth(m_centre[i]->fontMetrics().horizontalAdvance("100.00") + 2 * frame + 8);
        SetDlgItemId(m_centre[i], i == 0 ? kCentreX : kCentreY);
        m_centreUpDown[i] = new CUpDown(shapeGroup);
        SetDlgItemId(m_centreUpDown[i], i == 0 ? kCentreXUpDown : kCentreYUpDown);
        // The first pass fills columns 1 and 2, the second 4 and 5; column 3 is left for the comma
        // and 6 for the percent sign.
        shapeBox->addWidget(m_centre[i], 2, 1 + 3 * i);
        shapeBox->addWidget(m_centreUpDown[i], 2, 2 + 3 * i);
    }
    auto* comma = new QLabel(",", shapeGroup);
    SetDlgItemId(comma, kCentreComma);
    shapeBox->addWidget(comma, 2, 3);
    shapeBox->addWidget(new QLabel("％", shapeGroup), 2, 6);
    top->addWidget(shapeGroup, 0, 0);

    auto* sourceGroup = new QGroupBox("使用する色(&C)", this);
    auto* sourceBox = new QVBoxLayout(sourceGroup);
    m_source = new QComboBox(sourceGroup);
    SetDlgItemId(m_source, kSource);
    const char* sources[] = {"描画色→背景色", "色カスタム", "描画色番号と背景色番号", "描画色番号→背景色番号",
                             "色番号カスタム"};
    // The position in this list is stored as UseColorMode, so entries may not be reordered.
    // InitDialog also reads the count back: five entries mean that the index editor is needed.
    for (int i = 0; i < (allowIndexSources ? 5 : 2); ++i) m_source->addItem(sources[i]);
    sourceBox->addWidget(m_source);
    m_tone = new QCheckBox("トーンを使う(&N)", sourceGroup);
    SetDlgItemId(m_tone, kTone);
    sourceBox->addWidget(m_tone);
    top->addWidget(sourceGroup, 1, 0);

    auto* angleGroup = new QGroupBox("角度(&A)", this);
    SetDlgItemId(angleGroup, kAngleGroup);
    auto* angleBox = new QGridLayout(angleGroup);
    auto* dialPlace = new QWidget(angleGroup);
    SetDlgItemId(dialPlace, kDialPlaceholder);
    dialPlace->setFixedSize(64, 64);
    angleBox->addWidget(dialPlace, 0, 0, 3, 1);
    m_dial = new CAngleWnd(angleGroup);
    m_dial->setFixedSize(64, 64);
    // The dial reports to this dialog, which answers in OnAngleChanged.
    m_dial->Create(dialPlace, this);
    // The delete frees the layout item that replaceWidget returns, not dialPlace, which remains a
    // child of the group.
    delete angleBox->replaceWidget(dialPlace, m_dial);
    auto flat = [this, angleGroup](int id, const char* text, const char* tip, int image) {
        CButtonFlat* button = CButtonFlat::Make(angleGroup, text, image, tip);
        button->setFixedSize(24, 22);
        SetDlgItemId(button, id);
        return button;
    };
    m_snap = flat(kSnap, "45", "角度を45度ずつ変化させます", 149);
    angleBox->addWidget(m_snap, 0, 1);
    m_angle = new CEditInt(angleGroup);
    SetDlgItemId(m_angle, kAngleEdit);
    m_angle->setFixedWidth(48);
    angleBox->addWidget(m_angle, 0, 2);
    m_angleUpDown = new CUpDown(angleGroup);
    SetDlgItemId(m_angleUpDown, kAngleUpDown);
    angleBox->addWidget(m_angleUpDown, 0, 3);
    angleBox->setColumnStretch(4, 1);
    auto* down = flat(kDown, "↓", "角度を下向きにします", 146);
    auto* right = flat(kRight, "→", "角度を右向きにします", 148);
    angleBox->addWidget(down, 1, 1);
    angleBox->addWidget(right, 1, 2);
    top->addWidget(angleGroup, 2, 0);

    auto* previewBox = new QGridLayout;
    m_preview = new CGradationPreviewWnd(this, this);
    SetDlgItemId(m_preview, kPreview);
    previewBox->addWidget(m_preview, 0, 0);
    m_sliders[0] = new QSlider(Qt::Horizontal, this);
    m_sliders[1] = new QSlider(Qt::Vertical, this);
    SetDlgItemId(m_sliders[0], kSliderX);
    SetDlgItemId(m_sliders[1], kSliderY);
    for (QSlider* s : m_sliders) s->setRange(0, 100);
    // As long as the preview's sides, so that a thumb stands beside the centre.
    m_sliders[0]->setFixedWidth(m_preview->width());
    m_sliders[1]->setFixedHeight(m_preview->height());
    // The centre runs down the preview from its top, so the vertical thumb
    // starts at the top as well, and its keys and wheel move it that way.
    m_sliders[1]->setInvertedAppearance(true);
    m_sliders[1]->setInvertedControls(true);
    previewBox->addWidget(m_sliders[0], 1, 0);
    previewBox->addWidget(m_sliders[1], 0, 1);
    previewBox->setColumnStretch(2, 1);
    top->addLayout(previewBox, 3, 0);

    auto* customGroup = new QGroupBox("カスタマイズ(&T)", this);
    SetDlgItemId(customGroup, kCustomGroup);
    auto* customBox = new QVBoxLayout(customGroup);
    auto* placeholder = new QWidget(customGroup);
    SetDlgItemId(placeholder, kEditorPlaceholder);
    customBox->addWidget(placeholder);
    m_nothing = new QLabel("カスタマイズする項目はありません。", customGroup);
    m_nothing->setAlignment(Qt::AlignCenter);
    SetDlgItemId(m_nothing, kNothing);
    customBox->addWidget(m_nothing, 1);
    top->addWidget(customGroup, 0, 1, 4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("キャンセル", this);
    ok->setDefault(true);
    SetDlgItemId(ok, 1);
    SetDlgItemId(cancel, 2);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons, 4, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // activated is emitted for a choice by the user, not for setCurrentIndex, so InitDialog has to
    // call OnSourceChosen itself.
    connect(m_shape, &QComboBox::activated, this, [this] { OnShapeChosen(); });
    connect(m_source, &QComboBox::activated, this, [this] { OnSourceChosen(); });
    connect(m_relative, &QCheckBox::toggled, this, [this](bool on) { m_data.RelativeGradation = on; });
    connect(m_tone, &QCheckBox::toggled, this, [this](bool on) {
        m_data.UseTone = on;
        // m_index is null when the index sources were not allowed.
        if (m_index) m_index->OnToneChanged();
        ScheduleRefresh(false);
    });
    connect(m_angle, &CEditInt::valueEdited, this, [this](int value) {
        m_dial->SetAngle(value);
        // The record takes the angle back from the dial rather than from the edit, so the two
        // agree on what the dial accepted.
        m_data.SetAngle(uint16_t(m_dial->m_angle));
        ScheduleRefresh(false);
    });
    // Angles run counter-clockwise from the right, which makes 270 point down.
    connect(down, &QPushButton::clicked, this, [this] { SetAngleEverywhere(270); });
    connect(right, &QPushButton::clicked, this, [this] { SetAngleEverywhere(0); });
    connect(m_snap, &QPushButton::clicked, this, [this] {
        m_snap->SetChecked(!m_snap->checked);
        m_dial->m_snap = m_snap->checked;
    });
    for (int i = 0; i < 2; ++i) {
        connect(m_centre[i], &CEditDouble::valueEdited, this,
                [this] { SetCentre(m_centre[0]->m_value, m_centre[1]->m_value, false); });
        // The moved slider supplies its own axis and the other comes from its edit, not its
        // slider, so a fraction there survives: with y at 33.5, moving the horizontal slider to 40
        // gives (40, 33.5).
        connect(m_sliders[i], &QSlider::valueChanged, this, [this, i](int value) {
            SetCentre(i == 0 ? value : m_centre[0]->m_value, i == 1 ? value : m_centre[1]->m_value, false);
        });
    }
}

void CGradationDlg::InitDialog() {
    m_shape->SelectItemData(m_data.Kind);
    // A record without a shape leaves the combo box empty instead of showing an entry that was not
    // chosen.
    if (m_data.Kind == CImageGradationData::kNone) m_shape->setCurrentIndex(-1);
    for (int i = 0; i < 2; ++i) m_centre[i]->Init({}, nullptr, 50, 0, 100, m_centreUpDown[i]);
    SetCentre(m_data.XCenter, m_data.YCenter, false);
    // SetCentre has just started the delay; it is stopped because the first render is made
    // directly below.
    m_timer->Stop();
    // Snapping is on when the ini file has no entry for it.
    const bool snap = m_ini.GetBool("General", "Snap45", true);
    m_angle->Init({}, {}, nullptr, 270, 0, 359, m_angleUpDown);
    m_angle->SetValue(m_data.GetAngle());
    m_snap->SetChecked(snap);

    m_rgb = new CRgbGradationDlg(m_ini);
    // The editor gets the address of the gradation inside m_data, so its edits land in the working
    // copy without a transfer on OK.
    m_rgb->Create(this, &m_data.GetRgbGradation(), this);
    if (m_source->count() == 5) {
        m_index = new CIndexGradationDlg();
        m_index->Create(this, &m_data.GetIndexGradation(), this);
    }
    // Rendered without a repaint, as the dialog is still under construction and not on screen.
    RenderPreview(false);

    {
        // setChecked would emit toggled, and the tone handler would then notify the index editor
        // and start a refresh although the user changed nothing.
        const QSignalBlocker blockTone(m_tone), blockRelative(m_relative);
        m_tone->setChecked(m_data.UseTone);
        m_relative->setChecked(m_data.RelativeGradation);
    }
    // A mode beyond the list falls back to the first entry: mode 3 with two entries selects 0, and
    // OnSourceChosen below stores that 0 in the working copy.
    m_source->setCurrentIndex(m_data.UseColorMode < m_source->count() ? m_data.UseColorMode : 0);
    EnableByShape();
    OnSourceChosen();
    m_dial->m_snap = snap;
    m_dial->SetAngle(m_angle->m_value);
}

bool CGradationDlg::UsesCentre() const {
    const int shape = m_shape->GetSelectedItemData();
    // Item data 2 to 5 are the shapes with a centre; 1, the linear one, has none. EnableByShape
    // applies the same range.
    return shape >= 2 && shape <= 5;
}

void CGradationDlg::EnableByShape() {
    // An empty combo box counts as shape 0, which leaves the angle controls enabled and the centre
    // controls off.
    const int shape = std::max(m_shape->currentIndex() >= 0 ? m_shape->GetSelectedItemData() : 0, 0);
    const bool angle = shape != CImageGradationData::kCircle;
    for (int id : {kAngleGroup, kSnap, kRight, kDown, kAngleEdit, kAngleUpDown}) EnableDlgItem(this, id, angle);
    m_dial->setEnabled(angle);
    const bool centre = shape >= 2 && shape <= 5;
    for (int id : {kCentreLabel, kCentreX, kCentreXUpDown, kCentreComma, kCentreY, kCentreYUpDown})
        EnableDlgItem(this, id, centre);
    // The sliders are hidden rather than greyed, unlike the edits.
    for (QSlider* s : m_sliders) s->setVisible(centre);
}

void CGradationDlg::OnShapeChosen() {
    // Kind is written before the angle is read back below, so dial and edit show what the record
    // returns for the new shape.
    m_data.Kind = uint8_t(std::max(m_shape->GetSelectedItemData(), 0));
    EnableByShape();
    m_dial->SetAngle(m_data.GetAngle());
    m_angle->SetValue(m_data.GetAngle());
    ScheduleRefresh(false);
}

void CGradationDlg::OnSourceChosen() {
    m_data.UseColorMode = uint8_t(std::max(m_source->currentIndex(), 0));
    const int source = m_data.UseColorMode;
    // Everything is hidden first, then exactly one of the two editors and the label is shown. The
    // index source without an index editor ends at the label.
    m_nothing->hide();
    m_rgb->hide();
    if (m_index) m_index->hide();
    if (source == CImageGradationData::kCustomRgb)
        m_rgb->show();
    else if (source == CImageGradationData::kCustomIndices && m_index)
        m_index->show();
    else
        m_nothing->show();
    // Only the enabled state changes here; the check mark and UseTone keep their values for a
    // later switch back.
    m_tone->setEnabled(source >= CImageGradationData::kDrawBackIndices);
    ScheduleRefresh(false);
}

void CGradationDlg::SetAngleEverywhere(int angle) {
    m_dial->SetAngle(angle);
    m_angle->SetValue(angle);
    m_data.SetAngle(uint16_t(angle));
    ScheduleRefresh(false);
}

void CGradationDlg::OnAngleChanged() {
    // The dial is the source of this change, so only the edit and the record have to follow.
    m_angle->SetValue(m_dial->m_angle);
    m_data.SetAngle(uint16_t(m_dial->m_angle));
    ScheduleRefresh(false);
}

void CGradationDlg::SetCentre(double x, double y, bool now) {
    m_data.XCenter = float(x);
    m_data.YCenter = float(y);
    {
        // The sliders hold whole numbers. Without the blockers a typed 33.5 would set the slider
        // to 33, whose valueChanged would come back here and overwrite the edit and the record
        // with 33.
        const QSignalBlocker s0(m_sliders[0]), s1(m_sliders[1]);
        m_centre[0]->SetValue(x);
        m_centre[1]->SetValue(y);
        m_sliders[0]->setValue(int(x));
        m_sliders[1]->setValue(int(y));
    }
    ScheduleRefresh(now);
}

void CGradationDlg::ScheduleRefresh(bool now) {
    if (now) {
        // Drops a pending refresh, which would otherwise render the same state a second time.
        m_timer->Stop();
        RenderPreview(true);
    } else {
        // Each call starts the wait over: changes at 0, 100 and 200 ms give one render, at about
        // 500 ms.
        m_timer->Start(kRefreshDelay);
    }
}

void CGradationDlg::OnRefreshTimer() {
    // The built-in timer has already stopped by itself, but one put in through SetRefreshTimer
    // need not be single-shot.
    m_timer->Stop();
    RenderPreview(true);
}

void CGradationDlg::SetRefreshTimer(std::unique_ptr<IGradationRefreshTimer> timer) {
    // Null is ignored because ScheduleRefresh uses m_timer unchecked. A refresh still pending on
    // the old timer is lost with it.
    if (timer) m_timer = std::move(timer);
}

void CGradationDlg::RenderPreview(bool draw) {
    // Counts attempts, including those that fail; painted tells whether this one worked.
    ++m_preview->renders;
    m_preview->painted = RenderGradation(nullptr, m_preview->Section(), CSize(m_preview->width(), m_preview->height()),
                                         m_data, nullptr, false, CPoint(0, 0));
    // repaint draws immediately, where update would wait for the event loop.
    if (draw) m_preview->repaint();
}

// Runs on OK and on cancel alike: these are preferences of the dialog, separate from the record
// the caller may fetch.
void CGradationDlg::SaveSettings() {
    m_ini.WriteBool("General", "Snap45", m_snap->checked);
    m_rgb->SaveSettings();
    if (m_index) m_index->SaveSettings();
}

void CGradationDlg::accept() {
    m_data.RelativeGradation = m_relative->isChecked();
    m_data.UseTone = m_tone->isChecked();
    SaveSettings();
    QDialog::accept();
}

// Escape and closing the window also arrive here through QDialog, so they save the preferences
// too.
void CGradationDlg::reject() {
    SaveSettings();
    QDialog::reject();
}
