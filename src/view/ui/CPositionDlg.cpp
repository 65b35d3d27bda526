/*
 * Runs the floating navigator panel: it joins one image window, m_image, to the pane widget that
 * shows it, and to a menu bar and tool bar when a host supplies them. AttachView() hands m_image
 * the view together with that view's record from m_infos, so zoom and scroll survive switching
 * between views. From then on OnChange() passes on the view's movements, pixel changes and
 * closing. Menu and tool bar commands arrive in OnCommand(), while UpdateCommandUI() works out
 * their enabled and checked states from the same data. The tool options live in
 * CPositionImageWnd::Settings(), and ExchangeSettings() moves them to and from the ini file.
 */
#include "view/ui/CPositionDlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "controls/CChooseColorByScrollBarDlg.h"
#include "core/CColor.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "engine/ZoomScrollBars.h"
#include "files/CFileGroupData.h"
#include "platform/CCmdUI.h"
#include "view/CGeneralImageTool.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

constexpr const char* kIniName = "FloatWnd\\Position.ini";
constexpr const char* kSection = "General";

// True for the two step commands and for the ids 32774 to 32794, each of which names a zoom level
// directly. OnCommand() tests the same id range, so the two places must change together.
bool IsZoomCommand(int id) {
    return id == CPositionDlg::ID_ZOOM_IN || id == CPositionDlg::ID_ZOOM_OUT || (id >= 32774 && id <= 32794);
}

// Serves as the starting width and height, and as the lower limit when FitFirstShow() sizes the
// panel.
constexpr int kFirstSize = 160;

}  // namespace

// The pane must exist before LayoutChildren(), which uses it without a test. The closing
// DetachView() gives the caption and tool bar their state for no view.
CPositionDlg::CPositionDlg(QWidget* parent) : CFloatingWnd(kTemplateId, parent) {
    m_pane = new CGeneralImageWidget(m_image, this);
    m_image.SetOnZoomChanged([this] { UpdateCaption(); });
    // Without a host both bar pointers stay null and the panel works without them.
    if (IFloatingWndHost* host = GetHost()) {
        m_toolBar = host->CreateToolBar(*this);
        if (m_toolBar && !AddToolBar(m_toolBar, {ID_TOOL_NORMAL, ID_TOOL_ROUPE, ID_TOOL_PALM, ID_TOOL_FREE_CURVE, 0,
                                                 ID_ZOOM_BY_RECT, ID_CLICK_TO_CENTER, ID_UPDATE_ON_DRAGGING, 0,
                                                 ID_RANGE_FRAME, ID_EDIT_LAYER_ONLY, ID_FIT_WINDOW})) {
            // A bar that could not be filled is dropped and its pointer cleared, so
            // LayoutChildren() passes over it.
            delete m_toolBar;
            m_toolBar = nullptr;
        }
        m_menuBar = host->CreateMenuBar(*this, kMenuId);
    }
    resize(kFirstSize, kFirstSize);
    SetInitialised();
    LayoutChildren(false);
    DetachView();
}

CPositionDlg::~CPositionDlg() {
    // The widget goes first: it unhooks itself from the pane.
    delete m_pane;
}

QWidget* CPositionDlg::GetPane() const { return m_pane->viewport(); }

// A record keeps its address until OnChange() erases it, which matters because AttachView() gives
// m_image a pointer to it. Asking for an unknown view creates its record.
CPositionWndInfo& CPositionDlg::InfoOf(const CRuvo2View* view) {
    std::unique_ptr<CPositionWndInfo>& info = m_infos[view];
    if (!info) info = std::make_unique<CPositionWndInfo>();
    return *info;
}

void CPositionDlg::SaveWorkGroupState(const CRuvo2View* view, CFileGroupDisplayState& state) {
    const CPositionWndInfo& info = InfoOf(view);
    state.m_zoom = info.zoom;
    state.m_scroll[0] = info.hScroll.position;
    state.m_scroll[1] = info.vScroll.position;
    state.m_savedZoom = info.savedZoom;
    state.m_savedScroll[0] = info.savedScroll.x;
    state.m_savedScroll[1] = info.savedScroll.y;
}

void CPositionDlg::LoadWorkGroupState(const CRuvo2View* view, const CFileGroupDisplayState& state) {
    CPositionWndInfo& info = InfoOf(view);
    // Only the two zooms are checked against the level table; the scroll positions are taken as
    // they come.
    info.zoom = FindZoomLevelIndex(state.m_zoom) >= 0 ? state.m_zoom : CPositionWndInfo::GetInitialZoom();
    info.hScroll.position = state.m_scroll[0];
    info.vScroll.position = state.m_scroll[1];
    info.savedZoom =
        FindZoomLevelIndex(state.m_savedZoom) >= 0 ? state.m_savedZoom : CPositionWndInfo::GetInitialZoom();
    info.savedScroll = CPoint(state.m_savedScroll[0], state.m_savedScroll[1]);
    // The shown view has to take up the changed record at once; another view gets its record when
    // AttachView() is next called for it.
    if (view == GetView()) m_image.Reattach();
}

void CPositionDlg::AttachView(CRuvo2View* view) {
    if (!view) {
        DetachView();
        return;
    }
    // Attaching comes first, since the tool bar, the caption and the first fit below all ask
    // m_image for its view or zoom.
    m_image.AttachToView(view, &InfoOf(view));
    UpdateToolBars(-1, false);
    UpdateCaption();
    FitFirstShow();
}

// The view's record stays in m_infos, so attaching the same view again brings back its zoom and
// scroll.
void CPositionDlg::DetachView() {
    m_image.DetachFromView();
    UpdateToolBars(-1, false);
    UpdateCaption();
}

void CPositionDlg::LayoutChildren(bool) {
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, m_toolBarVisible);
    // The pane takes what the bars leave. With bars 60 high in a window of 50 the height becomes 0
    // instead of -10.
    m_pane->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CPositionDlg::showEvent(QShowEvent* event) {
    CFloatingWnd::showEvent(event);
    m_image.SetReady(true);
}

void CPositionDlg::hideEvent(QHideEvent* event) {
    CFloatingWnd::hideEvent(event);
    m_image.SetReady(false);
}

void CPositionDlg::OnShowChanged(bool shown) {
    // Being switched on is not enough: a panel not yet visible stays unready here, and showEvent()
    // makes it ready later.
    m_image.SetReady(shown && isVisible());
    FitFirstShow();
}

// The whole image at the panel's zoom, the panel kept between its first size
// and half the screen; then it goes back beside the document area.
void CPositionDlg::FitFirstShow() {
    // Both AttachView() and OnShowChanged() call this, as the view and the visible window may come
    // in either order. The call that finds both does the fit, and clearing the flag makes it
    // happen once for each request.
    if (!m_fitFirstShow || !GetView() || !isVisible()) return;
    m_fitFirstShow = false;
    FitWindowToImage();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With 1920 x 1080 available the limit is 960 x 540: a fitted width of 1500 becomes 960 and
    // one of 100 becomes 160. Without a screen the fitted size itself is the limit.
    const QSize most = screen ? screen->availableGeometry().size() / 2 : size();
    // std::clamp needs a lower bound no greater than the upper one, so the inner max covers
    // screens whose half is under kFirstSize.
    resize(std::clamp(width(), kFirstSize, std::max(kFirstSize, most.width())),
           std::clamp(height(), kFirstSize, std::max(kFirstSize, most.height())));
    PlaceBesideDocumentArea();
}

// One list of calls serves both directions, because the values go by reference: save writes them,
// otherwise they are read into place.
void CPositionDlg::ExchangeSettings(bool save) {
    PositionSettings& s = CPositionImageWnd::Settings();
    const CIniFile ini(kIniName);
    ini.ExchangeBool(save, kSection, "ClickToCenter", s.clickToCenter);
    ini.ExchangeBool(save, kSection, "ZoomByRect", s.zoomByRect);
    ini.ExchangeBool(save, kSection, "VisibleMainToolBar", m_toolBarVisible);
    ini.ExchangeBool(save, kSection, "UpdateOnDragging", s.updateOnDragging);
    m_image.ExchangeSettings(save);
    if (!save) {
        // This value is read but not written back here. The cast to signed char keeps a negative
        // zoom negative where plain char is unsigned: -2 would otherwise come back as 254.
        char fixed = char(CPositionWndInfo::InitZoomFixed());
        ini.ExchangeChar(false, "InitZoomFixed", fixed);
        CPositionWndInfo::InitZoomFixed() = static_cast<signed char>(fixed);
        LayoutChildren(false);
        UpdateToolBars(-1, false);
    }
}

void CPositionDlg::UpdateCaption() {
    QString caption = QString::fromUtf8("ポジション");
    if (GetView()) {
        const int zoom = m_image.GetZoomFactor();
        // A negative factor is a reduction: -4 gives "x1/4" and 4 gives "x4".
        caption += zoom < 0 ? QString(" [ x1/%1 ]").arg(-zoom) : QString(" [ x%1 ]").arg(zoom);
    }
    setWindowTitle(caption);
}

// Does not go on to the base class, so Return and Enter toggle the actual size instead of running
// the inherited accept().
void CPositionDlg::accept() { OnCommand(ID_ACTUAL_SIZE); }

void CPositionDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
    else
        CFloatingWnd::keyPressEvent(event);
}

// Expects a tool number of the image window, not a command id; callers holding an id convert it
// first.
bool CPositionDlg::IsCurrentTool(int id) const { return m_image.GetUserToolId() == id; }

// Returns true once a command is dealt with, including one dropped for want of a view.
// toolBarState records whether the tool bar must be refreshed afterwards.
bool CPositionDlg::OnCommand(int id) {
    const bool attached = GetView() != nullptr;
    PositionSettings& s = CPositionImageWnd::Settings();
    bool toolBarState = true;
    switch (id) {
    case ID_TOOL_NORMAL:
    case ID_TOOL_ROUPE:
    case ID_TOOL_PALM:
    // The four command ids are consecutive, so their offset selects the tool: ID_TOOL_PALM is
    // 33196 - 33194 = 2 past kToolNormal. The order of the ids must match that of the tool
    // numbers.
    case ID_TOOL_FREE_CURVE: m_image.SelectTool(id - ID_TOOL_NORMAL + CPositionImageWnd::kToolNormal); break;
    case ID_ZOOM_BY_RECT: s.zoomByRect = !s.zoomByRect; break;
    case ID_CLICK_TO_CENTER: s.clickToCenter = !s.clickToCenter; break;
    case ID_UPDATE_ON_DRAGGING: s.updateOnDragging = !s.updateOnDragging; break;
    case ID_MAIN_TOOL_BAR:
        m_toolBarVisible = !m_toolBarVisible;
        LayoutChildren(false);
        break;
    default:
        toolBarState = false;
        // Without a view, commands that act on the image end here and do not reach the base class.
        if (!attached && (IsZoomCommand(id) || (id >= ID_RANGE_FRAME && id <= ID_FIT_WINDOW) || id == ID_ACTUAL_SIZE ||
                          id == ID_MARGIN_DEFAULT || id == ID_MARGIN_OTHER))
            return true;
        if (id == ID_ZOOM_IN || id == ID_ZOOM_OUT) {
            m_image.StepZoom(id == ID_ZOOM_IN ? 1 : -1, nullptr, false, false);
        } else if (id >= 32774 && id <= 32794) {
            m_image.SetZoom(ZoomFromCommand(id), nullptr, false, true, true, false);
        } else if (id == ID_ACTUAL_SIZE) {
            m_image.ToggleActualSize();
        } else if (id == ID_RANGE_FRAME) {
            m_image.SetFrameVisible(!m_image.IsFrameVisible());
            // The default branch cleared the flag, so commands that have a tool bar button set it
            // again.
            toolBarState = true;
        } else if (id == ID_EDIT_LAYER_ONLY || id == ID_VISIBLE_LAYERS) {
            m_image.SetEditLayerOnly(!m_image.IsEditLayerOnly());
            toolBarState = true;
        } else if (id == ID_FIT_WINDOW) {
            FitWindowToImage();
        } else if (id == ID_MARGIN_DEFAULT) {
            m_image.SetMarginColor(CGeneralImageWnd::DefaultMarginColor());
        } else if (id == ID_MARGIN_OTHER) {
            PickMarginColor();
        } else {
            return CFloatingWnd::OnCommand(id);
        }
    }
    if (toolBarState) UpdateToolBars(-1, false);
    return true;
}

void CPositionDlg::UpdateCommandUI(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    const bool attached = GetView() != nullptr;
    const PositionSettings& s = CPositionImageWnd::Settings();
    if (IsZoomCommand(id)) {
        const int index = FindZoomLevelIndex(m_image.GetZoomFactor());
        bool enabled = attached;
        // The ends of the level table stop the steps: index 0 cannot zoom out and the last index
        // cannot zoom in.
        if (id == ID_ZOOM_IN) enabled = enabled && index + 1 < int(kZoomTable.size());
        if (id == ID_ZOOM_OUT) enabled = enabled && index > 0;
        ui.Enable(enabled);
        if (id != ID_ZOOM_IN && id != ID_ZOOM_OUT) ui.SetCheck(ZoomFromCommand(id) == m_image.GetZoomFactor() ? 1 : 0);
        return;
    }
    switch (id) {
    case ID_TOOL_NORMAL:
    case ID_TOOL_ROUPE:
    case ID_TOOL_PALM:
    case ID_TOOL_FREE_CURVE:
        ui.Enable(attached);
        ui.SetCheck(IsCurrentTool(id - ID_TOOL_NORMAL + CPositionImageWnd::kToolNormal) ? 1 : 0);
        return;
    case ID_ZOOM_BY_RECT:
        ui.Enable(IsCurrentTool(CPositionImageWnd::kToolRoupe));
        ui.SetCheck(s.zoomByRect ? 1 : 0);
        return;
    case ID_CLICK_TO_CENTER:
        ui.Enable(attached && IsCurrentTool(CPositionImageWnd::kToolRoupe));
        ui.SetCheck(s.clickToCenter ? 1 : 0);
        return;
    case ID_UPDATE_ON_DRAGGING:
        ui.Enable(attached && IsCurrentTool(CPositionImageWnd::kToolNormal));
        ui.SetCheck(s.updateOnDragging ? 1 : 0);
        return;
    case ID_ACTUAL_SIZE: ui.Enable(attached); return;
    case ID_RANGE_FRAME:
        ui.Enable(attached);
        ui.SetCheck(m_image.IsFrameVisible() ? 1 : 0);
        return;
    case ID_EDIT_LAYER_ONLY:
    case ID_VISIBLE_LAYERS:
        ui.Enable(attached);
        // The two commands show opposite sides of one flag. With the flag false, ID_VISIBLE_LAYERS
        // compares false with false and gets the check, while ID_EDIT_LAYER_ONLY does not.
        ui.SetCheck(m_image.IsEditLayerOnly() == (id == ID_EDIT_LAYER_ONLY) ? 1 : 0);
        return;
    case ID_FIT_WINDOW: ui.Enable(attached && !isMaximized() && !isMinimized()); return;
    case ID_MAIN_TOOL_BAR:
        ui.Enable(true);
        ui.SetCheck(m_toolBarVisible ? 1 : 0);
        return;
    case ID_MARGIN_DEFAULT:
        ui.Enable(attached);
        ui.SetCheck(m_image.GetMarginColor() == CGeneralImageWnd::DefaultMarginColor() ? 1 : 0);
        return;
    case ID_MARGIN_OTHER: ui.Enable(attached); return;
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}

void CPositionDlg::FitWindowToImage() {
    CRect image(CPoint(), m_image.GetImageSize());
    // Turns the image's size into its size on the pane at the current zoom.
    m_image.ImageRectToBuffer(image);
    // The bars are hidden inside a layout hold, in the pane and in the image window's own records
    // alike, so that both agree before the client area is measured.
    m_image.PushLayoutHold(false);
    for (int bar : {SB_HORZ, SB_VERT}) m_pane->ShowScrollBar(bar, false);
    m_image.HScroll().visible = m_image.VScroll().visible = 0;
    m_image.PopLayoutHold();
    const QSize client = m_pane->viewport()->size();
    // The window grows by what the client area lacks: 200 wide with a client of 180 and an image
    // of 300 gives 320. The height follows in a second step with the viewport measured afresh, as
    // the new width may have changed the layout above it.
    resize(width() + image.Width() - client.width(), height());
    resize(width(), height() + image.Height() - m_pane->viewport()->height());
    m_image.OnSize();
}

void CPositionDlg::PickMarginColor() {
    const RGBTRIPLE current = m_image.GetMarginColor();
    CChooseColorByScrollBarDlg dialog(true, nullptr, true, this);
    // Both structures are filled in the order blue, green, red, here and on the way back.
    dialog.SetColor(CRgb{current.rgbtBlue, current.rgbtGreen, current.rgbtRed});
    if (dialog.DoModal() != QDialog::Accepted) return;
    const CRgb chosen = dialog.GetColor();
    m_image.SetMarginColor(RGBTRIPLE{chosen.blue, chosen.green, chosen.red});
}

void CPositionDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    if (event.kind == ChangeKind::viewClosed) {
        // Detaching comes before the erase, because m_image still points at the record about to be
        // destroyed.
        if (event.view == GetView()) DetachView();
        m_infos.erase(static_cast<const CRuvo2View*>(event.view));
    } else if (event.view == GetView() && GetView()) {
        if (event.kind == ChangeKind::viewRect) {
            m_image.RefreshBufferSize();
            // A zero distance means the view's rectangle has to be read anew; otherwise the
            // distance scrolled is passed on.
            if (event.scrolled == CSize())
                m_image.TrackViewRect();
            else
                m_image.OnViewScrolled(event.scrolled.cx, event.scrolled.cy);
        } else if (event.kind == ChangeKind::pixels) {
            m_image.RenderRect(event.rect.left, event.rect.top, event.rect.Width(), event.rect.Height());
        } else if (event.kind == ChangeKind::pages || event.kind == ChangeKind::palettes) {
            m_image.Reattach();
        }
    }
}

void CPositionDlg::OnDocumentEdited() {
    if (GetView()) m_image.Render(true);
}
