/*
 * Builds a bug report template from the program's version and the machine's details, and shows it
 * for the user to fill in and copy. The text exists twice: m_text keeps the generated report with
 * CRLF line ends, while the edit holds the line-feed copy that the user changes. OnCopy reads from
 * the edit, so what the user typed reaches the clipboard and m_text stays as generated.
 */
#include "app/CBugReportDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "app/CAboutDlg.h"
#include "app/SystemInfo.h"
#include "core/CVersionInfo.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"

QString MakeBugReportText(const QString& version, const QString& buildDate, const QString& os, const QString& memory,
                          const QString& monitor, const QString& driver) {
    const QString dashes(64, '-');
    QString text = dashes + "\n";
    text += "不具合報告\n";
    // The pointer size gives the program's own bitness, not the system's: 8 bytes make 64.
    text += QString("RUVO2 Version %1 (%2) %3bit\n").arg(version, buildDate).arg(int(sizeof(void*) * 8));
    text += dashes + "\n\n\n";
    text += "  （症状や、再現する手順をここへ書き込んでください）\n";
    text += "\n\n\n\n\n";
    text += dashes + "\n";
    text += "OS : " + os + "\n";
    text += "メモリ : " + memory + "\n";
    text += "モニタ : " + monitor + "\n";
    text += "ディスプレイドライバ : " + driver + "\n";
    text += dashes + "\n";
    // One pass at the end converts every line feed, so the pieces above must use plain "\n"; a
    // CRLF already present would turn into "\r\r\n".
    text.replace("\n", "\r\n");
    return text;
}

CBugReportDlg::CBugReportDlg(QWidget* parent) : QDialog(parent), m_edit(new QPlainTextEdit(this)) {
    setWindowTitle("不具合報告テンプレート");
    CVersionInfo version;
    version.Read(GetExePath());
    m_text = MakeBugReportText(QString::fromStdString(version.GetString(CVersionInfo::FileVersion)),
                               QString::fromStdString(GetBuildDateText()), QString::fromStdString(GetOsDisplayName()),
                               QString::fromStdString(GetMemoryText()), GetMonitorText(), GetDisplayDriverName());
    auto* intro = new QLabel(
        "不具合を見つけられた場合には、お手数ですが以下のテンプレートに症状・再現手順を記入し、不具合報告掲示板まで報告"
        "をお願いいたしますm(_ _)m",
        this);
    intro->setWordWrap(true);
    SetDlgItemId(m_edit, 1134);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setMinimumSize(480, 360);
    QString shown = m_text;
    shown.replace("\r\n", "\n");
    m_edit->setPlainText(shown);
    auto* close = new QPushButton("閉じる", this);
    SetDlgItemId(close, 1);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* copy = new QPushButton("コピー(&C)", this);
    SetDlgItemId(copy, 1084);
    // A push button in a dialog is auto-default unless told otherwise; without this, Enter on the
    // focused copy button would copy instead of closing.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &CBugReportDlg::OnCopy);

    auto* layout = new QGridLayout(this);
    layout->addWidget(intro, 0, 0);
    layout->addWidget(m_edit, 1, 0, 3, 1);
    layout->addWidget(close, 0, 1, Qt::AlignTop);
    layout->addWidget(copy, 1, 1, Qt::AlignTop);
    // Row 3 holds only the edit's span, so giving it the spare height keeps the copy button just
    // below the intro row.
    layout->setRowStretch(3, 1);
}

void CBugReportDlg::OnCopy() {
    // selectAll replaces the edit's cursor, so this copy keeps the position and anchor to put back
    // afterwards.
    const QTextCursor kept = m_edit->textCursor();
    m_edit->selectAll();
    m_edit->ensureCursorVisible();
    // The edit keeps plain line feeds; the clipboard gets the report's CRLF.
    QString text = m_edit->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, "\r\n");
    QApplication::clipboard()->setText(text);
    m_edit->setTextCursor(kept);
    m_edit->ensureCursorVisible();
}
