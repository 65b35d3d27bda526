#pragma once
// The all-delays dialog (shared by every window that sets one delay for many
// frames or pages) and the frame interpolation dialog of the capture frame
// window.
#include <QDialog>
#include <string>

class CCaptureFrameComboBox;
class CEditInt;
class QCheckBox;
class QComboBox;

class CDelayAllDlg : public QDialog {
public:
    // The value is in the caller's unit; section is the caller's section of
    // "Dialog\DelayAll.ini" ("CaptureFrame", "CaptureGroupFrame", "Page").
    CDelayAllDlg(int initialValue, int minimum, int maximum, std::string section, QWidget* parent = nullptr);
    int GetDelay() const;
    void accept() override;

    CEditInt* m_delay;
    QComboBox* m_mode;

private:
    std::string m_section;
};

class CCaptureFrameInterpolateDlg : public QDialog {
public:
    explicit CCaptureFrameInterpolateDlg(QWidget* parent = nullptr);
    // Preset before exec; read after OK.
    int m_start = 0, m_end = 0;
    bool m_x = false, m_y = false, m_delay = false;

    void accept() override;
    int exec() override;

    CCaptureFrameComboBox* m_startPicker;
    CCaptureFrameComboBox* m_endPicker;
    QCheckBox* m_delayBox;
    QCheckBox* m_xBox;
    QCheckBox* m_yBox;
};
