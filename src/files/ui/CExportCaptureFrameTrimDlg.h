#pragma once
// "トリミング　詳細設定": the rectangle a capture export trims its frames to,
// edited as left, top, width and height.
#include <QDialog>

#include "platform/Geometry.h"

class CEditInt;

class CExportCaptureFrameTrimDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { kLeft = 1008, kTop = 1004, kWidth = 1002, kHeight = 1223 };

    explicit CExportCaptureFrameTrimDlg(const CRect& rect, QWidget* parent = nullptr);
    int DoModal();
    const CRect& GetRect() const { return m_rect; }
    void accept() override;

private:
    void FillControls();

    CRect m_rect;
    CEditInt* m_left;
    CEditInt* m_top;
    CEditInt* m_width;
    CEditInt* m_height;
};
