#pragma once
// "オニオンスキン　ページカスタム設定": how many pages before and after the
// edit page the custom page mode shows, and whether and down to what opacity
// they fade with distance. The edge opacity only applies while fading is on.
#include <QDialog>

#include "engine/COnionskin.h"

class CEditInt;
class CUpDown;
class QCheckBox;
class QLabel;

class COnionskinPageCustomDlg : public QDialog {
    Q_OBJECT
public:
    explicit COnionskinPageCustomDlg(const OnionskinSettings& settings, QWidget* parent = nullptr);

    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();
    // After OK, the settings with the four values of the dialog.
    const OnionskinSettings& GetSettings() const { return m_settings; }

    void accept() override;

private:
    void UpdateFadeControls();

    OnionskinSettings m_settings;
    CEditInt* m_before;
    CEditInt* m_after;
    QCheckBox* m_fade;
    QLabel* m_edgeLabel;
    CEditInt* m_edge;
    CUpDown* m_edgeUpDown;
    QLabel* m_edgeUnit;
};
