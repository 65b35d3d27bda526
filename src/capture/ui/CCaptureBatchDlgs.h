#pragma once
// The frame interpolation dialog of the capture frame window, and the
// all-delays dialog it shares with the other windows.
#include <QDialog>

#include "controls/CDelayAllDlg.h"

class CCaptureFrameComboBox;
class QCheckBox;
class QComboBox;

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
