#pragma once
// The editor of custom RGB gradations, shown inside the gradation settings
// dialog: the colour-stop strip, the list of stops, the colour bars of the
// selected stop, adding, deleting and reversing stops, and the presets.
#include <QWidget>

#include "controls/CColorScrollBarDlg.h"
#include "effects/CGradationStopDrag.h"

class CButtonFlat;
class CGradationColorPosWnd;
class CGradationDlg;
class CIniFile;
class CRgbGradationData;
class CRgbGradationListCtrl;
class CRgbGradationPresetComboBox;
class QPushButton;

class CRgbGradationDlg : public QWidget, public CColorScrollBarDlgEvent, public CGradationColorPosWndEvent {
    Q_OBJECT
public:
    // The host's settings file keeps the colour bars' model ("ColorMode").
    explicit CRgbGradationDlg(const CIniFile& hostSettings);
    ~CRgbGradationDlg() override;

    // Takes the place of the parent's placeholder 1411 (hidden); the host
    // may be null (no preview to refresh).
    bool Create(QWidget* parent, CRgbGradationData* gradation, CGradationDlg* host);
    void SelectStop(int index);
    void UpdateButtons();
    void SaveSettings();

    void AddColor();
    void DeleteColor();
    void ReverseColors();
    void SavePreset();
    void DeletePreset();
    void OnPresetChosen(int row);

    CGradationColorPosWnd& Stops() { return *m_stops; }
    CRgbGradationListCtrl& List() { return *m_list; }
    CColorScrollBarDlg& ColorBars() { return *m_bars; }
    CRgbGradationPresetComboBox& PresetCombo() { return *m_presets; }

    // The selected stop's colour from the palette or image picker.
    void PickStopColor(bool fromImage);

    // CColorScrollBarDlgEvent
    void OnColorChanged() override;
    // CGradationColorPosWndEvent
    int GetStopPosition(int index) override;
    int GetMaxPosition() override { return 100; }
    int GetStopCount() override;
    void DrawStrip(CDibSection& strip) override;
    CRgb GetStopColor(CRgb& color, int index) override;
    void OnStopClicked(int index) override;
    void OnDragStart() override;
    bool MoveStopTo(int& index, int position) override;
    bool SetStopPosition(int index, int position) override;
    void OnStopReordered(int index) override;
    void OnStopMoved() override;
    void OnAllStopsMoved() override;

private:
    void InitDialog();
    void ShowStopColor(int index);
    void ScheduleRefresh();

    const CIniFile& m_settings;
    CRgbGradationData* m_gradation = nullptr;
    CGradationDlg* m_host = nullptr;
    CGradationColorPosWnd* m_stops = nullptr;
    CRgbGradationListCtrl* m_list = nullptr;
    CColorScrollBarDlg* m_bars = nullptr;
    CRgbGradationPresetComboBox* m_presets = nullptr;
};

// The settings folder's "ColorMode" section and key of the editors' host.
constexpr const char* kGradationSettingsSection = "General";
