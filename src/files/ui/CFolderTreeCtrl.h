#pragma once
// The folder tree of the file dialog, rooted at "/". A node's children are
// read on a worker only when needed: when the user opens the node, or when
// the dialog asks the tree to show a folder (SelectFolder walks down to it,
// reading each level once). Selections the program makes are not reported;
// the user's are (OnFolderSelected).
#include <QTreeWidget>
#include <memory>

#include "core/CItemIDList.h"
#include "core/ui/CQtUiPoster.h"

class CFileObjectEnumThread;

class CFolderTreeCtrlEvent {
public:
    virtual ~CFolderTreeCtrlEvent() = default;
    virtual void OnFolderSelected() {}
};

class CFolderTreeCtrl : public QTreeWidget {
public:
    enum State : int { kIdle = 0, kWalking = 1, kOpening = 2, kLoadingDesktop = 3 };

    explicit CFolderTreeCtrl(QWidget* parent = nullptr);
    ~CFolderTreeCtrl() override;

    void SetEventSink(CFolderTreeCtrlEvent* sink) { m_sink = sink; }
    void SelectFolder(const CItemIDList& folder);
    // The selected node's folder; empty when none.
    CItemIDList GetSelectedFolder() const;
    int GetState() const { return m_state; }

    // Starts reading the node's sub-folders; false when it cannot start.
    virtual bool LoadChildren(QTreeWidgetItem* node, int state);

private:
    void MakeDesktopNode();
    void Walk();
    void OnPosted(UiEvent& event);
    void OnReadingEnded();
    void OnExpanded(QTreeWidgetItem* node);
    CItemIDList FolderOf(const QTreeWidgetItem* node) const;
    void SetWaitCursor(bool on);

    std::shared_ptr<CFileObjectEnumThread> m_reader;
    CQtUiPoster m_poster;
    CItemIDList m_target;
    int m_state = kIdle;
    QTreeWidgetItem* m_readingNode = nullptr;
    bool m_desktopRequested = false;
    bool m_selectingByProgram = false;
    CFolderTreeCtrlEvent* m_sink = nullptr;
};
