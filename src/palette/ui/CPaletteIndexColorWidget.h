#pragma once
// The palette panel's colour grid on screen: owns the grid (CPaletteIndexColorWnd)
// and a stand-in palette panel for it, runs the grid's timers (103 selection
// outline, 104 used-place blinking), shows the palette tools' cursors and the
// colour tool tip. The panel embeds it, attaches the active view and picks
// the tool kind.
#include <functional>

#include "core/ui/CWindowTimers.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "undo/ui/CIndexColorWidget.h"

namespace palette_ui_detail {
// Made before the widget's base, which needs the grid.
struct PaletteGridHolder {
    CPaletteIndexColorWnd paletteGrid;
};
}  // namespace palette_ui_detail

class CPaletteIndexColorWidget : private palette_ui_detail::PaletteGridHolder,
                                 public CIndexColorWidget,
                                 public IPaletteGridWindow {
public:
    explicit CPaletteIndexColorWidget(QWidget* parent = nullptr);
    ~CPaletteIndexColorWidget() override;

    CPaletteIndexColorWnd& GetPaletteGrid() { return paletteGrid; }
    // The grid's half of IPalettePanel; with the rest answered neutrally.
    CPaletteGridPanel& GetGridPanel() { return m_panel; }

    void AttachEditor(IUndoRedoView& view);
    void DetachEditor();
    void RefreshAfterPaletteChange() { paletteGrid.RefreshAfterPaletteChange(); }
    // Kinds 2 to 10 (CPaletteIndexColorWnd::CreateTool).
    void SetToolKind(int kind);
    int GetToolKind() const { return paletteGrid.GetToolKind(); }
    void SetHeadersVisible(bool visible);
    // The colour tool tip ("VisibleColorToolTip"); off at first.
    void SetColorToolTip(bool on) { m_toolTip = on; }
    // Asked before the normal tool's double click opens the colour dialog.
    void SetColorInfoHook(std::function<bool()> hook) { m_colorInfoHook = std::move(hook); }

    // ---- IPaletteGridWindow ----
    void SetTimer(unsigned id, unsigned milliseconds) override { m_timers.Start(id, milliseconds); }
    void KillTimer(unsigned id) override { m_timers.Stop(id); }
    void SetCursorNumber(int number) override;
    bool RevealColorInfo() override { return m_colorInfoHook && m_colorInfoHook(); }
    bool IsTimerRunning(unsigned id) const { return m_timers.IsRunning(id); }

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CPaletteGridPanel m_panel;
    CWindowTimers m_timers{*this};
    bool m_toolTip = false;
    QPoint m_lastMove{-1, 0};
    std::function<bool()> m_colorInfoHook;
};
