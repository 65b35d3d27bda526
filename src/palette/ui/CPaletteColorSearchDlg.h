#pragma once
// "色の検索": the nearest colour of the edit palette to a target set with
// colour bars; its number, whether it is the same colour, and buttons that
// make it the draw or background colour (not recorded). Target and colour
// mode come back on the next opening.
#include <QDialog>
#include <vector>

#include "controls/CColorScrollBarDlg.h"
#include "palette/PaletteColorSearch.h"

class CColorWnd;
class CPaletteEditor;
class QLabel;
class QPushButton;

class CPaletteColorSearchDlg : public QDialog, public CColorScrollBarDlgEvent {
    Q_OBJECT
public:
    CPaletteColorSearchDlg(CPaletteEditor& editor, QWidget* parent = nullptr);
    ~CPaletteColorSearchDlg() override;

    void Search(bool force);
    void OnColorChanged() override;
    void SaveSettings();
    // 1074 / 1075: the target taken from a palette or an image.
    void PickTarget(bool fromPalette);

    CColorScrollBarDlg& GetBars() const { return *m_bars; }
    int GetNearestIndex() const { return m_nearest; }
    QLabel& GetNumberLabel() const { return *m_number; }
    QLabel& GetExactLabel() const { return *m_exact; }
    QPushButton& GetDrawButton() const { return *m_drawButton; }
    QPushButton& GetBackButton() const { return *m_backButton; }

protected:
    void done(int result) override;

private:
    CPaletteEditor& m_editor;
    PaletteColorSearchSettings m_settings;
    std::vector<uint8_t> m_colors;
    int m_count = 0;
    int m_nearest = -1;
    CColorScrollBarDlg* m_bars = nullptr;
    CColorWnd* m_target = nullptr;
    CColorWnd* m_found = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_exact = nullptr;
    QPushButton* m_drawButton = nullptr;
    QPushButton* m_backButton = nullptr;
};
