#pragma once
// The editing view as its undo manager and its commands reach it. The editing
// view implements it (its engine, palette editor, document, current tool and
// the panels around it); tests pass a scripted one. Names that the engine's
// host interface and the document's view interface also declare have the
// same signatures there, so one override in the view serves both.
#include <memory>

class CImageEditor;
class CPaletteEditor;
class CRuvo2Data;
class CUndoRedoCommand;
class CUndoRedoList;

// The history window's row operations; every call follows the matching
// change of the lists.
class IUndoHistoryWindow {
public:
    virtual ~IUndoHistoryWindow() = default;
    // Drops the rows after the selected one, appends a row for the command.
    virtual void AddCommand(const CUndoRedoCommand& command) = 0;
    // The row of the oldest command goes (trimming).
    virtual void RemoveOldest() = 0;
    virtual void OnUndone() = 0;
    virtual void OnRedone() = 0;
    // The selected row and all after it go (a merge that cancelled out).
    virtual void RemoveFromCurrentRow() = 0;
    // The rows after the selected one go: the redo list was emptied.
    virtual void RemoveAfterCurrentRow() = 0;
    // The last command changed in place (a merge).
    virtual void RedrawCurrentRow() = 0;
};

class IUndoRedoView {
public:
    virtual ~IUndoRedoView() = default;

    virtual CRuvo2Data& GetData() = 0;
    // None before the view's first update.
    virtual CImageEditor* GetImageEditor() = 0;
    virtual CPaletteEditor* GetPaletteEditor() = 0;
    virtual CUndoRedoList& GetUndoRedoList() = 0;

    // Counts steps on the view's document: +1 after a command or a redo,
    // -1 after an undo or a merge that cancelled a command out.
    virtual void SetModifiedStep(bool modified, int step) = 0;

    // The current tool's pending operation.
    virtual bool HasUnfinishedOperation() const = 0;
    virtual void FinishOperation() = 0;

    // The history window while it shows this view's history; none otherwise.
    virtual IUndoHistoryWindow* GetHistoryWindow() = 0;

    // The image delete command (fill the target with the background colour,
    // "画像の削除") of the effects, built for this view; the cut runs it.
    virtual std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand() = 0;

    // After layers or palettes changed under the engine: rebinds the edit page and
    // layer, remakes backup and composites and redraws. The commands publish
    // the change themselves.
    void RebindEngine();
    // The same after pages came, went or moved or the edit page changed: a
    // page or image onion skin is made again and the frame bounds recomputed
    // before the redraw.
    void RebindAfterPagesChanged();
    // After the size or pixels of pages changed (scope 0 the edit page, 1 the
    // selected pages, 2 every page): the rebind, the child frame fitted to
    // the image ("AutoWindowSize" decides), the onion skin and frame bounds
    // as above, and the page panel's own refresh (IPageChangeListener).
    virtual void UpdateAfterPageChange(int scope = 0);
    // After the document's bit depth changed: palettes prepared again and a
    // new engine for the depth that takes over zoom, scroll and pen
    // settings; the tool hears of the new colours.
    virtual void RecreateImageEditor();
};

// The page panel's part of IUndoRedoView::UpdateAfterPageChange: the layer
// panel, its rows and the destination window. The panel installs itself.
class IPageChangeListener {
public:
    virtual ~IPageChangeListener() = default;
    virtual void OnPageContentChanged(IUndoRedoView& view, int scope) = 0;
};
// Null removes it; returns the previous one.
IPageChangeListener* SetPageChangeListener(IPageChangeListener* listener);
IPageChangeListener* GetPageChangeListener();

// The registry of open views as commands built without a view see it.
class IActiveViewSource {
public:
    virtual ~IActiveViewSource() = default;
    // None while no view is active.
    virtual IUndoRedoView* GetActiveUndoRedoView() = 0;
};

// The view registry installs itself (null removes it); returns the previous.
IActiveViewSource* SetActiveViewSource(IActiveViewSource* source);
// The active view; none without a registry or an active view.
IUndoRedoView* GetActiveUndoRedoView();
