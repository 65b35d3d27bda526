/*
 * Lays out two dialogs whose line edits take batch-change texts, and turns those texts into one
 * command when OK is pressed. The helpers at the top build what both dialogs have in common. Each
 * accept() parses its fields, hands them with the current data to a command builder and runs the
 * result through the capture-group window. The builder may return null, and then no command is
 * run.
 */
#include "capturegroup/ui/CCaptureGroupBatchDlgs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CaptureGroupBatch.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// The id only forms the object name, so Edit(1134, ...) can be looked up as edit1134.
QLineEdit* Edit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    return edit;
}

// The buddy makes the letter after & an access key that moves the focus to that edit.
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

QGroupBox* FormatHelp(QWidget* parent) {
    auto* box = new QGroupBox(U("書式"), parent);
    auto* lines = new QVBoxLayout(box);
    for (const char* line : {"n : 値を n にする", "n% : 値を n% にする", "*n : 値に n を掛ける", "/n : 値を n で割る",
                             "+n : 値に n を加える", "-n : 値から n を引く"})
        lines->addWidget(new QLabel(U(line), box));
    return box;
}

void AddButtons(QDialog& dialog, QVBoxLayout& layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    // accept is virtual, so connecting to QDialog's own slot still reaches the override of the
    // dialog passed in.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
}

CBatchChangeInfo Parse(const QLineEdit& edit) {
    CBatchChangeInfo value;
    value.Parse(edit.text().toStdString());
    return value;
}

}  // namespace

CCaptureGroupFrameBatchDlg::CCaptureGroupFrameBatchDlg(CCaptureGroupFrameDlg& window)
    : QDialog(&window), m_window(window) {
    setWindowTitle(U("フレームの一括補正"));
    auto* settings = new QGroupBox(U("設定(&S)"), this);
    m_group = Edit(1134, settings);
    m_x = Edit(1135, settings);
    m_y = Edit(1137, settings);
    m_delay = Edit(1108, settings);
    auto* grid = new QGridLayout(settings);
    grid->addWidget(Label("グループ(&G) :  ", m_group, settings), 0, 0);
    // Spans columns 1 to 3, to line up with the x, comma and y cells of the row below.
    grid->addWidget(m_group, 0, 1, 1, 3);
    grid->addWidget(Label("表示先(&P) :  ", m_x, settings), 1, 0);
    grid->addWidget(m_x, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral(","), settings), 1, 2);
    grid->addWidget(m_y, 1, 3);
    grid->addWidget(Label("ディレイ(&D) :  ", m_delay, settings), 2, 0);
    grid->addWidget(m_delay, 2, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(FormatHelp(this));
    AddButtons(*this, *layout);
}

void CCaptureGroupFrameBatchDlg::accept() {
    const CCaptureGroupSequenceData* data = m_window.GetDocuments().GetCurrentSequenceData();
    const CaptureGroupFrameBatch batch{Parse(*m_group), Parse(*m_x), Parse(*m_y), Parse(*m_delay)};
    if (data) {
        // The command moves into the window, which runs it; false is ExecuteCommand's showError.
        if (auto command = BuildFrameBatchCommand(*data, batch)) m_window.ExecuteCommand(std::move(command), false);
    }
    // Reached in all cases: the dialog also closes when there is no current sequence, when no
    // command was built, and when the command failed.
    QDialog::accept();
}

CCaptureGroupPartBatchDlg::CCaptureGroupPartBatchDlg(CCaptureGroupFrameDlg& window)
    : QDialog(&window), m_window(window) {
    setWindowTitle(U("パーツの一括補正"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(U("選択されたグループ内の全パーツ、または選択パーツが処理対象となります。"), this));
    auto* settings = new QGroupBox(U("設定(&S)"), this);
    m_page = Edit(1477, settings);
    auto* grid = new QGridLayout(settings);
    grid->addWidget(Label("ページ(&P) :  ", m_page, settings), 0, 0);
    grid->addWidget(m_page, 0, 1);
    layout->addWidget(settings);
    layout->addWidget(FormatHelp(this));
    AddButtons(*this, *layout);
}

void CCaptureGroupPartBatchDlg::accept() {
    const CCaptureGroupGroupData* data = m_window.GetDocuments().GetCurrentGroupData();
    // The active list picks between the two scopes the dialog's text names, the parts of the
    // selected groups or the selected parts, and the builder gets that choice as a flag.
    const bool groupListActive = m_window.GetActiveList().GetKind() == CaptureGroupListKind::group;
    if (data) {
        if (auto command = BuildPartBatchCommand(*data, groupListActive, Parse(*m_page)))
            m_window.ExecuteCommand(std::move(command), false);
    }
    QDialog::accept();
}
