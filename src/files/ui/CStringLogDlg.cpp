/*
 * Shows a block of text read-only in a window with an OK button. The text is set once in the
 * constructor, and GetShownText reads it back from the edit.
 */
#include "files/ui/CStringLogDlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CStringLogDlg::CStringLogDlg(const std::string& text, QWidget* parent)
    : QDialog(parent), m_edit(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("ログ"));
    m_edit->setObjectName("log");
    m_edit->setReadOnly(true);
    QString shown = QString::fromStdString(text);
    // Pairs become single line feeds, so GetShownText returns "a\nb" for "a\r\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(shown);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(420, 300);
}

QString CStringLogDlg::GetShownText() const { return m_edit->toPlainText(); }
