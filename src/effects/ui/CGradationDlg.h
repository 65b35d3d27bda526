#pragma once
// "グラデーション詳細設定": edits a copy of one gradation record (shape,
// angle, centre, relative flag, colour source, dithering) with the RGB and
// index editors for the custom sources and a preview that sets the centre
// by clicking. The caller takes the copy back with GetResult after OK.
#include <QDialog>
#include <functional>
#include <memory>

#include "controls/CAngleWnd.h"
#include "core/CIniFile.h"
#include "effects/CImageGradationData.h"
#include "engine/CDibSection.h"

class CButtonFlat;
class CComboBoxIL;
class CEditDouble;
class CEditInt;
class CUpDown;
class CGradationDlg;
class CIndexGradationDlg;
class CRgbGradationDlg;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTimer;

// The deferred refresh's timer; tests put in their own and fire it.
class IGradationRefreshTimer {
public:
    virtual ~IGradationRefreshTimer() = default;
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// A single-shot window timer calling expiry in the context's thread.
std::unique_ptr<IGradationRefreshTimer> CreateRefreshTimer(QObject* context, std::function<void()> expiry);

class CGradationPreviewWnd : public QWidget {
public:
    CGradationPreviewWnd(CGradationDlg* owner, QWidget* parent);
    CDibSection& Section() { return m_section; }
    bool painted = false;
    int renders = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CGradationDlg* m_owner;
    CDibSection m_section;
};

class CGradationDlg : public QDialog, public CAngleWndEvent {
    Q_OBJECT
public:
    static constexpr const char* kIniName = "Dialog\\FillGradation.ini";
    static constexpr int kRefreshDelay = 300;

    CGradationDlg(const CImageGradationData& record, bool allowIndexSources, QWidget* parent = nullptr);
    ~CGradationDlg() override;

    // The editor takes the place of the parent's editor placeholder, which
    // hides; the second editor over the same place joins the first in its layout.
    static void PlaceEditor(QWidget* parent, QWidget* editor);

    void GetResult(CImageGradationData& record) const { record.CopyFrom(m_data); }
    const CImageGradationData& Working() const { return m_data; }
    int DoModal() { return exec(); }

    void ScheduleRefresh(bool now);
    void RenderPreview(bool draw);
    void SetCentre(double x, double y, bool now);
    bool UsesCentre() const;
    void SaveSettings();
    // Replaces the refresh timer (the dialog owns it).
    void SetRefreshTimer(std::unique_ptr<IGradationRefreshTimer> timer);
    void OnRefreshTimer();

    CRgbGradationDlg* RgbEditor() const { return m_rgb; }
    CIndexGradationDlg* IndexEditor() const { return m_index; }
    CGradationPreviewWnd& Preview() { return *m_preview; }
    CAngleWnd& Dial() { return *m_dial; }
    CButtonFlat& SnapButton() { return *m_snap; }

    void OnAngleChanged() override;
    void accept() override;
    void reject() override;

private:
    void BuildControls(bool allowIndexSources);
    void InitDialog();
    void EnableByShape();
    void OnShapeChosen();
    void OnSourceChosen();
    void SetAngleEverywhere(int angle);

    CIniFile m_ini;
    CImageGradationData m_data;
    std::unique_ptr<IGradationRefreshTimer> m_timer;
    CComboBoxIL* m_shape = nullptr;
    QCheckBox* m_relative = nullptr;
    QCheckBox* m_tone = nullptr;
    CEditDouble* m_centre[2] = {};
    CUpDown* m_centreUpDown[2] = {};
    QSlider* m_sliders[2] = {};
    QComboBox* m_source = nullptr;
    CAngleWnd* m_dial = nullptr;
    CEditInt* m_angle = nullptr;
    CUpDown* m_angleUpDown = nullptr;
    CButtonFlat* m_snap = nullptr;
    QLabel* m_nothing = nullptr;
    CGradationPreviewWnd* m_preview = nullptr;
    CRgbGradationDlg* m_rgb = nullptr;
    CIndexGradationDlg* m_index = nullptr;
};
