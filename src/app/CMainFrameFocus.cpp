// The keyboard focus of the main frame. Focus that arrives in a document
// window activates that document, so the frame never lets Qt pick a focus
// widget for it: a document the user activates takes the keyboard, and a
// control of a bar that is hidden or greyed out under the focus, or a
// frame that comes back without a focus widget, hands it to the active
// document. Tab keeps to the bar it is pressed in, as a dialog bar does.
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QToolBar>

#include "app/CChildFrame.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

bool TakesTabStop(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy() && widget.isVisible() && widget.isEnabled();
}

// The next (or previous) control of bar after focus that Tab stops at; null
// when focus is the only one.
QWidget* NextTabStop(const QToolBar& bar, QWidget& focus, bool next) {
    for (QWidget* widget = &focus;;) {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (!widget || widget == &focus) return nullptr;
        if (bar.isAncestorOf(widget) && TakesTabStop(*widget)) return widget;
    }
}

QToolBar* BarOf(QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (auto* bar = qobject_cast<QToolBar*>(widget)) return bar;
    return nullptr;
}

}  // namespace

void CMainFrame::FocusActiveView() {
    if (CRuvo2ViewWnd* window = ActiveViewWindow())
        window->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool CMainFrame::IsInDocumentWindow(const QWidget* widget) const {
    for (; widget && widget != this; widget = widget->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(widget)) return true;
    return false;
}

void CMainFrame::GiveActiveFrameTheFocus() {
    const CChildFrame* active = GetActiveFrame();
    if (active && !active->isAncestorOf(focusWidget())) FocusActiveView();
}

bool CMainFrame::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this || IsInDocumentWindow(focus)) return QMainWindow::focusNextPrevChild(next);
    // A Tab in a bar moves within it; a control that went away or greyed out
    // under the focus hands it back.
    if (QToolBar* bar = BarOf(focus); bar && focus->isVisible() && focus->isEnabled()) {
        if (QWidget* stop = NextTabStop(*bar, *focus, next))
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    FocusActiveView();
    return true;
}

// Runs before Qt gives the returning frame its focus widget back, or picks
// the first one of its chain when there is none.
void CMainFrame::OnFrameWindowActivate() {
    const QWidget* focus = focusWidget();
    const CChildFrame* active = GetActiveFrame();
    const bool otherDocument = IsInDocumentWindow(focus) && !(active && active->isAncestorOf(focus));
    if (!focus || !focus->isVisible() || otherDocument) FocusActiveView();
}
