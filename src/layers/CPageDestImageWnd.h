#pragma once
// The image pane of the page destination window: the edit page drawn at its
// frame destination on the animation canvas (the frame bounds grown by 64 on
// every side), optionally over the one or two pages before it, with two lines
// through the destination origin. Each view keeps its own zoom and scroll
// here (CPageDestWndInfo, dropped when the view closes). Without a view a
// placeholder tool is current and the move tool waits parked.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CColor.h"
#include "core/ScrollBarState.h"
#include "view/CGeneralImageWnd.h"

class CCmdUI;
class CImageEditor;
class CPage;
class CRuvo2Data;
class CRuvo2Palette;
class CRuvo2View;
class IUndoRedoView;

class CPageDestWndInfo {
public:
    virtual ~CPageDestWndInfo() = default;
    int zoom = 1;
    int savedZoom = 1;
    CPoint savedScroll;
    ScrollBarState hScroll;
    ScrollBarState vScroll;
};

// "General" of "FloatWnd\PageDest.ini", but the tool bar's switch.
struct PageDestSettings {
    COLORREF bgColor = 0xFFFFFF;
    bool visibleCenterline = true;
    bool visiblePrev2Page = false;
    bool visiblePrev1Page = true;
    COLORREF centerline = 0x0000FF;
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
};

// What the window's panel does for the page commands (show or hide it).
class IPageDestPanel {
public:
    virtual ~IPageDestPanel() = default;
    virtual void TogglePanel() = 0;
    // Shown when hidden.
    virtual void ShowPanel() = 0;
    virtual void UpdatePanelCommand(CCmdUI& ui) = 0;
};

class CPageDestImageWnd : public CGeneralImageWnd {
public:
    enum ToolId : int { kToolPlaceholder = 0, kToolMove = 1, kToolRoupe = 2, kToolPalm = 3 };
    // The canvas is refused beyond this many pixels (3 bytes each).
    static constexpr int64_t kMaxCanvasPixels = int64_t(1) << 26;
    static constexpr int kCanvasMargin = 64;

    CPageDestImageWnd();
    ~CPageDestImageWnd() override;

    void Attach(CRuvo2View* view);
    void Detach();
    CRuvo2View* GetView() const { return m_view; }
    CRuvo2Data* GetData() const;
    CImageEditor* GetEngine() const;
    // A closed view's state goes.
    void ForgetView(const void* view);
    CPageDestWndInfo& InfoOf(const CRuvo2View* view);
    void SetReady(bool ready);
    void SetOnZoomChanged(std::function<void()> callback) { m_onZoomChanged = std::move(callback); }
    void SetPanel(IPageDestPanel* panel) { m_panel = panel; }
    IPageDestPanel* GetPanel() const { return m_panel; }

    PageDestSettings& Settings() { return m_settings; }
    const PageDestSettings& Settings() const { return m_settings; }
    void ExchangeSettings(bool save, bool& visibleMainToolBar);

    void SelectTool(int id);
    // The user's tool: the parked one while no view is attached.
    int GetUserToolId() const;

    // ---- Drawing ----
    // The canvas rectangle in destination coordinates.
    CRect GetCanvasRect() const;
    const std::vector<uint8_t>& GetCanvas() const { return m_canvas; }
    // Empty when the canvas could be made; else why not.
    const std::string& GetCanvasError() const { return m_canvasError; }
    void ComposePages(bool render);
    void RefreshAll();
    // After the move tool changed the edit page's destination in place.
    void RefreshAfterMove();
    // The colour options changed: the back buffer is drawn again.
    void RenderFull();

    // ---- CGeneralImageWnd ----
    void SetZoomFactor(int level) override;
    int GetZoomFactor() const override { return m_info->zoom; }
    void SaveZoomState(int level, CPoint scroll) override;
    bool GetSavedZoomState(int& level, CPoint& scroll) const override;
    ScrollBarState& HScroll() override { return m_info->hScroll; }
    ScrollBarState& VScroll() override { return m_info->vScroll; }
    CSize GetImageSize() const override;
    bool HasImage() const override { return m_view != nullptr; }
    bool IsReady() const override { return m_ready; }
    void RebuildBackBuffer() override;
    void Render(bool paint) override;
    void PaintToScreen(IImagePaintTarget& target) override;
    void FreeBackBuffer() override;

private:
    bool MakeCanvas(CSize size);
    void DrawPage(const CPage& page);
    bool CopyOpaque(const uint8_t* pixels, CSize size, CPoint position, int bytesPerPixel,
                    const CRuvo2Palette* palette);
    CPoint OriginInCanvas() const;

    CRuvo2View* m_view = nullptr;
    CPageDestWndInfo* m_info = nullptr;
    CPageDestWndInfo m_detachedInfo;
    std::map<const void*, std::unique_ptr<CPageDestWndInfo>> m_infos;
    std::unique_ptr<CGeneralImageTool> m_parkedTool;
    PageDestSettings m_settings;
    std::vector<uint8_t> m_canvas;
    CSize m_canvasSize;
    CPoint m_canvasOrigin;
    std::string m_canvasError;
    bool m_ready = false;
    std::function<void()> m_onZoomChanged;
    IPageDestPanel* m_panel = nullptr;
};

// The one window the panel made; none before or after.
CPageDestImageWnd* GetPageDestImageWnd();
// The panel is built when first needed: a command that shows it builds it
// through the builder, and an update rule asks the unbuilt rule instead.
void SetPageDestWindowBuilder(std::function<CPageDestImageWnd*()> builder,
                              std::function<void(CCmdUI&)> unbuiltRule = nullptr);
CPageDestImageWnd* BuildPageDestImageWnd();
void UpdateUnbuiltPageDestCommand(CCmdUI& ui);
// The window's RefreshAll when it shows that view's document.
void RefreshPageDestWindow(const IUndoRedoView* view);
