/*
 * Keeps each favourite as one list row, the title as its text and the folder's path as its data,
 * so moving a row moves both. Load fills the rows, the editing methods and a drag set m_changed,
 * and Save rewrites the section when that flag is set. A left press grabs the mouse and the row
 * follows the pointer; a release with the row at its starting place reports the folder to the sink
 * instead.
 */
#include "files/ui/CFavoriteListBox.h"

#include <QMouseEvent>
#include <algorithm>
#include <cstdio>

#include "controls/ProgramCursors.h"
#include "core/CIniFile.h"

namespace {

constexpr int kFolderRole = Qt::UserRole;

// Pads the index to at least three digits: "Title" with 7 gives "Title007", "PIDL" with 12 gives
// "PIDL012". Load and Save both build their keys here and so agree on them.
std::string Key(const char* name, int index) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%03d", name, index);
    return key;
}

}  // namespace

CFavoriteListBox::CFavoriteListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
}

void CFavoriteListBox::Load(const CIniFile& file) {
    clear();
    // A negative count reads as 0 rows, and 5000 is cut to kMaxEntries.
    const int count = std::clamp(file.GetInt(kSection, "Count", 0), 0, kMaxEntries);
    for (int i = 0; i < count; ++i) {
        auto* row = new QListWidgetItem(QString::fromStdString(file.GetString(kSection, Key("Title", i))), this);
        row->setData(kFolderRole, QString::fromStdString(
                                      file.GetItemIDList(kSection, Key("PIDLSize", i), Key("PIDL", i)).GetPath()));
    }
    m_changed = false;
}

void CFavoriteListBox::Save(const CIniFile& file) {
    if (!m_changed) return;
    // Deleted first, as a shorter list would otherwise leave old keys behind: going from 5 rows to
    // 3 would keep "Title003" and "Title004".
    file.DeleteSection(kSection);
    file.WriteInt(kSection, "Count", count());
    for (int i = 0; i < count(); ++i) {
        file.WriteString(kSection, Key("Title", i), GetTitle(i));
        file.WriteItemIDList(kSection, Key("PIDLSize", i), Key("PIDL", i), GetFolder(i));
    }
    m_changed = false;
}

void CFavoriteListBox::Add(const std::string& title, const CItemIDList& folder) {
    auto* row = new QListWidgetItem(QString::fromStdString(title), this);
    row->setData(kFolderRole, QString::fromStdString(folder.GetPath()));
    m_changed = true;
}

void CFavoriteListBox::Delete(int row) {
    if (row < 0 || row >= count()) return;
    // takeItem hands the row over to the caller, which has to delete it.
    delete takeItem(row);
    m_changed = true;
}

void CFavoriteListBox::Rename(int row, const std::string& title) {
    if (row < 0 || row >= count()) return;
    item(row)->setText(QString::fromStdString(title));
    m_changed = true;
}

std::string CFavoriteListBox::GetTitle(int row) const {
    return row >= 0 && row < count() ? item(row)->text().toStdString() : std::string();
}

CItemIDList CFavoriteListBox::GetFolder(int row) const {
    if (row < 0 || row >= count()) return {};
    return CItemIDList(item(row)->data(kFolderRole).toString().toStdString());
}

// The row ends at index "to" as counted after its removal: moving 1 to 3 in A B C D gives A C D B.
// m_changed is left to the caller.
void CFavoriteListBox::MoveRow(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count()) return;
    QListWidgetItem* row = takeItem(from);
    insertItem(to, row);
    setCurrentRow(to);
}

void CFavoriteListBox::mousePressEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() == Qt::LeftButton) {
        if (row < 0) return;
        setCurrentRow(row);
        // The rows live in the viewport: a grab of the list itself would send
        // the release to the frame, which drops it, and keep the mouse.
        viewport()->grabMouse();
        m_captured = true;
        m_pressedRow = row;
        return;
    }
    if (event->button() != Qt::RightButton) return;
    if (m_captured) {
        // The drag is given up: the row goes back where it started.
        const int selected = currentRow();
        // EndCapture leaves m_pressedRow as it is, so the starting place is still known for the
        // move back.
        EndCapture();
        if (selected != m_pressedRow) {
            MoveRow(selected, m_pressedRow);
            m_changed = true;
        }
        return;
    }
    if (row < 0) return;
    setCurrentRow(row);
    if (m_sink) m_sink->OnFavoriteContextMenu();
}

void CFavoriteListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!m_captured) return;
    const int selected = currentRow();
    const QPoint point = event->position().toPoint();
    // Above the top edge each move event lifts the row one place, down to index 0 at the least.
    // Over empty space indexAt gives -1 and the row stays.
    const int target = point.y() < 0 ? std::max(selected - 1, 0) : indexAt(point).row();
    if (target < 0 || target == selected) return;
    MoveRow(selected, target);
    m_changed = true;
    viewport()->setCursor(GetProgramCursor(kDragCursor, Qt::DragMoveCursor));
}

void CFavoriteListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_captured || event->button() != Qt::LeftButton) return;
    EndCapture();
    // What counts is where the row lies at the release, so one dragged away and back again is
    // chosen like a plain click.
    if (currentRow() == m_pressedRow && m_sink) m_sink->OnFavoriteChosen(GetFolder(m_pressedRow));
}

void CFavoriteListBox::EndCapture() {
    if (!m_captured) return;
    // Cleared before the mouse is released, so an event raised by the release finds no drag and
    // does not come back in here.
    m_captured = false;
    viewport()->releaseMouse();
    viewport()->unsetCursor();
}

void CFavoriteListBox::hideEvent(QHideEvent* event) {
    if (m_captured) EndCapture();
    QListWidget::hideEvent(event);
}

void CFavoriteListBox::focusOutEvent(QFocusEvent* event) {
    // A window taking over (a message box, a closing dialog) ends a drag.
    if (m_captured && event->reason() != Qt::PopupFocusReason) EndCapture();
    QListWidget::focusOutEvent(event);
}
