#pragma once
// Base of the drawing tools. A concrete tool plots its pen dots straight
// into the edit layer through the engine and grows the changed rectangle;
// the engine's backup holds the layer as last committed, so whatever is not
// committed (a cancelled stroke, the pen-point preview) is taken back from
// it, and a finished stroke becomes one draw command over the changed
// rectangle. The base also owns what the right and middle buttons do while
// a drawing tool is current: colour picks, the outline drag, scrolling,
// toggling the pen effect and the right double click.
//
// Drag sub-modes of the base: 1 right-button stroke (of a tool that draws
// with the background colour), 2 outline, 3 pick, 4 scroll, 5 middle pick.
// A left stroke of a concrete tool uses 0 or a value of its own above 5.
#include <initializer_list>
#include <string>
#include <vector>

#include "view/CImageTool.h"
#include "view/OptionBarIds.h"

class CIniFile;
class CViewShell;

// A drawing tool's pen as its own settings file keeps it: "PenShape" 0 to 3
// ("円形", "正方形", "水平線", "垂直線"), "PenSize" 1 to 100. One per tool class.
struct PenSettings {
    uint8_t shape = 0;
    uint8_t size = 1;
    // Reads (then clamps) or writes the two keys of the file's top section.
    void Exchange(const CIniFile& ini, bool save);
};

// "ImageTool\Draw.ini", section "General".
struct DrawToolSettings {
    uint8_t cornerRadius = 0;                // "CornerRadius"
    uint8_t rightDoubleClickMode = 0;        // "RDblClickMode" (read only)
    uint8_t rightDragMode = 1;               // "RDragMode" (read only)
    bool visiblePenPoint = false;            // "VisiblePenPoint" (read only)
    bool autoDelete = false;                 // "AutoDelete" (read only)
    bool stampMoveCursor = true;             // "StampMoveCursor" (read only)
    bool rightButtonDrawsBackColor = false;  // "RBtnDrawByBackCol" (read only)
    bool toggleEffectByRightButton = true;   // "ToggleEffectByRBtn" (read only)
    // Input histories of the option bar's "破線" and "段" fields (sections
    // "BrokenCustom" and "LineCustom", keys "Count" and "It%03d"), newest
    // first. They are read only when the line tool first needs them, so
    // shut-down writes one only after it changed.
    struct History {
        std::vector<std::string> items;
        bool changed = false;
    };
    History brokenHistory;
    History lineHistory;
    bool historiesLoaded = false;
};

DrawToolSettings& GetDrawToolSettings();

class CImageToolDraw : public CImageTool {
public:
    enum : int16_t {
        kModeStroke = 0,
        kModeRightStroke = 1,
        kModeOutline = 2,
        kModePick = 3,
        kModeScroll = 4,
        kModeMiddlePick = 5
    };
    // Commands the right double click may send to the main window.
    enum : int { kCommandSwapColors = 33728, kCommandDrawColorToBack = 33898, kCommandToggleDrawColor = 33729 };

    explicit CImageToolDraw(CRuvo2View* view) : CImageTool(view) {}

    // Reads (or writes) "ImageTool\Draw.ini".
    static void ExchangeDrawSettings(bool save);
    // The two pattern histories, read once per start when the line tool
    // builds its option bar.
    static void LoadPatternHistories();

    // ---- Operations added by the drawing tools ----
    // The tool shows the pen-point preview under the cursor.
    virtual bool ShowsPenPoint() { return false; }
    // A right press with "RBtnDrawByBackCol": a tool that can begins a
    // stroke in the background colour and says true.
    virtual bool DrawWithRightButton(const ToolMouseEvent&) { return false; }
    // The tool's pen; none for a tool without one.
    virtual PenSettings* GetPenSettings() { return nullptr; }

    // ---- CImageTool ----
    bool HasUnfinishedOperation() override { return !m_penPointRect.IsRectEmpty(); }
    void FinishOperation() override { HidePenPoint(true); }
    void HideCursorPreview() override { HidePenPoint(true); }
    void CollectPreview(CToolPreview& preview) override;
    void OnMouseLeave(const ToolMouseEvent&) override { HidePenPoint(true); }
    bool AllowsAutoScroll() override;
    // The pen-point preview.
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonDblClk(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent&) override { EndDrawDrag(); }
    void OnMButtonDown(const ToolMouseEvent& event) override;
    void OnMButtonDblClk(const ToolMouseEvent& event) override { OnMButtonDown(event); }
    void OnMButtonUp(const ToolMouseEvent& event) override;
    // The tool's pen (clamped) and the engine's shared pen.
    void SetPenSize(int size) override;
    void SetPenShape(int shape) override;
    void SetEffect(int effect) override;
    void SetCornerRadius(int radius) override;
    void Activate(bool active) override;

    // ---- For the concrete tools ----
    // The stroke becomes one draw command ("描画") through the undo manager.
    void CommitDrawing();
    // The changed rectangle is taken back from the backup.
    void CancelDrawing();
    // Takes the pen-point preview back (uniting it into extend when given).
    void HidePenPoint(bool redraw, CRect* extend = nullptr);
    // A move during a drag of sub-modes 2 to 5; false for any other.
    bool DrawDragMove();
    // Ends (or cancels) a drag of sub-modes 1 to 5; false for any other.
    bool EndDrawDrag();
    bool CancelDrawDrag();
    // While "左クリックで色を拾う" is held: the left button picks (true).
    bool LeftButtonPick();
    // While it is held: the right double-click action (true).
    bool LeftButtonDoubleAction(const ToolMouseEvent& event);
    // "AutoDelete": a stroke that starts on a pixel of the drawing colour
    // draws with the background colour; the colour returns at its end.
    void PrepareAutoDelete();
    void EndAutoDelete();
    // The engine's shared pen, the option bar's width field and shape combo.
    void ApplyPenToOptionBar(int size, int shape);
    // The same with the tool's own pen.
    void ApplyToolPen();
    // The effect-degree field and the pen-effect combo show the engine's pen effect.
    void ShowPenEffect();

    const CRect& GetChangedRect() const { return m_changedRect; }
    const CRect& GetPenPointRect() const { return m_penPointRect; }

protected:
    // Shift or Ctrl (a virtual-key code) as the program last reported it.
    bool IsKeyHeld(unsigned key) const;
    // Re-renders an image rectangle (composing the layers) and shows it.
    void RedrawRect(const CRect& rect);
    // Option-bar controls through the tool host.
    static void EnableOptionBarControls(std::initializer_list<int> controls, bool enabled);
    CViewShell& GetShell() const;

    CRect m_penPointRect;
    CRect m_changedRect;
    CPoint m_dragStartClient;
    CPoint m_dragStartImage;
    bool m_moved = false;
    CPoint m_lastOutlineStart;
    CPoint m_lastOutlineEnd;
    // What the last outline move used, for the key changes.
    bool m_outlineSquare = false;
    CSize m_outlineUnit{1, 1};

private:
    bool ToggleEffectByRightButton();
    void BeginRightPick(uint8_t state);
    void RunRightDoubleClickAction(const ToolMouseEvent& event);
    void RestorePickedColor(bool refresh);
    bool DraggedFar() const;
    void BeginOutlineDrag(uint8_t state);
    void OutlineDragMove();
    void SelectOutlineAndStamp();
    void PickMove(bool middle);
    void BeginScrollDrag(uint8_t state);
    void ScrollDragMove();
    void RestoreScroll();

    CPoint m_savedScroll;
    CPoint m_scrollAnchor;
    bool m_autoDeleteActive = false;
};
