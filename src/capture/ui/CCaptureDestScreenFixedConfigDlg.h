#pragma once
// "固定スクリーンサイズの設定": the fixed screen of a destination window as
// top-left corner and size, with the switch that centres it on destination
// (0, 0) (X and Y then follow the width and height and cannot be typed).
#include <QDialog>

#include "platform/Geometry.h"

class CEditInt;
class CUpDown;
class QCheckBox;
class QLabel;

class CCaptureDestScreenFixedConfigDlg : public QDialog {
    Q_OBJECT
public:
    CCaptureDestScreenFixedConfigDlg(const CRect& rect, bool centred, QWidget* parent = nullptr);

    // (X, Y, X + width, Y + height) as left in the fields.
    CRect GetRect() const;
    bool IsCentred() const;

    CEditInt& GetXField() const { return *m_x; }
    CEditInt& GetYField() const { return *m_y; }
    CEditInt& GetWidthField() const { return *m_width; }
    CEditInt& GetHeightField() const { return *m_height; }
    QCheckBox& GetCentreBox() const { return *m_centre; }

private:
    void OnSizeEdited(CEditInt& size, CEditInt& position);
    void OnCentreClicked();
    void EnableFields();

    CEditInt* m_x;
    CEditInt* m_y;
    CEditInt* m_width;
    CEditInt* m_height;
    CUpDown* m_xSpin;
    CUpDown* m_ySpin;
    QLabel* m_comma;
    QCheckBox* m_centre;
};
