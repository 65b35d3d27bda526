#pragma once
// The colour palette panel "カラーパレット": its menu, seven tool bars, the
// colour grid with the palette tabs, the draw and background colour box and
// the colour editors (bars and value fields of the colour mode, alpha,
// comment), as rows in the stored band order. What it does lives in
// CPalettePanel; this is its window.
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "controls/CColorScrollBar.h"
#include "controls/CFloatingWnd.h"
#include "controls/CRuvo2ReBar.h"
#include "palette/CPalettePanel.h"

class CEditInt;
class CEditText;
class CPaletteIndexColorWidget;
class CPaletteDBColorWidget;
class CReBarBandWnd;
class CRuvo2TabCtrl;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QMenuBar;

class CPaletteDlg : public CFloatingWnd, public IPalettePanelWindow, public CColorScrollBarEvent {
    Q_OBJECT
public:
    // The step lists of the undo and redo buttons' drop-downs: the view's own.
    static bool IsUndoRedoStepList(int id) { return id >= 33118 && id <= 33137; }
    enum : int {
        ID_VIEW_PALETTE = 32795,
        ID_TEMPLATE = 133,
        ID_MENU = 134,
        ID_COLOR_INFO = 32825,
        ID_PALETTE_TAB = 32826,
        ID_MODE_TAB = 32828,
        ID_COMMENT_ROW = 34022,
        ID_SEARCH = 32859,
        ID_SWAP = 33728,
        ID_DECIMAL = 34110,
        ID_HEX = 34111,
        ID_FIXED_BARS = 33418,
        ID_FULL_MENU = 32842,
        ID_COMPACT_MENU = 32843,
        ID_UNDO = 33075,
        ID_REDO = 33076,
        ID_FRAME_DEFAULT = 34094,
        ID_FRAME_MONO = 34095,
    };

    explicit CPaletteDlg(QWidget* parent = nullptr);
    ~CPaletteDlg() override;

    // The one panel the main frame made; none before or after.
    static CPaletteDlg* GetInstance();
    // The colour-count dialog of the palette commands: the new count, 0 when cancelled.
    static int AskColorCount(QWidget* parent, int current);
    // Every tool-bar edit-palette combo box (33310) is refilled (the main frame sets it).
    static void SetPaletteComboSync(std::function<void()> sync);
    // Every tool-bar colour-range combo box (211) is refilled (the main frame sets it).
    static void SetRangeComboSync(std::function<void()> sync);

    CPalettePanel& GetPanel() { return m_panel; }
    CColorScrollBar& GetBar(int i) const { return *m_bars[size_t(i)]; }
    CEditInt& GetField(int i) const { return *m_fields[size_t(i)]; }
    CEditText& GetCommentField() const { return *m_comment; }
    CRuvo2TabCtrl& GetPaletteTabs() const { return *m_paletteTabs; }
    CRuvo2TabCtrl& GetModeTabs() const { return *m_modeTabs; }
    CPaletteDBColorWidget& GetColorBox() const { return *m_box; }
    QWidget& GetGridWidget() const;
    QTimer& GetCommentTimer() { return m_commentTimer; }
    std::vector<int> GetBandOrder() const { return m_rebar.GetBandOrder(); }
    CRuvo2ReBar& GetReBar() { return m_rebar; }
    // Tab and Enter: the field after the one given (none: the focused one) in
    // the cycle, or the panel itself.
    void CycleEditFocus(QObject* from = nullptr);
    // The panel's own update handler answers the id (the base does not).
    bool HandlesCommand(int id);
    // Refills the colour-range combos; a choice there makes that range current.
    void FillRangeCombos();
    void SelectColorRange(int index);
    // After the grid's metrics changed (cell size, grid colour): the grid is
    // attached again in its new cells and the panel takes its new size.
    void Reattach();
    // The menu bar in the full or the compact form ("FullMenu").
    void ApplyMenuForm();
    QMenuBar* GetMenuBar() const { return m_menuBar; }

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_PALETTE; }
    std::string GetKeyName() const override { return "Palette"; }
    bool RestoresWindowSize() const override { return false; }
    bool IsVisibleByDefault() const override { return true; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnDocumentEdited() override { m_panel.OnDocumentEdited(); }
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    // ---- IPalettePanelWindow ----
    IPaletteGridTarget& GetGridTarget() override;
    void SetCaption(const std::string& caption) override;
    void FillPaletteTabs(const std::vector<std::string>& names, int selected) override;
    void FillPaletteCombos() override;
    void AttachGrid(IUndoRedoView* view) override;
    void RefreshGrid() override;
    void Relayout() override { LayoutChildren(false); }
    void EnableColorControls(bool enable) override;
    void SetColorModeControls(int mode, const std::string& channelNames) override;
    void ShowMessage(const std::string& text) override;
    void StartCommentTimer() override { m_commentTimer.start(CPalettePanel::kCommentDelayMs); }
    void StopCommentTimer() override { m_commentTimer.stop(); }
    void UpdateToolBars(int commandId) override { CFloatingWnd::UpdateToolBars(commandId, true); }
    void SetChannelControls(const uint16_t* channels) override;
    void ReadColorBarChannels(uint16_t* channels) override;
    void SetAlphaControl(uint8_t alpha) override;
    void SetCommentField(const std::string& comment) override;
    int GetColorBarSteps(int bar) override;
    void SetColorBarGradient(int bar, const std::vector<RGBTRIPLE>& colors) override;
    void SetColorControlRanges(const uint16_t* maxima, bool hexadecimal) override;
    void SetSwatchEditedIsDraw(bool draw) override;
    void SetSwatchColors(const RGBTRIPLE& draw, const RGBTRIPLE& back) override;
    void SetBarValue(int bar, int value) override;
    int GetBarValue(int bar) override;
    int GetBarMaximum(int bar) override;
    int GetFieldValue(int bar) override;
    void NotifyToolColorsChanged(bool live, bool refreshControls, bool redrawImage) override;
    void RebuildToolPreview() override;
    void UpdatePaletteFrameList(bool scroll) override;

    // ---- CColorScrollBarEvent ----
    void OnScrollBegin(int index) override { m_panel.OnBeginTrack(index); }
    void OnScrollChange(int index) override;
    void OnScrollEnd(int index, int, bool changed) override { m_panel.OnEndTrack(index, false, changed); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnChange(const ChangeEvent& event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class GridTarget;
    class ViewCommands;
    void RefreshAfterRangeCommand();
    void CreateToolBars();
    void ApplyStoredBandOrder();
    // Places one band of the rebar; its height, 0 when it is not shown.
    int PlaceBand(int band, int left, int top);
    void CustomizeToolBars();
    void CreateColorEditors();
    void UpdateAlphaGradient();
    int HitTestGridCell(QPoint global) const;
    void ToggleFlag(bool& flag);
    void SaveFlag(const char* key, bool value);
    // CPaletteDlgCommands.cpp: the file menu, colour count, picking, grid colour, menu form.
    bool RunMoreCommand(int id);
    bool UpdateMoreCommand(CCmdUI& ui);
    void PickColorAtCursor(int id);
    void PickColorsFromImage();
    void ChangeColorCount();
    void SetGridColor(const CRgb& color);
    // The recent files, registered palettes and palette list of its menus and pop-ups.
    void SetUpMenuLists();

    CPalettePanel m_panel{*this};
    CRuvo2View* m_view = nullptr;
    std::unique_ptr<GridTarget> m_grid;
    std::unique_ptr<ViewCommands> m_viewCommands;
    // Set when the last update went to the panel base: not a command of the panel's own.
    bool m_updateFellThrough = false;
    CPaletteIndexColorWidget* m_gridWidget = nullptr;
    CReBarBandWnd* m_gridHost = nullptr;
    CReBarBandWnd* m_infoHost = nullptr;
    // The menus in full order; hidden, its menus are shown in rows that wrap
    // at the panel's width.
    QMenuBar* m_menuBar = nullptr;
    CRuvo2TabCtrl* m_paletteTabs = nullptr;
    CRuvo2TabCtrl* m_modeTabs = nullptr;
    CPaletteDBColorWidget* m_box = nullptr;
    std::array<CColorScrollBar*, 4> m_bars{};
    std::array<CEditInt*, 4> m_fields{};
    std::array<QLabel*, 4> m_captions{};
    QLabel* m_commentCaption = nullptr;
    CEditText* m_comment = nullptr;
    std::array<QToolBar*, PalettePanelSettings::kToolBarCount> m_toolBars{};
    CRuvo2ReBar m_rebar;
    QTimer m_commentTimer;
    PalettePanelMetrics m_metrics;
    // The menus of the menu bar in their full order.
    std::vector<QMenu*> m_menus;
    QAction* m_compactSeparator = nullptr;
};
