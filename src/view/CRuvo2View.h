#pragma once
// The editing view of one image document: it owns the view's raster engine,
// palette editor, current tool instance and undo manager, and is the single
// entry of mouse input. Each mouse message is converted into the engine's
// cursor state and handed to the tool in a fixed order; the engine keeps
// zoom, scroll and the screen bitmap, and the window shows that bitmap.
//
// The view has no window of its own: the window side (IRuvo2ViewWindow)
// translates its events into the calls below, so the whole mouse sequence of
// a tool also runs without a window. Until its first update has made the
// engine and registered the view, input is ignored.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CDrawBackColorInfo.h"
#include "core/CImageSelector.h"
#include "core/FrameSourceViewState.h"
#include "core/IRuvo2DocView.h"
#include "engine/IImageEditorHost.h"
#include "platform/CommandTarget.h"
// The list's inline constructor needs the complete command type.
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"
#include "view/CToolPreview.h"
#include "view/ToolMouseEvent.h"
#include "view/ViewMessages.h"

class CFrameSource;
class CImageTool;
class CRuvo2Doc;
class CViewShell;
class IRuvo2ViewWindow;

class CRuvo2View : public IImageEditorHost,
                   public IEditorDocument,
                   public ISelectorView,
                   public IRuvo2DocView,
                   public IUndoRedoView,
                   public ICommandTarget {
public:
    // Zoom commands.
    enum : int {
        ID_VIEW_ZOOMIN = 32771,
        ID_VIEW_ZOOMOUT = 32772,
        ID_VIEW_ZOOM_FIRST = 32774,
        ID_VIEW_ZOOM_LAST = 32794,
        ID_VIEW_ZOOM_COMBO = 32954,
    };
    enum : int { ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644 };

    CRuvo2View(CRuvo2Doc& document, IRuvo2ViewWindow& window);
    ~CRuvo2View() override;
    CRuvo2View(const CRuvo2View&) = delete;
    CRuvo2View& operator=(const CRuvo2View&) = delete;

    // ---- Framework ----
    // Makes engine and palette editor, registers the view and binds the
    // engine; false (after the message box) when either cannot be made.
    bool OnInitialUpdate();
    void OnActivateView(bool activate);

    // ---- Window messages ----
    // Every mouse message but the wheel: a button pressed, released or
    // double-clicked, a move (button none), the mouse leaving (no point).
    void OnMouse(MouseAction action, MouseButton button, const ViewMouseMessage& message);
    // True when the tool handled it; otherwise the window's default runs.
    bool OnMouseWheel(const ViewWheelMessage& message);
    // The capture went to another window: the drag ends as if both buttons
    // were released (and the middle one, when it was dragging).
    void OnCaptureChanged();
    // clientArea: the cursor is over the client area; true when set.
    bool OnSetCursor(bool clientArea);
    void OnTimer(unsigned id);
    void OnSize();
    void OnHScroll(int code, int position);
    void OnVScroll(int code, int position);
    void OnDestroy();
    // Every key down or up of the program while the view is active; true
    // when the tool used it.
    bool OnKey(unsigned key, bool down);

    // ---- Commands ----
    bool OnCommand(int id) override;
    // One step back or forward through the undo manager, with the
    // document's step count following it; a step that failed leaves the
    // document modified.
    void OnEditUndo();
    void OnEditRedo();
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool HasCommand(int id) const override;

    // ---- Tool ----
    CImageTool* GetTool() const { return m_tool.get(); }
    // The view's tool becomes this one; the previous instance is deleted
    // once the message that replaced it has been handled.
    void ReplaceTool(std::unique_ptr<CImageTool> tool);
    // The registry's hand-over of a clone (none: the tool is taken away).
    void SetToolInstance(std::unique_ptr<CImageTool> tool);
    // Before a left or right press: a temporary hand tool for "スクロール"
    // (left) or "範囲移動" (left or right).
    void CheckTemporaryHandTool(bool left);

    // ---- Parts ----
    bool CreateImageEditor();
    void DeleteImageEditor();
    bool CreatePaletteEditor();
    void DeletePaletteEditor();
    CRuvo2Doc& GetDocument() const { return m_document; }
    IRuvo2ViewWindow& GetWindow() const { return m_window; }
    CViewShell& GetShell() const;
    bool IsInitialised() const { return m_initialised != 0; }
    // The key flags of the last mouse message (MK_ bits).
    uint16_t GetKeyFlags() const { return m_keyFlags; }
    int32_t GetSavedZoom() const { return m_savedZoom; }
    CPoint GetSavedScroll() const { return m_savedScroll; }
    void SetSavedZoom(int32_t zoom, CPoint scroll) {
        m_savedZoom = zoom;
        m_savedScroll = scroll;
    }
    // The drawing colour kept by the toggle "描画色を背景色と同じ色にする".
    CDrawBackColorInfo* GetSavedDrawColor() const { return m_savedDrawColor.get(); }
    void SetSavedDrawColor(const CDrawBackColorInfo* color);

    // ---- The animation player's source ----
    // Keeps, makes or replaces the view's one layer, page or palette source:
    // automatic keeps any source there is and otherwise takes the kind the
    // document suggests. Null for other kinds or without a factory.
    CFrameSource* GetFrameSource(bool automatic, int kind);
    CFrameSource* FindFrameSource() const { return m_frameSource.get(); }
    // The player's zoom and scroll state for the view's sources.
    FrameSourceViewState& GetFrameSourceViewState() { return m_frameSourceViewState; }

    // ---- IImageEditorHost ----
    CRuvo2Data& GetData() override;
    CPaletteEditor* GetPaletteEditor() override { return m_paletteEditor.get(); }
    CImageEditor* GetImageEditor() override { return m_engine.get(); }
    ISelectorView* GetSelectorView() { return this; }
    CSize GetClientSize() override;
    IScrollBarWindow& GetScrollBars() override;
    void BlitScreen(const CDibSection& screen, const CRect& clientRect, bool validate) override;
    void SetTimer(unsigned id, unsigned milliseconds) override;
    void KillTimer(unsigned id) override;
    bool IsCursorInView() override;
    CPoint GetCursorClientPos() override;
    void SetCursorClientPos(CPoint point) override;
    void NudgeCursor() override;
    MouseCapture GetMouseCapture() override;
    IFrameWindow& GetFrameWindow() override;
    IToolOverlay* GetToolOverlay() override;
    ImageEditorContext& GetContext() override;
    const EditorValues& GetValues() override;

    // ---- IEditorDocument ----
    void UpdateDocumentTitle() override;
    void BackupDocument() override;

    // ---- ISelectorView ----
    void RedrawImageRect(const CRect& rect) override;
    int GetSelectFilter() const override;
    void FilterSelection(uint8_t* mask, int width, int height, CImageSelector& selector) override;

    // ---- IRuvo2DocView and IUndoRedoView ----
    int GetZoom() const override;
    bool HasUnfinishedOperation() const override;
    void FinishOperation() override;
    void SetPreviewAside() override;
    void PutPreviewBack() override;
    // A stroke drawn into the layers from outside the view (the navigator's
    // free curve) is under way: the tool, finished at its press, draws no
    // preview again until it ends.
    void SetOutsideStroke(bool on);
    bool IsOutsideStrokeOn() const;
    void OnDocumentTitleChanged(const std::string& title) override;
    CUndoRedoList& GetUndoRedoList() override { return m_undoList; }
    void SetModifiedStep(bool modified, int step) override;
    // Published as the layers, pages and document-edited notifications.
    IUndoHistoryWindow* GetHistoryWindow() override;
    std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand() override;
    void RecreateImageEditor() override;

private:
    // Deletes the tools replaced while a message was handled, once it is.
    class MessageScope;
    bool IsReady() const { return m_engine && m_tool; }
    void BeginMouseMessage(const ViewMouseMessage& message);
    void BeforeButtonPress(MouseButton button);
    void OnMouseMoveMessage();
    void InstallTemporaryHandTool();
    void ApplyNewDocumentColours();
    // The document's step after an undo or redo; moved false: the step threw.
    void CountStep(bool moved, int step);
    void ZoomFromCombo();
    void Publish(ChangeKind kind);

    CRuvo2Doc& m_document;
    IRuvo2ViewWindow& m_window;
    CUndoRedoList m_undoList;
    std::unique_ptr<CDrawBackColorInfo> m_savedDrawColor;
    std::unique_ptr<CImageTool> m_tool;
    CPreviewAside m_previewAside;
    std::vector<std::unique_ptr<CImageTool>> m_retiredTools;
    int m_messageDepth = 0;
    std::unique_ptr<CPaletteEditor> m_paletteEditor;
    std::unique_ptr<CImageEditor> m_engine;
    ImageEditorContext m_context;
    uint8_t m_initialised = 0;
    int32_t m_savedZoom = 1;
    CPoint m_savedScroll;
    uint8_t m_mouseTracking = 0;
    uint16_t m_keyFlags = 0;
    std::unique_ptr<CFrameSource> m_frameSource;
    FrameSourceViewState m_frameSourceViewState;
};

// The pen effect that undoes another: 2 and 3, 4 and 5, 7 and 8 swap.
int OppositePenEffect(int effect);
