#pragma once
// The one road of a command, whoever gives it (a menu, a bar, a key, a
// history click, a combo's pick, a repeat): first every value the user typed
// and the program has not recorded yet (an open cell editor, a colour comment
// waiting for its timer) is recorded as its own step on what it was typed
// for; then the command's rule is asked, and the command runs only when the
// rule enables it. Holders of typed values subscribe; the main frame installs
// its command router as the road of the active document's commands.
#include <functional>

class ICommandTarget;

// Records every typed value still open. Asked before a command runs, before
// a press or a drop acts, and whenever an undo list is about to record or
// move a step, whatever asked for the step.
// An end that asks again (its step runs a command) is not asked twice.
void EndOpenEdits();

// A holder of typed values, asked by EndOpenEdits while it lives.
class COpenEditsSubscription {
public:
    explicit COpenEditsSubscription(std::function<void()> end);
    ~COpenEditsSubscription();
    COpenEditsSubscription(const COpenEditsSubscription&) = delete;
    COpenEditsSubscription& operator=(const COpenEditsSubscription&) = delete;

private:
    int m_id;
};

// Runs the active document's command: the edits ended, its rule asked; true when it ran.
using CommandRoad = std::function<bool(int)>;
// Installs the road (an empty one removes it); returns the previous one.
CommandRoad SetCommandRoad(CommandRoad road);
bool HasCommandRoad();

// The command of the active document on the installed road; without one, as RunByRule on the target.
bool RunOnCommandRoad(ICommandTarget& target, int id);
// The target's own road: the open edits ended, the target's rule asked (a
// target without a rule enables what it handles), then run; true when it ran.
bool RunByRule(ICommandTarget& target, int id);
