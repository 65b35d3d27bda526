/*
 * Text passes through Read and Write, which choose the call by the control's type; the A and W
 * methods only convert around them. With no control attached, or after it was deleted, reading
 * gives an empty text and writing does nothing.
 */
#include "controls/CUnicodeWnd.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool CUnicodeWnd::SubclassDlgItem(QWidget* dialog, int id) {
    return dialog && Attach(dialog->findChild<QWidget*>(QString::number(id)));
}

bool CUnicodeWnd::Attach(QWidget* control) {
    // The casts give null for a null pointer, so a missing child fails here too. A failed attach
    // leaves the earlier control in place.
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control) &&
        !qobject_cast<QTextEdit*>(control))
        return false;
    m_control = control;
    return true;
}

QString CUnicodeWnd::Read() const {
    if (auto* line = qobject_cast<QLineEdit*>(m_control)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_control)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(m_control)) return rich->toPlainText();
    return {};
}

void CUnicodeWnd::Write(const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(m_control))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(m_control))
        rich->setPlainText(text);
}

std::string CUnicodeWnd::GetText() const { return Read().toStdString(); }

void CUnicodeWnd::GetTextW(CUnicodeString& text) const {
    // The named copy keeps the UTF-16 buffer alive while Assign reads it.
    const QString read = Read();
    text.Assign(reinterpret_cast<const char16_t*>(read.utf16()), int(read.size()));
}

void CUnicodeWnd::SetTextA(const std::string& text) { Write(QString::fromStdString(text)); }

void CUnicodeWnd::SetTextW(const CUnicodeString& text) {
    Write(QString::fromUtf16(text.GetString(), text.GetLength()));
}

void CUnicodeEditWnd::SetTextSilentlyA(const std::string& text) {
    // The edit emits its change signal inside the set call, so a directly connected handler runs
    // while the flag is false.
    m_userEdit = false;
    SetTextA(text);
    m_userEdit = true;
}

void CUnicodeEditWnd::SetTextSilentlyW(const CUnicodeString& text) {
    m_userEdit = false;
    SetTextW(text);
    m_userEdit = true;
}
