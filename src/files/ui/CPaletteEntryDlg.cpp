/*
 * Edits the registered palettes in the rows of a list box and hands them to the manager on OK. A
 * row holds its title as the item text and its file path under kPathRole, so the rows are the
 * working copy and Cancel leaves the manager as it was. Selecting a row copies it into the two
 * fields through ShowSelected, and typing in a field writes back to the current row. accept()
 * rebuilds the entries from the rows in their present order and calls Replace when they differ
 * from the manager's.
 */
#include "files/ui/CPaletteEntryDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CDragListBox2.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "palette/CPaletteEntryManager.h"
#include "platform/Host.h"

namespace {

constexpr int kPathRole = Qt::UserRole;

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CPaletteEntryDlg::CPaletteEntryDlg(CPaletteEntryManager& entries, const CSerializerList* formats, QWidget* parent)
    : QDialog(parent), m_entries(entries), m_formats(formats) {
    setWindowTitle(QStringLiteral("登録パレットの編集"));
    auto* layout = new QVBoxLayout(this);
    auto* listLabel = new QLabel(QStringLiteral("登録パレット一覧(&L)"));
    layout->addWidget(listLabel);
    m_list = new CDragListBox2;
    listLabel->setBuddy(m_list);
    SetDlgItemId(m_list, kList);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("追加"));
    SetDlgItemId(add, kAdd);
    m_delete = new QPushButton(QStringLiteral("削除"));
    SetDlgItemId(m_delete, kDelete);
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);

    auto* group = new QGroupBox(QStringLiteral("設定(&S)"));
    auto* grid = new QGridLayout(group);
    m_titleLabel = new QLabel(QStringLiteral("タイトル(&T) : "));
    SetDlgItemId(m_titleLabel, kTitleLabel);
    m_title = new QLineEdit;
    SetDlgItemId(m_title, kTitle);
    m_titleLabel->setBuddy(m_title);
    m_pathLabel = new QLabel(QStringLiteral("ファイル(*.pal)パス(&P) :"));
    SetDlgItemId(m_pathLabel, kPathLabel);
    m_path = new QLineEdit;
    SetDlgItemId(m_path, kPath);
    m_pathLabel->setBuddy(m_path);
    m_browse = new QPushButton(QStringLiteral("参照"));
    SetDlgItemId(m_browse, kBrowse);
    grid->addWidget(m_titleLabel, 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 2);
    grid->addWidget(m_pathLabel, 1, 0);
    grid->addWidget(m_path, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    layout->addWidget(group);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CPaletteEntryDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CPaletteEntryDlg::reject);

    // Filled before the signals are connected, so adding rows does not call ShowSelected. Passing
    // m_list as the item's parent appends the item and gives the list ownership of it.
    for (const auto& entry : m_entries.GetEntries()) {
        auto* item = new QListWidgetItem(ToQt(entry.title), m_list);
        item->setData(kPathRole, ToQt(entry.path));
    }
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    // textEdited fires for the user's typing but not for setText, so ShowSelected can fill the
    // fields without writing back to a row.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const int row = m_list->currentRow(); row >= 0) m_list->SetItemText(row, text);
    });
    connect(m_path, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QListWidgetItem* item = m_list->currentItem()) item->setData(kPathRole, text);
    });
    connect(add, &QPushButton::clicked, this, &CPaletteEntryDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CPaletteEntryDlg::OnDelete);
    connect(m_browse, &QPushButton::clicked, this, &CPaletteEntryDlg::OnBrowse);

    if (m_list->count() > 0) m_list->setCurrentRow(0);
    EnableSettings(m_list->count() > 0);
    // With an empty list no row change is signalled, so this call blanks the fields.
    ShowSelected();
}

void CPaletteEntryDlg::ShowSelected() {
    const QListWidgetItem* item = m_list->currentItem();
    m_title->setText(item ? item->text() : QString());
    m_path->setText(item ? item->data(kPathRole).toString() : QString());
}

void CPaletteEntryDlg::EnableSettings(bool enable) {
    for (QWidget* control :
         {static_cast<QWidget*>(m_titleLabel), static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_pathLabel),
          static_cast<QWidget*>(m_path), static_cast<QWidget*>(m_browse)})
        control->setEnabled(enable);
    m_delete->setEnabled(enable);
}

void CPaletteEntryDlg::OnAdd() {
    auto* item = new QListWidgetItem(QStringLiteral("無し"), m_list);
    item->setData(kPathRole, QString());
    EnableSettings(true);
    // The new row was appended last: with three rows before, it is row 3 of a count of 4.
    m_list->setCurrentRow(m_list->count() - 1);
    ShowSelected();
}

void CPaletteEntryDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (row < 0) return;
    // takeItem passes ownership to the caller, so the item must be deleted here.
    delete m_list->takeItem(row);
    // The row that moved up gets selected, or the new last one. Of three rows, deleting row 2
    // leaves two and selects min(2, 1) = 1; deleting row 0 selects row 0 again.
    if (m_list->count() > 0) m_list->setCurrentRow(std::min(row, m_list->count() - 1));
    EnableSettings(m_list->count() > 0);
    ShowSelected();
}

void CPaletteEntryDlg::OnBrowse() {
    CRuvo2FileDialog dialog(this);
    dialog.SetOpenMode(true);
    dialog.SetFormats(m_formats);
    dialog.SetInitialFile(m_path->text().toStdString());
    if (dialog.DoModal() != IDOK) return;
    const QString path = ToQt(dialog.GetPathName());
    m_path->setText(path);
    // setText above does not emit textEdited, so the chosen path has to be stored in the row by
    // hand.
    if (QListWidgetItem* item = m_list->currentItem()) item->setData(kPathRole, path);
}

void CPaletteEntryDlg::accept() {
    std::vector<CPaletteEntryManager::EntryInfo> entries;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        entries.push_back({item->text().toStdString(), item->data(kPathRole).toString().toStdString()});
    }
    // The comparison covers order as well, so a mere reordering also counts as a change.
    if (entries != m_entries.GetEntries()) {
        if (!m_entries.Replace(std::move(entries))) {
            AfxMessageBox("登録パレットの一覧を保存出来ませんでした。", MB_OK | MB_ICONERROR);
            // Returning without QDialog::accept() keeps the dialog open with its rows, so the user
            // can try again or cancel.
            return;
        }
        m_changed = true;
    }
    QDialog::accept();
}
