/*
 * Folds the values of several elements into one: the first Add stores its value, and a later
 * different one marks the state as differing, which further Adds never undo.
 */
#include "controls/CMultiItemStates.h"

#include "controls/CNumericEdit.h"

void CMultiComboState::Add(int value) {
    if (m_first) {
        m_first = false;
        m_value = value;
    } else if (value != m_value) {
        // Values 3, 5, 3 give 3, -1, -1: no later value brings the common one back.
        m_value = -1;
    }
}

void CMultiIntState::Add(int value) {
    if (m_first) {
        m_first = false;
        m_value = value;
        m_allEqual = true;
    } else if (value != m_value) {
        m_allEqual = false;
    }
}

bool CMultiIntState::IsChangedIn(const CEditInt& edit) const { return IsChanged(edit.IsBlank(), edit.m_value); }

void CMultiIntState::ShowIn(CEditInt& edit) const {
    edit.m_allowBlank = true;
    if (m_allEqual) {
        edit.SetValue(m_value);
        edit.m_default = m_value;
    } else {
        edit.SetBlank();
    }
}

void CMultiStringState::Add(const std::string& text) {
    if (m_first) {
        m_first = false;
        m_text = text;
        m_allEqual = true;
    } else if (text != m_text) {
        m_allEqual = false;
        m_text.clear();
    }
}
