#pragma once
// The capture destination window "キャプチャフレーム表示先調節" (command 33823
// of the capture frame window): the current frame of the capture frame
// window's document composed at its destination, with its tool bar, menu and
// fixed keys. Created hidden by the main frame; one instance.
#include <functional>
#include <string>

#include "capture/CCaptureFrameDestImageWnd.h"
#include "capture/ui/DestDisplayCommands.h"
#include "controls/CFloatingWnd.h"

class CCaptureData;
class CCaptureSourceMarker;
class CGeneralImageWidget;
class QMenuBar;

class CCaptureFrameDestDlg : public CFloatingWnd, public DestCommandIds {
public:
    enum : int {
        kTemplateId = 317,
        kMenuId = 283,
        ID_VIEW_CAPTURE_FRAME = 32915,
        ID_PREV_FRAME = 33848,
        ID_NEXT_FRAME = 33849,
        ID_MAIN_TOOL_BAR = 33832,
        ID_SOURCE_MARKS = 34119,
    };
    static constexpr const char* kIniName = "FloatWnd\\CaptureFrameDest.ini";

    explicit CCaptureFrameDestDlg(QWidget* parent = nullptr);
    ~CCaptureFrameDestDlg() override;

    // Builds the window through the builder when there is none yet.
    static CCaptureFrameDestDlg* GetInstance();
    static void SetBuilder(std::function<CCaptureFrameDestDlg*()> builder);

    CCaptureFrameDestImageWnd& GetImageWnd() { return m_image; }
    CGeneralImageWidget* GetPaneWidget() const { return m_pane; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    void SetCaptureData(CCaptureData* data);
    // "%s [ x%d ]" with the mode's name, while shown.
    void UpdateTitle();
    // The capture frame window showed a change: the pane follows its document.
    void OnCaptureChanged(CCaptureData& data);
    bool& VisibleMainToolBar() { return m_toolBarVisible; }

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_CAPTURE_FRAME; }
    std::string GetKeyName() const override { return "CaptureFrameDest"; }
    bool IsMouseActiveByDefault() const override { return true; }
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    void OnDocumentEdited() override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetReady();

    CCaptureFrameDestImageWnd m_image;
    CGeneralImageWidget* m_pane = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    bool m_toolBarVisible = true;
};

// What the capture frame window does for its destination window and the
// take-in source marks; each does nothing while that window is not made.
void ToggleCaptureDestWindow();
// Shows the window when it is hidden; a shown window is left as it is.
void ShowCaptureDestWindow();
bool IsCaptureDestWindowShown();
void NotifyCaptureDestWindow(CCaptureData& data);
// The process-wide source marker the views' engines ask ("FrameSrcView" of
// "FloatWnd\CaptureFrame.ini" read on first use).
CCaptureSourceMarker& GetCaptureSourceMarker();
void ToggleCaptureSourceMarks();
