#pragma once
// The modal colour chooser: the colour-adjust panel over a swatch of the
// chosen colour. The model last confirmed with OK opens the next chooser.
#include <QDialog>

#include "controls/CColorScrollBarDlg.h"

class CButtonFlat;
class CColorWnd;

class CChooseColorByScrollBarDlg : public QDialog, public CColorScrollBarDlgEvent {
    Q_OBJECT
public:
    static constexpr const char* kIniName = "Dialog\\ChooseColorByScrollBar.ini";
    enum : int { kFromPalette = 1074, kFromImage = 1075 };

    // showFullValues: the pickers show 0..255 rather than levels.
    CChooseColorByScrollBarDlg(bool showFullValues, const CColorPrecision* precision, bool offerPickers,
                               QWidget* parent = nullptr);

    void SetColor(const CRgb& color);
    CRgb GetColor() const { return m_color; }
    int DoModal() { return exec(); }

    CColorScrollBarDlg& Panel() { return *m_panel; }
    CColorWnd& Swatch() { return *m_swatch; }

    void OnColorChanged() override;
    void accept() override;

private:
    void ShowSwatch();
    void PickFrom(int id);

    bool m_showFullValues;
    bool m_offerPickers;
    CRgb m_color{255, 255, 255};
    CColorScrollBarDlg* m_panel;
    CColorWnd* m_swatch;
};
