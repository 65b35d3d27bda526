/*
 * Builds the palette panel's window and joins its widgets to m_panel, which holds the settings and
 * calls back through the window methods here to fill fields, bars and tabs. Commands from the
 * panel and, through ViewCommands, from the view meet in OnCommand; UpdateCommandUI walks the same
 * chain in the same order to set their state, so a command added to one needs its place in the
 * other. m_view is null while no view is attached. LayoutChildren derives the window size from the
 * grid, the settings and the menu, and runs again after changes to them.
 */
#include "palette/ui/CPaletteDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <set>

#include "controls/CCellEditRouter.h"
#include "controls/CNumericEdit.h"
#include "controls/CReBarBandWnd.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CColorIndexRange.h"
#include "core/CColorSelection.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CommandState.h"
#include "core/ui/CInputOneTextDlg.h"
#include "engine/CImageLine.h"
#include "engine/CPaletteEditor.h"
#include "palette/PaletteColorCommands.h"
#include "palette/PaletteDragModeCommands.h"
#include "palette/PaletteFileMenu.h"
#include "palette/PanelColorCommands.h"
#include "palette/ui/CColorEffectDialogs.h"
#include "palette/ui/CColorSearchUseColorTargetDlg.h"
#include "palette/ui/CPaletteColorSearchDlg.h"
#include "palette/ui/CPaletteDBColorWidget.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "palette/ui/CPalettePropertyDlg.h"
#include "palette/ui/ColorUsageCommands.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ViewPaletteCommands.h"

namespace {

// The first panel built takes this place and keeps it until it is destroyed; further panels
// neither replace nor clear it.
CPaletteDlg* g_instance = nullptr;

std::function<void()>& PaletteComboSync() {
    // A static inside the function is built on first use, so a hook can be set from other static
    // initialisers too.
    static std::function<void()> sync;
    return sync;
}

std::function<void()>& RangeComboSync() {
    static std::function<void()> sync;
    return sync;
}

// One row per tool bar. The row number is also the index into m_toolBars and into visibleToolBar
// of the settings, so rows cannot be reordered alone. The band places the bar among the bands of
// the rebar, and viewCommand shows or hides it: row 6 is band 108, toggled by 33870.
struct ToolBarInfo {
    const char* key;
    const char* caption;
    std::vector<int> buttons;
    int band;
    char letter;
    int viewCommand;
};

const std::array<ToolBarInfo, PalettePanelSettings::kToolBarCount>& ToolBarTable() {
    static const std::array<ToolBarInfo, PalettePanelSettings::kToolBarCount> table{{
        {"MainToolBar",
         "メインツールバー",
         {33073, 33072, 33071, 0, 33075, 33076, 33077, 33078, 33079},
         100,
         'T',
         33080},
        {"EditToolBar",
         "エディットツールバー",
         {32844, 32863, 32862, 32948, 0, 32943, 32944, 33422, 0, 33423, 0, 32977},
         101,
         'E',
         33081},
        {"PaletteToolBar",
         "パレットツールバー",
         {33289, 32830, 32829, 32832, 0, 33310, 0, 33440, 33441},
         102,
         'P',
         33307},
        {"ColorToolBar",
         "カラーツールバー",
         {33290, 33291, 33390, 33337, 33346, 33339, 33340, 33349, 33292, 33335},
         105,
         'C',
         33308},
        {"UserToolBar1", "ユーザー定義ツールバー1", {}, 106, '1', 32856},
        {"UserToolBar2", "ユーザー定義ツールバー2", {}, 107, '2', 33654},
        {"IndexColorBar",
         "近似色の検索範囲ツールバー",
         {33859, 0, 33860, 33861, 0, 33865, 33866, 33869, 0, 211},
         108,
         'I',
         33870},
    }};
    return table;
}

// The position is the mode: 32836 selects colour mode 1, which is also tab 1 of m_modeTabs.
constexpr int kModeCommands[4] = {32835, 32836, 32956, 33344};
// Here too the position is the mode, so 32870 selects number mode 2.
constexpr int kNumberModeCommands[3] = {32869, 32867, 32870};

// The palette tool commands: the kind each chooses and when it is offered
// (0 attached, 1 indexed, 2 colour ranges usable).
struct ToolCommand {
    int id, kind, needs;
};
constexpr ToolCommand kToolCommands[] = {{32844, 2, 0}, {32863, 3, 1}, {33878, 4, 1}, {32862, 5, 0}, {32948, 6, 0},
                                         {33860, 7, 2}, {33861, 8, 2}, {33899, 9, 0}, {34071, 10, 0}};
constexpr int kHeaderCommand = 32963, kToolTipCommand = 34023, kRangeProperty = 33869;
// The bars in the order the customising dialog offers them.
constexpr int kCustomizeBarsCommand = 32857, kCustomizeContext = 2, kCustomizeBarOrder[] = {0, 1, 2, 3, 6, 4, 5};
// "キャンセル" of the grid's right-click popup: closes it and does nothing.
constexpr int kPopupCancel = 33265;

}  // namespace

// The grid's half of the palette panel, answered by the grid window.
class CPaletteDlg::GridTarget : public IPaletteGridTarget {
public:
    // Only a reference is kept. The grid widget is a child window and goes after the panel's
    // members, so it outlives this object.
    explicit GridTarget(CPaletteGridPanel& grid) : m_grid(grid) {}

    CDibSection& GetGridDib() override { return m_grid.GetGridDib(); }
    CSize GetCellSize() override { return m_grid.GetCellSize(); }
    RGBTRIPLE GetGridColor() override { return m_grid.GetGridColor(); }
    bool ReservesAlphaStrips() override { return m_grid.ReservesAlphaStrips(); }
    bool IsAlternateSelectionState() override { return m_grid.IsAlternateSelectionState(); }
    CRect GetCellArea(int count) override { return m_grid.GetCellArea(count); }
    void CopyToScreen() override { m_grid.CopyToScreen(); }
    void CopyCellToScreen(int index) override { m_grid.CopyCellToScreen(index); }
    void CopyCellsToScreen(int first, int count) override { m_grid.CopyCellsToScreen(first, count); }
    void CopyCellBlockToScreen(const CRect& cells) override { m_grid.CopyCellBlockToScreen(cells); }
    void DrawSelectionFrame(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen,
                            uint8_t phase) override {
        m_grid.DrawSelectionFrame(frames, style, copyToScreen, phase);
    }
    const CImageLine& GetSelectionFrameStyle(bool second) override { return m_grid.GetSelectionFrameStyle(second); }
    void SetGridTimer(bool on) override { m_grid.SetGridTimer(on); }

private:
    CPaletteGridPanel& m_grid;
};

// The palette commands of the main menu and the keys, handed on by the view.
class CPaletteDlg::ViewCommands : public IViewPaletteCommands {
public:
    explicit ViewCommands(CPaletteDlg& panel) : m_panel(panel) {}

    // Decides whether the view hands a command to the panel. Step lists of undo and redo, the kept
    // ids and the file commands are refused first. What is left is put to HandlesCommand, the
    // costliest test because it runs the whole update chain.
    bool IsPaletteCommand(int id) const override {
        // The view has its own undo and redo, the frame its palette files,
        // precision and panels; the rest are the panel's own settings and combos.
        static const std::set<int> kKept{61536, 33074, 33075, 33076, 33334, 33449, 33749, 34110, 34111,
                                         33310, 211,   33572, 32972, 33745, 33071, 33072, 33073, 33644,
                                         33183, 33642, 33643, 33858, 34016, 34112, 32914};
        const IPaletteFileMenu* files = GetPaletteFileMenu();
        if (CPaletteDlg::IsUndoRedoStepList(id)) return false;
        return kKept.count(id) == 0 && !(files && files->IsFileCommand(id)) && m_panel.HandlesCommand(id);
    }
    // The tool bars are refreshed here for every command, because not all branches of OnCommand do
    // it themselves.
    void RunPaletteCommand(int id) override {
        m_panel.OnCommand(id);
        m_panel.UpdateToolBars(-1);
    }
    void UpdatePaletteCommand(CCmdUI& ui) override { m_panel.UpdateCommandUI(ui); }

private:
    CPaletteDlg& m_panel;
};

CPaletteDlg* CPaletteDlg::GetInstance() { return g_instance; }

// There is one hook for the whole program: a new one replaces the old, and an empty function
// removes it.
void CPaletteDlg::SetPaletteComboSync(std::function<void()> sync) { PaletteComboSync() = std::move(sync); }

void CPaletteDlg::SetRangeComboSync(std::function<void()> sync) { RangeComboSync() = std::move(sync); }

void CPaletteDlg::FillRangeCombos() {
    // Without a hook there are no combos to fill and the call does nothing.
    if (RangeComboSync()) RangeComboSync()();
}

// The order matters. Grid, colour box, editors and tool bars have to exist before the rebar can
// take them as bands, and before m_panel is given a mode and the detached state, since it may call
// back into methods here that use the widgets without testing them. The first layout comes last,
// when all sizes are known.
CPaletteDlg::CPaletteDlg(QWidget* parent) : CFloatingWnd(ID_TEMPLATE, parent) {
    setWindowTitle(QString::fromUtf8("カラーパレット"));
    // Falls back to 96 dpi if the system reports none.
    m_metrics = PalettePanelMetrics::ForDpi(logicalDpiX() > 0 ? logicalDpiX() : 96);
    const QFontMetrics fm(font());
    // The label column fits an M or one and three quarter average characters, whichever is wider.
    m_metrics.labelWidth = std::max(fm.horizontalAdvance(QStringLiteral("M")), 7 * fm.averageCharWidth() / 4);
    // One and a half font heights but at least 18: a height of 16 gives 24, a height of 10 would
    // give 15 and is raised to 18.
    m_metrics.rowHeight = std::max(18, 12 * fm.height() / 8);
    // Room for four digits plus six pixels around them.
    m_metrics.valueWidth = fm.horizontalAdvance(QStringLiteral("0000")) + 6;
    m_commentTimer.setSingleShot(true);
    connect(&m_commentTimer, &QTimer::timeout, this,
            [this] { m_panel.OnCommentTimer(); });
    if (IFloatingWndHost* host = GetHost()) m_menuBar = host->CreateMenuBar(*this, ID_MENU);
    if (m_menuBar) {
        // Keeps the menu inside the panel on platforms that would move it to a common bar at the
        // top of the screen.
        m_menuBar->setNativeMenuBar(false);
        for (QAction* action : m_menuBar->actions())
            if (action->menu()) m_menus.push_back(action->menu());
    }
    SetUpMenuLists();
    setAcceptDrops(true);

    m_gridHost = new CReBarBandWnd(this);
    m_gridWidget = new CPaletteIndexColorWidget(m_gridHost);
    m_grid = std::make_unique<GridTarget>(m_gridWidget->GetGridPanel());
    // Returns true only if it brought the hidden colour information into view. When that is
    // already visible it returns false and changes nothing.
    m_gridWidget->SetColorInfoHook([this] {
        if (m_panel.Settings().visibleColorInfo) return false;
        OnCommand(ID_COLOR_INFO);
        return true;
    });
    m_gridWidget->setObjectName(QStringLiteral("paletteGrid"));
    m_paletteTabs = new CRuvo2TabCtrl(m_gridHost);
    m_paletteTabs->setObjectName(QStringLiteral("tab1030"));
    m_paletteTabs->setShape(QTabBar::RoundedSouth);
    // The edit palette is the palette-frame list's current row.
    CCellEditRouter::MarkWheelMovesLists(*m_paletteTabs, CCellEditRouter::WheelReach::program);
    ConnectTabPick(*m_paletteTabs, [this](int index) { m_panel.SelectPaletteTab(index); });

    m_infoHost = new CReBarBandWnd(this);
    m_box = new CPaletteDBColorWidget(m_panel, m_infoHost);
    m_box->SetBoxSize(m_metrics.boxWidth, m_metrics.boxHeight);
    m_box->SetGridHitTest([this](QPoint global) { return HitTestGridCell(global); });
    m_box->SetToggleColorInfo([this] { OnCommand(ID_COLOR_INFO); });
    CreateColorEditors();
    CreateToolBars();

    m_rebar.Create(this);
    // Bands 103 and 104 are the grid and the colour information; the others are looked up in the
    // tool bar table. A band whose tool bar could not be created is still added, with a null
    // child.
    for (int band : kPaletteBandOrder) {
        QWidget* child = band == 103 ? m_gridHost : band == 104 ? m_infoHost : nullptr;
        for (size_t i = 0; i < m_toolBars.size(); ++i)
            if (ToolBarTable()[i].band == band && m_toolBars[i]) child = m_toolBars[i];
        m_rebar.AddBar(child, band);
    }
    m_rebar.SetOnOrderChanged([this] { LayoutChildren(false); });
    // The panel watches its own keys as well, so Tab starts the cycle even when none of the fields
    // has the focus.
    installEventFilter(this);
    for (QWidget* field :
         {static_cast<QWidget*>(m_fields[0]), static_cast<QWidget*>(m_fields[1]), static_cast<QWidget*>(m_fields[2]),
          static_cast<QWidget*>(m_fields[3]), static_cast<QWidget*>(m_comment)})
        field->installEventFilter(this);
    m_panel.SetColorMode(0, false);
    // Starts the panel in the state it also returns to when a view leaves.
    m_panel.DetachView();
    SetInitialised();
    LayoutChildren(false);
    // Only the first panel offers its commands to the view; another one would otherwise take them
    // over and drop them when it closes.
    if (!g_instance) {
        g_instance = this;
        m_viewCommands = std::make_unique<ViewCommands>(*this);
        SetViewPaletteCommands(m_viewCommands.get());
    }
}

// Finds out whether a command is known by updating a dummy item. UpdateCommandUI sets the flag
// only when it reaches its end, so ID_SWAP, answered inside the switch, gives true and an id that
// nobody takes gives false. A command that is known but disabled still counts as handled. The flag
// must be cleared before each try.
bool CPaletteDlg::HandlesCommand(int id) {
    CDummyCmdUI ui(id);
    m_updateFellThrough = false;
    UpdateCommandUI(ui);
    return !m_updateFellThrough;
}

// A panel that is not the registered one leaves the shared state alone. The registered one takes
// back its view commands, unless another object has replaced them, and clears both combo hooks.
CPaletteDlg::~CPaletteDlg() {
    m_commentTimer.stop();
    if (g_instance != this) return;
    if (GetViewPaletteCommands() == m_viewCommands.get()) SetViewPaletteCommands(nullptr);
    g_instance = nullptr;
    PaletteComboSync() = nullptr;
    RangeComboSync() = nullptr;
}

// Stops at the first bar that cannot be made and keeps those before it. Other loops over
// m_toolBars therefore test each pointer before use.
void CPaletteDlg::CreateToolBars() {
    IFloatingWndHost* host = GetHost();
    if (!host) return;
    for (size_t i = 0; i < m_toolBars.size(); ++i) {
        const ToolBarInfo& info = ToolBarTable()[i];
        QToolBar* bar = host->CreateToolBar(*this);
        if (!bar) return;
        if (!AddCustomToolBar(bar, info.buttons, info.caption, info.key, info.letter)) {
            // The bar is not yet in m_toolBars, so deleting it leaves no pointer behind.
            delete bar;
            return;
        }
        m_toolBars[i] = bar;
    }
}

void CPaletteDlg::CustomizeToolBars() {
    IFloatingWndHost* host = GetHost();
    std::vector<QToolBar*> bars;
    for (int index : kCustomizeBarOrder)
        if (m_toolBars[size_t(index)]) bars.push_back(m_toolBars[size_t(index)]);
    // Without a host, or when the host reports no change, layout and settings stay as they are.
    if (!host || !host->CustomizeToolBars(*this, bars, kCustomizeContext, ID_MENU)) return;
    // A bar left without buttons is switched off in the settings too. UpdateCommandUI disables its
    // menu item for the same reason, and PlaceBand would not show it anyway.
    for (size_t i = 0; i < m_toolBars.size(); ++i)
        if (m_toolBars[i] && m_toolBars[i]->actions().empty()) m_panel.Settings().visibleToolBar[i] = false;
    LayoutChildren(false);
    // The bars may hold combos again after customising, and these need their contents.
    FillPaletteCombos();
    UpdateToolBars(-1);
}

// Builds four rows of caption, field and bar: rows 0 to 2 for the colour channels, row 3 for
// alpha, then the comment field and the mode tabs. Input is passed on to m_panel only while it has
// a view, since without one there is no colour to change.
void CPaletteDlg::CreateColorEditors() {
    for (int i = 0; i < 4; ++i) {
        m_captions[size_t(i)] = new QLabel(m_infoHost);
        m_fields[size_t(i)] = new CEditInt(m_infoHost);
        m_fields[size_t(i)]->setObjectName(QStringLiteral("edit%1").arg(QList<int>{1036, 1039, 1042, 1044}[i]));
        m_bars[size_t(i)] = new CColorScrollBar(m_infoHost, this, i);
        m_bars[size_t(i)]->setObjectName(QStringLiteral("colorBar%1").arg(i));
        m_captions[size_t(i)]->setBuddy(m_fields[size_t(i)]);
        // The field reads the user's text itself and reports only changed values.
        connect(m_fields[size_t(i)], &CEditInt::valueEdited, this, [this, i](int value) {
            if (m_panel.GetView()) m_panel.OnValueFieldChanged(i, value);
        });
        connect(m_bars[size_t(i)], &CColorScrollBar::bitmapRebuilt, this, [this, i] {
            // A rebuilt bar may have another number of steps, so its colours are computed again.
            // Alpha is done here; the other rows need the editor and are left alone without one.
            if (i == 3)
                UpdateAlphaGradient();
            else if (CPaletteEditor* editor = m_panel.GetPaletteEditor())
                editor->UpdateColorBarGradients(-1);
        });
    }
    m_captions[3]->setText(QStringLiteral("A"));
    // Alpha runs from 0 to 255 in every mode. Rows 0 to 2 get their limits from
    // SetColorControlRanges instead.
    m_fields[3]->Setup({}, {}, nullptr, 0, 0, 255, false);
    m_bars[3]->maximum = 255;
    m_commentCaption = new QLabel(QStringLiteral("C"), m_infoHost);
    m_comment = new CEditText(m_infoHost);
    m_comment->setObjectName(QStringLiteral("edit1046"));
    m_commentCaption->setBuddy(m_comment);
    connect(m_comment, &QLineEdit::textEdited, this, [this] {
        if (m_panel.GetView()) m_panel.OnCommentEdited(m_comment->GetText().toStdString());
    });
    m_modeTabs = new CRuvo2TabCtrl(m_infoHost);
    m_modeTabs->setObjectName(QStringLiteral("tab1029"));
    m_modeTabs->setShape(QTabBar::RoundedSouth);
    for (const char* text : {"Real RGB", "HSV", "HLS", "YMC"}) m_modeTabs->addTab(QString::fromUtf8(text));
    connect(m_modeTabs, &QTabBar::currentChanged, this, [this](int index) {
        // A tab that merely follows the panel's mode must not set that mode again, and Qt reports
        // -1 when no tab is left.
        if (index >= 0 && index != m_panel.GetColorMode()) m_panel.SetColorMode(index, false);
    });
}

QWidget& CPaletteDlg::GetGridWidget() const { return *m_gridWidget; }

IPaletteGridTarget& CPaletteDlg::GetGridTarget() { return *m_grid; }

// Turns a screen point into a cell number, 16 cells to a row, after taking off the headers. With
// cells 12 wide and a pitch of 14, the point 30, 20 lies in column 2 of row 1 and gives 18. Points
// right of the cells or past the last colour give -1.
int CPaletteDlg::HitTestGridCell(QPoint global) const {
    const CPaletteIndexColorWnd& grid = m_gridWidget->GetPaletteGrid();
    const QPoint p = m_gridWidget->mapFromGlobal(global);
    const CPoint offset = grid.GetHeaderOffset();
    const int x = p.x() - offset.x, y = p.y() - offset.y;
    const int width = GetIndexColorCellMetrics().cellWidth, pitch = grid.GetRowPitch();
    // Negative values must go before the division, which rounds towards zero: -5 / 14 is 0 and
    // would count as the first row.
    if (x < 0 || y < 0 || width <= 0 || pitch <= 0 || x >= width * 16) return -1;
    const int index = (y / pitch) * 16 + x / width;
    return index < grid.GetColorCount() ? index : -1;
}

// ---- Attach ----

void CPaletteDlg::AttachView(CRuvo2View* view) {
    // Set before the panel attaches, because methods it can call back, such as
    // NotifyToolColorsChanged, go through m_view.
    m_view = view;
    m_box->GetBox().SetAttached(true);
    m_panel.AttachView(view);
}

void CPaletteDlg::DetachView() {
    // Cleared first, so nothing called while the panel detaches reaches the tool of the view that
    // is leaving.
    m_view = nullptr;
    m_panel.DetachView();
    m_box->GetBox().SetAttached(false);
}

void CPaletteDlg::AttachGrid(IUndoRedoView* view) {
    // A null view detaches the grid; either way it is drawn again.
    if (view)
        m_gridWidget->AttachEditor(*view);
    else
        m_gridWidget->DetachEditor();
    m_gridWidget->update();
}

void CPaletteDlg::RefreshGrid() {
    m_gridWidget->RefreshAfterPaletteChange();
    m_gridWidget->update();
}

// ---- Layout ----

void CPaletteDlg::LayoutChildren(bool fromSize) {
    // The layout fixes the window's size itself at its end, so a call that comes from a size
    // change has nothing to do and must not start another round.
    if (fromSize) return;
    const PalettePanelSettings& settings = m_panel.Settings();
    const QSize gridSize = m_gridWidget->size();
    const int border = 2;
    // The grid sets the width of both hosts: a grid 192 wide gives 196 with its borders.
    int bandWidth = gridSize.width() + 2 * border;
    int gridHeight = gridSize.height() + 2 * border;
    m_gridWidget->move(border, border);
    if (settings.visiblePaletteSelectTab) {
        const int tabHeight = m_paletteTabs->sizeHint().height();
        m_paletteTabs->setGeometry(0, gridHeight, bandWidth, tabHeight);
        m_paletteTabs->show();
        // The tabs hang below the grid inside the same host, so their height joins that band.
        gridHeight += tabHeight;
    } else {
        m_paletteTabs->hide();
    }
    m_gridHost->resize(bandWidth, gridHeight);

    const bool alpha = m_panel.HasAlphaRow();
    const bool comment = settings.visibleColorComment;
    const int tabHeight = m_modeTabs->sizeHint().height();
    const ColorInfoLayout info =
        LayoutColorInfo(m_metrics, bandWidth, settings.visibleColorSpaceTab, tabHeight, alpha, comment);
    // An empty rectangle is how LayoutColorInfo leaves out a part, for instance the alpha or
    // comment row; the widget is then hidden.
    auto place = [](QWidget* widget, const CRect& r) {
        if (r.IsRectEmpty()) {
            widget->hide();
            return;
        }
        widget->setGeometry(r.left, r.top, r.Width(), r.Height());
        widget->show();
    };
    if (settings.visibleColorSpaceTab) {
        const CRect& r = info.modeTabs;
        // The tabs stand on the bottom edge of their rectangle, whatever its height.
        m_modeTabs->setGeometry(r.left, r.bottom - tabHeight, r.Width(), tabHeight);
        m_modeTabs->show();
    } else {
        m_modeTabs->hide();
    }
    m_box->move(info.box.left, info.box.top);
    for (size_t i = 0; i < 4; ++i) {
        place(m_captions[i], info.captions[i]);
        place(m_fields[i], info.fields[i]);
        place(m_bars[i], info.bars[i]);
    }
    place(m_commentCaption, info.commentCaption);
    place(m_comment, info.comment);
    m_infoHost->resize(bandWidth, info.bandHeight);

    // Done before the gripper width is read, since the window's width is built on it.
    m_rebar.ShowGrippers(!settings.fixedToolBar);
    const int left = m_rebar.GetGripperWidth();
    // Wide enough for the menus on two rows, where the colour grid alone is narrower.
    const int width = left + std::max(bandWidth, MenuBarWidthForRows(m_menuBar, 2));
    int top = 0;
    if (m_menuBar) top = LayoutMenuBar(m_menuBar, 0, width);
    // PlaceBand is called for the bands and returns the height each one takes; the total gives the
    // fixed height below.
    top += m_rebar.Layout(top, width, [this](int band, int x, int y) { return PlaceBand(band, x, y); });
    setFixedSize(width, top + 2);
    // The width of the alpha bar may have changed, and with it the number of gradient steps.
    UpdateAlphaGradient();
    update();
}

// Puts one band at the given place and returns the height it used, so the next band can follow.
// Hidden colour information returns 0, which closes the gap.
int CPaletteDlg::PlaceBand(int band, int left, int top) {
    const PalettePanelSettings& settings = m_panel.Settings();
    if (band == 103) {
        m_gridHost->move(left, top);
        m_gridHost->show();
        return m_gridHost->height();
    }
    if (band == 104) {
        m_infoHost->setVisible(settings.visibleColorInfo);
        if (!settings.visibleColorInfo) return 0;
        // One pixel is left free above, and the returned height includes it.
        m_infoHost->move(left, top + 1);
        return m_infoHost->height() + 1;
    }
    int y = top;
    // LayoutToolBar moves y past the bar it places, so y - top is the height used; for a band
    // without a bar it stays 0.
    for (size_t i = 0; i < m_toolBars.size(); ++i)
        if (ToolBarTable()[i].band == band && m_toolBars[i])
            LayoutToolBar(m_toolBars[i], y, settings.visibleToolBar[i] && !m_toolBars[i]->actions().empty(), left);
    return y - top;
}

// Begins with the built-in order and lets the stored text rearrange it. The bands are then moved
// from first to last, so when band i is put in place, positions 0 to i - 1 are already final and
// are not disturbed.
void CPaletteDlg::ApplyStoredBandOrder() {
    std::vector<int> order(kPaletteBandOrder.begin(), kPaletteBandOrder.end());
    ApplyBandOrder(order, ParseBandOrder(m_panel.Settings().reBar));
    for (size_t i = 0; i < order.size(); ++i) m_rebar.MoveBand(order[i], int(i));
}

void CPaletteDlg::UpdateAlphaGradient() {
    // Without the alpha row there is no bar to colour.
    if (!m_panel.HasAlphaRow()) return;
    const std::vector<RGBTRIPLE> colors = CPalettePanel::BuildAlphaGradient(m_bars[3]->GetColorCount());
    std::vector<uint32_t> packed;
    // Packs each colour as red, green, blue from the high byte down: 255, 128, 0 becomes 0xFF8000.
    for (const RGBTRIPLE& c : colors)
        packed.push_back(uint32_t(c.rgbtRed) << 16 | uint32_t(c.rgbtGreen) << 8 | c.rgbtBlue);
    m_bars[3]->SetGradient(packed, true);
}

// Saving first collects the band order and header state from the widgets, then lets the panel
// write. Loading goes the other way: the panel reads, and the values are then pushed into grid,
// rebar, colour box and menu. The layout comes last because most of these affect the size.
void CPaletteDlg::ExchangeSettings(bool save) {
    if (save) {
        m_panel.Settings().reBar = FormatBandOrder(m_rebar.GetBandOrder());
        m_gridWidget->GetPaletteGrid().ExchangeHeaderSetting(true);
    }
    m_panel.ExchangeSettings(save);
    if (save) return;
    CIndexColorWnd::ExchangeCellSettings(false);
    m_gridWidget->GetPaletteGrid().ExchangeHeaderSetting(false);
    m_gridWidget->SetHeadersVisible(m_gridWidget->GetPaletteGrid().HasHeaders());
    m_gridWidget->SetColorToolTip(m_panel.Settings().visibleColorToolTip);
    ApplyStoredBandOrder();
    m_panel.SetColorMode(m_panel.Settings().colorMode, false);
    m_box->GetBox().SetFrameColors(m_panel.GetDrawMarkerColor(), m_panel.GetBackMarkerColor());
    ApplyMenuForm();
    // Attaching the same view again lets the panel set up its controls with the settings just
    // read.
    if (m_view)
        m_panel.AttachView(m_view);
    else
        m_panel.DetachView();
    LayoutChildren(false);
}

// ---- IPalettePanelWindow ----

void CPaletteDlg::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void CPaletteDlg::FillPaletteTabs(const std::vector<std::string>& names, int selected) {
    // Removing and adding tabs moves the current index, which must not be taken for a palette
    // picked by the user.
    const QSignalBlocker block(m_paletteTabs);
    while (m_paletteTabs->count() > 0) m_paletteTabs->removeTab(0);
    for (const std::string& name : names) m_paletteTabs->addTab(QString::fromStdString(name));
    // A selection outside the list, such as -1, leaves the current tab to Qt.
    if (selected >= 0 && selected < m_paletteTabs->count()) m_paletteTabs->setCurrentIndex(selected);
}

void CPaletteDlg::FillPaletteCombos() {
    if (PaletteComboSync()) PaletteComboSync()();
    FillRangeCombos();
}

// Disabling also empties the fields, so no values of a departed view stay visible. Enabling does
// not fill them; that is left to SetChannelControls, SetAlphaControl and SetCommentField.
void CPaletteDlg::EnableColorControls(bool enable) {
    for (size_t i = 0; i < 4; ++i) {
        m_bars[i]->Enable(enable);
        m_bars[i]->setEnabled(enable);
        m_fields[i]->setEnabled(enable);
        if (!enable) SetEditTextQuietly(*m_fields[i], {});
        m_captions[i]->setEnabled(enable);
    }
    m_comment->setEnabled(enable);
    if (!enable) SetEditTextQuietly(*m_comment, {});
    m_modeTabs->setEnabled(enable);
}

// Shows a mode chosen elsewhere. The signal is blocked so the tab does not report the change back,
// and a mode without a tab leaves the tabs alone. Each character of the names captions one row:
// "HSV" gives H, S and V, while a shorter string leaves the remaining captions unchanged.
void CPaletteDlg::SetColorModeControls(int mode, const std::string& channelNames) {
    if (mode < m_modeTabs->count()) {
        const QSignalBlocker block(m_modeTabs);
        m_modeTabs->setCurrentIndex(mode);
    }
    for (size_t i = 0; i < 3 && i < channelNames.size(); ++i) m_captions[i]->setText(QString(QChar(channelNames[i])));
}

void CPaletteDlg::ShowMessage(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

// The array must hold at least three values; alpha comes separately through SetAlphaControl.
void CPaletteDlg::SetChannelControls(const uint16_t* channels) {
    for (int i = 0; i < 3; ++i) SetBarValue(i, channels[i]);
}

void CPaletteDlg::ReadColorBarChannels(uint16_t* channels) {
    for (int i = 0; i < 3; ++i) channels[i] = uint16_t(m_bars[size_t(i)]->GetPos());
}

void CPaletteDlg::SetAlphaControl(uint8_t alpha) { SetBarValue(3, alpha); }

void CPaletteDlg::SetCommentField(const std::string& comment) {
    SetEditTextQuietly(*m_comment, QString::fromStdString(comment));
}

int CPaletteDlg::GetColorBarSteps(int bar) { return m_bars[size_t(bar)]->GetColorCount(); }

void CPaletteDlg::SetColorBarGradient(int bar, const std::vector<RGBTRIPLE>& colors) {
    std::vector<uint32_t> packed;
    packed.reserve(colors.size());
    for (const RGBTRIPLE& c : colors)
        packed.push_back(uint32_t(c.rgbtRed) << 16 | uint32_t(c.rgbtGreen) << 8 | c.rgbtBlue);
    m_bars[size_t(bar)]->SetGradient(packed, true);
}

// Bar and field get the same limit, otherwise one could show a value that the other cannot reach.
// The array needs three entries; the alpha row keeps its fixed 255.
void CPaletteDlg::SetColorControlRanges(const uint16_t* maxima, bool hexadecimal) {
    for (int i = 0; i < 3; ++i) {
        m_bars[size_t(i)]->maximum = maxima[i];
        m_fields[size_t(i)]->Setup({}, {}, nullptr, 0, 0, maxima[i], hexadecimal);
    }
}

void CPaletteDlg::SetSwatchEditedIsDraw(bool draw) { m_box->GetBox().SetActive(draw, false); }

void CPaletteDlg::SetSwatchColors(const RGBTRIPLE& draw, const RGBTRIPLE& back) {
    m_box->GetBox().SetColors(draw, back);
}

// Keeps bar position, stored number and text in step. The text is set quietly, so the field does
// not report it as typed, and m_value is therefore set by hand for GetFieldValue to return the
// same number.
void CPaletteDlg::SetBarValue(int bar, int value) {
    m_bars[size_t(bar)]->SetPos(value, true);
    CEditInt& field = *m_fields[size_t(bar)];
    field.m_value = value;
    SetEditTextQuietly(field, field.FormatValue(value));
}

int CPaletteDlg::GetBarValue(int bar) { return m_bars[size_t(bar)]->GetPos(); }

int CPaletteDlg::GetBarMaximum(int bar) { return m_bars[size_t(bar)]->maximum; }

int CPaletteDlg::GetFieldValue(int bar) { return m_fields[size_t(bar)]->m_value; }

// Packs the two requests into bits, 1 for the controls and 2 for the image, so both together give
// 3. Without a view or a tool nothing is sent.
void CPaletteDlg::NotifyToolColorsChanged(bool live, bool refreshControls, bool redrawImage) {
    if (CImageTool* tool = m_view ? m_view->GetTool() : nullptr)
        tool->OnColorsChanged(live ? 1 : 0, (refreshControls ? 1 : 0) | (redrawImage ? 2 : 0));
}

void CPaletteDlg::RebuildToolPreview() {
    if (CImageTool* tool = m_view ? m_view->GetTool() : nullptr) tool->RebuildPreview(0, 0);
}

void CPaletteDlg::UpdatePaletteFrameList(bool scroll) {
    // The frame list follows only if it exists already; it is not created for this.
    if (CPaletteFrameDlg* frame = CPaletteFrameDlg::FindInstance()) frame->FollowEditPalette(scroll);
}

// Tool kinds 7 and 8 work on colour ranges. If the command has left none usable, the grid returns
// to kind 2 before the tool bars are updated, so they show the tool that is really active.
void CPaletteDlg::RefreshAfterRangeCommand() {
    const int kind = m_gridWidget->GetToolKind();
    if ((kind == 7 || kind == 8) && !AreColorRangesUsable(m_panel)) m_gridWidget->SetToolKind(2);
    if (m_view) RefreshGrid();
    m_panel.MarkEffectTableDirty();
    FillRangeCombos();
    UpdateToolBars(-1);
}

void CPaletteDlg::OnScrollChange(int index) {
    // Shift is read at the moment of the change, as the bar passes only its index.
    m_panel.OnChange(index, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

// ---- Focus cycle ----

void CPaletteDlg::CycleEditFocus(QObject* from) {
    // Positions 0 to 3 are the value fields and 4 is the comment; -1 means the focus was
    // elsewhere.
    int current = -1;
    QObject* focus = from ? from : QApplication::focusWidget();
    for (int i = 0; i < 4; ++i)
        if (focus == m_fields[size_t(i)]) current = i;
    if (focus == m_comment) current = 4;
    const int next = m_panel.NextFocus(current);
    // No further field can take the focus, so the panel takes it and the keys leave the fields.
    if (next < 0) {
        setFocus(Qt::TabFocusReason);
        return;
    }
    QLineEdit* field = next == 4 ? static_cast<QLineEdit*>(m_comment) : m_fields[size_t(next)];
    field->setFocus(Qt::TabFocusReason);
    // Selecting the whole text lets the next typed number replace the old one.
    field->selectAll();
}

// Left, the panel takes the focus itself: activated again, it gives no value
// field the keys (nor a field's own Ctrl+Z).
bool CPaletteDlg::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && focusWidget() && focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
    return CFloatingWnd::event(event);
}

bool CPaletteDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Enter both step through the fields. Returning true swallows the key, otherwise
        // Qt would move the focus a second time or the field would act on it as well.
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            CycleEditFocus(watched);
            return true;
        }
    }
    return CFloatingWnd::eventFilter(watched, event);
}

// ---- Commands ----

void CPaletteDlg::SaveFlag(const char* key, bool value) {
    // Written at once as a single key, so the choice is kept without waiting for the settings to
    // be saved as a whole.
    CIniFile("FloatWnd\\Palette\\Palette.ini").WriteBool("General", key, value);
}

// The flag is a reference into the panel's settings, which LayoutChildren reads, so it has to
// change first. The colour controls are filled after the layout, when a newly shown row has its
// place.
void CPaletteDlg::ToggleFlag(bool& flag) {
    flag = !flag;
    LayoutChildren(false);
    if (CPaletteEditor* editor = m_panel.GetPaletteEditor()) editor->UpdateColorControls();
    UpdateToolBars(-1);
}

// Offers the command to one group after another; the first that knows it ends the search, so the
// order decides if two groups share an id. True means the command was taken, even if nothing
// happened for lack of a view or editor. Ids that nobody takes go to the base class.
bool CPaletteDlg::OnCommand(int id) {
    PalettePanelSettings& s = m_panel.Settings();
    CPaletteEditor* editor = m_panel.GetPaletteEditor();
    for (int mode = 0; mode < 4; ++mode)
        if (id == kModeCommands[mode]) {
            m_panel.SetColorMode(mode, true);
            return true;
        }
    for (int mode = 0; mode < 3; ++mode)
        if (id == kNumberModeCommands[mode]) {
            m_box->GetBox().SetNumberMode(mode);
            UpdateToolBars(-1);
            return true;
        }
    for (size_t i = 0; i < m_toolBars.size(); ++i)
        if (id == ToolBarTable()[i].viewCommand) {
            // The flag is the one with the same row number as the bar.
            ToggleFlag(s.visibleToolBar[i]);
            return true;
        }
    if (RunMoreCommand(id)) return true;
    if (m_panel.RunPanelCommand(id)) return true;
    if (RunColorUsageCommand(id, m_view, this)) return true;
    if (RunPaletteDialogCommand(m_panel, id, this)) return true;
    if (IsPaletteColorCommand(id)) {
        // The dialogs are installed before the command is created, so they are in place when it
        // needs to ask something.
        InstallColorEffectDialogs();
        InstallColorSearchTargetDialog();
        if (m_view) m_panel.RunCommand(CreatePaletteColorCommand(id, m_view), true);
        return true;
    }
    if (const PanelColorCommandResult result = RunPanelColorCommand(m_panel, id); result.handled) {
        // A changed set of ranges can make the current tool unusable and the range combos stale,
        // which the refresh puts right.
        if (result.rangesChanged) RefreshAfterRangeCommand();
        return true;
    }
    if (RunPaletteDragModeCommand(id)) {
        UpdateToolBars(-1);
        return true;
    }
    for (const ToolCommand& tool : kToolCommands)
        if (id == tool.id) {
            m_gridWidget->SetToolKind(tool.kind);
            UpdateToolBars(-1);
            return true;
        }
    switch (id) {
    case kHeaderCommand:
        // Showing or hiding the headers changes the grid's size, so the whole window is laid out
        // again.
        m_gridWidget->SetHeadersVisible(!m_gridWidget->GetPaletteGrid().HasHeaders());
        LayoutChildren(false);
        UpdateToolBars(-1);
        return true;
    case kToolTipCommand:
        s.visibleColorToolTip = !s.visibleColorToolTip;
        SaveFlag("VisibleColorToolTip", s.visibleColorToolTip);
        m_gridWidget->SetColorToolTip(s.visibleColorToolTip);
        UpdateToolBars(-1);
        return true;
    case ID_COLOR_INFO: ToggleFlag(s.visibleColorInfo); return true;
    case ID_PALETTE_TAB: ToggleFlag(s.visiblePaletteSelectTab); return true;
    case ID_MODE_TAB: ToggleFlag(s.visibleColorSpaceTab); return true;
    case ID_FIXED_BARS: ToggleFlag(s.fixedToolBar); return true;
    case ID_COMMENT_ROW:
        // Has to come before SaveFlag, which would otherwise store the value from before the
        // switch.
        ToggleFlag(s.visibleColorComment);
        SaveFlag("VisibleColorComment", s.visibleColorComment);
        return true;
    case ID_FULL_MENU:
    case ID_COMPACT_MENU:
        s.fullMenu = id == ID_FULL_MENU;
        ApplyMenuForm();
        LayoutChildren(false);
        return true;
    case ID_DECIMAL:
    case ID_HEX:
        s.rgbiHex = id == ID_HEX;
        // Attaching again sets the value fields up for the new number base; the grid and colour
        // box only need a repaint.
        if (m_view) m_panel.AttachView(m_view);
        m_gridWidget->update();
        m_box->update();
        return true;
    case ID_FRAME_DEFAULT:
    case ID_FRAME_MONO:
        // UpdateCommandUI compares the settings with these same pairs to place the check mark, so
        // a value changed here must change there as well.
        s.drawFrameColor = id == ID_FRAME_DEFAULT ? CRgb{0, 0, 255} : CRgb{0, 0, 0};
        s.backFrameColor = id == ID_FRAME_DEFAULT ? CRgb{255, 32, 32} : CRgb{128, 128, 128};
        {
            const CIniFile ini("FloatWnd\\Palette\\Palette.ini");
            ini.ExchangeColor(true, "General", "DrawFrameColor", s.drawFrameColor);
            ini.ExchangeColor(true, "General", "BackFrameColor", s.backFrameColor);
        }
        m_box->GetBox().SetFrameColors(m_panel.GetDrawMarkerColor(), m_panel.GetBackMarkerColor());
        if (m_view) m_panel.AttachView(m_view);
        return true;
    case ID_UNDO:
    case ID_REDO:
        // Undo and redo belong to the view; without one the command is still taken, but does
        // nothing.
        if (m_view) {
            if (id == ID_UNDO)
                m_view->OnEditUndo();
            else
                m_view->OnEditRedo();
        }
        return true;
    case ID_SWAP:
        if (editor) editor->SwapColors();
        return true;
    case kRangeProperty:
        // Without usable ranges, or without a current one, the command ends here and no dialog
        // opens.
        if (CColorIndexRange* range =
                AreColorRangesUsable(m_panel) ? m_panel.GetData()->GetCurrentColorIndexRange() : nullptr) {
            CInputOneTextDlg dialog("近似色の検索範囲プロパティ", "", "範囲名(&N) :", range->GetName(), 5, this);
            if (dialog.DoModal() == IDOK) range->SetName(dialog.GetText());
            // The combos list the ranges by name, so a new name has to reach them.
            FillRangeCombos();
            UpdateToolBars(-1);
        }
        return true;
    case kCustomizeBarsCommand: CustomizeToolBars(); return true;
    case ID_SEARCH:
        if (editor) {
            // The dialog refers to the editor directly, and exec returns only once it is closed.
            CPaletteColorSearchDlg dialog(*editor, this);
            dialog.exec();
        }
        return true;
    // Taken here so that it does not travel on to the base class.
    case kPopupCancel: return true;
    default: break;
    }
    return CFloatingWnd::OnCommand(id);
}

// Sets enabled state, check mark and text of one command. Every branch that knows the id must
// return: reaching the end marks the command as unknown, and HandlesCommand relies on that to
// decide what the view may pass on.
void CPaletteDlg::UpdateCommandUI(CCmdUI& ui) {
    const PalettePanelSettings& s = m_panel.Settings();
    const int id = int(ui.m_nID);
    const bool attached = m_view != nullptr;
    for (int mode = 0; mode < 4; ++mode)
        if (id == kModeCommands[mode]) {
            ui.Enable(attached);
            ui.SetCheck(m_panel.GetColorMode() == mode ? 1 : 0);
            return;
        }
    for (int mode = 0; mode < 3; ++mode)
        if (id == kNumberModeCommands[mode]) {
            ui.Enable(true);
            ui.SetCheck(m_box->GetBox().GetNumberMode() == mode ? 1 : 0);
            return;
        }
    for (size_t i = 0; i < m_toolBars.size(); ++i)
        if (id == ToolBarTable()[i].viewCommand) {
            // A bar that was not created or has no buttons cannot be switched on.
            ui.Enable(m_toolBars[i] && !m_toolBars[i]->actions().empty());
            ui.SetCheck(s.visibleToolBar[i] ? 1 : 0);
            // The item follows the caption the bar was given when customised.
            const QString caption = m_toolBars[i] ? m_toolBars[i]->windowTitle() : QString();
            // Falls back to the table's caption when the bar is absent or has no title. The letter
            // then becomes the menu key, so row 0 ends in "(&T)".
            const std::string text = caption.isEmpty() ? ToolBarTable()[i].caption : caption.toStdString();
            ui.SetText(text + "(&" + ToolBarTable()[i].letter + ")");
            return;
        }
    // These switches belong to the panel itself and stay available without a view.
    auto flag = [&ui](bool on) {
        ui.Enable(true);
        ui.SetCheck(on ? 1 : 0);
    };
    if (UpdateMoreCommand(ui)) return;
    if (m_panel.UpdatePanelCommand(ui)) return;
    if (UpdateColorUsageCommand(ui, m_view)) return;
    if (UpdatePaletteDialogCommand(m_panel, ui)) return;
    if (IsPaletteColorCommand(id)) {
        // The test for a view comes first because the next one already uses m_view.
        ui.Enable(attached && IsPaletteColorCommandEnabled(id, m_view->GetData()) &&
                  !PaletteColorCommandLacksClipboard(id));
        return;
    }
    if (UpdatePanelColorCommand(m_panel, ui)) return;
    if (UpdatePaletteDragModeCommand(ui, attached, m_panel.IsIndexedImage(), m_gridWidget->GetToolKind())) return;
    for (const ToolCommand& tool : kToolCommands)
        if (id == tool.id) {
            const CRuvo2Data* data = m_panel.GetData();
            const bool indexed = m_panel.IsIndexedImage();
            // Tested in this order so that data is not touched unless there is an indexed image.
            const bool ranges = indexed && data->GetUseColorIndexRanges() && data->GetCurrentColorIndexRange();
            // Command 32862 needs only a view, 32863 an indexed image, and 33860 usable ranges on
            // top of that.
            ui.Enable(tool.needs == 0 ? attached : tool.needs == 1 ? indexed : ranges);
            ui.SetCheck(attached && m_gridWidget->GetToolKind() == tool.kind ? 1 : 0);
            return;
        }
    switch (id) {
    case kHeaderCommand: flag(m_gridWidget->GetPaletteGrid().HasHeaders()); return;
    case kToolTipCommand: flag(s.visibleColorToolTip); return;
    case ID_COLOR_INFO: flag(s.visibleColorInfo); return;
    case ID_PALETTE_TAB: flag(s.visiblePaletteSelectTab); return;
    case ID_MODE_TAB: flag(s.visibleColorSpaceTab); return;
    case ID_FIXED_BARS: flag(s.fixedToolBar); return;
    case ID_COMMENT_ROW: flag(s.visibleColorComment); return;
    case ID_FULL_MENU: flag(s.fullMenu); return;
    case ID_COMPACT_MENU: flag(!s.fullMenu); return;
    case ID_DECIMAL: flag(!s.rgbiHex); return;
    case ID_HEX: flag(s.rgbiHex); return;
    case ID_FRAME_DEFAULT:
        // Both colours have to match, so a pair of the user's own checks neither this item nor the
        // next.
        flag(s.drawFrameColor.IsEqual(CRgb{0, 0, 255}) && s.backFrameColor.IsEqual(CRgb{255, 32, 32}));
        return;
    case ID_FRAME_MONO:
        flag(s.drawFrameColor.IsEqual(CRgb{0, 0, 0}) && s.backFrameColor.IsEqual(CRgb{128, 128, 128}));
        return;
    case ID_UNDO:
        // The count is read only with a view attached; without one the item is disabled and shows
        // its plain text.
        ui.Enable(attached && m_view->GetUndoRedoList().GetUndoCount() > 0);
        ui.SetText(attached ? m_view->GetUndoRedoList().GetUndoMenuText() : "元に戻す(&U)");
        return;
    case ID_REDO:
        ui.Enable(attached && m_view->GetUndoRedoList().GetRedoCount() > 0);
        ui.SetText(attached ? m_view->GetUndoRedoList().GetRedoMenuText() : "やり直す(&R)");
        return;
    case ID_SWAP:
    case ID_SEARCH: ui.Enable(attached); return;
    case kRangeProperty: ui.Enable(attached && AreColorRangesUsable(m_panel)); return;
    case kCustomizeBarsCommand: ui.Enable(true); return;
    case kPopupCancel: ui.Enable(true); return;
    default: break;
    }
    // Reached only when no group and no case above took the id. It is set before the base class is
    // asked, so a command known only there still counts as not handled by the panel.
    m_updateFellThrough = true;
    CFloatingWnd::UpdateCommandUI(ui);
}
