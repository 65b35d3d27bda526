#pragma once
// The animation player "アニメーションプレイヤ": a floating panel holding the
// player's picture, its transport and option tool bars, the speed bar, the
// source tabs and a status row (kind, frame counter, speed). It plays the
// layers, pages or palettes of the active view or the capture sources; the
// editing views hand it their transport commands and show its state for
// them. Settings: "FloatWnd\AnimationPlayer.ini".
#include <functional>
#include <memory>

#include "capture/CAnimationPlayer.h"
#include "capture/CAnimationPlayerImageWnd.h"
#include "controls/CFloatingWnd.h"
#include "view/ViewPlayerCommands.h"

class CGeneralImageWidget;
class ISimpleImageLoader;
class CQtUiPoster;
class CSuspendWatcher;
class CRuvo2Data;
class CRuvo2StatusBar;
class QMenuBar;
class QFrame;
class QScrollBar;
class QTabBar;

class CAnimationPlayerDlg : public CFloatingWnd, public IAnimationPlayerWindow, public IViewPlayerCommands {
public:
    enum : int {
        kTemplateId = 279,
        kMenuId = 277,
        ID_VIEW_PLAYER = 32946,
        ID_SOURCE_LAYER = 33682,
        ID_SOURCE_PAGE = 33683,
        ID_SOURCE_PALETTE = 33684,
        ID_SOURCE_CAPTURE = 33685,
        ID_SOURCE_GROUP = 33926,
        ID_SOURCE_ALL_SEQUENCES = 33997,
        ID_MAIN_TOOL_BAR = 33679,
        ID_SUB_TOOL_BAR = 33680,
        ID_SOURCE_TAB = 33681,
        ID_STATUS_BAR = 33702,
        ID_TILE = 33691,
        ID_TILE_NORMAL = 33774,
        ID_TILE_DIAMOND = 33775,
        ID_TILE_COUNT = 33711,
        ID_REFLECT = 33690,
        ID_RESTORE_ON_STOP = 34117,
        ID_ORDER_FIRST_TO_LAST = 33696,
        ID_ORDER_BACK_TO_FIRST = 33697,
        ID_ORDER_REPEAT = 33698,
        ID_SPEED_50 = 33714,
        ID_SPEED_100 = 33712,
        ID_SPEED_200 = 33715,
        ID_SPEED_RANGE = 33713,
        ID_IE_GIF = 33871,
        ID_FLIP_LEFT_RIGHT = 34050,
        ID_FLIP_UP_DOWN = 34051,
        ID_BACK_WHITE = 33699,
        ID_BACK_BLACK = 33700,
        ID_BACK_OTHER = 33701,
        ID_BACK_IMAGE_ON = 33785,
        ID_BACK_IMAGE_CHOOSE = 33784,
        ID_CENTER_LINE = 33689,
        ID_LINE_WHITE = 33703,
        ID_LINE_BLACK = 33716,
        ID_LINE_RED = 33717,
        ID_LINE_YELLOW = 33718,
        ID_LINE_OTHER = 33719,
        ID_TOOL_STEP = 33687,
        ID_TOOL_LOUPE = 33686,
        ID_TOOL_HAND = 33688,
        ID_FRAMES_TO_PAGES = 34114,
        ID_ZOOM_IN = 32771,
        ID_ZOOM_OUT = 32772,
        ID_ACTUAL_SIZE = 33562,
    };

    explicit CAnimationPlayerDlg(QWidget* parent = nullptr);
    ~CAnimationPlayerDlg() override;

    // The one player, for the windows that follow it.
    // Builds the player through the builder when there is none yet.
    static CAnimationPlayerDlg* GetInstance();
    // The player if it is built; what it would show or refresh waits for it.
    static CAnimationPlayerDlg* GetBuiltInstance();
    static void SetBuilder(std::function<CAnimationPlayerDlg*()> builder);
    // What opens a document made of frames (the application's).
    void SetDocumentOpener(std::function<void(const CRuvo2Data&)> opener) { m_opener = std::move(opener); }
    // The capture frame window's answer to the player's frame changes.
    void SetCaptureFollower(std::function<void()> follower) { m_follower = std::move(follower); }
    // The main frame's transport keys, tried before the panel's own; true
    // when the key ran one.
    // Reads the background image; none leaves the background a colour.
    void SetImageLoader(ISimpleImageLoader* loader) { m_imageLoader = loader; }
    void SetPlayerKeys(std::function<bool(const QKeyEvent&)> keys) { m_playerKeys = std::move(keys); }
    // "InitZoomFixed", read before the main frame exists; kept a zoom level.
    static void LoadSaveInitZoomFixed(bool save);

    CAnimationPlayer& GetPlayer() { return *m_player; }
    CAnimationPlayerImageWnd& GetImageWnd() { return m_image; }
    QScrollBar* GetSpeedBar() const { return m_speedBar; }
    QTabBar* GetSourceTabs() const { return m_tabs; }
    // The source tab shown as selected; -1 for none (kind 5).
    int GetSelectedSourceTab() const;
    QString GetStatusText(int pane) const;
    CSuspendWatcher* GetSuspendWatcher() const { return m_suspend; }
    // Applies a speed range from the dialog; refuses min >= max with a message.
    bool ApplySpeedRange(int minimum, int maximum);
    // The speed bar's scroll codes (line, page, thumb, ends).
    void OnSpeedScroll(int code, int position);
    void RefreshCaptureSource();

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_PLAYER; }
    std::string GetKeyName() const override { return "AnmPlayer"; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;
    void OnChange(const ChangeEvent& event) override;

    // ---- IAnimationPlayerWindow ----
    void RefreshCommandStates() override;
    void UpdateFrameCounter() override;
    void UpdateSpeedText() override;
    void UpdateSourceKind() override;
    void FollowPlayer() override;

    // ---- IViewPlayerCommands ----
    void RunPlayerCommand(int id) override { OnCommand(id); }
    void UpdatePlayerCommand(CCmdUI& ui) override { UpdateCommandUI(ui); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool OnPlayerCommand(int id);
    bool OnDisplayCommand(int id);
    void UpdateTitle();
    void ApplyKindImages();
    void ChooseColor(bool background);
    // The picked picture replaces the held one and turns it on; false when
    // nothing was picked or it could not be read.
    bool ChooseBackgroundImage();
    void AskTileCounts();
    void AskSpeedRange();
    void FramesToPages();

    CAnimationPlayerImageWnd m_image;
    std::unique_ptr<CQtUiPoster> m_poster;
    std::unique_ptr<CAnimationPlayer> m_player;
    CGeneralImageWidget* m_pane = nullptr;
    CSuspendWatcher* m_suspend = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_mainBar = nullptr;
    QToolBar* m_subBar = nullptr;
    QScrollBar* m_speedBar = nullptr;
    QFrame* m_upperLine = nullptr;  // 1361, above the sub tool bar's row
    QFrame* m_lowerLine = nullptr;  // 1362, above the source tabs
    QTabBar* m_tabs = nullptr;
    CRuvo2StatusBar* m_statusBar = nullptr;
    bool m_showMainBar = true, m_showSubBar = true, m_showStatus = true, m_showTabs = true;
    std::function<void(const CRuvo2Data&)> m_opener;
    std::function<void()> m_follower;
    std::function<bool(const QKeyEvent&)> m_playerKeys;
    ISimpleImageLoader* m_imageLoader = nullptr;
};
