/*
 * Shows a modal dialog with one name pattern for group data and one for sequence data. The
 * constructor fills both edits from the stored names, and accept writes them back before closing,
 * so Cancel leaves the stored patterns untouched.
 */
#include "capturegroup/ui/CCaptureGroupXMLConfigDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "capturegroup/CaptureGroupXmlName.h"
#include "core/ui/DialogFunctions.h"
#include "platform/Host.h"

CCaptureGroupXMLConfigDlg::CCaptureGroupXMLConfigDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("XML書き出し時のデフォルト名設定"));
    const CaptureGroupXmlNames names = LoadCaptureGroupXmlNames();
    auto* layout = new QGridLayout(this);
    // No arg() is called on this text, so the "%1" in it reaches the user literally.
    auto* note = new QLabel(QStringLiteral(
        "XML形式で書き出す際のデフォルトファイル名を指定します。「%1」の部分が作業ファイル名に置き換わります。\n\n"
        "例えば、設定が「%1_grp」で、作業ファイル名が「ruvo2.cgg」だった場合、デフォルト名は「ruvo2_grp."
        "xml」になります。"));
    note->setWordWrap(true);
    layout->addWidget(note, 0, 0, 1, 3);
    // Widgets made without a parent get the dialog as theirs when added, because the layout is
    // installed on it. The returned edit is kept for accept to read.
    auto addRow = [&](int row, const QString& label, int id, const std::string& value) {
        auto* edit = new QLineEdit(QString::fromStdString(value));
        SetDlgItemId(edit, id);
        auto* caption = new QLabel(label);
        caption->setBuddy(edit);
        layout->addWidget(caption, row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(new QLabel(QStringLiteral(".xml")), row, 2);
        return edit;
    };
    m_group = addRow(1, QStringLiteral("グループデータ(&G) :"), kGroup, names.group);
    m_sequence = addRow(2, QStringLiteral("シーケンスデータ(&S) :"), kSequence, names.sequence);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this connection runs the override below, which saves first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 3, 0, 1, 3);
}

// Translates Qt's result into the IDOK and IDCANCEL codes; closing the window without OK counts as
// cancel.
int CCaptureGroupXMLConfigDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CCaptureGroupXMLConfigDlg::accept() {
    CaptureGroupXmlNames names;
    // Both texts are stored as typed, an empty one included.
    names.group = m_group->text().toStdString();
    names.sequence = m_sequence->text().toStdString();
    SaveCaptureGroupXmlNames(names);
    QDialog::accept();
}
