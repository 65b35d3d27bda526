#pragma once
// How a window holding owner-drawn lists (or other cell editors) treats
// keys, presses and an open cell editor, the same in every such window:
// - a key stops at the open editor it was typed in (CChildEditDlg keeps it);
// - a key typed in the window's other controls (a combo, a picker, a
//   selector) goes to the active list first, then to the window's own keys;
//   a field given KeepTypedKeys keeps its keys but for the ones its own
//   function takes;
// - a press (or a file dropped) in any window of the program, outside an open
//   editor, first ends every edit, so its value goes to the element it was
//   typed for as its own step, and only then acts; a wheel ends an edit only
//   where it moves its list's rows or document: over the list holding the
//   editor, or over a widget marked through MarkWheelMovesLists; hiding the
//   window ends the edit too;
// - a command, however it is given, ends every open edit of every such
//   window before it runs, so the value is its own step on its own element;
// - only a typed character is cell text: Ctrl or Alt held makes a chord.
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class CChildEditDlg;
class CCustomListWnd;
class QKeyEvent;
class QWidget;

class CCellEditRouter : public QObject {
public:
    using KeyHandler = std::function<bool(QKeyEvent&)>;
    // What a wheel over a marked widget moves: the lists of the window
    // holding it (a document tab of that window, its list picker), or those
    // of every window (the active document's tabs, a bar's element combo).
    enum class WheelReach { window, program };

    // Watches the window and every widget in it.
    explicit CCellEditRouter(QWidget* window);
    ~CCellEditRouter() override;

    void AddList(CCustomListWnd* list);
    // An editor that no list holds (a stop list's); it answers null while closed.
    void AddEditor(std::function<CChildEditDlg*()> editor);
    // The list keys go to first; the first list added when none is given.
    void SetActiveList(std::function<CCustomListWnd*()> active) { m_activeList = std::move(active); }
    // The window's own keys, after the active list's.
    void SetWindowKeys(KeyHandler keys) { m_windowKeys = std::move(keys); }
    // A text field (a search box) whose keys stay in it except those keys takes.
    void KeepTypedKeys(QWidget* field, KeyHandler keys);

    // A key of the window: the active list, which need not hold the focus,
    // then the window's keys. True when one took it.
    bool RouteKey(QKeyEvent* event);
    // Every open editor accepts its text, unless the press was inside it.
    void EndEdits(const QObject* pressed = nullptr);
    // Every open editor of every window, accepted, unless the press was
    // inside it: asked before a command runs and before a press or a drop acts.
    static void EndEditsEverywhere(const QObject* pressed = nullptr);
    // A wheel over the widget (or a widget inside it) moves lists' rows or
    // document, so it ends their open edits first.
    static void MarkWheelMovesLists(QWidget& widget, WheelReach reach);
    // The widget's own mark, if it has one.
    static std::optional<WheelReach> MarkedWheelReach(const QWidget& widget);
    // The lists every window's router holds.
    static std::vector<CCustomListWnd*> AllLists();
    // Every open editor whose list or document a wheel over the widget moves, accepted.
    void EndEditsMovedBy(const QWidget* wheeled);

    // A character typed without Ctrl or Alt.
    static bool IsTypedText(const QKeyEvent& event);
    // The keyboard focus is in an open cell editor inside the window.
    static bool IsEditingIn(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnControlKey(QWidget* control, QKeyEvent* event);
    std::vector<CChildEditDlg*> OpenEditors() const;
    CCustomListWnd* ActiveList() const;

    QWidget* m_window;
    std::vector<CCustomListWnd*> m_lists;
    std::vector<std::function<CChildEditDlg*()>> m_editors;
    std::function<CCustomListWnd*()> m_activeList;
    KeyHandler m_windowKeys;
    std::vector<std::pair<QWidget*, KeyHandler>> m_keptFields;
};
