#pragma once
// "全ディレイ一括変更": one delay for every frame of a capture pattern, of a
// capture-group sequence or for every page; the caller builds the command.
// It remembers per caller the last value and whether to start from it.
#include <QDialog>
#include <string>

class CEditInt;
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
