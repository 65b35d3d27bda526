#pragma once
// "色の使用場所を確認": while it is open the checked colour (draw colour,
// back colour or the palette selection's colours) blinks in the image every
// 160 ms; "領域の選択" selects the pixels of the edit layer that use it. The
// mode is kept in "Dialog\Palette\ColorCheck.ini"; closing puts every colour
// back.
#include <QDialog>
#include <QTimer>

#include "palette/CColorCheckPosition.h"

class QRadioButton;
class QPushButton;

class CColorCheckPositionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CColorCheckPositionDlg(IUndoRedoView& view, QWidget* parent = nullptr);

    CColorCheckPosition& GetCheck() { return m_check; }
    QRadioButton* GetModeButton(int mode) const { return m_modes[mode]; }
    QPushButton* GetSelectButton() const { return m_select; }
    QTimer& GetTimer() { return m_timer; }

protected:
    void done(int result) override;

private:
    void OnTimer();

    CColorCheckPosition m_check;
    QRadioButton* m_modes[3] = {};
    QPushButton* m_select = nullptr;
    QTimer m_timer;
};
