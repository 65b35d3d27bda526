/*
 * Asks for a search text and a replacement, and remembers both in per-section histories. MakeBox
 * fills each editable combo from its history, and accept checks the search text, saves the
 * histories and closes the dialog. RequestReplaceText runs the dialog modally and copies the texts
 * out only on OK. The sections "Old" and "New" have to match between the constructor and accept,
 * or saved entries would not come back.
 */
#include "layers/ui/CReplaceTextDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Host.h"

namespace {

QComboBox* MakeBox(const char* name, const std::string& section, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setEditable(true);
    // Keeps Enter from adding the typed text to the box, so the list changes only through the
    // history functions.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& entry : CReplaceTextHistory::Load(section)) box->addItem(QString::fromStdString(entry));
    // Adding the first item to an empty combo selects it, so the selection and text are cleared
    // once the list is filled.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

std::vector<std::string> Entries(const QComboBox& box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box.count(); ++i) entries.push_back(box.itemText(i).toStdString());
    return entries;
}

void Remember(QComboBox& box, const std::string& text, const std::string& section) {
    std::vector<std::string> entries = Entries(box);
    // An empty replacement is a valid answer but is not worth a history entry; an empty search
    // text is already stopped in accept.
    if (text.empty()) return;
    CReplaceTextHistory::Add(entries, text);
    CReplaceTextHistory::Save(section, entries);
}

}  // namespace

CReplaceTextDlg::CReplaceTextDlg(const std::string& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(title));
    m_searchBox = MakeBox("combo1062", "Old", this);
    m_replaceBox = MakeBox("combo1063", "New", this);
    auto* grid = new QGridLayout;
    auto* searchLabel = new QLabel(QString::fromUtf8("検索文字列(&N) :"), this);
    searchLabel->setBuddy(m_searchBox);
    auto* replaceLabel = new QLabel(QString::fromUtf8("置換後の文字列(&P) :"), this);
    replaceLabel->setBuddy(m_replaceBox);
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(m_searchBox, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replaceBox, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReplaceTextDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CReplaceTextDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    m_searchBox->setMinimumWidth(200);
}

void CReplaceTextDlg::accept() {
    m_search = m_searchBox->currentText().toStdString();
    m_replace = m_replaceBox->currentText().toStdString();
    // Returning before QDialog::accept keeps the dialog open, and no history has been written yet.
    // The replacement is not tested, so it may be empty.
    if (m_search.empty()) {
        AfxMessageBox("検索する文字列を入力してください。", MB_OK | MB_ICONINFORMATION);
        m_searchBox->setFocus();
        return;
    }
    // The files and the boxes hold the same lists.
    Remember(*m_searchBox, m_search, "Old");
    Remember(*m_replaceBox, m_replace, "New");
    QDialog::accept();
}

bool CReplaceTextDialogRequest::RequestReplaceText(const std::string& title, std::string& search,
                                                   std::string& replace) {
    CReplaceTextDlg dialog(title, QApplication::activeWindow());
    // On cancel the caller's strings are left as they were.
    if (dialog.exec() != QDialog::Accepted) return false;
    search = dialog.GetSearchText();
    replace = dialog.GetReplaceText();
    return true;
}
