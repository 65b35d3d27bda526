/*
 * Puts a finished report into a read-only edit without line wrapping, and shows it modally until
 * the user closes it.
 */
#include "view/ui/CSelectionInfoDlg.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

CSelectionInfoDlg::CSelectionInfoDlg(const std::string& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle("選択範囲の情報");
    auto* column = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit(this);
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString shown = QString::fromStdString(text);
    // Leaves a single LF per line, so "a\r\nb" reaches the edit as "a\nb".
    shown.replace("\r\n", "\n");
    m_edit->setPlainText(shown);
    // Opens the report at its first line.
    m_edit->moveCursor(QTextCursor::Start);
    m_edit->ensureCursorVisible();
    m_edit->setMinimumSize(320, 320);
    column->addWidget(m_edit);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(box);
}

void CSelectionInfoWindow::ShowSelectionInfo(const std::string& text) {
    CSelectionInfoDlg dialog(text, m_parent);
    // exec returns only after closing, so the stack object lives long enough.
    dialog.exec();
}
