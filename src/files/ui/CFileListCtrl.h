#pragma once
// The middle pane of the file dialog: one folder in four view modes (large
// thumbnails, small thumbnails, list, details), folders first, sorted by
// name, type, size or date; thumbnails are made in the background, one file
// after the other. Files are renamed in place, duplicated, moved or copied
// by dragging them onto a folder of the list (Ctrl copies), put into the
// trash and shown with their properties. The list reports to its owner
// through CFileListCtrlEvent.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/CItemIDList.h"
#include "core/ui/CQtUiPoster.h"
#include "files/CFileObject.h"
#include "files/FileListFunctions.h"

class CFileListModel;
class CFileNameDelegate;
class CFileObjectEnumThread;
class CSerializerList;
class CThumbnailThread;
class QAbstractItemView;
class QListView;
class QStackedLayout;
class QTreeView;

class CFileListCtrlEvent {
public:
    virtual ~CFileListCtrlEvent() = default;
    virtual void OnFolderChanged(bool record) { (void)record; }
    virtual void OnReadingFinished() {}
    virtual void OnContextMenu() {}
    virtual void OnSelectionChanged() {}
    // A double click on a file that is not a link.
    virtual void OnItemActivated() {}
};

// One row: its entry and its picture in the thumbnail views.
class CFileListCtrlItem {
public:
    explicit CFileListCtrlItem(std::unique_ptr<CFileObject> object) : m_object(std::move(object)) {}
    virtual ~CFileListCtrlItem() = default;

    std::unique_ptr<CFileObject> m_object;
    QImage m_picture;
    bool m_thumbnailLoaded = false;
};

class CFileListCtrl : public QWidget {
public:
    enum ViewMode : int { kLargeThumbnails = 0, kSmallThumbnails = 1, kList = 2, kDetails = 3 };
    enum State : int { kIdle = 0, kReading = 1, kLoadingThumbnails = 2, kFinished = 3 };
    enum Column : int { kColumnName = 0, kColumnSize = 1, kColumnType = 2, kColumnDate = 3 };

    explicit CFileListCtrl(QWidget* parent = nullptr);
    ~CFileListCtrl() override;

    void SetEventSink(CFileListCtrlEvent* sink) { m_sink = sink; }
    // The formats that make thumbnails; none: no thumbnails.
    void SetFormats(const CSerializerList* formats) { m_formats = formats; }

    void Visit(const CItemIDList& folder, bool record, bool refresh = false);
    void GoUp();
    const CItemIDList& GetCurrentFolder() const { return m_folder; }
    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    void SetSort(FileSortKey key, bool descending);
    FileSortKey GetSortKey() const { return m_sortKey; }
    bool IsDescending() const { return m_descending; }
    // Comma-separated extensions; takes effect at the next visit.
    void SetExtensionFilter(const std::string& extensions);
    // A clicked column header: its key, reversed when it is the current one.
    void OnHeaderClicked(int column);

    // A new item of the current folder as a row, once the reading ended; -1 otherwise.
    int AddItem(const CItemIDList& item);
    // The first row whose display name is exactly the name; -1 when none.
    int FindItemByName(const std::string& name) const;
    void StartRename(int row = -1);
    // Closes an open name editor without renaming.
    void CancelLabelEdit();
    // The owner's controls that lead to another folder (a path field, a
    // folder tree): the focus moving into one drops an open rename, as the
    // visit it leads to would.
    void SetVisitControls(const std::vector<QWidget*>& controls);
    bool IsLabelEditing() const;
    bool OpenSelectedFolder();
    bool CanRename() const;
    bool CanDelete() const;
    bool HasSelection() const;
    bool CanDuplicate() const;
    void Delete();
    void Duplicate();
    void ShowProperties();

    int GetState() const { return m_state; }
    int GetRowCount() const { return int(m_items.size()); }
    const CFileObject* GetObject(int row) const;
    bool IsThumbnailLoaded(int row) const;
    const QImage& GetPicture(int row) const;
    std::vector<int> GetSelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    // The view of the current mode (list view or details tree).
    QAbstractItemView* GetView() const;
    QTreeView* GetDetailsView() const { return m_details; }
    QRect GetRowRect(int row) const;
    // The row under the pointer while the selection is dragged, shown
    // highlighted; -1 when none.
    int GetDropTarget() const { return m_dropTarget; }

    // Used by the model of the rows.
    int GetThumbnailSize() const;
    bool IsThumbnailView() const { return m_viewMode <= kSmallThumbnails; }
    const std::vector<std::unique_ptr<CFileListCtrlItem>>& GetItems() const { return m_items; }
    bool RenameRow(int row, const std::string& newName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StopThreads();
    void OnPosted(UiEvent& event);
    void OnReadingEnded();
    void OnThumbnailMade();
    void StartThumbnails();
    void ContinueThumbnails(int fromRow);
    void InsertRow(std::unique_ptr<CFileObject> object);
    void RemoveRow(int row);
    void RemoveRowsWhosePathIsGone();
    void ClearRows();
    void SortRows();
    void ApplyViewMode();
    void SetWaitCursor(bool on);
    void ActivateRow(int row);
    bool IsRowSelected(int row) const;
    // A right press: the row under the pointer joins no selection that lacks it.
    void SelectForContextMenu(int row);
    void OnLabelEditStarted(CFileNameDelegate& delegate, QWidget* editor);
    void OnLabelEditEnded();
    void CloseLabelEdit();
    // True when the focus, leaving the name editor, went to a visit control
    // and the edit was dropped.
    bool DropEditForFocus();
    bool IsValidDropTarget(int row) const;
    void SetDropTarget(int row);
    void UpdateDragCursor(bool ctrl);
    void EndDrag(bool drop, bool ctrl);
    QImage PlaceholderPicture(const CFileObject& object) const;

    CFileListModel* m_model;
    QStackedLayout* m_stack;
    QListView* m_listView;
    QTreeView* m_details;
    QPointer<QWidget> m_editor;
    CFileNameDelegate* m_editorDelegate = nullptr;
    std::vector<QPointer<QWidget>> m_visitControls;
    bool m_editCancelled = false;
    std::vector<std::unique_ptr<CFileListCtrlItem>> m_items;
    std::shared_ptr<CFileObjectEnumThread> m_reader;
    std::shared_ptr<CThumbnailThread> m_thumbnails;
    CQtUiPoster m_poster;
    CItemIDList m_folder;
    CFileListCtrlEvent* m_sink = nullptr;
    const CSerializerList* m_formats = nullptr;
    int m_viewMode = kLargeThumbnails;
    FileSortKey m_sortKey = FileSortKey::name;
    bool m_descending = false;
    int m_state = kIdle;
    bool m_refresh = false;
    int m_thumbnailRow = -1;
    // The drag of the selection onto a folder.
    bool m_leftDown = false;
    bool m_dragging = false;
    bool m_pressedSelected = false;
    QPoint m_pressPoint;
    int m_dropTarget = -1;
};
