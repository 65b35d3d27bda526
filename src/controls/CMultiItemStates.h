#pragma once
// Collect one property over several selected elements for a property dialog
// that edits them at once: Reset, Add once per element, then show or apply.
// Values that disagree show as a blank field.
#include <string>

class CEditInt;

class CMultiComboState {
public:
    virtual ~CMultiComboState() = default;
    void Reset() { m_first = true; }
    void Add(int value);

    int m_value = -1;  // -1: the elements differ

private:
    bool m_first = true;
};

class CMultiIntState {
public:
    virtual ~CMultiIntState() = default;
    void Reset() { m_first = true; }
    void Add(int value);
    // The common value, or empty while the values differ.
    std::string GetText() const { return m_allEqual ? std::to_string(m_value) : std::string(); }
    // Whether an edited field (blank or holding value) is to be applied.
    bool IsChanged(bool blank, int value) const { return !blank && (!m_allEqual || value != m_value); }
    bool IsChangedIn(const CEditInt& edit) const;
    // Lets the field be blank; shows the common value as its default, or a
    // blank while the values differ.
    void ShowIn(CEditInt& edit) const;
    int GetValueOr(int def) const { return m_allEqual ? m_value : def; }

    int m_value = 0;
    bool m_allEqual = false;

private:
    bool m_first = true;
};

class CMultiStringState {
public:
    virtual ~CMultiStringState() = default;
    void Add(const std::string& text);
    bool IsChanged(const std::string& edited) const { return m_text.empty() ? !edited.empty() : edited != m_text; }

    std::string m_text;
    bool m_allEqual = false;

private:
    bool m_first = true;
};
