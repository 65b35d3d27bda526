#include "controls/CFloatingWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "core/CIniFile.h"
#include "core/FloatingSnap.h"
#include "platform/CCmdUI.h"

namespace {

std::vector<CFloatingWnd*>& Panels() {
    static std::vector<CFloatingWnd*> panels;
    return panels;
}

std::string& PlacementFileName() {
    static std::string name = "Window.ini";
    return name;
}

CRect (*g_documentArea)() = nullptr;

constexpr uint32_t kShowNormal = 1, kShowMinimized = 2;

CRect ToRect(const QRect& r) { return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }

std::vector<CRect> ScreenRects() {
    std::vector<CRect> rects;
    if (QScreen* primary = QGuiApplication::primaryScreen()) rects.push_back(ToRect(primary->geometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) rects.push_back(ToRect(screen->geometry()));
    return rects;
}

std::string Section(const CFloatingWnd& panel) { return "Dialog\\" + panel.GetKeyName(); }

}  // namespace

CFloatingWnd::CFloatingWnd(unsigned templateId, QWidget* parent) : QDialog(parent, Qt::Tool), m_templateId(templateId) {
    setModal(false);
    Panels().push_back(this);
}

CFloatingWnd::~CFloatingWnd() {
    auto& panels = Panels();
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

const std::vector<CFloatingWnd*>& CFloatingWnd::GetPanels() { return Panels(); }
void CFloatingWnd::SetPlacementFileName(const std::string& name) { PlacementFileName() = name; }
const std::string& CFloatingWnd::GetPlacementFileName() { return PlacementFileName(); }
void CFloatingWnd::SetDocumentAreaLookup(CRect (*lookup)()) { g_documentArea = lookup; }

// ---- Showing ----

void CFloatingWnd::ShowFloatingWindow(bool show, bool toggle) {
    if (toggle) show = !m_visibleWindow;
    if (show == m_visibleWindow) return;
    m_visibleWindow = show;
    ApplyOnScreen(IsOnScreen());
    OnShowChanged(show);
}

void CFloatingWnd::SetShown(bool shown) {
    if (shown == m_shown) return;
    const bool before = IsOnScreen();
    m_shown = shown;
    if (IsOnScreen() == before) return;
    ApplyOnScreen(IsOnScreen());
    OnShowChanged(IsOnScreen());
}

void CFloatingWnd::ApplyOnScreen(bool onScreen) {
    if (!onScreen) {
        hide();
        return;
    }
    // Shown without taking the keyboard from the document.
    setAttribute(Qt::WA_ShowWithoutActivating, !m_mouseActive);
    show();
    raise();
}

void CFloatingWnd::SetTopMost(bool topMost) {
    m_topMost = topMost;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == topMost) return;
    const bool wasVisible = isVisible();
    const QPoint position = pos();
    // Changing the flag takes the window off screen; it comes back where it was.
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    move(position);
    if (wasVisible) show();
}

void CFloatingWnd::closeEvent(QCloseEvent* event) {
    event->ignore();
    ShowFloatingWindow(false, false);
}

// ---- Commands ----

bool CFloatingWnd::OnPanelCommand(int id) {
    switch (id) {
    case ID_TOPMOST: SetTopMost(!m_topMost); return true;
    case ID_AUTO_HIDE: m_autoHide = !m_autoHide; return true;
    case ID_MOUSE_ACTIVE: m_mouseActive = !m_mouseActive; return true;
    case ID_HIDE_WINDOW: reject(); return true;
    default: return false;
    }
}

void CFloatingWnd::UpdateCommandUI(CCmdUI& ui) {
    switch (ui.m_nID) {
    case ID_TOPMOST:
        ui.Enable(true);
        ui.SetCheck(m_topMost ? 1 : 0);
        break;
    case ID_AUTO_HIDE:
        ui.Enable(true);
        ui.SetCheck(m_autoHide ? 1 : 0);
        break;
    case ID_MOUSE_ACTIVE:
        ui.Enable(true);
        ui.SetCheck(m_mouseActive ? 1 : 0);
        break;
    case ID_HIDE_WINDOW: ui.Enable(true); break;
    default: ui.Enable(false); break;
    }
}

void CFloatingWnd::UpdateViewCommand(CCmdUI& ui) const {
    ui.SetCheck(m_visibleWindow ? 1 : 0);
    ui.Enable(m_shown);
}

// ---- Notifications ----

void CFloatingWnd::OnChange(const ChangeEvent& event) {
    switch (event.kind) {
    case ChangeKind::viewActivated:
        // A view publishes itself as its identity.
        m_attachedView = event.view;
        AttachView(const_cast<CRuvo2View*>(static_cast<const CRuvo2View*>(event.view)));
        break;
    case ChangeKind::viewClosed:
        if (event.view && event.view == m_attachedView) {
            m_attachedView = nullptr;
            DetachView();
        }
        break;
    case ChangeKind::documentEdited: OnDocumentEdited(); break;
    default: break;
    }
}

// ---- Layout and snapping ----

void CFloatingWnd::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_initialised) LayoutChildren(true);
    m_lastGeometry = QRect(pos(), size());
}

// Only a window system that lets the program place its windows (X11) gets
// the dragged panel stuck to the edges; elsewhere it goes where it is put.
void CFloatingWnd::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    const QRect now(pos(), size());
    const QRect before = m_lastGeometry;
    m_lastGeometry = now;
    if (m_snapping || QGuiApplication::platformName() != "xcb" || !isVisible() || before.isNull()) return;
    FloatingSnapRequest request;
    request.current = ToRect(before);
    request.proposed = ToRect(now);
    request.shiftHeld = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    if (QScreen* primary = QGuiApplication::primaryScreen()) request.screenWidth = primary->geometry().width();
    if (g_documentArea) request.documentArea = g_documentArea();
    for (CFloatingWnd* panel : Panels())
        if (panel != this && panel->IsOnScreen() && panel->isVisible())
            request.panels.push_back(ToRect(panel->frameGeometry()));
    const CPoint snapped = SnapFloatingWindow(request);
    if (snapped.x == now.x() && snapped.y == now.y()) return;
    m_snapping = true;
    move(snapped.x, snapped.y);
    m_snapping = false;
}

// ---- Settings ----

void CFloatingWnd::SaveWindowSettings() {
    const CIniFile ini(PlacementFileName());
    const std::string section = Section(*this);
    WindowPlacement placement;
    placement.showCmd = isMinimized() ? kShowMinimized : kShowNormal;
    const QRect normal(pos(), size());
    placement.normal[0] = normal.left();
    placement.normal[1] = normal.top();
    placement.normal[2] = normal.left() + normal.width();
    placement.normal[3] = normal.top() + normal.height();
    ini.WriteStruct(section, "WindowPlacement", &placement, sizeof(placement));
    ini.WriteBool(section, "VisibleWindow", m_visibleWindow);
    ini.WriteBool(section, "WindowTopMost", m_topMost);
    ini.WriteBool(section, "AutoHide", m_autoHide);
    ini.WriteBool(section, "MouseActive", m_mouseActive);
}

void CFloatingWnd::LoadWindowSettings() {
    const CIniFile ini(PlacementFileName());
    const std::string section = Section(*this);
    m_mouseActive = IsMouseActiveByDefault();
    bool visible = IsVisibleByDefault();
    WindowPlacement placement;
    if (ini.GetStruct(section, "WindowPlacement", &placement, sizeof(placement)) &&
        placement.length == sizeof(placement)) {
        visible = ini.GetBool(section, "VisibleWindow", visible);
        SetTopMost(ini.GetBool(section, "WindowTopMost", false));
        m_autoHide = ini.GetBool(section, "AutoHide", false);
        m_mouseActive = ini.GetBool(section, "MouseActive", m_mouseActive);
        CRect normal(placement.normal[0], placement.normal[1], placement.normal[2], placement.normal[3]);
        if (!RestoresWindowSize()) normal = CRect(normal.TopLeft(), CSize(width(), height()));
        if (normal.Width() <= 0 || normal.Height() <= 0) normal = CRect(normal.TopLeft(), CSize(width(), height()));
        // A panel last seen on a screen that is gone comes back where it can be reached.
        normal = MoveOntoScreens(normal, ScreenRects());
        resize(normal.Width(), normal.Height());
        m_snapping = true;
        move(normal.left, normal.top);
        m_snapping = false;
    }
    if (visible) ShowFloatingWindow(true, false);
}

// ---- Iterator ----

bool CFloatingWndIterator::HasNext() const { return m_position < int(Panels().size()); }

CFloatingWnd* CFloatingWndIterator::Next() { return Panels()[m_position++]; }
