#include "controls/CCellEditRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <utility>

#include "controls/CChildEditDlg.h"
#include "controls/CCustomListWnd.h"
#include "core/CommandRoad.h"

namespace {

bool Within(const QObject* object, const QWidget* ancestor) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

const CChildEditDlg* EditorHolding(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (const auto* editor = dynamic_cast<const CChildEditDlg*>(widget)) return editor;
    return nullptr;
}

std::vector<CCellEditRouter*>& Routers() {
    static std::vector<CCellEditRouter*> routers;
    return routers;
}

// An accepted edit runs its own step, which may build or drop a window's router.
template <typename Work>
void ForEachRouter(Work work) {
    const std::vector<CCellEditRouter*> routers = Routers();
    for (CCellEditRouter* router : routers)
        if (std::find(Routers().begin(), Routers().end(), router) != Routers().end()) work(*router);
}

constexpr const char* kWheelReach = "wheelMovesLists";

// The widget a press reached while the open edits end for it: an editor holding it stays open.
const QObject*& PressedNow() {
    static const QObject* pressed = nullptr;
    return pressed;
}

// A press or a drop records every value still being typed (a cell edit, a
// colour comment on its timer) before it acts, as a command does.
void EndOpenEditsFor(const QObject* pressed) {
    const QObject* outer = std::exchange(PressedNow(), pressed);
    EndOpenEdits();
    PressedNow() = outer;
}

// The reach marked on the widget or the nearest widget around it in its window.
std::optional<CCellEditRouter::WheelReach> WheelReachOf(const QWidget* widget) {
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (const auto reach = CCellEditRouter::MarkedWheelReach(*widget)) return reach;
    return std::nullopt;
}

// One filter for every window of the program: a press, a double click or a
// drop ends the open edits before any widget sees it, a wheel those it moves.
class InputEndsEdits : public QObject {
public:
    // Installed last, it runs ahead of the application's other filters; every
    // widget's own filters (a tab bar's pick filter) come after those.
    static void PutFirst() {
        static QPointer<InputEndsEdits> filter;
        if (!filter) filter = new InputEndsEdits(qApp);
        qApp->installEventFilter(filter);
    }

protected:
    explicit InputEndsEdits(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: EndOpenEditsFor(watched); break;
        case QEvent::Drop: EndOpenEditsFor(nullptr); break;
        case QEvent::Wheel: {
            const auto* wheeled = static_cast<const QWidget*>(watched);
            ForEachRouter([wheeled](CCellEditRouter& router) { router.EndEditsMovedBy(wheeled); });
            break;
        }
        default: break;
        }
        return false;
    }
};

}  // namespace

CCellEditRouter::CCellEditRouter(QWidget* window) : QObject(window), m_window(window) {
    static const COpenEditsSubscription cellEdits([] { CCellEditRouter::EndEditsEverywhere(PressedNow()); });
    qApp->installEventFilter(this);
    InputEndsEdits::PutFirst();
    Routers().push_back(this);
}

CCellEditRouter::~CCellEditRouter() { std::erase(Routers(), this); }

void CCellEditRouter::EndEditsEverywhere(const QObject* pressed) {
    ForEachRouter([pressed](CCellEditRouter& router) { router.EndEdits(pressed); });
}

void CCellEditRouter::MarkWheelMovesLists(QWidget& widget, WheelReach reach) {
    widget.setProperty(kWheelReach, int(reach));
}

std::optional<CCellEditRouter::WheelReach> CCellEditRouter::MarkedWheelReach(const QWidget& widget) {
    const QVariant mark = widget.property(kWheelReach);
    return mark.isValid() ? std::optional(WheelReach(mark.toInt())) : std::nullopt;
}

std::vector<CCustomListWnd*> CCellEditRouter::AllLists() {
    std::vector<CCustomListWnd*> lists;
    for (const CCellEditRouter* router : Routers())
        lists.insert(lists.end(), router->m_lists.begin(), router->m_lists.end());
    return lists;
}

void CCellEditRouter::AddList(CCustomListWnd* list) { m_lists.push_back(list); }

void CCellEditRouter::AddEditor(std::function<CChildEditDlg*()> editor) { m_editors.push_back(std::move(editor)); }

void CCellEditRouter::KeepTypedKeys(QWidget* field, KeyHandler keys) {
    m_keptFields.emplace_back(field, std::move(keys));
}

CCustomListWnd* CCellEditRouter::ActiveList() const {
    if (m_activeList) return m_activeList();
    return m_lists.empty() ? nullptr : m_lists.front();
}

std::vector<CChildEditDlg*> CCellEditRouter::OpenEditors() const {
    std::vector<CChildEditDlg*> open;
    for (CCustomListWnd* list : m_lists)
        if (CChildEditDlg* editor = list->PopupEdit(); editor && !editor->IsEnded()) open.push_back(editor);
    for (const auto& editorOf : m_editors)
        if (CChildEditDlg* editor = editorOf(); editor && !editor->IsEnded()) open.push_back(editor);
    return open;
}

void CCellEditRouter::EndEdits(const QObject* pressed) {
    for (CChildEditDlg* editor : OpenEditors())
        // Also a press in a popup the editor opened (its text field's menu).
        if (EditorHolding(qobject_cast<const QWidget*>(pressed)) != editor) editor->EndEdit();
}

void CCellEditRouter::EndEditsMovedBy(const QWidget* wheeled) {
    const std::optional<WheelReach> reach = WheelReachOf(wheeled);
    const bool movesAll = reach == WheelReach::program || (reach == WheelReach::window && Within(wheeled, m_window));
    // The list holding an editor scrolls its rows under it.
    for (CChildEditDlg* editor : OpenEditors())
        if (movesAll || Within(wheeled, editor->parentWidget())) editor->EndEdit();
}

bool CCellEditRouter::RouteKey(QKeyEvent* event) {
    // The window's own focus widget: keys can reach a window that is not the active one.
    const QWidget* focus = m_window->focusWidget();
    for (auto& [field, keys] : m_keptFields)
        if (Within(focus, field)) return keys && keys(*event);
    CCustomListWnd* list = ActiveList();
    if (list && list->isVisible() && list->isEnabled() && list->HandleKeyEvent(event)) return true;
    return m_windowKeys && m_windowKeys(*event);
}

bool CCellEditRouter::OnControlKey(QWidget* control, QKeyEvent* event) {
    // A key is looked at once, where it starts; the lists, the editors and
    // the window itself route their own keys.
    const QWidget* focus = m_window->focusWidget();
    // The box of an editable combo stands in for it as the focus.
    const bool first = focus && (control == focus || control->focusProxy() == focus || focus->focusProxy() == control);
    if (!first || control == m_window || control->window() != m_window) return false;
    if (EditorHolding(control)) return false;
    for (const CCustomListWnd* list : m_lists)
        if (Within(control, list)) return false;
    return RouteKey(event);
}

bool CCellEditRouter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide:
        if (watched == m_window) EndEdits();
        break;
    case QEvent::KeyPress:
        if (auto* control = qobject_cast<QWidget*>(watched);
            control && OnControlKey(control, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool CCellEditRouter::IsTypedText(const QKeyEvent& event) {
    return !event.text().isEmpty() && event.text().at(0).isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool CCellEditRouter::IsEditingIn(const QWidget* window) {
    const QWidget* focus = QApplication::focusWidget();
    const CChildEditDlg* editor = EditorHolding(focus);
    return editor && !editor->IsEnded() && Within(editor, window);
}
