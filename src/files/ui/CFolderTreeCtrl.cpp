/*
 * Shows folders as a tree whose levels are read one at a time in the background. SelectFolder
 * stores a target and Walk descends towards it; at an unread level Walk starts the reader and
 * returns, and OnReadingEnded fills that level and calls Walk again. Opening a node by hand uses
 * the same reader, so m_state tells what the running reading is for and m_readingNode which node
 * it fills.
 */
#include "files/ui/CFolderTreeCtrl.h"

#include <QFileIconProvider>
#include <QSignalBlocker>

#include "files/CFileObject.h"
#include "files/CFileObjectEnumThread.h"

namespace {

constexpr int kItemRole = Qt::UserRole;      // the node's own name ("/" for the root)
constexpr int kReadRole = Qt::UserRole + 1;  // its children have been read

bool HasData(const QTreeWidgetItem* node) { return node && node->data(0, kItemRole).isValid(); }

bool ChildrenRead(const QTreeWidgetItem* node) { return node->data(0, kReadRole).toBool(); }

// Gives an unread node its expand arrow. The child carries no kItemRole, which is how HasData
// tells it from a folder.
void AddPlaceholder(QTreeWidgetItem* node) { new QTreeWidgetItem(node, QStringList{QStringLiteral(" ")}); }

}  // namespace

CFolderTreeCtrl::CFolderTreeCtrl(QWidget* parent)
    : QTreeWidget(parent),
      m_reader(std::make_shared<CFileObjectEnumThread>()),
      m_poster(this, [this](UiEvent& event) { OnPosted(event); }) {
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { OnExpanded(node); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_selectingByProgram && m_sink) m_sink->OnFolderSelected();
    });
}

// The worker was given a pointer to m_poster, so it is stopped before the members are destroyed.
CFolderTreeCtrl::~CFolderTreeCtrl() { m_reader->Stop(); }

void CFolderTreeCtrl::MakeDesktopNode() {
    static const QFileIconProvider icons;
    // Keeps setCurrentItem below from reporting a selection to the sink.
    const QSignalBlocker quiet(this);
    auto* desktop = new QTreeWidgetItem(this, QStringList{QStringLiteral("/")});
    desktop->setIcon(0, icons.icon(QFileIconProvider::Drive));
    desktop->setData(0, kItemRole, QStringLiteral("/"));
    // Made current here, so the view does not make it current later on its own.
    setCurrentItem(desktop);
}

void CFolderTreeCtrl::SelectFolder(const CItemIDList& folder) {
    if (topLevelItemCount() == 0) MakeDesktopNode();
    // A level whose reading is dropped here keeps kReadRole unset, so it is read again when
    // needed.
    m_reader->Stop();
    SetWaitCursor(false);
    m_state = kIdle;
    m_target = folder;
    Walk();
}

// Goes down from the root as far as the read levels lead, starting the
// reading of the next level when it is missing.
void CFolderTreeCtrl::Walk() {
    QTreeWidgetItem* node = topLevelItem(0);
    const int count = m_target.IsDesktop() || m_target.IsEmpty() ? 0 : m_target.GetItemCount();
    for (int i = 0; i < count; ++i) {
        if (!ChildrenRead(node)) {
            if (LoadChildren(node, kWalking)) return;
            break;
        }
        const QString name = QString::fromStdString(m_target.GetItem(i).GetDisplayName());
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < node->childCount() && !next; ++c)
            if (node->child(c)->data(0, kItemRole).toString() == name) next = node->child(c);
        // The deepest folder found becomes current: for items a, b, c with no b under a, that is
        // a.
        if (!next) break;
        node = next;
    }
    m_state = kIdle;
    m_selectingByProgram = true;
    setCurrentItem(node);
    scrollToItem(node);
    m_selectingByProgram = false;
    // Reached with an unread root when the target is the root itself. The flag limits this to one
    // attempt, even if the reader fails to start.
    if (!m_desktopRequested && !ChildrenRead(topLevelItem(0))) {
        m_desktopRequested = true;
        LoadChildren(topLevelItem(0), kLoadingDesktop);
    }
}

bool CFolderTreeCtrl::LoadChildren(QTreeWidgetItem* node, int state) {
    if (!HasData(node)) return false;
    if (!m_reader->Start(FolderOf(node), &m_poster, this,
                         CFileObjectEnumThread::kSortByName | CFileObjectEnumThread::kOpenIcons))
        return false;
    m_state = state;
    m_readingNode = node;
    if (node == topLevelItem(0)) m_desktopRequested = true;
    SetWaitCursor(true);
    return true;
}

void CFolderTreeCtrl::OnPosted(UiEvent& event) {
    if (event.target == this && event.message == WM_APP && m_state != kIdle) OnReadingEnded();
}

void CFolderTreeCtrl::OnReadingEnded() {
    static const QFileIconProvider icons;
    m_reader->Stop();  // joins the worker that posted
    QTreeWidgetItem* node = m_readingNode;
    m_readingNode = nullptr;
    // Rebuilding a level moves the current node without the user.
    m_selectingByProgram = true;
    // takeChildren hands over ownership, so the old children, placeholder included, must be
    // deleted here.
    qDeleteAll(node->takeChildren());
    for (int i = 0; i < m_reader->GetEntryCount(); ++i) {
        const std::unique_ptr<CFileObject> entry = m_reader->TakeEntry(i);
        if (!entry) continue;
        auto* child = new QTreeWidgetItem(node, QStringList{QString::fromStdString(entry->m_displayName)});
        child->setIcon(0, icons.icon(QFileIconProvider::Folder));
        // Walk compares this name and FolderOf builds paths from it; the visible text may differ.
        child->setData(0, kItemRole, QString::fromStdString(entry->m_item.GetDisplayName()));
        if (entry->m_attributes & CFileObject::kHasSubFolders) AddPlaceholder(child);
    }
    m_reader->DeleteEntries();
    // Set before setExpanded, whose signal runs OnExpanded: it then returns at once instead of
    // collapsing the node. An empty folder counts as read too.
    node->setData(0, kReadRole, true);
    // Saved because m_state must be idle before Walk, which may start the next reading and set it
    // anew.
    const int state = m_state;
    m_state = kIdle;
    node->setExpanded(true);
    m_selectingByProgram = false;
    SetWaitCursor(false);
    if (state == kWalking) Walk();
}

void CFolderTreeCtrl::OnExpanded(QTreeWidgetItem* node) {
    if (ChildrenRead(node) || node->childCount() != 1 || HasData(node->child(0))) return;
    // Opens once its sub-folders are read; a click while another reading runs does nothing.
    node->setExpanded(false);
    if (m_state == kIdle) LoadChildren(node, kOpening);
}

// Climbs to the root, putting each name and then a slash in front: b under a gives "/b", then
// "/a/b". The root adds nothing, so alone it yields "/". Null or a placeholder gives an empty
// list.
CItemIDList CFolderTreeCtrl::FolderOf(const QTreeWidgetItem* node) const {
    std::string path;
    for (; node && node->parent(); node = node->parent()) {
        if (!HasData(node)) return {};
        path.insert(0, node->data(0, kItemRole).toString().toStdString());
        path.insert(0, 1, '/');
    }
    if (!node || !HasData(node)) return {};
    return CItemIDList(path.empty() ? std::string("/") : path);
}

CItemIDList CFolderTreeCtrl::GetSelectedFolder() const { return FolderOf(currentItem()); }

void CFolderTreeCtrl::SetWaitCursor(bool on) {
    if (on)
        viewport()->setCursor(Qt::WaitCursor);
    else
        viewport()->unsetCursor();
}
