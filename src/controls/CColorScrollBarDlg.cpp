/*
 * Edits one colour as three channels of a chosen colour model. The bars hold the working levels: a
 * typed value or a bar movement sets a bar, ColorFromChannels turns all three positions into the
 * colour, the gradients that depend on the change are rebuilt, and the sink is told. The other
 * way, UpdateControls splits the colour into levels for fields and bars after a mode change, on
 * enabling, or when the owner calls it.
 */
#include "controls/CColorScrollBarDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/CNumericEdit.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CColorPrecision.h"
#include "platform/Host.h"

namespace {

constexpr int kBarHeight = 18;
const char* const kTabNames[CColorScrollBarDlg::kModeCount] = {"RGB", "HSV", "HLS", "YMC"};

// One function shared by all panels; it stays empty until SetHexadecimalSource installs one.
std::function<bool()>& HexadecimalSource() {
    static std::function<bool()> source;
    return source;
}

}  // namespace

CColorScrollBarDlg::CColorScrollBarDlg(QWidget* host, QWidget* placeholder, CColorScrollBarDlgEvent* sink, int modeId,
                                       const CColorPrecision* precision)
    : QWidget(host), m_precision(precision), m_sink(sink) {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(4, 4, 4, 2);
    grid->setHorizontalSpacing(2);
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = new QLabel(QString::number(i), this);
        m_fields[i] = new CEditInt(this);
        m_fields[i]->setFixedWidth(fontMetrics().horizontalAdvance("0000") + 8);
        m_bars[i] = new CColorScrollBar(this, this, i);
        m_bars[i]->setMinimumWidth(80);
        m_bars[i]->setFixedHeight(kBarHeight);
        grid->addWidget(m_captions[i], i, 0);
        grid->addWidget(m_fields[i], i, 1);
        grid->addWidget(m_bars[i], i, 2);
        // A new bitmap has lost its gradient colours, so they are sent again. The check covers a
        // layout that comes before the first SetMode.
        connect(m_bars[i], &CColorScrollBar::bitmapRebuilt, this, [this] {
            if (m_mode) RebuildGradients(-1);
        });
        // The bar must move first, since ColorFromChannels reads the bars and not the fields.
        connect(m_fields[i], &CEditInt::valueEdited, this, [this, i](int value) {
            m_bars[i]->SetPos(value, true);
            ColorFromChannels(i);
        });
    }
    m_tabs = new CRuvo2TabCtrl(this);
    m_tabs->setShape(QTabBar::RoundedSouth);
    for (const char* name : kTabNames) m_tabs->addTab(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(grid);
    column->addStretch();
    column->addWidget(m_tabs);
    if (placeholder) {
        setGeometry(placeholder->geometry());
        placeholder->hide();
    }
    if (m_precision) m_precision->QuantizeRgb(&color.blue);
    SetMode(modeId);
    // Connected last, so tab changes made while building the panel do not call SetMode.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && (!m_mode || index != m_mode->GetModeId())) SetMode(index);
    });
}

CColorScrollBarDlg::~CColorScrollBarDlg() = default;

QString CColorScrollBarDlg::Caption(int i) const { return m_captions[i]->text(); }

// Ranges are applied before the levels because SetPos clamps to maximum: a bar still limited to
// 255 would cut a level of 300 to 255. The colour itself is kept; just its split into channels
// changes.
void CColorScrollBarDlg::SetMode(int id) {
    if (id < 0 || id >= kModeCount) {
        AfxMessageBox("色調節方法の定義がされていません。", MB_OK);
        if (m_mode) {
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(m_mode->GetModeId());
            return;
        }
        id = 0;
    }
    m_mode = CColorMode::Create(id);
    m_mode->SetPrecision(m_precision);
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(id);
    }
    const char* names = m_mode->GetChannelNames();
    for (int i = 0; i < 3; ++i) m_captions[i]->setText(QString(QChar(names[i])));
    ApplyChannelRanges();
    UpdateControls();
}

// The choice is read in ApplyChannelRanges, which SetMode calls, so a changed answer reaches the
// fields at the next SetMode.
void CColorScrollBarDlg::SetHexadecimalSource(std::function<bool()> source) { HexadecimalSource() = std::move(source); }

void CColorScrollBarDlg::ApplyChannelRanges() {
    const ColorChannels maxima = m_mode->GetChannelMax();
    // The source is tested before the call because calling an empty std::function throws. Models
    // other than RGB show decimal.
    const bool hexadecimal = m_mode->GetModeId() == 0 && HexadecimalSource() && HexadecimalSource()();
    for (int i = 0; i < 3; ++i) {
        m_bars[i]->maximum = maxima[i];
        m_fields[i]->Setup({}, {}, nullptr, 0, 0, maxima[i], hexadecimal);
    }
}

ColorChannels CColorScrollBarDlg::BarValues() const {
    return {uint16_t(m_bars[0]->GetPos()), uint16_t(m_bars[1]->GetPos()), uint16_t(m_bars[2]->GetPos())};
}

void CColorScrollBarDlg::UpdateControls() {
    if (!m_mode) return;
    const ColorChannels shown = ColorToLevels(*m_mode, color);
    for (int i = 0; i < 3; ++i) {
        m_fields[i]->SetValue(shown[i]);
        // Forced because the maximum may have changed under an equal value. The painting is left
        // to the gradient rebuild that follows.
        m_bars[i]->SetPos(shown[i], false, true);
    }
    RebuildGradients(-1);
}

// Rebuilds all gradients for -1, otherwise those of the bars other than the changed one, whose own
// gradient depends on the other two channels. In HSV and HLS the hue bar is rebuilt for -1 alone:
// a change of channel 1 then reloads just bar 2, while in RGB it reloads bars 0 and 2.
void CColorScrollBarDlg::RebuildGradients(int changed) {
    const int n = m_bars[0]->GetColorCount();
    if (n <= 0) return;
    const ColorChannels values = BarValues();
    const int id = m_mode->GetModeId();
    const bool hue = id == 1 || id == 2;
    for (int b = 0; b < 3; ++b) {
        if (b == changed) continue;
        if (b == 0 && hue) {
            if (changed != -1) continue;
            // The hue bar shows the pure hues whatever the current colour.
            const ColorChannels pure = id == 1 ? ColorChannels{0, 255, 255} : ColorChannels{0, 128, 255};
            m_bars[0]->SetGradient(BuildChannelGradient(*m_mode, pure, 0, n), true);
            continue;
        }
        m_bars[b]->SetGradient(BuildChannelGradient(*m_mode, values, b, n), true);
    }
}

// The levels are not computed back from the colour here. Dragging HSV saturation to 0 therefore
// leaves the hue bar in place, although the resulting grey has no hue.
void CColorScrollBarDlg::ColorFromChannels(int changed) {
    color = LevelsToColor(*m_mode, BarValues());
    RebuildGradients(changed);
    if (m_sink) m_sink->OnColorChanged();
}

void CColorScrollBarDlg::OnScrollChange(int index) {
    m_fields[index]->SetValue(m_bars[index]->GetPos());
    ColorFromChannels(index);
}

// Disabled bars drop to 0 and turn black while the colour member keeps its value. Enabling the
// bars first lets UpdateControls draw their thumbs and restore levels and gradients from that
// colour.
void CColorScrollBarDlg::EnablePanel(bool enable) {
    if (enable == m_enabled) return;
    m_enabled = enable;
    setEnabled(enable);
    for (int i = 0; i < 3; ++i) m_bars[i]->Enable(enable);
    if (enable) UpdateControls();
}
