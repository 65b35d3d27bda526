#pragma once
// A text control of a dialog that holds any Unicode text, characters code
// page 932 cannot hold included (what the text tools draw). The wrapper
// reaches the dialog's line or multi-line edit by its id and passes text in
// and out as UTF-8 ("A") or UTF-16 ("W"). The control stays the dialog's:
// the wrapper never deletes it and lets go when the dialog does.
// CUnicodeEditWnd tells the owner's change handler whether the user or the
// program changed the text.
#include <QPointer>
#include <QWidget>
#include <string>

#include "core/CUnicodeString.h"

class CUnicodeWnd {
public:
    virtual ~CUnicodeWnd() = default;

    // The dialog's child whose object name is the id; false when it has none
    // or the child is no line or multi-line edit.
    bool SubclassDlgItem(QWidget* dialog, int id);
    bool Attach(QWidget* control);
    // The control in use; none before attaching or after the dialog deleted it.
    QWidget* GetControl() const { return m_control; }

    std::string GetText() const;
    void GetTextA(std::string& text) const { text = GetText(); }
    void GetTextW(CUnicodeString& text) const;
    void SetTextA(const std::string& text);
    void SetTextW(const CUnicodeString& text);

private:
    QString Read() const;
    void Write(const QString& text);

    QPointer<QWidget> m_control;
};

class CUnicodeEditWnd : public CUnicodeWnd {
public:
    void SetTextSilentlyA(const std::string& text);
    void SetTextSilentlyW(const CUnicodeString& text);
    // False only while the program sets the text: the owner's change handler
    // then ignores the change.
    bool IsUserEdit() const { return m_userEdit; }

private:
    bool m_userEdit = true;
};
