// The main frame's twelve tool bars: their table, creation and docking,
// their View menu commands, the bar lock, the tips and the button states.
#include <QLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "app/CMainFrame.h"
#include "app/COwnerDrawMenu.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToneToolBar.h"
#include "app/CToolBarManager.h"
#include "core/ResourceFunctions.h"
#include "core/ui/CRuvo2ToolBarCmdUI.h"
#include "engine/CImageEditor.h"
#include "palette/ui/CPaletteDlg.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/ZoomComboBox.h"

namespace {

// Builds the main frame's tool bars from one table and keeps their rows and button states current.
// CreateToolBars turns the table's rows into m_toolBars; DockToolBars and RegisterToolBarCommands
// then read table and bars by the same index, so they must run after it. From then on, a bar
// shown, hidden, floated or docked schedules a wrapping pass, and a bar just shown also schedules
// a state update. Both passes run from the event loop, so a burst of changes costs one pass.
constexpr int kBarLockCommand = 34072;
constexpr int kZoomCombo = 32954;
constexpr int kLayerCombo = 33326, kVisibleModeCombo = 33328, kPageCombo = 33424, kPaletteCombo = 33310,
              kColorRangeCombo = 211;

// One bar's fixed description. The key serves twice, as the Qt object name by which the stored bar
// state finds the bar and as the stem of its customisation file, so changing a key cuts the bar
// off from both.
struct ToolBarRow {
    const char* caption;
    const char* key;
    char letter;
    int barId;
    int viewCommand;
    bool shownAtFirstStart;
    std::vector<int> buttons;
};

// The same fifteen ids the pen-width commands are registered under, 33155 to 33169, so the two
// ranges must change together.
std::vector<int> PenWidthButtons() {
    std::vector<int> ids;
    for (int id = 33155; id <= 33169; ++id) ids.push_back(id);
    return ids;
}

// The order of the rows matters: a row's position is the bar's index in m_toolBars and in
// GetToolBar, and the row at index 1 gets a break before it when docked. The table is built on the
// first call and the reference stays valid afterwards.
const std::vector<ToolBarRow>& ToolBarTable() {
    static const std::vector<ToolBarRow> table = {
        {"メインツールバー", "MainToolBar", 'T', 123, 59392, true, {57600, 57601, 57603, 0,     57643, 57644, 57635,
                                                                    57634, 57637, 0,     32771, 32772, 0,     32797,
                                                                    33577, 0,     32795, 32875, 32876, 32877, 32879,
                                                                    0,     32914, 32915, 33911, 32946}},
        {"エディットツールバー", "EditToolBar", 'E', 124, 32880, true, {32883, 32884, 0,     32889, 32886, 32890,
                                                                        32891, 32892, 32893, 32887, 32888, 32894,
                                                                        32895, 32896, 32897, 32898, 0,     32899,
                                                                        32900, 32901, 32902, 32903, 32904, 32905}},
        {"レイヤツールバー", "LayerToolBar", 'L', 125, 33327, false, {33064, 33026, 33029, 33030, 0,     33326, 0,
                                                                      33057, 33058, 0,     33038, 33328, 33311, 33312,
                                                                      0,     33032, 33060, 33035, 0,     33062}},
        {"ページツールバー",
         "PageToolBar",
         'G',
         126,
         33425,
         false,
         {33381, 33365, 33366, 33367, 0, 33424, 0, 33373, 33374, 0, 33377, 33378}},
        {"ペンツールバー", "PenToolBar", 'P', 127, 33171, false, PenWidthButtons()},
        {"ウィンドウツールバー", "WindowToolBar", 'W', 128, 33331, false, {33330, 32874, 32873}},
        {"選択範囲ツールバー",
         "SelectionToolBar",
         'S',
         129,
         33332,
         false,
         {32978, 33092, 33093, 0, 33114, 33115, 0, 33095, 0, 33110, 33111}},
        {"ユーザー定義ツールバー1", "UserToolBar1", '1', 130, 33645, false, {}},
        {"ユーザー定義ツールバー2", "UserToolBar2", '2', 131, 33646, false, {}},
        {"ユーザー定義ツールバー3", "UserToolBar3", '3', 132, 33647, false, {}},
        {"ユーザー定義ツールバー4", "UserToolBar4", '4', 133, 33648, false, {}},
        {"ユーザー定義ツールバー5", "UserToolBar5", '5', 134, 33649, false, {}},
    };
    return table;
}

// Runs work on the next pass of the event loop, once however often it is
// asked for before then.
void RunOnceSoon(QObject* context, bool& pending, std::function<void()> work) {
    // The flag is captured by reference and must live as long as the context, whose destruction
    // drops the timer. The callers pass the frame together with one of its own members, which
    // meets this.
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, context, [&pending, work = std::move(work)] {
        // Cleared before the work runs, so a request made by the work itself gets a further pass
        // instead of being lost.
        pending = false;
        work();
    });
}

}  // namespace

// Registers the zoom box first, so its factory is in place while the bars are set up. The first
// bar that fails ends the loop with false; bars made before it stay in m_toolBars.
bool CMainFrame::CreateToolBars() {
    // The manager outlives frames: the box asks for the frame there is when it is made.
    CToolBarManager::Get().RegisterComboFactory(kZoomCombo, [](QWidget* parent) {
        auto* box = new QComboBox(parent);
        FillZoomComboBox(*box, -100);
        const CMainFrame* frame = GetMainFrame();
        // Frame, view manager, view and editor may each be absent; the box then keeps the state
        // FillZoomComboBox left it in.
        CRuvo2View* view = frame && frame->m_views ? frame->m_views->GetActiveView() : nullptr;
        if (const CImageEditor* engine = view ? view->GetImageEditor() : nullptr)
            SelectZoomInComboBox(*box, engine->GetZoom());
        return box;
    });
    for (const ToolBarRow& row : ToolBarTable())
        if (!CreateToolBar(row.buttons, row.caption, row.key, row.letter, row.barId)) return false;
    return true;
}

// Wires a new bar to the frame before filling it, so clicks go through SendCommand and tips
// through GetToolTipText. A bar enters m_toolBars only after a successful setup; a failed one is
// deleted and reported, so the list holds no dead pointers from here.
bool CMainFrame::CreateToolBar(const std::vector<int>& buttons, const std::string& caption, const std::string& key,
                               char letter, int barId) {
    auto* bar = new CRuvo2ToolBar(this);
    // QMainWindow's saveState and restoreState recognise a bar by its object name, so it must be
    // unique and stay the same between runs.
    bar->setObjectName(QString::fromStdString(key));
    bar->setProperty("barId", barId);
    bar->SetCommandSink([this](int id) { SendCommand(id); });
    bar->SetTipProvider([this](int id) { return GetToolTipText(id); });
    bar->SetDropDownHandler([this](QMenu* menu, int id) {
        // False tells the bar that there is no menu for this button. Otherwise the menu is filled
        // first, since PreparePopup works on the finished entries.
        if (!CToolBarManager::Get().ShowDropDownMenu(menu, id)) return false;
        m_ownerDrawMenu->PreparePopup(menu);
        return true;
    });
    // The table's buttons go in along with the customisation file's name, such as
    // "CustomToolBar/EditToolBar.dat" for the edit bar.
    if (!CToolBarManager::Get().SetupToolBarFromFile(*bar, buttons, caption, "CustomToolBar/" + key + ".dat", false,
                                                     letter)) {
        delete bar;
        AfxMessageBox("メインフレーム\n" + caption + "の作成に失敗しました。", MB_OK | MB_ICONERROR);
        return false;
    }
    m_toolBars.push_back(bar);
    return true;
}

void CMainFrame::DockToolBars() {
    const std::vector<ToolBarRow>& table = ToolBarTable();
    for (size_t i = 0; i < m_toolBars.size(); ++i) {
        // The edit bar starts a row of its own, so both first bars show whole.
        if (i == 1) addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, m_toolBars[i]);
        // A bar without buttons cannot be shown.
        if (!table[i].shownAtFirstStart || m_toolBars[i]->actions().isEmpty()) m_toolBars[i]->hide();
    }
    // The tone bar has no row in the table, so it is docked separately, after the others, and
    // starts hidden.
    if (m_toneBar) {
        addToolBar(Qt::TopToolBarArea, m_toneBar);
        m_toneBar->hide();
    }
    // Connected last, so the hiding above does not set off the handlers.
    for (CRuvo2ToolBar* bar : m_toolBars) FollowToolBarRows(*bar);
    if (m_toneBar) FollowToolBarRows(*m_toneBar);
}

void CMainFrame::FollowToolBarRows(QToolBar& bar) {
    // The rows follow a bar shown or hidden. A hidden bar's buttons are not updated; one just
    // shown (also at the start, where no activation may follow) takes its commands' states at once.
    connect(&bar, &QToolBar::visibilityChanged, this, [this](bool shown) {
        ScheduleToolBarRows();
        if (shown) ScheduleToolBarUpdate();
    });
    // Floating or docking a bar changes how much room its row needs, so this schedules a wrapping
    // pass as well.
    connect(&bar, &QToolBar::topLevelChanged, this, &CMainFrame::ScheduleToolBarRows);
}

void CMainFrame::ScheduleToolBarRows() {
    RunOnceSoon(this, m_toolBarRowsPending, [this] { WrapToolBarRows(); });
}

// Takes back only the breaks WrapToolBarRows made; the edit bar's own and those from a restored
// state are not in the list and stay. An entry may have become null or lost its break in the
// meantime, hence both tests.
void CMainFrame::RemoveWrapBreaks() {
    for (QToolBar* bar : m_wrapBreaks)
        if (bar && toolBarBreak(bar)) removeToolBarBreak(bar);
    m_wrapBreaks.clear();
}

// Splits rows too wide for the frame by putting breaks before the bars that don't fit. Its earlier
// breaks go first, so a widened frame gets its bars back on one row.
void CMainFrame::WrapToolBarRows() {
    RemoveWrapBreaks();
    // Laid out at once: the rows are read from where the bars are, not where an animation has them.
    layout()->invalidate();
    layout()->activate();
    for (const Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::BottomToolBarArea}) {
        // The rows as laid out: the shown docked bars by their top edge, left to right.
        std::map<int, std::vector<QToolBar*>> rows;
        // Bars with the same top edge make up one row, so y() is the key. Hidden and floating bars
        // take no room in it.
        for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (!bar->isHidden() && !bar->isFloating() && toolBarArea(bar) == area) rows[bar->y()].push_back(bar);
        for (auto& [top, bars] : rows) {
            // findChildren doesn't return the bars by position, but the sum below must run from
            // left to right.
            std::sort(bars.begin(), bars.end(), [](QToolBar* a, QToolBar* b) { return a->x() < b->x(); });
            int used = 0;
            for (QToolBar* bar : bars) {
                const int needed = bar->sizeHint().width() + std::max(0, layout()->spacing());
                // In a frame 1000 wide, bars needing 400, 500 and 300 bring used to 400 and 900;
                // the third would make 1200, so it gets the break and starts again at 300. The
                // test for used > 0 spares a bar that is wider than the frame on its own, as a
                // break before it would gain nothing.
                if (used > 0 && used + needed > width()) {
                    insertToolBarBreak(bar);
                    m_wrapBreaks.emplace_back(bar);
                    used = 0;
                }
                used += needed;
            }
        }
    }
    // Applies the new breaks at once instead of at the next layout request.
    layout()->activate();
}

void CMainFrame::RegisterToolBarCommands() {
    const std::vector<ToolBarRow>& table = ToolBarTable();
    for (size_t i = 0; i < m_toolBars.size(); ++i) {
        CRuvo2ToolBar* bar = m_toolBars[i];
        // isHidden() reads the bar's own state, so a bar switched on counts as shown even while
        // the frame is not on screen. The lambdas keep the bare pointer, so the bar must outlive
        // its commands.
        m_commands.Add(
            table[i].viewCommand, [bar](int) { bar->setVisible(bar->isHidden()); },
            [bar](CCmdUI& ui) { UpdateToolBarMenuItem(*bar, ui, !bar->isHidden()); });
    }
    // The zoom box is the active view's; the panels' boxes act on the active view.
    m_commands.Add(kZoomCombo, [](int) {}, [](CCmdUI& ui) { ui.Enable(false); });
    // The handlers are empty because these entries are here for their updaters, which enable the
    // boxes while a view is active.
    for (const int box : {kLayerCombo, kVisibleModeCombo, kPageCombo, kPaletteCombo, kColorRangeCombo})
        m_commands.Add(
            box, [](int) {}, [this](CCmdUI& ui) { ui.Enable(m_views && m_views->GetActiveView()); });
    m_commands.Add(
        kBarLockCommand,
        [](int) {
            CToolBarManager& manager = CToolBarManager::Get();
            // The new lock state is stored right after the switch, not at exit.
            manager.SetBarLock(!manager.IsBarLocked());
            manager.ExchangeBarLock(true);
        },
        [](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(CToolBarManager::Get().IsBarLocked() ? 1 : 0);
        });
}

// An index out of range gives null, so callers can probe without knowing the count.
CRuvo2ToolBar* CMainFrame::GetToolBar(int index) const {
    return index >= 0 && index < int(m_toolBars.size()) ? m_toolBars[size_t(index)] : nullptr;
}

// The resource string holds two texts parted by a line break, and the tip is the second. "Saves
// the document\nSave" with the key Ctrl+S becomes "Save (Ctrl+S)". A string without a line break
// gives no tip.
std::string CMainFrame::GetToolTipText(int id) {
    const std::string text = LoadResourceString(id);
    const size_t lineBreak = text.find('\n');
    if (text.empty() || lineBreak == std::string::npos) return {};
    const std::string tip = text.substr(lineBreak + 1);
    const std::string key = m_accelerator.GetCommandKeyText(id, true);
    return key.empty() ? tip : tip + " (" + key + ")";
}

void CMainFrame::ScheduleToolBarUpdate() {
    RunOnceSoon(this, m_toolBarUpdatePending, [this] { UpdateToolBars(); });
}

// Sends the buttons of the main bars and the tone bar through the command router to take their
// commands' current states. The palette panel is asked for one button only, and only if it exists.
void CMainFrame::UpdateToolBars() {
    for (CRuvo2ToolBar* bar : m_toolBars) UpdateToolBarButtons(m_router, bar, -1, true);
    UpdateToolBarButtons(m_router, m_toneBar, -1, true);
    // Other programs change the clipboard too; the panel's paste follows it.
    constexpr int kPaletteColorPaste = 33079;
    if (CPaletteDlg* palette = CPaletteDlg::GetInstance()) palette->UpdateToolBars(kPaletteColorPaste);
}
