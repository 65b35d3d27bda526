#pragma once
// The capture-group window's batch corrections (34035): every frame of the
// current sequence ("フレームの一括補正") or the source page of the chosen
// parts ("パーツの一括補正"), each value a batch-change text such as "150%",
// "*2" or "+8". OK runs one property command through the window; an empty
// field leaves its value alone; Cancel changes nothing.
#include <QDialog>

class CCaptureGroupFrameDlg;
class QLineEdit;

class CCaptureGroupFrameBatchDlg : public QDialog {
public:
    explicit CCaptureGroupFrameBatchDlg(CCaptureGroupFrameDlg& window);
    void accept() override;

    QLineEdit* m_group;
    QLineEdit* m_x;
    QLineEdit* m_y;
    QLineEdit* m_delay;

private:
    CCaptureGroupFrameDlg& m_window;
};

class CCaptureGroupPartBatchDlg : public QDialog {
public:
    explicit CCaptureGroupPartBatchDlg(CCaptureGroupFrameDlg& window);
    void accept() override;

    QLineEdit* m_page;

private:
    CCaptureGroupFrameDlg& m_window;
};
