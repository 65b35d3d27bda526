/*
 * Merges the values of several items into one box state, then lets clicks switch between checked
 * and unchecked only.
 */
#include "controls/C3StateCheck.h"

C3StateCheck::C3StateCheck(QWidget* parent) : QCheckBox(parent) { setTristate(true); }

void C3StateCheck::MergeCheck(int value) {
    if (m_first) {
        m_first = false;
        m_state = value ? 1 : 0;
        setCheckState(m_state ? Qt::Checked : Qt::Unchecked);
        return;
    }
    // Once mixed, it stays mixed: 1, 0, 1 ends in state 2, whatever follows.
    if (m_state == 2 || (value ? 1 : 0) == m_state) return;
    m_state = 2;
    setCheckState(Qt::PartiallyChecked);
}

// Reads the box itself, because m_state keeps the merged value and does not follow clicks.
int C3StateCheck::GetCheck() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void C3StateCheck::nextCheckState() {
    // Replaces Qt's own cycle, which would pass through the partial state. The notification comes
    // after the change, so the receiver reads the new state.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (m_notify) m_notify();
}
