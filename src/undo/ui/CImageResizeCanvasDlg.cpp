/*
 * Builds the dialog, computes the new canvas size and stores the settings. The constructor starts
 * from the average page size and keeps the old size in m_old only if all pages share it; scaling
 * and ratio keeping depend on that. Typing, the step buttons and the scale fields all end in
 * m_width and m_height, which GetNewSize reads. Handlers are connected after the fields are
 * filled, so the set-up triggers none of them. Settings are written in accept, so Cancel leaves
 * them as they were.
 */
#include "undo/ui/CImageResizeCanvasDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "controls/CNumericEdit.h"
#include "core/CanvasLimits.h"
#include "core/ui/WindowFunctions.h"

namespace {

constexpr char kGeneral[] = "General";
// The anchors' marks, row by row from the top left; the buttons show the
// pictures of interface image 394 and keep the marks as their names.
constexpr const char* kAnchorMarks[9] = {"↖", "↑", "↗", "←", "●", "→", "↙", "↓", "↘"};
constexpr int kAnchorImage = 394;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int RoundHalfAway(double value) { return int(std::lround(value)); }

}  // namespace

CImageResizeCanvasDlg::CImageResizeCanvasDlg(const std::vector<CSize>& pages, QWidget* parent) : QDialog(parent) {
    setWindowTitle("キャンバスの大きさを変更");
    m_limits = GetCanvasLimits().Size();
    // Wider than int, so that the sum over many large pages does not overflow.
    long long sumW = 0, sumH = 0;
    bool commonW = true, commonH = true;
    for (const CSize& size : pages) {
        sumW += size.cx;
        sumH += size.cy;
        commonW = commonW && size.cx == pages.front().cx;
        commonH = commonH && size.cy == pages.front().cy;
    }
    // At least 1, so an empty page list does not divide by zero below.
    const int count = std::max(int(pages.size()), 1);
    // Both dimensions must agree. With pages of 640x480 and 640x400 m_old stays empty, although
    // the common width 640 is still shown and the height is left blank.
    if (!pages.empty() && commonW && commonH) m_old = pages.front();

    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* oldLabel = new QLabel("今までのサイズ(&O) :", this);
    m_oldWidth = new QLineEdit(this);
    m_oldHeight = new QLineEdit(this);
    oldLabel->setBuddy(m_oldWidth);
    for (QLineEdit* edit : {m_oldWidth, m_oldHeight}) edit->setReadOnly(true);
    if (!pages.empty() && commonW) m_oldWidth->setText(QString::number(pages.front().cx));
    if (!pages.empty() && commonH) m_oldHeight->setText(QString::number(pages.front().cy));
    grid->addWidget(oldLabel, 0, 0);
    grid->addWidget(m_oldWidth, 0, 1);
    grid->addWidget(m_oldHeight, 0, 3);

    // Creates an edit with its up-down control and stores it through the reference. A null key
    // leaves the field without a setting: it gets no ini file and starts from def.
    auto intField = [&](CEditInt*& edit, const char* key, int def, int minimum, int maximum) {
        edit = new CEditInt(this);
        auto* upDown = new CUpDown(this);
        edit->Init(key ? kGeneral : "", key ? key : "", key ? &m_ini : nullptr, def, minimum, maximum, upDown);
        return upDown;
    };
    auto* newLabel = new QLabel("新しいサイズ(&N) :", this);
    grid->addWidget(newLabel, 1, 0);
    // The average is truncated: widths 100 and 101 start at 100.
    CUpDown* widthUpDown = intField(m_width, nullptr, int(sumW / count), 1, m_limits.cx);
    CUpDown* heightUpDown = intField(m_height, nullptr, int(sumH / count), 1, m_limits.cy);
    newLabel->setBuddy(m_width);
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(widthUpDown, 1, 2);
    grid->addWidget(m_height, 1, 3);
    grid->addWidget(heightUpDown, 1, 4);

    m_factor = new CEditDouble(this);
    m_factorUpDown = new CUpDown(this);
    m_factor->Init({}, nullptr, 1.0, 0.0, 100.0, m_factorUpDown);
    m_percentUpDown = intField(m_percent, nullptr, 100, 0, 10000);
    m_scaleMode = new QComboBox(this);
    m_scaleMode->addItems({"倍", "分の1", "％"});
    // The stored number may be anything; it is held to the three entries, whose order
    // ShowScaleFields and ApplyScale rely on.
    m_scaleMode->setCurrentIndex(std::clamp(m_ini.GetInt(kGeneral, "ScaleMode", 0), 0, 2));
    auto* scaleRow = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_factor, m_factorUpDown, m_percent, m_percentUpDown, m_scaleMode})
        scaleRow->addWidget(w);
    grid->addLayout(scaleRow, 2, 1, 1, 4);
    m_keepRatio = new QCheckBox("縦横の比率を保持(&R)", this);
    m_keepRatio->setChecked(m_ini.GetBool(kGeneral, "KeepAspectRatio", true));
    grid->addWidget(m_keepRatio, 3, 1, 1, 4);

    // Adds one row with a step size and its plus and minus buttons. The field to be stepped must
    // exist already, because its pointer is copied into the handlers.
    auto stepRow = [&](int row, const QString& text, CEditInt*& step, const char* key, int limit, CEditInt* field,
                       bool width) {
        auto* label = new QLabel(text, this);
        CUpDown* upDown = intField(step, key, 16, 1, limit);
        label->setBuddy(step);
        auto* plus = new QPushButton("＋", this);
        auto* minus = new QPushButton("－", this);
        // Captured by value, since the parameters are gone once stepRow returns. The step pointer
        // is copied too, so intField has to fill it first.
        connect(plus, &QPushButton::clicked, this, [=, this] { Step(field, step, 1, limit, width); });
        connect(minus, &QPushButton::clicked, this, [=, this] { Step(field, step, -1, limit, width); });
        grid->addWidget(label, row, 0);
        grid->addWidget(step, row, 1);
        grid->addWidget(upDown, row, 2);
        grid->addWidget(plus, row, 3);
        grid->addWidget(minus, row, 4);
        return plus;
    };
    m_widthPlus = stepRow(4, "横の増減(&W) :", m_widthStep, "WidthOffset", m_limits.cx, m_width, true);
    stepRow(5, "縦の増減(&H) :", m_heightStep, "HeightOffset", m_limits.cy, m_height, false);
    column->addLayout(grid);

    auto* anchorBox = new QGroupBox("基準(&B)", this);
    auto* anchorGrid = new QGridLayout(anchorBox);
    auto* group = new QButtonGroup(this);
    // Used as an index into the nine buttons below, so a stored value outside 0 to 8 must not get
    // through.
    m_anchor = std::clamp(m_ini.GetInt(kGeneral, "Base", 0), 0, 8);
    const std::vector<QImage> pictures = LoadInterfaceImageCells(kAnchorImage, QSize(16, 16));
    for (int i = 0; i < 9; ++i) {
        m_anchors[size_t(i)] = new QToolButton(anchorBox);
        m_anchors[size_t(i)]->setText(kAnchorMarks[i]);
        m_anchors[size_t(i)]->setCheckable(true);
        m_anchors[size_t(i)]->setFixedSize(28, 28);
        // With fewer than nine pictures the buttons keep their text marks and the fixed size.
        if (pictures.size() >= 9) {
            const QImage& picture = pictures[size_t(i)];
            m_anchors[size_t(i)]->setIcon(QIcon(QPixmap::fromImage(picture)));
            m_anchors[size_t(i)]->setIconSize(picture.size());
            // Six pixels on each side: a picture of 16 gives a button of 28, the size used without
            // pictures.
            m_anchors[size_t(i)]->setFixedSize(picture.size() + QSize(12, 12));
        }
        // The id is the anchor number, counted row by row: 5 sits in row 1, column 2. The group
        // keeps one button checked at a time.
        group->addButton(m_anchors[size_t(i)], i);
        anchorGrid->addWidget(m_anchors[size_t(i)], i / 3, i % 3);
    }
    m_anchors[size_t(m_anchor)]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_anchor = id; });
    column->addWidget(anchorBox);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(box);

    // Without a common old size there is nothing to scale from and no ratio to keep.
    if (!m_old) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_keepRatio, m_factor, m_factorUpDown, m_percent,
                                                          m_percentUpDown, m_scaleMode})
            w->setEnabled(false);
    }
    ShowScaleFields();
    connect(m_width, &CEditInt::valueEdited, this, [this] { OnWidthEdited(); });
    connect(m_height, &CEditInt::valueEdited, this, [this] { OnHeightEdited(); });
    connect(m_keepRatio, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box fits the height to the present width at once; unticking changes nothing.
        if (on) OnWidthEdited();
    });
    connect(m_factor, &CEditDouble::valueEdited, this, [this] { ApplyScale(); });
    connect(m_percent, &CEditInt::valueEdited, this, [this] { ApplyScale(); });
    connect(m_scaleMode, &QComboBox::currentIndexChanged, this, [this] {
        ShowScaleFields();
        ApplyScale();
    });
}

CSize CImageResizeCanvasDlg::GetNewSize() const { return {m_width->m_value, m_height->m_value}; }

// Percent has its own whole-number field; the other two modes share the factor field.
void CImageResizeCanvasDlg::ShowScaleFields() {
    const bool percent = m_scaleMode->currentIndex() == 2;
    m_factor->setVisible(!percent);
    m_factorUpDown->setVisible(!percent);
    m_percent->setVisible(percent);
    m_percentUpDown->setVisible(percent);
}

// From an old size of 640x480 a width of 320 gives a height of 240. The result is at least 1,
// since a narrow width can round to 0.
void CImageResizeCanvasDlg::OnWidthEdited() {
    if (!m_keepRatio->isChecked() || !m_old || m_old->cy == 0) return;
    const double ratio = double(m_old->cx) / double(m_old->cy);
    m_height->SetValue(std::max(1, RoundHalfAway(double(m_width->m_value) / ratio)));
}

// The reverse of OnWidthEdited: with 640x480 a height of 300 gives a width of 400.
void CImageResizeCanvasDlg::OnHeightEdited() {
    if (!m_keepRatio->isChecked() || !m_old || m_old->cy == 0) return;
    const double ratio = double(m_old->cx) / double(m_old->cy);
    m_width->SetValue(std::max(1, RoundHalfAway(double(m_height->m_value) * ratio)));
}

// Scales from the old size, not from the fields, so repeated changes do not add up. For 640,
// factor 1.5 gives 960 and one third gives 213.
void CImageResizeCanvasDlg::ApplyScale() {
    if (!m_old) return;
    const double factor = m_factor->m_value;
    auto scaled = [&](int old) {
        switch (m_scaleMode->currentIndex()) {
        case 0: return RoundHalfAway(old * factor);
        // The factor field allows 0, which leaves the size unchanged here instead of dividing by
        // it.
        case 1: return factor == 0 ? old : RoundHalfAway(old / factor);
        // Multiplied in 64 bits, as a large size times 10000 would overflow int. Fractions are
        // cut: 641 at 50 percent is 320.
        default: return int(int64_t(old) * m_percent->m_value / 100);
        }
    };
    m_width->SetValue(std::clamp(scaled(m_old->cx), 1, m_limits.cx));
    m_height->SetValue(std::clamp(scaled(m_old->cy), 1, m_limits.cy));
}

void CImageResizeCanvasDlg::Step(CEditInt* field, CEditInt* step, int sign, int limit, bool width) {
    const int value = field->m_value + sign * step->m_value;
    // A step past either end is refused as a whole, not shortened: 10 minus 16 leaves 10.
    if (value > limit || value <= 0) return;
    field->SetValue(value);
    // Runs after SetValue because the handlers compute the other dimension from the field's new
    // value.
    width ? OnWidthEdited() : OnHeightEdited();
}

void CImageResizeCanvasDlg::accept() {
    m_ini.WriteBool(kGeneral, "KeepAspectRatio", m_keepRatio->isChecked());
    m_ini.WriteInt(kGeneral, "ScaleMode", m_scaleMode->currentIndex());
    m_ini.WriteInt(kGeneral, "Base", m_anchor);
    m_widthStep->SaveSetting();
    m_heightStep->SaveSetting();
    QDialog::accept();
}

// Blocks until the dialog closes. The size and the anchor are read while it still exists; any
// ending but OK gives nullopt.
std::optional<CanvasSizeRequest> CCanvasSizeAsker::AskCanvasSize(const std::vector<CSize>& pages) {
    CImageResizeCanvasDlg dialog(pages, m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return CanvasSizeRequest{dialog.GetNewSize(), dialog.GetAnchor()};
}
