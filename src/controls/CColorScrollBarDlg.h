#pragma once
// CColorScrollBarDlg: the colour-adjust panel. The host's current colour is
// shown through one colour model (RGB, HSV, HLS, YMC, chosen by a tab) as
// three fields and three colour bars; a change recolours the other bars and
// tells the host.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "controls/CColorScrollBar.h"
#include "core/CColorMode.h"

class CColorPrecision;
class CEditInt;
class CRuvo2TabCtrl;
class QLabel;

class CColorScrollBarDlgEvent {
public:
    virtual ~CColorScrollBarDlgEvent() = default;
    virtual void OnColorChanged() = 0;
};

class CColorScrollBarDlg : public QWidget, public CColorScrollBarEvent {
    Q_OBJECT
public:
    static constexpr int kModeCount = 4;

    // Takes the place of the placeholder (hidden) when one is given.
    CColorScrollBarDlg(QWidget* host, QWidget* placeholder, CColorScrollBarDlgEvent* sink, int modeId,
                       const CColorPrecision* precision);
    ~CColorScrollBarDlg() override;

    // Whether RGB levels show in hexadecimal (the palette panel's choice,
    // which lives above this folder); the main frame installs it. Without it
    // the fields show decimal.
    static void SetHexadecimalSource(std::function<bool()> source);

    // An id outside 0..3 is refused with a message; the panel then keeps its
    // model, or takes RGB when it has none yet.
    void SetMode(int id);
    int GetModeId() const { return m_mode ? m_mode->GetModeId() : 0; }
    const CColorMode& GetMode() const { return *m_mode; }
    void UpdateControls();
    void EnablePanel(bool enable);

    CEditInt& Field(int i) { return *m_fields[i]; }
    CColorScrollBar& Bar(int i) { return *m_bars[i]; }
    CRuvo2TabCtrl& Tabs() { return *m_tabs; }
    QString Caption(int i) const;

    CRgb color;

    void OnScrollChange(int index) override;

private:
    void ApplyChannelRanges();
    void RebuildGradients(int changed);
    void ColorFromChannels(int changed);
    ColorChannels BarValues() const;

    std::unique_ptr<CColorMode> m_mode;
    const CColorPrecision* m_precision;
    CColorScrollBarDlgEvent* m_sink;
    std::array<QLabel*, 3> m_captions{};
    std::array<CEditInt*, 3> m_fields{};
    std::array<CColorScrollBar*, 3> m_bars{};
    CRuvo2TabCtrl* m_tabs = nullptr;
    bool m_enabled = true;
};
