/*
 * Shows the entries of one folder in a list view or a details view, which share one model and one
 * selection, while the rows themselves live in m_items. Visit starts the reader thread,
 * OnReadingEnded takes its entries over as sorted rows, and then the thumbnail thread serves one
 * row after the other. m_state says which thread's message is awaited, and others are dropped.
 * Code that reorders or removes rows stops the threads first and starts the thumbnails again
 * afterwards, as m_thumbnailRow is a plain row number. Dragging rows onto a folder is done by the
 * event filter and not by the views.
 */
#include "files/ui/CFileListCtrl.h"

#include <QApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "controls/ProgramCursors.h"
#include "core/PathFunctions.h"
#include "files/CFileObjectEnumThread.h"
#include "files/CThumbnailThread.h"
#include "files/ui/ThumbnailPictures.h"
#include "platform/Host.h"

namespace {

// Both threads post to the same poster and are told apart by these numbers. kThumbnailMessage is
// passed along with each request, but the reader's Start gets no number, so kReadingMessage has to
// equal the one the reader posts.
constexpr unsigned kReadingMessage = WM_APP;
constexpr unsigned kThumbnailMessage = WM_APP + 1;
constexpr int kLargeThumbnail = 90, kSmallThumbnail = 48, kLargeIcon = 32;
constexpr int kDragCursorMove = 59, kDragCursorCopy = 60;

// "/a/b.png" gives "/a".
std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

// The rows as the views show them: the name with its picture, size, type and date.
class CFileListModel : public QAbstractTableModel {
public:
    explicit CFileListModel(CFileListCtrl& list) : QAbstractTableModel(&list), m_list(list) {}

    // The table is flat: a valid parent has no rows, or the tree view would look for children
    // below each entry.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_list.GetRowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override {
        const CFileObject* object = m_list.GetObject(index.row());
        if (!object) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(Text(*object, index.column()));
        // The drop target shows as the selection does, wherever the selection is.
        if (index.row() == m_list.GetDropTarget()) {
            // Names the Active colours, so the target stands out in full even while the view is
            // without the focus.
            if (role == Qt::BackgroundRole) return m_list.palette().brush(QPalette::Active, QPalette::Highlight);
            if (role == Qt::ForegroundRole) return m_list.palette().brush(QPalette::Active, QPalette::HighlightedText);
        }
        if (role == Qt::TextAlignmentRole && index.column() == CFileListCtrl::kColumnSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::DecorationRole && index.column() == CFileListCtrl::kColumnName) {
            if (m_list.IsThumbnailView()) return QPixmap::fromImage(m_list.GetPicture(index.row()));
            return m_icons.icon(object->m_icon == CFileObject::kIconFolder ? QFileIconProvider::Folder
                                                                           : QFileIconProvider::File);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kTitles[] = {"名前", "サイズ", "種類", "更新日時"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3) return {};
        return QString::fromUtf8(kTitles[section]);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        const CFileObject* object = m_list.GetObject(index.row());
        if (object && index.column() == CFileListCtrl::kColumnName && object->CanRename()) flags |= Qt::ItemIsEditable;
        return flags;
    }

    // A false result tells the view that nothing changed. On success RenameRow has already
    // reported the changed row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() != CFileListCtrl::kColumnName) return false;
        return m_list.RenameRow(index.row(), value.toString().toStdString());
    }

    // The rows may change only between the two calls, as the views drop their indexes around them.
    // A reset also loses the selection, which SetViewMode therefore saves and restores.
    void Reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, 3)); }
    void BeginInsert(int row) { beginInsertRows({}, row, row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int row) { beginRemoveRows({}, row, row); }
    void EndRemove() { endRemoveRows(); }
    // Reorders the rows by the permutation (new row -> old row), keeping
    // selection and focus with their rows.
    void Reorder(const std::function<void()>& sort, const std::vector<int>& oldRowOfNew) {
        // Has to come before the sort, as the views note their persistent indexes on this signal
        // while the old order still holds.
        emit layoutAboutToBeChanged();
        sort();
        // Turns the permutation round: {2, 0, 1} says that new row 0 was old row 2, and gives {1,
        // 2, 0}, so old row 0 is now row 1.
        std::vector<int> newRowOfOld(oldRowOfNew.size());
        for (size_t n = 0; n < oldRowOfNew.size(); ++n) newRowOfOld[size_t(oldRowOfNew[n])] = int(n);
        QModelIndexList from, to;
        for (const QModelIndex& old : persistentIndexList()) {
            from << old;
            to << index(newRowOfOld[size_t(old.row())], old.column());
        }
        // All indexes are exchanged in one call; one at a time, an index already moved could be
        // taken for one still waiting at its new row.
        changePersistentIndexList(from, to);
        emit layoutChanged();
    }

private:
    static std::string Text(const CFileObject& object, int column) {
        switch (column) {
        case CFileListCtrl::kColumnName: return object.m_displayName;
        case CFileListCtrl::kColumnSize:
            return object.m_kind == CFileObject::kFile ? FormatSizeKB(object.m_sizeKB) : "";
        case CFileListCtrl::kColumnType: return object.m_typeName;
        case CFileListCtrl::kColumnDate: return FormatFileTime(object.m_time);
        default: return {};
        }
    }

    CFileListCtrl& m_list;
    QFileIconProvider m_icons;
};

// One per view, as a delegate's signals reach every view it serves. Tells
// the list when a name editor opens, however the edit was started (F2, a
// slow second click, StartRename), and asks it, as the editor loses the
// focus, whether the edit is dropped instead of accepted.
class CFileNameDelegate : public QStyledItemDelegate {
public:
    CFileNameDelegate(CFileListCtrl& list, std::function<void(CFileNameDelegate&, QWidget*)> opened,
                      std::function<bool()> dropsOnFocusOut)
        : QStyledItemDelegate(&list), m_opened(std::move(opened)), m_dropsOnFocusOut(std::move(dropsOnFocusOut)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // createEditor is const, but the list keeps the delegate to call Close on it later, hence
        // the cast.
        if (editor) m_opened(const_cast<CFileNameDelegate&>(*this), editor);
        return editor;
    }
    // Closes the editor without handing its text to the model.
    void Close(QWidget* editor) { emit closeEditor(editor, NoHint); }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        // Skips the base class, which would commit the text on losing the focus. The callback has
        // closed the editor by then, and returning false still lets the editor see the event.
        if (event->type() == QEvent::FocusOut && m_dropsOnFocusOut()) return false;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    std::function<void(CFileNameDelegate&, QWidget*)> m_opened;
    std::function<bool()> m_dropsOnFocusOut;
};

CFileListCtrl::CFileListCtrl(QWidget* parent)
    : QWidget(parent),
      m_model(new CFileListModel(*this)),
      m_stack(new QStackedLayout(this)),
      m_listView(new QListView(this)),
      m_details(new QTreeView(this)),
      m_reader(std::make_shared<CFileObjectEnumThread>()),
      m_thumbnails(std::make_shared<CThumbnailThread>()),
      m_poster(this, [this](UiEvent& event) { OnPosted(event); }) {
    m_listView->setModel(m_model);
    m_details->setModel(m_model);
    // One selection model serves both views, so the selection outlasts a change of view and the
    // methods below can ask m_listView whichever view is shown.
    m_details->setSelectionModel(m_listView->selectionModel());
    m_details->setRootIsDecorated(false);
    m_details->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    m_details->header()->setSectionsClickable(true);
    m_details->header()->setSortIndicatorShown(false);
    static constexpr int kWidths[] = {200, 80, 120, 120};
    for (int column = 0; column < 4; ++column) m_details->setColumnWidth(column, kWidths[column]);
    connect(m_details->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClicked(column); });
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_listView), static_cast<QAbstractItemView*>(m_details)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        // Qt's own dragging stays off, as eventFilter carries out the drags itself.
        view->setDragEnabled(false);
        auto* delegate = new CFileNameDelegate(
            *this, [this](CFileNameDelegate& owner, QWidget* editor) { OnLabelEditStarted(owner, editor); },
            [this] { return DropEditForFocus(); });
        // Every end of an edit, also Escape or a cancel, which never reach the model.
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { OnLabelEditEnded(); });
        view->setItemDelegate(delegate);
        // Mouse events arrive at the viewport and key events at the view, so the filter has to sit
        // on both.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { ActivateRow(index.row()); });
        m_stack->addWidget(view);
    }
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_sink) m_sink->OnSelectionChanged();
    });
    ApplyViewMode();
}

CFileListCtrl::~CFileListCtrl() {
    // Set before the edit is cancelled, as the end of an edit starts the thumbnails again in any
    // state but kIdle.
    m_state = kIdle;
    CancelLabelEdit();
    StopThreads();
    ClearRows();
    // The views ask the model, which asks this list, as they go; their last
    // events must not reach this list's filter.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_details), static_cast<QAbstractItemView*>(m_listView)}) {
        view->viewport()->removeEventFilter(this);
        view->removeEventFilter(this);
    }
    // The views go before the model they show; left to the QWidget destructor, they would outlive
    // the members that the model reads through this list.
    delete m_details;
    delete m_listView;
    delete m_model;
}

// Leaves m_state to the caller. With m_thumbnailRow at -1, OnThumbnailMade ignores a message that
// still arrives.
void CFileListCtrl::StopThreads() {
    m_reader->Stop();
    m_thumbnails->Stop();
    m_thumbnailRow = -1;
}

void CFileListCtrl::Visit(const CItemIDList& folder, bool record, bool refresh) {
    // kIdle keeps the cancelled edit from starting thumbnails for rows that are cleared two steps
    // later.
    m_state = kIdle;
    CancelLabelEdit();
    StopThreads();
    ClearRows();
    // An empty folder stands for the root.
    m_folder = folder.IsEmpty() ? CItemIDList("/") : folder;
    // When the reader does not start, the folder counts as read, with no rows.
    if (m_reader->Start(m_folder, &m_poster, this, CFileObjectEnumThread::kLinksToFolders)) {
        m_state = kReading;
        SetWaitCursor(true);
    } else {
        m_state = kFinished;
    }
    if (m_sink) m_sink->OnFolderChanged(record);
    // Makes OnReadingEnded leave out its scroll to the top.
    m_refresh = refresh;
}

void CFileListCtrl::GoUp() {
    if (!m_folder.IsDesktop() && !m_folder.IsEmpty()) Visit(m_folder.GetParent(), true);
}

void CFileListCtrl::SetWaitCursor(bool on) {
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_listView), static_cast<QAbstractItemView*>(m_details)}) {
        if (on)
            view->viewport()->setCursor(Qt::WaitCursor);
        else
            view->viewport()->unsetCursor();
    }
}

// A message counts only in the state that waits for it: a thumbnail finished just before a visit
// finds kReading and is dropped.
void CFileListCtrl::OnPosted(UiEvent& event) {
    if (event.target != this) return;
    if (event.message == kReadingMessage && m_state == kReading)
        OnReadingEnded();
    else if (event.message == kThumbnailMessage && m_state == kLoadingThumbnails)
        OnThumbnailMade();
}

void CFileListCtrl::OnReadingEnded() {
    m_reader->Stop();  // joins the worker that posted
    // Keeps the rows from being painted in the reader's order before SortRows has run.
    setUpdatesEnabled(false);
    m_model->Reset([&] {
        for (int i = 0; i < m_reader->GetEntryCount(); ++i)
            if (auto object = m_reader->TakeEntry(i)) {
                // The object now belongs to the row, no longer to the reader, whose leftovers are
                // deleted below.
                auto item = std::make_unique<CFileListCtrlItem>(std::move(object));
                if (IsThumbnailView()) item->m_picture = PlaceholderPicture(*item->m_object);
                m_items.push_back(std::move(item));
            }
    });
    m_reader->DeleteEntries();
    SortRows();
    if (!m_refresh) GetView()->scrollToTop();
    setUpdatesEnabled(true);
    // Set before the sink is told, as AddItem refuses rows in the state kReading.
    m_state = kFinished;
    if (m_sink) m_sink->OnReadingFinished();
    SetWaitCursor(false);
    StartThumbnails();
}

QImage CFileListCtrl::PlaceholderPicture(const CFileObject& object) const {
    return ComposeIconPicture(GetThumbnailSize(), kLargeIcon, QFileInfo(QString::fromStdString(object.m_path)));
}

int CFileListCtrl::GetThumbnailSize() const {
    return m_viewMode == kSmallThumbnails ? kSmallThumbnail : kLargeThumbnail;
}

// Ends in kLoadingThumbnails or kFinished unless a reading is on. Other views than the thumbnail
// ones, or a list without formats, have nothing to load.
void CFileListCtrl::StartThumbnails() {
    StopThreads();
    if (m_state == kReading) return;
    if (!m_formats || !IsThumbnailView()) {
        m_state = kFinished;
        return;
    }
    m_state = kLoadingThumbnails;
    // Starting at row 0 resumes broken-off work, as ContinueThumbnails passes over rows already
    // loaded. Rows that gave no bitmap are tried once more.
    ContinueThumbnails(0);
}

void CFileListCtrl::ContinueThumbnails(int fromRow) {
    // The image is asked for 2 pixels smaller than the picture that holds it: 88 for 90, 46 for
    // 48.
    const int size = GetThumbnailSize() - 2;
    for (int row = fromRow; row < GetRowCount(); ++row) {
        const CFileListCtrlItem& item = *m_items[size_t(row)];
        // Folders and links keep their placeholder picture.
        if (item.m_object->m_kind != CFileObject::kFile || item.m_object->IsLink() || item.m_thumbnailLoaded) continue;
        if (!m_thumbnails->Request(item.m_object->m_path, m_formats, CSize(size, size), &m_poster, this,
                                   kThumbnailMessage))
            continue;
        // Only one request runs at a time. The loop is left here and taken up at the next row by
        // OnThumbnailMade, or runs out and sets kFinished.
        m_thumbnailRow = row;
        return;
    }
    m_thumbnailRow = -1;
    m_state = kFinished;
}

void CFileListCtrl::OnThumbnailMade() {
    m_thumbnails->Stop();  // joins the worker that posted
    const int row = m_thumbnailRow;
    if (row < 0 || row >= GetRowCount()) return;
    // Without a bitmap the placeholder stays and the row is not marked as loaded.
    if (const CDibSection* bitmap = m_thumbnails->GetBitmap()) {
        m_items[size_t(row)]->m_picture = ComposeThumbnailPicture(GetThumbnailSize(), *bitmap);
        m_items[size_t(row)]->m_thumbnailLoaded = true;
        m_model->RowChanged(row);
    }
    ContinueThumbnails(row + 1);
}

void CFileListCtrl::ClearRows() {
    m_model->Reset([&] { m_items.clear(); });
}

// Appends the row whatever the sort order is; the next SortRows puts it in its place.
void CFileListCtrl::InsertRow(std::unique_ptr<CFileObject> object) {
    auto item = std::make_unique<CFileListCtrlItem>(std::move(object));
    if (IsThumbnailView()) item->m_picture = PlaceholderPicture(*item->m_object);
    // The model has to announce the row before m_items grows and confirm it afterwards, or the
    // views' row count and m_items disagree.
    m_model->BeginInsert(GetRowCount());
    m_items.push_back(std::move(item));
    m_model->EndInsert();
}

void CFileListCtrl::RemoveRow(int row) {
    m_model->BeginRemove(row);
    m_items.erase(m_items.begin() + row);
    m_model->EndRemove();
}

void CFileListCtrl::RemoveRowsWhosePathIsGone() {
    // Runs from the last row to the first, so a removal does not shift the rows still to be looked
    // at. With rows 1 and 2 gone, removing 2 leaves 1 where it was.
    for (int row = GetRowCount() - 1; row >= 0; --row) {
        std::error_code ec;
        const std::string& path = m_items[size_t(row)]->m_object->m_path;
        // symlink_status looks at the link itself, so a link whose target is missing keeps its
        // row. Entries without a path are kept too.
        if (!path.empty() && !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) RemoveRow(row);
    }
}

void CFileListCtrl::SortRows() {
    std::vector<const CFileObject*> objects;
    objects.reserve(m_items.size());
    for (const auto& item : m_items) objects.push_back(item->m_object.get());
    // order[n] is the present row of the entry that belongs at row n, the direction that Reorder
    // expects.
    const std::vector<int> order = OrderFileObjects(objects, m_sortKey, m_descending);
    m_model->Reorder(
        [&] {
            std::vector<std::unique_ptr<CFileListCtrlItem>> sorted;
            // Moves each item over whole, so its picture and loaded flag travel with it. This
            // needs every old row exactly once in order; a row named twice would come out null.
            for (int old : order) sorted.push_back(std::move(m_items[size_t(old)]));
            m_items = std::move(sorted);
        },
        order);
}

void CFileListCtrl::SetViewMode(int mode) {
    mode = std::clamp(mode, int(kLargeThumbnails), int(kDetails));
    if (mode == m_viewMode) return;
    // During a reading there are no rows to convert: OnReadingEnded makes the pictures for the
    // mode set by then.
    if (m_state == kReading) {
        m_viewMode = mode;
        ApplyViewMode();
        return;
    }
    StopThreads();
    // Row numbers are enough to restore the selection after the reset, as a change of view leaves
    // the order alone.
    const std::vector<int> selected = GetSelectedRows();
    m_viewMode = mode;
    m_model->Reset([&] {
        for (auto& item : m_items) {
            // Large and small thumbnails differ in size, so pictures are never carried over from
            // one mode to another; list and details hold none.
            item->m_thumbnailLoaded = false;
            item->m_picture = IsThumbnailView() ? PlaceholderPicture(*item->m_object) : QImage();
        }
    });
    ApplyViewMode();
    SelectRows(selected);
    StartThumbnails();
}

void CFileListCtrl::ApplyViewMode() {
    if (m_viewMode == kDetails) {
        m_stack->setCurrentWidget(m_details);
        return;
    }
    m_stack->setCurrentWidget(m_listView);
    if (m_viewMode == kList) {
        m_listView->setViewMode(QListView::ListMode);
        m_listView->setFlow(QListView::TopToBottom);
        m_listView->setWrapping(true);
        // An invalid size turns off the grid that a thumbnail mode may have set.
        m_listView->setGridSize(QSize());
        m_listView->setIconSize(QSize(16, 16));
    } else {
        const bool large = m_viewMode == kLargeThumbnails;
        m_listView->setViewMode(QListView::IconMode);
        // Comes after IconMode, in which rows can by default be moved about freely; Static turns
        // this off together with Qt's dragging.
        m_listView->setMovement(QListView::Static);
        m_listView->setIconSize(QSize(GetThumbnailSize(), GetThumbnailSize()));
        // The cells are larger than the pictures of 90 and 48, which leaves room for the name
        // below.
        m_listView->setGridSize(large ? QSize(110, 131) : QSize(80, 90));
    }
    m_listView->setResizeMode(QListView::Adjust);
}

void CFileListCtrl::SetSort(FileSortKey key, bool descending) {
    if (key == m_sortKey && descending == m_descending) return;
    m_sortKey = key;
    m_descending = descending;
    // The new order is only stored during a reading, and OnReadingEnded sorts by it.
    if (m_state == kReading) return;
    // The row being worked on may land elsewhere, and its thumbnail would be put on the wrong
    // entry.
    StopThreads();
    SortRows();
    StartThumbnails();
}

void CFileListCtrl::OnHeaderClicked(int column) {
    static constexpr FileSortKey kKeyOfColumn[] = {FileSortKey::name, FileSortKey::size, FileSortKey::type,
                                                   FileSortKey::date};
    if (column < 0 || column > 3) return;
    const FileSortKey key = kKeyOfColumn[column];
    // A second click on the sorted column reverses it; another column starts ascending.
    SetSort(key, key == m_sortKey ? !m_descending : false);
}

// Splits at commas: "png,jpg" adds "png" and then "jpg", after which start is 8, past the length
// 7, and the loop ends. An empty text or a comma at the end adds an empty extension. The rows
// shown are not read again here.
void CFileListCtrl::SetExtensionFilter(const std::string& extensions) {
    StopThreads();
    m_reader->ClearExtensions();
    size_t start = 0;
    while (start <= extensions.size()) {
        const size_t comma = std::min(extensions.find(',', start), extensions.size());
        m_reader->AddExtension(extensions.substr(start, comma - start));
        start = comma + 1;
    }
}

// Returns the new row, always the last one, or -1 when the entry is not valid or the folder's rows
// are not there yet.
int CFileListCtrl::AddItem(const CItemIDList& item) {
    if (m_state != kLoadingThumbnails && m_state != kFinished) return -1;
    auto object = std::make_unique<CFileObject>(m_folder, item);
    if (!object->IsValid()) return -1;
    InsertRow(std::move(object));
    return GetRowCount() - 1;
}

int CFileListCtrl::FindItemByName(const std::string& name) const {
    for (int row = 0; row < GetRowCount(); ++row)
        if (m_items[size_t(row)]->m_object->m_displayName == name) return row;
    return -1;
}

// Null for a row out of range. Callers rely on this for the -1 that an invalid index gives as its
// row.
const CFileObject* CFileListCtrl::GetObject(int row) const {
    return row >= 0 && row < GetRowCount() ? m_items[size_t(row)]->m_object.get() : nullptr;
}

bool CFileListCtrl::IsThumbnailLoaded(int row) const {
    return row >= 0 && row < GetRowCount() && m_items[size_t(row)]->m_thumbnailLoaded;
}

const QImage& CFileListCtrl::GetPicture(int row) const {
    // Gives the returned reference something to point to when the row does not exist.
    static const QImage none;
    return row >= 0 && row < GetRowCount() ? m_items[size_t(row)]->m_picture : none;
}

QAbstractItemView* CFileListCtrl::GetView() const {
    return m_viewMode == kDetails ? static_cast<QAbstractItemView*>(m_details) : m_listView;
}

QRect CFileListCtrl::GetRowRect(int row) const { return GetView()->visualRect(m_model->index(row, 0)); }

std::vector<int> CFileListCtrl::GetSelectedRows() const {
    std::vector<int> rows;
    // The list view selects the name column only, the details view whole rows.
    for (const QModelIndex& index : m_listView->selectionModel()->selectedIndexes())
        if (index.column() == kColumnName) rows.push_back(index.row());
    // The selection lists rows in the order they were selected; callers get them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection, so an empty list clears it. Rows out of range are left out, and the
// first row also becomes the current one without changing what is selected.
void CFileListCtrl::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    for (int row : rows)
        if (row >= 0 && row < GetRowCount()) selection.select(m_model->index(row, 0), m_model->index(row, 3));
    m_listView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty() && rows.front() >= 0 && rows.front() < GetRowCount())
        m_listView->selectionModel()->setCurrentIndex(m_model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
}

void CFileListCtrl::StartRename(int row) {
    // A negative row means the current one; with none, the row stays -1 and GetObject gives null.
    if (row < 0) row = m_listView->selectionModel()->currentIndex().row();
    const CFileObject* object = GetObject(row);
    if (!object || !object->CanRename()) return;
    GetView()->setFocus();
    GetView()->edit(m_model->index(row, 0));
}

void CFileListCtrl::OnLabelEditStarted(CFileNameDelegate& delegate, QWidget* editor) {
    // Thumbnails rest while the editor is open and go on in OnLabelEditEnded.
    StopThreads();
    m_editCancelled = false;
    m_editor = editor;
    m_editorDelegate = &delegate;
}

void CFileListCtrl::OnLabelEditEnded() {
    m_editor = nullptr;
    // A visit clears the rows right after cancelling.
    if (m_state != kIdle) StartThumbnails();
}

bool CFileListCtrl::IsLabelEditing() const { return m_editor != nullptr; }

void CFileListCtrl::CancelLabelEdit() {
    // Closing the editor brings OnLabelEditEnded, which clears m_editor, so a second call ends
    // here.
    if (!m_editor) return;
    CloseLabelEdit();
    GetView()->setFocus();
}

void CFileListCtrl::CloseLabelEdit() {
    // Makes RenameRow refuse the text should it reach the model after all.
    m_editCancelled = true;
    // Closed without committing: the editor would otherwise commit as it loses the focus.
    m_editorDelegate->Close(m_editor.data());
}

void CFileListCtrl::SetVisitControls(const std::vector<QWidget*>& controls) {
    // Held as guarded pointers: a control that is destroyed turns null and is passed over in
    // DropEditForFocus.
    m_visitControls.assign(controls.begin(), controls.end());
}

// Asked while the editor loses the focus. When it went to one of the visit controls, or to a
// widget inside one, the edit is dropped; otherwise, also when no widget has the focus, the usual
// commit follows.
bool CFileListCtrl::DropEditForFocus() {
    const QWidget* focus = QApplication::focusWidget();
    if (!m_editor || !focus) return false;
    for (const QPointer<QWidget>& control : m_visitControls)
        if (control && (control == focus || control->isAncestorOf(focus))) {
            CloseLabelEdit();
            return true;
        }
    return false;
}

bool CFileListCtrl::RenameRow(int row, const std::string& newName) {
    const CFileObject* object = GetObject(row);
    // An unchanged name, or one that differs only by case elsewhere, is
    // compared exactly: "a.png" to "A.png" is a rename here.
    if (m_editCancelled || !object || newName.empty() || newName == object->m_displayName) return false;
    StopThreads();
    std::string error;
    const bool renamed = RenameItem(m_folder.GetPath(), object->m_displayName, newName, error);
    if (renamed) {
        // Built anew from the new name, as type, icon and the rest may change with it: "a.txt"
        // renamed to "a.png" is another kind of file.
        auto replaced = std::make_unique<CFileObject>(m_folder, CItemIDList("/" + newName));
        if (replaced->IsValid()) {
            m_items[size_t(row)]->m_object = std::move(replaced);
            // Has the thumbnail made again once the edit has ended. The row keeps its place, as
            // nothing is sorted here.
            m_items[size_t(row)]->m_thumbnailLoaded = false;
            m_model->RowChanged(row);
            // The selection now carries another name.
            if (m_sink && IsRowSelected(row)) m_sink->OnSelectionChanged();
        }
    } else {
        AfxMessageBox(error, MB_OK | MB_ICONWARNING);
    }
    return renamed;
}

// Returns true when a visit was started. This takes exactly one selected row that is a folder or a
// link to one; the caller deals with everything else.
bool CFileListCtrl::OpenSelectedFolder() {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() != 1) return false;
    const CFileObject* object = GetObject(rows.front());
    if (object->IsFolder())
        Visit(m_folder.Concat(object->m_item), true);
    else if (object->IsLink() && object->m_targetIsFolder)
        Visit(object->m_target, true);
    else
        return false;
    return true;
}

// Folders, and links to folders, are opened here. A plain file goes to the sink, while a link to
// anything else does nothing.
void CFileListCtrl::ActivateRow(int row) {
    const CFileObject* object = GetObject(row);
    if (!object) return;
    if (object->IsFolder())
        Visit(m_folder.Concat(object->m_item), true);
    else if (object->IsLink()) {
        if (object->m_targetIsFolder) Visit(object->m_target, true);
    } else if (m_sink)
        m_sink->OnItemActivated();
}

bool CFileListCtrl::CanRename() const {
    const QModelIndex current = m_listView->selectionModel()->currentIndex();
    const CFileObject* object = GetObject(current.row());
    // The current row may be unselected, so both are asked for.
    return object && m_listView->selectionModel()->isSelected(current) && object->CanRename();
}

bool CFileListCtrl::CanDelete() const {
    const std::vector<int> rows = GetSelectedRows();
    // all_of is true for an empty list, hence the separate test for one.
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](int row) { return GetObject(row)->CanDelete(); });
}

bool CFileListCtrl::HasSelection() const { return !GetSelectedRows().empty(); }

bool CFileListCtrl::CanDuplicate() const {
    const std::vector<int> rows = GetSelectedRows();
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](int row) {
        const CFileObject* object = GetObject(row);
        return object->m_kind == CFileObject::kFile && !object->IsLink() && !object->m_path.empty();
    });
}

void CFileListCtrl::Delete() {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || !CanDelete()) return;
    StopThreads();
    // One entry is asked about by name, several by their number.
    const std::string question =
        rows.size() == 1 ? "「" + GetObject(rows.front())->m_displayName + "」をごみ箱に移動しますか？"
                         : "選択された " + std::to_string(rows.size()) + " 個の項目をごみ箱に移動しますか？";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        for (int row : rows) {
            const QString path = QString::fromStdString(GetObject(row)->m_path);
            if (!QFile::moveToTrash(path)) {
                AfxMessageBox("「" + GetObject(row)->m_displayName + "」をごみ箱に移動できませんでした。",
                              MB_OK | MB_ICONWARNING);
                // The first failure ends the loop. No row has been removed so far, so the numbers
                // in rows still fit, and the rows already in the trash are found below by their
                // missing paths.
                break;
            }
        }
        RemoveRowsWhosePathIsGone();
    }
    // Also needed after a "no", as the threads were stopped before the question.
    StartThumbnails();
}

void CFileListCtrl::Duplicate() {
    if (!CanDuplicate()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StopThreads();
    std::vector<std::string> paths;
    // The paths are copied out before the loop adds rows to the list.
    for (int row : GetSelectedRows()) paths.push_back(GetObject(row)->m_path);
    for (const std::string& path : paths) {
        std::string error;
        const std::string copy = DuplicateFile(path, error);
        if (copy.empty()) {
            // Lifts the wait cursor while the message is open and sets it again, so the call at
            // the end finds one to restore.
            QApplication::restoreOverrideCursor();
            AfxMessageBox(error, MB_OK | MB_ICONWARNING);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            break;
        }
        // A copy gets a row here only when it lies in the folder shown.
        if (IsSamePath(FolderOf(copy), m_folder.GetPath()))
            AddItem(CItemIDList(std::string("/").append(std::filesystem::path(copy).filename().string())));
    }
    StartThumbnails();
    QApplication::restoreOverrideCursor();
}

void CFileListCtrl::ShowProperties() {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty()) return;
    std::string text;
    for (int row : rows) {
        const CFileObject& object = *GetObject(row);
        text += "名前: " + object.m_displayName + "\n種類: " + object.m_typeName + "\n場所: " + FolderOf(object.m_path);
        if (object.m_kind == CFileObject::kFile) text += "\nサイズ: " + FormatSizeKB(object.m_sizeKB);
        if (object.m_time != 0) text += "\n更新日時: " + FormatFileTime(object.m_time);
        if (object.IsLink()) text += "\nリンク先: " + object.m_target.GetPath();
        text += "\n\n";
    }
    // Cuts off the blank line after the last entry; rows is not empty, so the two characters are
    // there.
    text.resize(text.size() - 2);
    Host().MessageBox(text, MB_OK | MB_ICONINFORMATION, "プロパティ");
}

void CFileListCtrl::SelectForContextMenu(int row) {
    QAbstractItemView* view = GetView();
    view->setFocus();
    if (row < 0) {
        view->selectionModel()->clearSelection();
        return;
    }
    // A selection that holds the row stays whole.
    if (!IsRowSelected(row)) SelectRows({row});
    // Makes the clicked row current within a larger selection, as CanRename and StartRename go by
    // the current row.
    view->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

bool CFileListCtrl::IsRowSelected(int row) const {
    return row >= 0 && m_listView->selectionModel()->isSelected(m_model->index(row, kColumnName));
}

// Links to folders are refused, and so is a selected folder, since the selection is what is being
// dragged.
bool CFileListCtrl::IsValidDropTarget(int row) const {
    const CFileObject* object = GetObject(row);
    if (!object || object->m_kind != CFileObject::kFolder) return false;
    return !IsRowSelected(row);
}

void CFileListCtrl::SetDropTarget(int row) {
    if (row == m_dropTarget) return;
    const int previous = m_dropTarget;
    // Stored before the rows are reported, as the model asks for the drop target when it paints
    // them.
    m_dropTarget = row;
    if (previous >= 0 && previous < GetRowCount()) m_model->RowChanged(previous);
    if (row >= 0 && row < GetRowCount()) m_model->RowChanged(row);
}

void CFileListCtrl::UpdateDragCursor(bool ctrl) {
    const bool valid = IsValidDropTarget(m_dropTarget);
    GetView()->viewport()->setCursor(!valid ? GetProgramCursor(kRefusedCursor, Qt::ForbiddenCursor)
                                     : ctrl ? GetProgramCursor(kDragCursorCopy, Qt::DragCopyCursor)
                                            : GetProgramCursor(kDragCursorMove, Qt::DragMoveCursor));
}

// Ends the drag in any case and carries it out only for a drop on a valid target. The state is
// cleared first, so events that arrive during a message box find no drag under way.
void CFileListCtrl::EndDrag(bool drop, bool ctrl) {
    // Kept before SetDropTarget(-1) clears the member.
    const int target = m_dropTarget;
    m_dragging = false;
    m_leftDown = false;
    m_pressedSelected = false;
    SetDropTarget(-1);
    GetView()->viewport()->unsetCursor();
    if (!drop || !IsValidDropTarget(target)) return;
    TransferRequest request;
    request.targetFolder = GetObject(target)->m_path;
    // A plain drop moves, one with Ctrl held copies.
    request.move = !ctrl;
    for (int row : GetSelectedRows()) {
        if (GetObject(row)->m_path.empty()) {
            AfxMessageBox("移動できないファイルがあります。", MB_OK | MB_ICONWARNING);
            // One entry without a path gives up the whole drop, before anything has been
            // transferred.
            return;
        }
        request.paths.push_back(GetObject(row)->m_path);
    }
    request.replace = [](const std::string& existing) {
        return AfxMessageBox("「" + existing + "」は既に存在します。\n置き換えますか？", MB_YESNO | MB_ICONQUESTION) ==
               IDYES;
    };
    StopThreads();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    const bool done = TransferItems(request, error);
    QApplication::restoreOverrideCursor();
    if (!done) AfxMessageBox(error, MB_OK | MB_ICONWARNING);
    // Goes by what is gone from the disk, so a move that failed halfway still loses the rows of
    // the entries it did move.
    if (request.move) RemoveRowsWhosePathIsGone();
    StartThumbnails();
}

// Returning true keeps the event from the view. A press sets m_leftDown and the press point, moves
// beyond the drag distance turn this into a drag, and the release drops.
bool CFileListCtrl::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = GetView();
    const bool onViewport = watched == view->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!onViewport) break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (m_dragging) {
                // A right press during a drag gives it up and opens no menu.
                EndDrag(false, false);
                return true;
            }
            SelectForContextMenu(view->indexAt(mouse->position().toPoint()).row());
            if (m_sink) m_sink->OnContextMenu();
            // The menu's command may have changed the rows under the pointer.
            return true;
        }
        if (mouse->button() != Qt::LeftButton) break;
        view->setFocus();
        m_leftDown = true;
        m_pressPoint = mouse->position().toPoint();
        // The view keeps the selection under a press on a selected row and
        // records the row as pressed, so a double click or a slow second
        // click still reaches it; only its drag-selecting is kept off below.
        const int row = view->indexAt(m_pressPoint).row();
        // With Ctrl or Shift held the press changes the selection, so the view then gets the moves
        // as well.
        m_pressedSelected =
            row >= 0 && IsRowSelected(row) && !(mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        break;
    }
    case QEvent::MouseMove: {
        if (!onViewport || !m_leftDown) break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        if (!m_dragging) {
            const int pressed = view->indexAt(m_pressPoint).row();
            // The distance is the sum of both directions: 3 across and 4 down make 7. Below the
            // start distance, or with no selected row under the press point, the view gets the
            // move unless the press was on a selected row.
            if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance() || pressed < 0 ||
                !IsRowSelected(pressed))
                return m_pressedSelected || QWidget::eventFilter(watched, event);
            m_dragging = true;
        }
        // Takes any row under the pointer, or -1. Whether it can accept the drop is judged by
        // UpdateDragCursor and again by EndDrag.
        SetDropTarget(view->indexAt(point).row());
        UpdateDragCursor(mouse->modifiers() & Qt::ControlModifier);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!onViewport) break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        m_leftDown = false;
        if (m_dragging) {
            // The button may go up at another place than the last move reported, so the target is
            // taken once more.
            SetDropTarget(view->indexAt(mouse->position().toPoint()).row());
            EndDrag(true, mouse->modifiers() & Qt::ControlModifier);
            return true;
        }
        // The view selects the pressed row alone as the button goes up.
        m_pressedSelected = false;
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_dragging && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
            // Pressing or releasing Ctrl switches between the copy and move cursor without a mouse
            // move; the event's type tells the key's new state.
            UpdateDragCursor(event->type() == QEvent::KeyPress);
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
