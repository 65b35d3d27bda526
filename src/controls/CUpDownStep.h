#pragma once
// The amount an up-down control moves by, put on an existing one: its arrows
// and its buddy's Up and Down keys then move the position by the step.
#include <QObject>

class CUpDown;

class CUpDownStep : public QObject {
public:
    // Owned by the up-down control.
    explicit CUpDownStep(CUpDown& upDown);
    void SetStep(int step) { m_step = step; }
    int GetStep() const { return m_step; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CUpDown& m_upDown;
    int m_step = 1;
};
