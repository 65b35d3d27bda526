#pragma once
// The capture-group destination window (command 33823 of the capture-group
// window): "グループフレーム表示先調節" shows the current sequence frame,
// "グループパーツ表示先調節" the current group, following the capture-group
// window's mode. Its tool bar is always shown; its keys are fixed. Created
// hidden by the main frame; one instance.
#include <functional>
#include <string>

#include "capture/ui/DestDisplayCommands.h"
#include "capturegroup/CCaptureGroupFrameDestImageWnd.h"
#include "controls/CFloatingWnd.h"

class CGeneralImageWidget;
class QMenuBar;
class QToolBar;

class CCaptureGroupFrameDestDlg : public CFloatingWnd, public DestCommandIds {
public:
    enum : int {
        kTemplateId = 349,
        kMenuId = 286,
        kPartMenu = 30,
        ID_VIEW_CAPTURE_GROUP_FRAME = 33911,
        ID_PREV = 33927,
        ID_NEXT = 33928,
        ID_REMOVE_PARTS = 33981,
    };
    static constexpr const char* kIniName = "FloatWnd\\CaptureGroupFrameDest.ini";

    explicit CCaptureGroupFrameDestDlg(QWidget* parent = nullptr);
    ~CCaptureGroupFrameDestDlg() override;

    // Builds the window through the builder when there is none yet.
    static CCaptureGroupFrameDestDlg* GetInstance();
    static void SetBuilder(std::function<CCaptureGroupFrameDestDlg*()> builder);

    CCaptureGroupFrameDestImageWnd& GetImageWnd() { return m_image; }
    CGeneralImageWidget* GetPaneWidget() const { return m_pane; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    // "%s [ x%d ]" with the mode's name, while shown.
    void UpdateTitle();
    // The capture-group window changed its mode, its documents or its data.
    void OnModeChanged();

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_CAPTURE_GROUP_FRAME; }
    std::string GetKeyName() const override { return "CaptureGroupFrameDest"; }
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
    void InstallHooks();
    void Step(int step);
    bool CanStep(int step) const;
    void SetReady();

    CCaptureGroupFrameDestImageWnd m_image;
    const void* m_shownDocument = nullptr;
    CGeneralImageWidget* m_pane = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
};

// What the capture-group window does for its destination window; each does
// nothing while that window is not made.
void ToggleCaptureGroupDestWindow();
// Shows the window unless it is visible already.
void ShowCaptureGroupDestWindow();
bool IsCaptureGroupDestWindowShown();
void NotifyCaptureGroupDestWindow();
