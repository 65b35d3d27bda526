#pragma once
// The capture frame window "キャプチャフレーム": the open capture documents in
// tabs, the pattern picker and the pattern, frame and part lists of the
// current document. It installs its documents as the capture host, so the
// take-in tool and the capture commands work on the document of its tab.
#include <functional>
#include <memory>

#include "capture/CCaptureFrameDocuments.h"
#include "controls/CFloatingWnd.h"

class CCaptureCustomListWnd;
class QComboBox;
class QFrame;
class QTabBar;

class CCaptureFrameDlg : public CFloatingWnd {
    Q_OBJECT
public:
    enum : int {
        ID_VIEW_CAPTURE_FRAME = 32915,
        ID_NEW = 33705,
        ID_TAKE_IN = 33800,
        ID_TAKE_IN_END = 33801,
        ID_UNDO = 33791,
        ID_REDO = 33792,
        ID_EDIT_UNDO = 57643,
        ID_EDIT_REDO = 57644,
        ID_SHOW_DEST = 33823,
        ID_SOURCE_MARKS = 34119,
        ID_PROPERTIES = 33798,
        ID_DELAY_ALL = 33883,
        ID_INTERPOLATE = 34046,
        ID_SYNC_PLAYER = 34118
    };
    static constexpr int kDefaultFramePaneHeight = 240;

    explicit CCaptureFrameDlg(QWidget* parent = nullptr);
    ~CCaptureFrameDlg() override;

    // The one window the main frame made; none before or after.
    static CCaptureFrameDlg* GetInstance();

    CCaptureFrameDocuments& GetDocuments() { return m_documents; }
    CCaptureData& GetCurrentData() { return m_documents.GetCurrentData(); }
    CCaptureCustomListWnd& GetList(CaptureListKind kind) const;
    QTabBar& GetTabBar() const { return *m_tabs; }
    QComboBox& GetPatternPicker() const { return *m_patternPicker; }
    // Commands the window does not run itself (the take-in tool's) go here.
    void SetCommandForward(std::function<bool(int)> forward) { m_forward = std::move(forward); }

    void ShowDocument(int index);
    // Shows the current document again: tabs, picker and lists.
    void RefreshAll();
    // The coupling with the animation player (CCaptureFrameDlgPlayer.cpp):
    // with sync on, the player shows the current frame, and the frame list
    // follows the frame the player shows.
    void SyncPlayer(bool patternChanged);
    void FollowPlayer();
    bool IsPlayerSync() const { return m_playerSync; }
    void SetPlayerSync(bool on);

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_CAPTURE_FRAME; }
    std::string GetKeyName() const override { return "CaptureFrame"; }
    bool IsMouseActiveByDefault() const override { return true; }
    void LayoutChildren(bool fromSize) override;
    void OnShowChanged(bool shown) override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

protected:
    void OnChange(const ChangeEvent& event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RefreshTabs();
    void RefreshPicker();
    void OnListChanged(CaptureListKind kind);
    // Property dialogs, all delays and interpolation (CCaptureFrameDlgProperties.cpp).
    bool OnPropertyCommand(int id);
    bool UpdatePropertyCommandUI(CCmdUI& ui);
    void ShowProperties(CaptureListKind kind);
    bool OnListDoubleClick(CaptureListKind kind, int item, int column);

    CCaptureFrameDocuments m_documents;
    ICaptureHost* m_previousHost = nullptr;
    QToolBar* m_toolBar = nullptr;
    QFrame* m_separator = nullptr;
    QTabBar* m_tabs = nullptr;
    QComboBox* m_patternPicker = nullptr;
    CCaptureCustomListWnd* m_patternList = nullptr;
    CCaptureCustomListWnd* m_frameList = nullptr;
    CCaptureCustomListWnd* m_partList = nullptr;
    std::function<bool(int)> m_forward;
    bool m_refreshQueued = false;
    bool m_playerSync = false;
    int m_playerSyncDepth = 0;
};
