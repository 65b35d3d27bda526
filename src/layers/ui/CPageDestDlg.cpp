/*
 * Runs the floating window around one CPageDestImageWnd, m_image, which holds the attached view,
 * the zoom, the current tool and the settings; the window itself keeps little beyond its bars and
 * the tool bar's visibility. Commands arrive in OnCommand, change m_image or its settings, and
 * then refresh the bars, whose checks and greying UpdateCommandUI reads back from the same state.
 * Attaching, detaching and closing a view go to m_image first and to the caption afterwards,
 * because the caption is built from what m_image reports. Showing and hiding switch m_image's
 * ready flag, which also decides whether a document edit causes a refresh.
 */
#include "layers/ui/CPageDestDlg.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>

#include "controls/CChooseColorByScrollBarDlg.h"
#include "layers/CPageDestImageTool.h"
#include "platform/CCmdUI.h"
#include "view/CGeneralImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

// The first window constructed claims this pointer and only that window clears it, so a second
// instance neither replaces nor resets it.
CPageDestDlg* g_instance = nullptr;

}  // namespace

CPageDestDlg* CPageDestDlg::GetInstance() { return g_instance; }

CPageDestDlg::CPageDestDlg(QWidget* parent) : CFloatingWnd(kTemplateId, parent) {
    m_pane = new CGeneralImageWidget(m_image, this);
    // Zoom can change inside m_image without passing through OnCommand, so the caption follows
    // this callback.
    m_image.SetOnZoomChanged([this] { UpdateCaption(); });
    // Makes the window reachable as an IPageDestPanel through m_image; the destructor takes it
    // back before the window goes.
    m_image.SetPanel(this);
    if (IFloatingWndHost* host = GetHost()) {
        m_toolBar = host->CreateToolBar(*this);
        // A tool bar that could not be filled is dropped, and later code takes a null m_toolBar to
        // mean there is none to lay out.
        if (m_toolBar &&
            !AddToolBar(m_toolBar, {ID_TOOL_MOVE, ID_TOOL_ROUPE, ID_TOOL_PALM, 0, ID_EDIT_UNIT, ID_EDIT_UNIT2, 0,
                                    ID_NUDGE_UP, ID_NUDGE_DOWN, ID_NUDGE_LEFT, ID_NUDGE_RIGHT})) {
            delete m_toolBar;
            m_toolBar = nullptr;
        }
        m_menuBar = host->CreateMenuBar(*this, kMenuId);
    }
    resize(320, 280);
    SetInitialised();
    LayoutChildren(false);
    DetachView();
    if (!g_instance) g_instance = this;
}

CPageDestDlg::~CPageDestDlg() {
    if (g_instance == this) g_instance = nullptr;
    m_image.SetPanel(nullptr);
    // The widget goes first: it unhooks itself from the pane.
    delete m_pane;
}

QWidget* CPageDestDlg::GetPane() const { return m_pane->viewport(); }

// Negative factors stand for reductions: -4 gives " [ x1/4 ]", while 3 gives " [ x3 ]". Without a
// view the title stays bare.
void CPageDestDlg::UpdateCaption() {
    QString caption = QString::fromUtf8("ページフレーム表示先調節");
    if (GetView()) {
        const int zoom = m_image.GetZoomFactor();
        caption += zoom < 0 ? QString(" [ x1/%1 ]").arg(-zoom) : QString(" [ x%1 ]").arg(zoom);
    }
    setWindowTitle(caption);
}

// A null view counts as a detach. The bars are refreshed after the image has its new view, since
// their state is read from it.
void CPageDestDlg::AttachView(CRuvo2View* view) {
    if (!view) return DetachView();
    m_image.Attach(view);
    UpdateToolBars(-1, false);
    UpdateCaption();
}

void CPageDestDlg::DetachView() {
    m_image.Detach();
    UpdateToolBars(-1, false);
    UpdateCaption();
}

void CPageDestDlg::LayoutChildren(bool) {
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, m_toolBarVisible);
    // The pane takes the height left under the bars; the max keeps it at zero when the window is
    // shorter than they are.
    m_pane->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CPageDestDlg::ExchangeSettings(bool save) {
    m_image.ExchangeSettings(save, m_toolBarVisible);
    // Only loading can change m_toolBarVisible and the options, so saving skips the new layout and
    // the bar refresh.
    if (save) return;
    LayoutChildren(false);
    UpdateToolBars(-1, false);
}

void CPageDestDlg::showEvent(QShowEvent* event) {
    CFloatingWnd::showEvent(event);
    m_image.SetReady(true);
}

void CPageDestDlg::hideEvent(QHideEvent* event) {
    CFloatingWnd::hideEvent(event);
    m_image.SetReady(false);
}

// Being reported as shown is not enough: the image becomes ready only if Qt also has the widget
// visible.
void CPageDestDlg::OnShowChanged(bool shown) { m_image.SetReady(shown && isVisible()); }

void CPageDestDlg::OnDocumentEdited() {
    if (GetView() && m_image.IsReady()) m_image.RefreshAll();
}

void CPageDestDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    // m_image drops what it holds for the closed view, attached or not. The caption is rebuilt
    // only when no view remains, to lose its zoom text.
    if (event.kind == ChangeKind::viewClosed) {
        m_image.ForgetView(event.view);
        if (!GetView()) UpdateCaption();
    }
}

// Does not call the base accept: Enter, sent here by keyPressEvent, switches between actual size
// and the other zoom.
void CPageDestDlg::accept() { m_image.ToggleActualSize(); }

void CPageDestDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
    else
        CFloatingWnd::keyPressEvent(event);
}

// ---- Commands ----

bool CPageDestDlg::PickColor(COLORREF& color) {
    CChooseColorByScrollBarDlg dialog(true, nullptr, false, this);
    // A COLORREF keeps red in its low byte and blue in bits 16 to 23, so the bytes go in as blue,
    // green, red. RGB() packs them back: 0x0000FF enters as 0, 0, 255 and comes back unchanged. On
    // cancel the caller's colour is left as it was.
    dialog.SetColor(CRgb{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
    if (dialog.DoModal() != QDialog::Accepted) return false;
    const CRgb chosen = dialog.GetColor();
    color = RGB(chosen.red, chosen.green, chosen.blue);
    return true;
}

void CPageDestDlg::SetBackground(COLORREF color) {
    m_image.Settings().bgColor = color;
    m_image.RenderFull();
}

void CPageDestDlg::SetCenterline(COLORREF color) {
    m_image.Settings().centerline = color;
    // A hidden line has nothing to redraw; the stored colour is used once ID_CENTERLINE turns it
    // on.
    if (m_image.Settings().visibleCenterline) m_image.RenderFull();
}

bool CPageDestDlg::OnCommand(int id) {
    PageDestSettings& s = m_image.Settings();
    CRuvo2View* view = GetView();
    // The first switch only sorts ids: the tool bar toggle works without a view, the listed ids
    // fall through to the second switch, and the rest go to the base unless they are zoom levels.
    // A new command therefore needs a case in both switches.
    switch (id) {
    case ID_MAIN_TOOL_BAR:
        m_toolBarVisible = !m_toolBarVisible;
        LayoutChildren(false);
        UpdateToolBars(-1, false);
        return true;
    case ID_TOOL_MOVE:
    case ID_TOOL_ROUPE:
    case ID_TOOL_PALM:
    case ID_EDIT_UNIT:
    case ID_EDIT_UNIT2:
    case ID_PREV2:
    case ID_PREV1:
    case ID_BG_WHITE:
    case ID_BG_BLACK:
    case ID_BG_OTHER:
    case ID_CENTERLINE:
    case ID_LINE_WHITE:
    case ID_LINE_BLACK:
    case ID_LINE_RED:
    case ID_LINE_YELLOW:
    case ID_LINE_OTHER:
    case ID_NUDGE_UP:
    case ID_NUDGE_DOWN:
    case ID_NUDGE_LEFT:
    case ID_NUDGE_RIGHT:
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_ACTUAL_SIZE: break;
    default:
        if (!IsZoomLevelCommand(id)) return CFloatingWnd::OnCommand(id);
    }
    // The window's own commands count as handled even without a view, so they are not passed on to
    // the base.
    if (!view) return true;
    COLORREF color = 0;
    switch (id) {
    case ID_TOOL_MOVE: m_image.SelectTool(CPageDestImageWnd::kToolMove); break;
    case ID_TOOL_ROUPE: m_image.SelectTool(CPageDestImageWnd::kToolRoupe); break;
    case ID_TOOL_PALM: m_image.SelectTool(CPageDestImageWnd::kToolPalm); break;
    case ID_EDIT_UNIT:
        // The two edit units exclude each other, yet both may be off. With unit 2 on, this command
        // leaves only unit 1 on; choosing it again turns both off. The other unit is cleared
        // before the toggle.
        s.enableEditUnit2 = false;
        s.enableEditUnit = !s.enableEditUnit;
        break;
    case ID_EDIT_UNIT2:
        s.enableEditUnit = false;
        s.enableEditUnit2 = !s.enableEditUnit2;
        break;
    case ID_PREV2:
    case ID_PREV1:
        (id == ID_PREV2 ? s.visiblePrev2Page : s.visiblePrev1Page) ^= true;
        // Switching a previous page needs RefreshAll, whereas the colour and centre-line options
        // get by with RenderFull.
        m_image.RefreshAll();
        break;
    case ID_BG_WHITE: SetBackground(0xFFFFFF); break;
    case ID_BG_BLACK: SetBackground(0x000000); break;
    case ID_BG_OTHER:
        color = s.bgColor;
        if (PickColor(color)) SetBackground(color);
        break;
    case ID_CENTERLINE:
        s.visibleCenterline = !s.visibleCenterline;
        m_image.RenderFull();
        break;
    case ID_LINE_WHITE: SetCenterline(0xFFFFFF); break;
    case ID_LINE_BLACK: SetCenterline(0x000000); break;
    // COLORREF order is blue, green, red from the high byte, so 0x0000FF is red and 0x00FFFF, red
    // plus green, is yellow.
    case ID_LINE_RED: SetCenterline(0x0000FF); break;
    case ID_LINE_YELLOW: SetCenterline(0x00FFFF); break;
    case ID_LINE_OTHER:
        color = s.centerline;
        if (PickColor(color)) SetCenterline(color);
        break;
    case ID_NUDGE_UP: NudgeEditPageDest(*view, 0, -1); break;
    case ID_NUDGE_DOWN: NudgeEditPageDest(*view, 0, 1); break;
    case ID_NUDGE_LEFT: NudgeEditPageDest(*view, -1, 0); break;
    case ID_NUDGE_RIGHT: NudgeEditPageDest(*view, 1, 0); break;
    case ID_ZOOM_IN: m_image.StepZoom(1, nullptr, false, false); break;
    case ID_ZOOM_OUT: m_image.StepZoom(-1, nullptr, false, false); break;
    case ID_ACTUAL_SIZE: m_image.ToggleActualSize(); break;
    // Only zoom-level ids get this far, because the first switch sent other unlisted ids to the
    // base.
    default: m_image.SetZoom(ZoomFromCommand(id), nullptr, false, true, true, false); break;
    }
    UpdateToolBars(-1, false);
    return true;
}

void CPageDestDlg::UpdateCommandUI(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    const bool attached = GetView() != nullptr;
    const PageDestSettings& s = m_image.Settings();
    // For commands that carry a check mark: greyed without a view, but the check still shows the
    // stored setting.
    auto state = [&](bool checked) {
        ui.Enable(attached);
        ui.SetCheck(checked ? 1 : 0);
    };
    if (IsZoomLevelCommand(id)) return state(ZoomFromCommand(id) == m_image.GetZoomFactor());
    switch (id) {
    case ID_TOOL_MOVE: return state(m_image.GetUserToolId() == CPageDestImageWnd::kToolMove);
    case ID_TOOL_ROUPE: return state(m_image.GetUserToolId() == CPageDestImageWnd::kToolRoupe);
    case ID_TOOL_PALM: return state(m_image.GetUserToolId() == CPageDestImageWnd::kToolPalm);
    case ID_EDIT_UNIT: return state(s.enableEditUnit);
    case ID_EDIT_UNIT2: return state(s.enableEditUnit2);
    case ID_PREV2: return state(s.visiblePrev2Page);
    case ID_PREV1: return state(s.visiblePrev1Page);
    // The check compares colours, not the command last used: white picked through the colour
    // dialog checks this item too, and a colour that is neither white nor black checks neither.
    case ID_BG_WHITE: return state(s.bgColor == 0xFFFFFF);
    case ID_BG_BLACK: return state(s.bgColor == 0x000000);
    case ID_CENTERLINE: return state(s.visibleCenterline);
    case ID_LINE_WHITE: return state(s.centerline == 0xFFFFFF);
    case ID_LINE_BLACK: return state(s.centerline == 0x000000);
    case ID_LINE_RED: return state(s.centerline == 0x0000FF);
    case ID_LINE_YELLOW: return state(s.centerline == 0x00FFFF);
    case ID_BG_OTHER:
    case ID_LINE_OTHER:
    case ID_NUDGE_UP:
    case ID_NUDGE_DOWN:
    case ID_NUDGE_LEFT:
    case ID_NUDGE_RIGHT:
    case ID_ACTUAL_SIZE: ui.Enable(attached); return;
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT: {
        const int zoom = m_image.GetZoomFactor();
        // The buttons grey at the ends of the range -32 to 32: at 32 only zooming out stays
        // enabled, at -32 only zooming in.
        ui.Enable(attached && (id == ID_ZOOM_IN ? zoom < 32 : zoom > -32));
        return;
    }
    case ID_MAIN_TOOL_BAR:
        ui.Enable(true);
        ui.SetCheck(m_toolBarVisible ? 1 : 0);
        return;
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}
