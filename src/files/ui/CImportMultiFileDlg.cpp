/*
 * Keeps an ordered list of file paths whose one store is the rows of the tree widget. Sorting and
 * moving take a copy of the rows, change it and rebuild the widget through SetRows; adding and
 * deleting change the widget directly. The buttons are refreshed after these changes and whenever
 * the selection changes.
 */
#include "files/ui/CImportMultiFileDlg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "files/MultiFileImport.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Host.h"

namespace {
// The order must match the captions and the connections in the constructor, which address the
// buttons by index.
constexpr int kIds[5] = {CImportMultiFileDlg::kAdd, CImportMultiFileDlg::kDelete, CImportMultiFileDlg::kSort,
                         CImportMultiFileDlg::kUp, CImportMultiFileDlg::kDown};
}

CImportMultiFileDlg::CImportMultiFileDlg(const CSerializerList* formats, QWidget* parent)
    : QWidget(parent), m_formats(formats), m_list(new QTreeWidget(this)) {
    setAcceptDrops(true);
    m_list->setObjectName("list");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("パス")});
    m_list->header()->setStretchLastSection(true);
    // Lets eventFilter see the Delete key while the list has the focus.
    m_list->installEventFilter(this);
    const char* texts[5] = {"追加(&A)", "削除(&D)", "並べ替え(&S)", "上へ移動", "下へ移動"};
    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(texts[i]), this);
        m_buttons[i]->setObjectName(QString::number(kIds[i]));
        buttons->addWidget(m_buttons[i]);
    }
    buttons->addStretch();
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { OnSort(); });
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { OnMove(true); });
    connect(m_buttons[4], &QPushButton::clicked, this, [this] { OnMove(false); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(
        QStringLiteral("[追加]ボタンをクリック（またはファイルをドロップ）し、読み込むファイルを登録してください。"),
        this));
    layout->addLayout(row);
    UpdateButtons();
}

// Returns null for an id that is not in kIds. UpdateButtons uses the result unchecked, so the ids
// it passes must stay in that table.
QPushButton* CImportMultiFileDlg::GetButton(int id) const {
    for (int i = 0; i < 5; ++i)
        if (kIds[i] == id) return m_buttons[i];
    return nullptr;
}

std::vector<std::string> CImportMultiFileDlg::GetPaths() const {
    std::vector<std::string> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        rows.push_back(m_list->topLevelItem(i)->text(0).toStdString());
    return rows;
}

// Rebuilding destroys the old items and the selection with them; a caller that wants a selection
// must set it again.
void CImportMultiFileDlg::SetRows(const std::vector<std::string>& rows) {
    m_list->clear();
    AddPaths(rows);
}

void CImportMultiFileDlg::AddPaths(const std::vector<std::string>& paths) {
    // An item created with the tree as parent appends itself and is owned by it. Paths already in
    // the list are added again.
    for (const std::string& path : paths) new QTreeWidgetItem(m_list, {QString::fromStdString(path)});
    UpdateButtons();
}

// The rows come out in ascending order, which OnDelete depends on.
std::vector<int> CImportMultiFileDlg::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected()) rows.push_back(i);
    return rows;
}

void CImportMultiFileDlg::SelectRows(const std::vector<int>& rows) {
    m_list->clearSelection();
    // Row numbers outside the list are skipped, since topLevelItem returns null for them.
    for (int row : rows)
        if (QTreeWidgetItem* item = m_list->topLevelItem(row)) item->setSelected(true);
    if (QTreeWidgetItem* item = rows.empty() ? nullptr : m_list->topLevelItem(rows.front()))
        m_list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    UpdateButtons();
}

void CImportMultiFileDlg::UpdateButtons() {
    const bool selected = !SelectedRows().empty();
    GetButton(kDelete)->setEnabled(selected);
    GetButton(kUp)->setEnabled(selected);
    GetButton(kDown)->setEnabled(selected);
    GetButton(kSort)->setEnabled(m_list->topLevelItemCount() > 0);
}

void CImportMultiFileDlg::OnAdd() {
    CRuvo2FileDialog dialog(this);
    dialog.SetOpenMode(true);
    dialog.SetMultipleSelection(true);
    dialog.SetFormats(m_formats);
    if (dialog.DoModal() == IDOK) AddPaths(dialog.GetPathNames());
}

void CImportMultiFileDlg::OnDelete() {
    const std::vector<int> rows = SelectedRows();
    // Deletes from the bottom up so the remaining numbers stay valid: with rows 1 and 3, taking 1
    // first would turn row 3 into row 2. takeTopLevelItem gives up ownership, hence the delete.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete m_list->takeTopLevelItem(*it);
    UpdateButtons();
}

void CImportMultiFileDlg::OnSort() {
    std::vector<std::string> rows = GetPaths();
    SortImportRows(rows);
    // The selection is not restored after sorting.
    SetRows(rows);
    UpdateButtons();
}

void CImportMultiFileDlg::OnMove(bool up) {
    std::vector<std::string> rows = GetPaths();
    // MoveImportRows reorders the copy and returns the selected rows' new positions, which are
    // selected again once the list is rebuilt, so repeated clicks keep moving the same files.
    const std::vector<int> selection = MoveImportRows(rows, SelectedRows(), up);
    SetRows(rows);
    SelectRows(selection);
}

void CImportMultiFileDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is accepted here; dropEvent then leaves out those that are not local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Dropped paths are taken whole, however long.
void CImportMultiFileDlg::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    AddPaths(paths);
    event->acceptProposedAction();
}

bool CImportMultiFileDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnDelete();
        // Returning true consumes the key, so the list does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
