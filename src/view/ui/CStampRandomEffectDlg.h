#pragma once
// The details of the stamp's random effect: for rotation, hue, lightness and
// saturation a switch and how far the random offset may go up ("＋") and
// down ("－"). OK stores them in the settings file.
#include <QDialog>
#include <array>

class QCheckBox;
class CEditInt;

class CStampRandomEffectDlg : public QDialog {
    Q_OBJECT
public:
    enum Row { kRotate, kHue, kLightness, kSaturation, kRowCount };

    explicit CStampRandomEffectDlg(QWidget* parent = nullptr);

    QCheckBox* RowCheck(int row) const { return m_rows[size_t(row)].check; }
    QCheckBox* InterpolationCheck() const { return m_interpolate; }
    CEditInt* PlusEdit(int row) const { return m_rows[size_t(row)].plus; }
    CEditInt* MinusEdit(int row) const { return m_rows[size_t(row)].minus; }

    void accept() override;

private:
    struct RowControls {
        QCheckBox* check = nullptr;
        CEditInt* plus = nullptr;
        CEditInt* minus = nullptr;
        std::array<QWidget*, 4> others{};  // labels and up-downs
    };
    void EnableRows();

    std::array<RowControls, kRowCount> m_rows;
    QCheckBox* m_interpolate = nullptr;
};
