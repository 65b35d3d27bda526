#pragma once
// The one registry of the open editing views: their order of opening, the
// active one, and the tool prototypes. Every view works on its own clone of
// the current prototype; a parked prototype waits aside while a temporary
// tool is current (the tool before it) or no view is open (the user's tool).
// The main frame makes it at start-up and deletes it at shut-down; it
// installs itself as the process-wide registry.
#include <memory>
#include <string>
#include <vector>

#include "engine/IImageEditorHost.h"
#include "undo/IUndoRedoView.h"

class CImageTool;
class CRuvo2Doc;
class CRuvo2View;
class CViewShell;

class CRuvo2ViewManager : public IViewRefresher, public IActiveViewSource {
public:
    static constexpr int kMaxViews = 128;

    // Makes the prototypes (current: none, parked: the loupe) and reads the
    // saved tool choice.
    explicit CRuvo2ViewManager(CViewShell& shell);
    // Writes the tool choice; the views are not touched.
    ~CRuvo2ViewManager() override;
    CRuvo2ViewManager(const CRuvo2ViewManager&) = delete;
    CRuvo2ViewManager& operator=(const CRuvo2ViewManager&) = delete;

    // Fewer than 128 views are registered.
    virtual bool CanAddView() const;
    // The view gets its clone of the current prototype (the first view
    // brings the parked tool back).
    void AddView(CRuvo2View& view);
    // With the last view the current tool is parked and the panels detached.
    void RemoveView(CRuvo2View& view);
    // Takes the prototype. None restores the parked one ("えらー" when none
    // is parked). Every view's tool finishes, is deactivated and replaced.
    void SetTool(std::unique_ptr<CImageTool> prototype, bool temporary);
    // Ends a temporary tool: the parked prototype comes back. False, and
    // nothing happens, when none is parked.
    bool RestoreParkedTool();
    int IndexOfView(const CRuvo2View* view) const;
    int SetActiveView(CRuvo2View* view);
    void RefreshAllViews() override;
    // Exact comparison of normalised paths (names differing by case are
    // different files); documents without a path are skipped.
    CRuvo2View* FindViewByPath(const std::string& path) const;
    CRuvo2View* FindViewByFileName(const std::string& name) const;
    // The first registered view of the document: the road from a document to
    // its view (the document's own list holds the view windows).
    CRuvo2View* FindViewOf(const CRuvo2Doc& document) const;
    bool IsPathOpen(const std::string& path) const { return FindViewByPath(path) != nullptr; }
    // "SaveTool" both ways; "ToolID" is written from the parked prototype and
    // read (only with "SaveTool") into it.
    void ExchangeToolChoice(bool save);

    IUndoRedoView* GetActiveUndoRedoView() override;

    CViewShell& GetShell() const { return m_shell; }
    CRuvo2View* GetActiveView() const { return m_activeView; }
    int GetActiveIndex() const { return m_activeIndex; }
    // The tool index of the active view's tool; -1 without an active view or tool.
    int GetActiveToolIndex() const;
    CImageTool* GetPrototype() const { return m_current.get(); }
    CImageTool* GetParkedPrototype() const { return m_parked.get(); }
    int GetViewCount() const { return int(m_views.size()); }
    CRuvo2View* GetView(int index) const;
    bool GetSaveTool() const { return m_saveTool; }
    void SetSaveTool(bool save) { m_saveTool = save; }

private:
    void InstallCurrentInViews();

    CViewShell& m_shell;
    std::unique_ptr<CImageTool> m_parked;
    std::unique_ptr<CImageTool> m_current;
    std::vector<CRuvo2View*> m_views;
    CRuvo2View* m_activeView = nullptr;
    int m_activeIndex = -1;
    bool m_saveTool = false;
};

// The registry the main frame made; none before and after.
CRuvo2ViewManager* GetViewManager();
// While it lives, no tool preview is in the layers of any open view
// (CRuvo2View::SetPreviewAside), for readers that take any view's pages.
class AllPreviewsAside {
public:
    AllPreviewsAside();
    ~AllPreviewsAside();
    AllPreviewsAside(const AllPreviewsAside&) = delete;
    AllPreviewsAside& operator=(const AllPreviewsAside&) = delete;
};
// The active view asks for its cursor again once the current message is
// done (after the cursors themselves changed); nothing without one.
void NudgeActiveViewCursor();
