/*
 * Holds two program-wide values, the list of callbacks that end open edits and the installed road,
 * both created on first use. A command goes to the installed road if there is one, otherwise to
 * RunByRule, which calls EndOpenEdits between two checks of the rule.
 */
#include "core/CommandRoad.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/CommandState.h"
#include "platform/CommandTarget.h"

namespace {

struct Holder {
    int id;
    std::function<void()> end;
};

std::vector<Holder>& Holders() {
    static std::vector<Holder> holders;
    return holders;
}

CommandRoad& Road() {
    static CommandRoad road;
    return road;
}

bool IsEnabledByRule(ICommandTarget& target, int id) {
    CDummyCmdUI ui(id);
    // A false return means the target has no rule for this id, so handling the command is enough
    // to enable it.
    if (!target.OnUpdateCommand(ui)) return target.HasCommand(id);
    return ui.m_enabled;
}

}  // namespace

void EndOpenEdits() {
    static bool ending = false;
    if (ending) return;
    // The destructor clears the flag even when an end throws; otherwise later calls would return
    // at once.
    struct Ending {
        Ending() { ending = true; }
        ~Ending() { ending = false; }
    } scope;
    // An end runs a step, which may make or drop holders.
    const std::vector<Holder> holders = Holders();
    for (const Holder& holder : holders) {
        // The loop walks a copy, so a holder dropped by an earlier end must be looked up again
        // before its callback is used. Holders added meanwhile wait for the next call.
        const auto live =
            std::find_if(Holders().begin(), Holders().end(), [&holder](const Holder& h) { return h.id == holder.id; });
        if (live != Holders().end() && holder.end) holder.end();
    }
}

COpenEditsSubscription::COpenEditsSubscription(std::function<void()> end) {
    static int next = 0;
    m_id = ++next;
    Holders().push_back({m_id, std::move(end)});
}

COpenEditsSubscription::~COpenEditsSubscription() {
    std::erase_if(Holders(), [this](const Holder& holder) { return holder.id == m_id; });
}

CommandRoad SetCommandRoad(CommandRoad road) { return std::exchange(Road(), std::move(road)); }

bool HasCommandRoad() { return bool(Road()); }

bool RunOnCommandRoad(ICommandTarget& target, int id) {
    // A copy: the command may install another road.
    if (const CommandRoad road = Road()) return road(id);
    return RunByRule(target, id);
}

bool RunByRule(ICommandTarget& target, int id) {
    // A disabled command returns here, before any open edit is recorded.
    if (!IsEnabledByRule(target, id)) return false;
    EndOpenEdits();
    // The recorded values may have changed what the rule says.
    return IsEnabledByRule(target, id) && target.OnCommand(id);
}
