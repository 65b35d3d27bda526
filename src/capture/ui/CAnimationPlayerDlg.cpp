/*
 * Runs the animation player window: it builds the bars, tabs, image pane and status bar and ties
 * them to m_player, which plays frames, and m_image, which shows them. Commands enter at
 * OnCommand, which tries the player's commands, then the display's, then the base class, and
 * UpdateCommandUI gives the matching enabled and checked states. Timer ticks come through m_poster
 * to the player. The Update methods copy the player's state back into the controls, so they must
 * run after the player has changed. ExchangeSettings saves the settings or loads and applies them.
 */
#include "capture/ui/CAnimationPlayerDlg.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <algorithm>

#include "capture/PlayerCanvas.h"
#include "capture/ui/CSuspendWatcher.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CCommandImageList.h"
#include "controls/CRuvo2StatusBar.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CColor.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/TextFunctions.h"
#include "core/ui/CQtUiPoster.h"
#include "core/ui/DialogFunctions.h"
#include "engine/CSimpleImage.h"
#include "engine/ZoomScrollBars.h"
#include "files/SerializerFunctions.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "view/CFrameSource.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

constexpr const char* kIniName = "FloatWnd\\AnimationPlayer.ini";
constexpr int kSpeedBarWidth = 122;
// Five of the kinds have a tab of their own. The number is also the index of the hidden sixth tab
// that stands for kind 5.
constexpr int kTabCount = 5;
// Set at the end of the constructor and cleared by the destructor; not an owning pointer.
CAnimationPlayerDlg* g_player = nullptr;
std::function<CAnimationPlayerDlg*()> g_builder;

// The kinds' images in the shared command image list.
const int kKindImages[kFrameSourceKindCount] = {10, 11, 9, 15, 97, 97};
const char* const kKindNames[kFrameSourceKindCount] = {"レイヤ",     "ページ",   "パレット",
                                                       "キャプチャ", "グループ", "グループ(通し)"};

// The numbers returned index kKindImages and kKindNames and are what SelectSource takes, so the
// three must keep the same order. -1 means the id is no source command.
int KindFromCommand(int id) {
    switch (id) {
    case CAnimationPlayerDlg::ID_SOURCE_LAYER: return 0;
    case CAnimationPlayerDlg::ID_SOURCE_PAGE: return 1;
    case CAnimationPlayerDlg::ID_SOURCE_PALETTE: return 2;
    case CAnimationPlayerDlg::ID_SOURCE_CAPTURE: return 3;
    case CAnimationPlayerDlg::ID_SOURCE_GROUP: return 4;
    case CAnimationPlayerDlg::ID_SOURCE_ALL_SEQUENCES: return 5;
    default: return -1;
    }
}

// Red goes in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
uint32_t ColorRefFromRgb(const CRgb& rgb) {
    return uint32_t(rgb.red) | uint32_t(rgb.green) << 8 | uint32_t(rgb.blue) << 16;
}

}  // namespace

CAnimationPlayerDlg::CAnimationPlayerDlg(QWidget* parent) : CFloatingWnd(kTemplateId, parent) {
    setWindowTitle(QString::fromUtf8("アニメーションプレイヤ"));
    // The poster is made first because the player is given its pointer. The m_player test covers
    // the time before the player exists and after the destructor has reset it.
    m_poster = std::make_unique<CQtUiPoster>(this, [this](UiEvent& event) {
        if (event.message == CTimerThread::kTickMessage && m_player) m_player->OnTick();
    });
    m_player = std::make_unique<CAnimationPlayer>(m_image, m_poster.get(), this);
    // Installed after the player is made, because the step callback uses m_player without a test.
    // In order they tell whether the window can be seen, step one frame forward or back, and bring
    // the title and frame counter up to date.
    m_image.SetCallbacks({[this] { return isVisible() && IsOnScreen(); },
                          [this](bool next) {
                              next ? m_player->NextFrame() : m_player->PreviousFrame();
                              UpdateToolBars(-1, false);
                          },
                          [this] {
                              UpdateTitle();
                              UpdateFrameCounter();
                          }});
    m_pane = new CGeneralImageWidget(m_image, this);
    m_suspend = new CSuspendWatcher([this] { m_player->Stop(true); }, this);
    // Without a host there are no menu or tool bars, so the bar pointers may stay null and
    // LayoutChildren has to test them.
    if (IFloatingWndHost* host = GetHost()) {
        m_menuBar = host->CreateMenuBar(*this, kMenuId);
        m_mainBar = host->CreateToolBar(*this);
        // A tool bar that could not be filled is deleted and its pointer cleared, so the layout
        // treats it like one that was never made. The sub tool bar below follows the same rule.
        if (m_mainBar && !AddToolBar(m_mainBar, {ID_TOOL_STEP, ID_TOOL_LOUPE, ID_TOOL_HAND, 0, ID_REWIND, ID_REVERSE,
                                                 ID_STOP, ID_PLAY, 0, ID_TILE, ID_REFLECT})) {
            delete m_mainBar;
            m_mainBar = nullptr;
        }
        m_subBar = host->CreateToolBar(*this);
        if (m_subBar && !AddToolBar(m_subBar, {ID_SPEED_100, 0, ID_ORDER_FIRST_TO_LAST, ID_ORDER_BACK_TO_FIRST,
                                               ID_ORDER_REPEAT, 0, ID_FLIP_LEFT_RIGHT, ID_FLIP_UP_DOWN})) {
            delete m_subBar;
            m_subBar = nullptr;
        }
    }
    m_speedBar = new QScrollBar(Qt::Horizontal, this);
    m_speedBar->setSingleStep(1);
    m_speedBar->setPageStep(1);
    // Qt emits actionTriggered when the slider position has moved but the value has not yet
    // followed. Setting the slider position again inside the handler therefore decides which value
    // the bar takes.
    connect(m_speedBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // The bar's own move is undone; the speed's rule decides the position.
        const int position = m_speedBar->sliderPosition();
        // QAbstractSlider::SliderAction in order: none, line add, line sub,
        // page add, page sub, to minimum, to maximum, move.
        const int codes[] = {-1,          SB_LINERIGHT, SB_LINELEFT, SB_PAGERIGHT,
                             SB_PAGELEFT, SB_LEFT,      SB_RIGHT,    SB_THUMBTRACK};
        // Action 0 means nothing happened and is skipped, as is a number beyond the table. Action
        // 3, page add, becomes SB_PAGERIGHT and raises the speed by 50.
        if (action > 0 && action < int(std::size(codes))) OnSpeedScroll(codes[action], position);
        m_speedBar->setSliderPosition(m_player->GetSpeed());
    });
    for (auto [line, id] : {std::pair{&m_upperLine, 1361}, std::pair{&m_lowerLine, 1362}}) {
        *line = new QFrame(this);
        (*line)->setFrameShape(QFrame::HLine);
        (*line)->setFrameShadow(QFrame::Sunken);
        SetDlgItemId(*line, id);
    }
    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    // The tabs carry no text: the kind's name is in the tool tip, and ApplyKindImages adds the
    // icon.
    for (int kind = 0; kind < kTabCount; ++kind) {
        m_tabs->addTab(QString());
        m_tabs->setTabToolTip(kind, QString::fromUtf8(kKindNames[kind]));
    }
    // A tab bar always has a current tab: kind 5 selects this hidden one,
    // so that no tab shows as selected.
    m_tabs->addTab(QString());
    m_tabs->setTabVisible(kTabCount, false);
    // The hidden tab's index equals kTabCount and is ignored here, so it cannot select a source.
    ConnectTabPick(*m_tabs, [this](int index) {
        if (index < kTabCount) m_player->SelectSource(index);
    });
    m_statusBar = new CRuvo2StatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    // Kind (its icon beside the name), frame counter, speed; the speed pane
    // holds "IEGIF" and "1000%" whole.
    m_statusBar->CreateWithPanes({{0, -1, -1}, {210, 112, -1}, {208, 50, -1}, {209, 40, -1}});
    ApplyKindImages();
    resize(300, 340);
    g_player = this;
    SetViewPlayerCommands(this);
    SetInitialised();
    // The controls are first filled from the player's starting state. DetachView then disables the
    // tabs and the speed bar until a view is attached, and the layout comes last, when the
    // children it places exist.
    UpdateSpeedText();
    UpdateSourceKind();
    DetachView();
    LayoutChildren(false);
}

// The order matters. The timer stops first so that no new ticks are made, and the callbacks go
// next because they hold this window and use m_player. The pane was given m_image, so it is
// deleted while that member still exists; left to Qt, it would go only after the members. The
// player is reset before the image and the poster it was given.
CAnimationPlayerDlg::~CAnimationPlayerDlg() {
    m_player->GetTimer().Stop();
    m_image.SetCallbacks({});
    // Another window may have registered itself since, so each registration is cleared only when
    // it is still this one.
    if (GetViewPlayerCommands() == this) SetViewPlayerCommands(nullptr);
    if (g_player == this) g_player = nullptr;
    delete m_pane;
    m_player.reset();
}

// Returns the existing window, else what the builder makes, else null when no builder is set.
// GetBuiltInstance is for callers that must not cause a window to be made.
CAnimationPlayerDlg* CAnimationPlayerDlg::GetInstance() { return g_player || !g_builder ? g_player : g_builder(); }

CAnimationPlayerDlg* CAnimationPlayerDlg::GetBuiltInstance() { return g_player; }

void CAnimationPlayerDlg::SetBuilder(std::function<CAnimationPlayerDlg*()> builder) { g_builder = std::move(builder); }

// The zoom goes through char for the ini file and back through int8_t, so that a negative factor
// keeps its sign where char is unsigned. A loaded value that is not one of the zoom levels becomes
// 1.
void CAnimationPlayerDlg::LoadSaveInitZoomFixed(bool save) {
    const CIniFile ini(kIniName);
    char zoom = char(FrameSourceInitialZoom());
    ini.ExchangeChar(save, "InitZoomFixed", zoom);
    if (!save) FrameSourceInitialZoom() = int8_t(FindZoomLevelIndex(int8_t(zoom)) >= 0 ? int8_t(zoom) : 1);
}

// The hidden tab and Qt's -1 for no current tab both come out as -1.
int CAnimationPlayerDlg::GetSelectedSourceTab() const {
    const int index = m_tabs->currentIndex();
    return index >= 0 && index < kTabCount ? index : -1;
}

QString CAnimationPlayerDlg::GetStatusText(int pane) const {
    return QString::fromStdString(m_statusBar->GetPaneText(pane));
}

// ---- View ----

void CAnimationPlayerDlg::AttachView(CRuvo2View* view) {
    if (!view) {
        DetachView();
        return;
    }
    m_tabs->setEnabled(true);
    m_speedBar->setEnabled(true);
    // The player takes the view first, because the kind and the title written next are read from
    // it.
    m_player->AttachView(view);
    UpdateSourceKind();
    UpdateTitle();
}

void CAnimationPlayerDlg::DetachView() {
    m_tabs->setEnabled(false);
    m_speedBar->setEnabled(false);
    // Once the player has let go of the view, UpdateTitle finds none and drops the zoom from the
    // title.
    m_player->DetachView();
    UpdateTitle();
}

// The test for a null event.view is needed: when nothing is attached the player's view is null too
// and would match. The base class gets the event in either case.
void CAnimationPlayerDlg::OnChange(const ChangeEvent& event) {
    // The view's source goes with the view.
    if (event.kind == ChangeKind::viewClosed && event.view && event.view == m_player->GetView()) DetachView();
    CFloatingWnd::OnChange(event);
}

// ---- Layout ----

void CAnimationPlayerDlg::LayoutChildren(bool) {
    // A layout asked for before the pane is made does nothing.
    if (!m_pane) return;
    // top moves down past each bar shown and bottom moves up past the status bar; the pane gets
    // what remains between them.
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_mainBar) LayoutToolBar(m_mainBar, top, m_showMainBar);
    m_speedBar->setVisible(m_showSubBar);
    m_upperLine->setVisible(m_showSubBar);
    if (m_showSubBar) {
        m_upperLine->setGeometry(0, top, width(), 2);
        top += 2;
        // The row is as high as the taller of the two bars, and the speed bar is centred in it:
        // with a tool bar of 30 and a speed bar of 16 it starts 7 below top.
        const int rowHeight = std::max(m_subBar ? m_subBar->sizeHint().height() : 0, m_speedBar->sizeHint().height());
        const int barHeight = std::min(rowHeight, m_speedBar->sizeHint().height());
        m_speedBar->setGeometry(0, top + (rowHeight - barHeight) / 2, kSpeedBarWidth, barHeight);
        if (m_subBar) {
            // LayoutToolBar works on a copy here, because the row moves top by rowHeight and must
            // not be counted twice.
            int subTop = top;
            LayoutToolBar(m_subBar, subTop, true, kSpeedBarWidth);
        }
        top += rowHeight;
    } else if (m_subBar) {
        // The tool bar still needs the call in order to be hidden; the copy keeps top as it is.
        int ignored = top;
        LayoutToolBar(m_subBar, ignored, false);
    }
    int bottom = height();
    m_statusBar->setVisible(m_showStatus);
    if (m_showStatus) {
        const int h = m_statusBar->sizeHint().height();
        bottom -= h;
        m_statusBar->setGeometry(0, bottom, width(), h);
    }
    m_tabs->setVisible(m_showTabs);
    m_lowerLine->setVisible(m_showTabs);
    // Without tabs the pane takes the full width. Here and below the sizes are held at 0 or more,
    // since a small window can leave less room than the bars take.
    if (!m_showTabs) {
        m_pane->setGeometry(0, top, width(), std::max(0, bottom - top));
        return;
    }
    m_lowerLine->setGeometry(0, top, width(), 2);
    top += 2;
    const int tabHeight = m_tabs->sizeHint().height();
    m_tabs->setGeometry(0, top, width(), tabHeight);
    top += tabHeight + 2;
    // Inside the tab control's page area.
    m_pane->setGeometry(2, top, std::max(0, width() - 5), std::max(0, bottom - top - 3));
}

// ---- Window updates ----

void CAnimationPlayerDlg::RefreshCommandStates() { UpdateToolBars(-1, false); }

// Frames count from 0 in the player and from 1 on the screen: frame 4 of 12 shows as 5/12. Without
// a player or frames it shows 0/0.
void CAnimationPlayerDlg::UpdateFrameCounter() {
    const int count = m_player ? m_player->GetFrameCount() : 0;
    const int current = count > 0 ? m_player->GetCurrentFrame() + 1 : 0;
    m_statusBar->SetPaneTextAt(2, FormatString("%d/%d", count > 0 ? current : 0, count));
}

// During IE GIF emulation the pane shows IEGIF in place of the percentage, while the bar still
// stands at the player's speed.
void CAnimationPlayerDlg::UpdateSpeedText() {
    m_statusBar->SetPaneTextAt(
        3, m_player->GetIeGifEmulation() ? std::string("IEGIF") : FormatString("%d%%", m_player->GetSpeed()));
    const CRange& range = m_player->GetSpeedRange();
    // The range goes before the value, because Qt limits a value to the range in force. Neither
    // call emits actionTriggered, so this does not come back as a scroll by the user.
    m_speedBar->setRange(range.GetMinimum(), range.GetMaximum());
    m_speedBar->setValue(m_player->GetSpeed());
}

void CAnimationPlayerDlg::ApplyKindImages() {
    const CCommandImageList& images = GetCommandImageList();
    for (int kind = 0; kind < kTabCount; ++kind) m_tabs->setTabIcon(kind, images.GetIcon(kKindImages[kind]));
    m_tabs->setIconSize(images.GetCellSize());
}

// Shows the player's kind in the tabs and the status bar. The tab signals are blocked for the
// change, so that it is not taken for a pick by the user and sent back to SelectSource.
void CAnimationPlayerDlg::UpdateSourceKind() {
    const int kind = m_player->GetSourceKind();
    {
        const QSignalBlocker block(m_tabs);
        // Kinds 0 to 4 select their own tab; anything higher selects the hidden one at index 5.
        m_tabs->setCurrentIndex(std::min(kind, kTabCount));
    }
    // A kind outside the tables must not index them: it gets an empty name and -1 for the icon.
    const bool known = kind < kFrameSourceKindCount;
    m_statusBar->SetPaneTextAt(1, known ? kKindNames[kind] : "");
    m_statusBar->SetSecondPaneIcon(known ? kKindImages[kind] : -1);
}

void CAnimationPlayerDlg::UpdateTitle() {
    QString title = QString::fromUtf8("アニメーションプレイヤ");
    if (m_player && m_player->GetView()) {
        // A negative factor means a reduced view: 3 gives [ x3 ] and -2 gives [ x1/2 ].
        const int zoom = m_image.GetZoomFactor();
        title += zoom >= 1 ? QString(" [ x%1 ]").arg(zoom) : QString(" [ x1/%1 ]").arg(-zoom);
    }
    setWindowTitle(title);
}

// The follower is called just for the capture source; with another kind playing, or no follower
// set, nothing happens.
void CAnimationPlayerDlg::FollowPlayer() {
    if (m_follower && m_player->GetSourceKind() == int(FrameSourceKind::capture)) m_follower();
}

// Gives the image the capture source again so that it takes in what changed there. A hidden window
// skips this, since OnShowChanged refreshes the image when the window is next shown.
void CAnimationPlayerDlg::RefreshCaptureSource() {
    if (isVisible() && m_player->GetSourceKind() == int(FrameSourceKind::capture))
        m_image.SetSource(m_player->GetOwnSource(int(FrameSourceKind::capture)));
}

void CAnimationPlayerDlg::OnShowChanged(bool shown) {
    // A hidden window gives up its back buffer, and the refresh on showing draws the picture
    // again.
    if (!shown) {
        m_image.FreeBackBuffer();
        return;
    }
    ApplyKindImages();
    m_image.Refresh();
    // The source may have gained or lost frames while the window was hidden.
    UpdateFrameCounter();
}

void CAnimationPlayerDlg::keyPressEvent(QKeyEvent* event) {
    // The installed key handler comes first and ends the matter by returning true, even for Enter.
    if (m_playerKeys && m_playerKeys(*event)) return;
    // Enter toggles actual size like the menu item.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnCommand(ID_ACTUAL_SIZE);
        return;
    }
    CFloatingWnd::keyPressEvent(event);
}

// ---- Speed ----

void CAnimationPlayerDlg::OnSpeedScroll(int code, int position) {
    // The steps count from the speed before the scroll. They are handed to SetSpeed unclamped: a
    // page down from 30 passes -20.
    const int speed = m_player->GetSpeed();
    const CRange& range = m_player->GetSpeedRange();
    switch (code) {
    case SB_LINELEFT: m_player->SetSpeed(speed - 1); break;
    case SB_LINERIGHT: m_player->SetSpeed(speed + 1); break;
    case SB_PAGELEFT: m_player->SetSpeed(speed - 50); break;
    // From 1 a page up goes to 50 and not 51, so the pages after it land on 100, 150 and so on.
    case SB_PAGERIGHT: m_player->SetSpeed(speed == 1 ? 50 : speed + 50); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_player->SetSpeed(position); break;
    case SB_LEFT: m_player->SetSpeed(range.GetMinimum()); break;
    case SB_RIGHT: m_player->SetSpeed(range.GetMaximum()); break;
    default: break;
    }
}

// Equal limits are refused as well as reversed ones, with a message. The player may refuse a range
// too, then without a message from here; the bar and its text change only after it accepts.
bool CAnimationPlayerDlg::ApplySpeedRange(int minimum, int maximum) {
    if (minimum >= maximum) {
        AfxMessageBox("最小値より最大値を大きく設定してください。", MB_OK);
        return false;
    }
    if (!m_player->SetSpeedRange(minimum, maximum)) return false;
    UpdateSpeedText();
    return true;
}

void CAnimationPlayerDlg::AskSpeedRange() {
    CIniFile ini(kIniName);
    // ExchangeSettings reads Value0 and Value1 from this same section when it loads, so the
    // section name must stay equal in both places.
    CAnyValueDlg dialog(QString::fromUtf8("スピードバー範囲の設定"), "SpeedBar", &ini, QString(), this);
    const CRange& range = m_player->GetSpeedRange();
    dialog.AddValue(QString::fromUtf8("最低(&L) :"), QString::fromUtf8("％"), 1, 1000, range.GetMinimum());
    dialog.AddValue(QString::fromUtf8("最大(&H) :"), QString::fromUtf8("％"), 1, 1000, range.GetMaximum());
    if (dialog.exec() != QDialog::Accepted) return;
    // The indexes follow the order of the AddValue calls: 0 is the minimum, 1 the maximum.
    ApplySpeedRange(dialog.GetValue(0), dialog.GetValue(1));
}

void CAnimationPlayerDlg::AskTileCounts() {
    CIniFile ini(kIniName);
    // This section name too is read back by ExchangeSettings, with 4 as the default for both
    // counts.
    CAnyValueDlg dialog(QString::fromUtf8("タイル表示の最低回数設定"), "TileCount", &ini, QString(), this);
    const CSize counts = m_image.GetTileCounts();
    dialog.AddValue(QString::fromUtf8("横回数(&X) :"), QString::fromUtf8("回"), 1, 100, counts.cx);
    dialog.AddValue(QString::fromUtf8("縦回数(&Y) :"), QString::fromUtf8("回"), 1, 100, counts.cy);
    if (dialog.exec() == QDialog::Accepted) m_image.SetTileCounts(dialog.GetValue(0), dialog.GetValue(1));
}

void CAnimationPlayerDlg::ChooseColor(bool background) {
    const uint32_t current = background ? m_image.GetBackgroundColor() : m_image.GetCenterLineColor();
    CChooseColorByScrollBarDlg dialog(true, nullptr, false, this);
    // A COLORREF has blue in bits 16 to 23, so the parts are handed over as blue, green, red.
    // ColorRefFromRgb packs the answer the other way round.
    dialog.SetColor(CRgb{uint8_t(current >> 16), uint8_t(current >> 8), uint8_t(current)});
    if (dialog.DoModal() != QDialog::Accepted) return;
    const uint32_t chosen = ColorRefFromRgb(dialog.GetColor());
    background ? m_image.SetBackgroundColor(chosen) : m_image.SetCenterLineColor(chosen);
}

void CAnimationPlayerDlg::FramesToPages() {
    std::string error;
    const CFrameSource* source = m_player->GetSource();
    // No source counts as an empty size and ends the command without a message. A size that
    // CheckCanvasSize refuses is reported before any page is made.
    const CSize size = source ? source->GetCanvasSize() : CSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    if (!CheckCanvasSize(size.cx, size.cy, &error)) {
        AfxMessageBox(error, MB_OK);
        return;
    }
    // Declared outside the block so that the pages outlive it, while the previews are set aside
    // just for as long as the frames are read. The guard is gone before a message box or the
    // opener runs.
    std::unique_ptr<CRuvo2Data> data;
    {
        // The frames are read from the views' pages.
        const AllPreviewsAside aside;
        data = m_player->MakePagesFromFrames(m_image.GetBackgroundColor(), &error);
    }
    if (!data) {
        // A failure without a text ends quietly.
        if (!error.empty()) AfxMessageBox(error, MB_OK);
        return;
    }
    // The opener gets a reference and data still owns the pages, which are destroyed on return, so
    // the opener must not keep a pointer to them.
    if (m_opener) m_opener(*data);
}

// ---- Commands ----

bool CAnimationPlayerDlg::OnPlayerCommand(int id) {
    // The result tells whether the id belongs here, not whether the command had an effect: Stop
    // gives true even when nothing plays.
    CAnimationPlayer& player = *m_player;
    switch (id) {
    case ID_PLAY: player.Play(); return true;
    case ID_REVERSE: player.ReversePlay(); return true;
    case ID_STOP: player.Stop(true); return true;
    case ID_REWIND: player.Rewind(); return true;
    case ID_NEXT_FRAME: player.NextFrame(); return true;
    case ID_PREVIOUS_FRAME: player.PreviousFrame(); return true;
    case ID_ORDER_FIRST_TO_LAST: player.SetPlayOrder(kPlayFirstToLast); return true;
    case ID_ORDER_BACK_TO_FIRST: player.SetPlayOrder(kPlayFirstToLastToFirst); return true;
    case ID_ORDER_REPEAT: player.SetPlayOrder(kPlayRepeat); return true;
    case ID_SPEED_50: player.SetSpeed(50); return true;
    case ID_SPEED_100: player.SetSpeed(100); return true;
    case ID_SPEED_200: player.SetSpeed(200); return true;
    case ID_SPEED_RANGE: AskSpeedRange(); return true;
    case ID_IE_GIF: player.SetIeGifEmulation(!player.GetIeGifEmulation()); return true;
    case ID_REFLECT: player.reflectToEditor = !player.reflectToEditor; return true;
    case ID_RESTORE_ON_STOP: player.restoreOnStop = !player.restoreOnStop; return true;
    case ID_FRAMES_TO_PAGES: FramesToPages(); return true;
    default: break;
    }
    // The source commands are tried after the switch, through the same table that UpdateCommandUI
    // uses, so both agree on the kinds.
    if (const int kind = KindFromCommand(id); kind >= 0) {
        player.SelectSource(kind);
        return true;
    }
    return false;
}

bool CAnimationPlayerDlg::OnDisplayCommand(int id) {
    CAnimationPlayerImageWnd& image = m_image;
    switch (id) {
    case ID_TILE: image.SetTiles(!image.GetTiles()); return true;
    case ID_TILE_NORMAL: image.SetTileKind(CAnimationPlayerImageWnd::kTileNormal); return true;
    case ID_TILE_DIAMOND: image.SetTileKind(CAnimationPlayerImageWnd::kTileDiamond); return true;
    case ID_TILE_COUNT: AskTileCounts(); return true;
    case ID_FLIP_LEFT_RIGHT: image.SetFlips(!image.GetFlipLeftRight(), image.GetFlipUpDown()); return true;
    case ID_FLIP_UP_DOWN: image.SetFlips(image.GetFlipLeftRight(), !image.GetFlipUpDown()); return true;
    case ID_BACK_WHITE: image.SetBackgroundColor(0xFFFFFF); return true;
    case ID_BACK_BLACK: image.SetBackgroundColor(0); return true;
    case ID_BACK_OTHER: ChooseColor(true); return true;
    case ID_BACK_IMAGE_ON:
        // Turning on without a picture asks for one first; no picture, no change.
        if (!image.GetBackgroundImageOn() && !image.HasBackgroundImage())
            ChooseBackgroundImage();
        else
            image.SetBackgroundImageOn(!image.GetBackgroundImageOn());
        return true;
    case ID_BACK_IMAGE_CHOOSE: ChooseBackgroundImage(); return true;
    case ID_CENTER_LINE: image.SetCenterLine(!image.GetCenterLine()); return true;
    case ID_LINE_WHITE: image.SetCenterLineColor(0xFFFFFF); return true;
    case ID_LINE_BLACK: image.SetCenterLineColor(0); return true;
    // These are COLORREF values with red in the low byte: 0x0000FF is red, and 0x00FFFF is red
    // with green, which makes yellow.
    case ID_LINE_RED: image.SetCenterLineColor(0x0000FF); return true;
    case ID_LINE_YELLOW: image.SetCenterLineColor(0x00FFFF); return true;
    case ID_LINE_OTHER: ChooseColor(false); return true;
    case ID_TOOL_STEP: image.SetToolById(CAnimationPlayerImageWnd::kToolStep); return true;
    case ID_TOOL_LOUPE: image.SetToolById(CAnimationPlayerImageWnd::kToolLoupe); return true;
    case ID_TOOL_HAND: image.SetToolById(CAnimationPlayerImageWnd::kToolHand); return true;
    case ID_ZOOM_IN: image.StepZoom(1, nullptr, false, false); return true;
    case ID_ZOOM_OUT: image.StepZoom(-1, nullptr, false, false); return true;
    case ID_ACTUAL_SIZE: image.ToggleActualSize(); return true;
    default: break;
    }
    // The fixed zoom levels are a set of ids that is tested and converted by functions, so they
    // have no cases in the switch.
    if (IsZoomLevelCommand(id)) {
        image.SetZoom(ZoomFromCommand(id), nullptr, false, true, true, false);
        return true;
    }
    // The four bar commands differ only in the flag they flip. A null pointer here means the id is
    // no display command, which lets OnCommand pass it to the base class.
    bool* shown = id == ID_MAIN_TOOL_BAR  ? &m_showMainBar
                  : id == ID_SUB_TOOL_BAR ? &m_showSubBar
                  : id == ID_STATUS_BAR   ? &m_showStatus
                  : id == ID_SOURCE_TAB   ? &m_showTabs
                                          : nullptr;
    if (!shown) return false;
    *shown = !*shown;
    LayoutChildren(false);
    return true;
}

bool CAnimationPlayerDlg::OnCommand(int id) {
    // The display is asked only when the player part did not take the id. Any command taken
    // refreshes the tool bar states afterwards, so the single commands need not do it.
    const bool done = OnPlayerCommand(id) || OnDisplayCommand(id);
    if (done) {
        UpdateToolBars(-1, false);
        return true;
    }
    return CFloatingWnd::OnCommand(id);
}

bool CAnimationPlayerDlg::ChooseBackgroundImage() {
    CSimpleImage picture;
    // No loader, or a picture that was not chosen or loaded, leaves the current background as it
    // is.
    if (!m_imageLoader || !picture.ChooseAndLoad(*m_imageLoader)) return false;
    const CSize size(picture.GetWidth(), picture.GetHeight());
    // The limit is tested before the buffer is made: PlayerCanvasBytes gives 0 above it, and the
    // loop below would then write into an empty vector.
    if (int64_t(size.cx) * size.cy > kMaxPlayerCanvasPixels) return false;
    std::vector<uint8_t> pixels(PlayerCanvasBytes(size));
    uint8_t* out = pixels.data();
    // Rows go from the top down with three bytes a pixel and no padding, which is the packed
    // layout FillCanvasPattern reads. out simply runs on from one row to the next.
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x, out += 3) std::copy_n(picture.GetColor(x, y), 3, out);
    m_image.SetBackgroundImage(std::move(pixels), size);
    return true;
}

void CAnimationPlayerDlg::UpdateCommandUI(CCmdUI& ui) {
    const CAnimationPlayer& player = *m_player;
    const bool view = player.GetView() != nullptr;
    const int id = int(ui.m_nID);
    // Each command gets both states in one call. The lambda returns nothing, so "return set(...)"
    // sets the states and leaves the method at once.
    const auto set = [&ui](bool enabled, bool checked) {
        ui.Enable(enabled);
        ui.SetCheck(checked ? 1 : 0);
    };
    if (const int kind = KindFromCommand(id); kind >= 0) return set(view, player.GetSourceKind() == kind);
    const int zoom = m_image.GetZoomFactor();
    switch (id) {
    // The four bar switches stay enabled without a view, since they change just the window's own
    // layout.
    case ID_MAIN_TOOL_BAR: return set(true, m_showMainBar);
    case ID_SUB_TOOL_BAR: return set(true, m_showSubBar);
    case ID_STATUS_BAR: return set(true, m_showStatus);
    case ID_SOURCE_TAB: return set(true, m_showTabs);
    case ID_TILE: return set(view, m_image.GetTiles());
    case ID_TILE_NORMAL: return set(view, m_image.GetTileKind() == CAnimationPlayerImageWnd::kTileNormal);
    case ID_TILE_DIAMOND: return set(view, m_image.GetTileKind() == CAnimationPlayerImageWnd::kTileDiamond);
    case ID_REFLECT: return set(view, player.reflectToEditor);
    case ID_RESTORE_ON_STOP: return set(view, player.restoreOnStop);
    case ID_REVERSE: return set(view, player.IsPlayingBackward());
    // Stop is enabled only during playback and never shows as checked.
    case ID_STOP: return set(view && player.IsPlaying(), false);
    case ID_PLAY: return set(view, player.IsPlayingForward());
    case ID_ORDER_FIRST_TO_LAST: return set(view, player.GetPlayOrder() == kPlayFirstToLast);
    case ID_ORDER_BACK_TO_FIRST: return set(view, player.GetPlayOrder() == kPlayFirstToLastToFirst);
    case ID_ORDER_REPEAT: return set(view, player.GetPlayOrder() == kPlayRepeat);
    case ID_SPEED_50: return set(view, player.GetSpeed() == 50);
    case ID_SPEED_100: return set(view, player.GetSpeed() == 100);
    case ID_SPEED_200: return set(view, player.GetSpeed() == 200);
    case ID_IE_GIF: return set(view, player.GetIeGifEmulation());
    case ID_FLIP_LEFT_RIGHT: return set(view, m_image.GetFlipLeftRight());
    case ID_FLIP_UP_DOWN: return set(view, m_image.GetFlipUpDown());
    case ID_BACK_WHITE: return set(view, m_image.GetBackgroundColor() == 0xFFFFFF);
    case ID_BACK_BLACK: return set(view, m_image.GetBackgroundColor() == 0);
    case ID_CENTER_LINE: return set(view, m_image.GetCenterLine());
    case ID_BACK_IMAGE_ON: return set(view, m_image.GetBackgroundImageOn());
    case ID_BACK_IMAGE_CHOOSE: return set(view, false);
    case ID_LINE_WHITE: return set(view, m_image.GetCenterLineColor() == 0xFFFFFF);
    case ID_LINE_BLACK: return set(view, m_image.GetCenterLineColor() == 0);
    case ID_LINE_RED: return set(view, m_image.GetCenterLineColor() == 0x0000FF);
    case ID_LINE_YELLOW: return set(view, m_image.GetCenterLineColor() == 0x00FFFF);
    case ID_TOOL_STEP: return set(view, m_image.GetToolId() == CAnimationPlayerImageWnd::kToolStep);
    case ID_TOOL_LOUPE: return set(view, m_image.GetToolId() == CAnimationPlayerImageWnd::kToolLoupe);
    case ID_TOOL_HAND: return set(view, m_image.GetToolId() == CAnimationPlayerImageWnd::kToolHand);
    // Needs frames as well as a view, as there would be no pages to make.
    case ID_FRAMES_TO_PAGES: return set(view && player.GetFrameCount() > 0, false);
    // Each zoom step is disabled at its end of the levels.
    case ID_ZOOM_IN: return set(view && zoom < GetMaxZoomLevel(), false);
    case ID_ZOOM_OUT: return set(view && zoom > GetMinZoomLevel(), false);
    // These act once and have no state to show, so they are never checked.
    case ID_REWIND:
    case ID_NEXT_FRAME:
    case ID_PREVIOUS_FRAME:
    case ID_TILE_COUNT:
    case ID_SPEED_RANGE:
    case ID_BACK_OTHER:
    case ID_LINE_OTHER:
    case ID_ACTUAL_SIZE: return set(view, false);
    default: break;
    }
    if (IsZoomLevelCommand(id)) return set(view, zoom == ZoomFromCommand(id));
    CFloatingWnd::UpdateCommandUI(ui);
}

// ---- Settings ----

void CAnimationPlayerDlg::ExchangeSettings(bool save) {
    // The same Exchange calls serve both directions. The locals start with the present values,
    // which a save writes out; after a load they hold what was read and are applied below the
    // early return. The flags of the player and the bars are exchanged in place.
    const CIniFile ini(kIniName);
    const char* general = "General";
    int captureZoom = m_player->GetOwnSource(3)->GetViewState().zoom;
    ini.ExchangeInt(save, general, "CaptureZoom", captureZoom);
    CFrameSource* group = m_player->GetOwnSource(4);
    // The group source may be missing; the initial zoom then stands in for its value.
    int groupZoom = group ? group->GetViewState().zoom : FrameSourceInitialZoom();
    ini.ExchangeInt(save, general, "CaptureGroupZoom", groupZoom);
    ini.ExchangeBool(save, general, "ReflectToEditWnd", m_player->reflectToEditor);
    ini.ExchangeBool(save, general, "RestoreFrameIdxOnStop", m_player->restoreOnStop);
    ini.ExchangeBool(save, general, "VisibleMainToolBar", m_showMainBar);
    ini.ExchangeBool(save, general, "VisibleSubToolBar", m_showSubBar);
    ini.ExchangeBool(save, general, "VisibleStatusBar", m_showStatus);
    ini.ExchangeBool(save, general, "VisibleSourceTab", m_showTabs);
    uint8_t kind = uint8_t(m_player->GetSourceKind());
    ini.ExchangeByte(save, general, "Source", kind);
    int speed = m_player->GetSpeed();
    ini.ExchangeInt(save, general, "Speed", speed);
    int tiles[2] = {m_image.GetTileCounts().cx, m_image.GetTileCounts().cy};
    uint32_t back = m_image.GetBackgroundColor(), line = m_image.GetCenterLineColor();
    int backValue = int(back), lineValue = int(line);
    bool tile = m_image.GetTiles(), centerLine = m_image.GetCenterLine();
    uint8_t tileKind = m_image.GetTileKind();
    // The tile counts are read here on loading but not written on saving.
    if (!save) {
        tiles[0] = ini.GetInt("TileCount", "Value0", 4);
        tiles[1] = ini.GetInt("TileCount", "Value1", 4);
    }
    ini.ExchangeInt(save, general, "BGColor", backValue);
    ini.ExchangeBool(save, general, "Tile", tile);
    ini.ExchangeByte(save, general, "TileKind", tileKind);
    ini.ExchangeBool(save, general, "VisibleCenterline", centerLine);
    ini.ExchangeInt(save, general, "Centerline", lineValue);
    LoadSavePlayOrder(save);
    // A save ends here; what follows applies loaded values and checks several of them on the way.
    if (save) return;

    // A stored zoom that is not one of the levels gives way to the initial zoom as it stands at
    // this moment, so LoadSaveInitZoomFixed has to load first for its value to count.
    const auto zoomOrInitial = [](int zoom) {
        return FindZoomLevelIndex(zoom) >= 0 ? zoom : int(FrameSourceInitialZoom());
    };
    m_player->GetOwnSource(3)->GetViewState().zoom = zoomOrInitial(captureZoom);
    if (group) group->GetViewState().zoom = zoomOrInitial(groupZoom);
    // Kind and speed go to the player together with the speed range, which is 1 to 300 when the
    // ini file has none.
    m_player->ApplyLoadedSettings(kind, speed, ini.GetInt("SpeedBar", "Value0", 1),
                                  ini.GetInt("SpeedBar", "Value1", 300));
    m_image.SetTileCounts(tiles[0], tiles[1]);
    // The mask keeps the 24 colour bits, so a stored value with a high byte still equals the plain
    // colours that UpdateCommandUI compares with.
    m_image.SetBackgroundColor(uint32_t(backValue) & 0xFFFFFF);
    m_image.SetTiles(tile);
    // A kind above the last known one becomes 0.
    m_image.SetTileKind(tileKind > CAnimationPlayerImageWnd::kTileDiamond ? 0 : tileKind);
    // Set once more after the kind, so that tiling ends up off when it was stored as off, whatever
    // SetTileKind did to it.
    if (!tile) m_image.SetTiles(false);
    m_image.SetCenterLine(centerLine);
    m_image.SetCenterLineColor(uint32_t(lineValue) & 0xFFFFFF);
    // The controls are filled after the player has its new range, speed and kind, and the layout
    // applies the four loaded bar flags.
    UpdateSpeedText();
    UpdateSourceKind();
    LayoutChildren(false);
}
