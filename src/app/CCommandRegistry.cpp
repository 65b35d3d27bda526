/*
 * Holds handlers and update rules in one map by id; lookups use find, so asking for an unknown id
 * adds no entry and returns false.
 */
#include "app/CCommandRegistry.h"

void CCommandRegistry::Add(int id, Handler run, Rule update) { m_entries[id] = {std::move(run), std::move(update)}; }

void CCommandRegistry::AddRange(int first, int last, Handler run, Rule update) {
    // run and update serve each id in turn, so they are copied, not moved.
    for (int id = first; id <= last; ++id) Add(id, run, update);
}

void CCommandRegistry::Remove(int id) { m_entries.erase(id); }

bool CCommandRegistry::OnCommand(int id) {
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || !found->second.run) return false;
    // A copy: the handler may replace its own entry.
    const Handler run = found->second.run;
    run(id);
    return true;
}

bool CCommandRegistry::OnUpdateCommand(CCmdUI& ui) {
    const auto found = m_entries.find(ui.m_nID);
    // False for an id without a rule lets the caller settle its state.
    if (found == m_entries.end() || !found->second.update) return false;
    found->second.update(ui);
    return true;
}

bool CCommandRegistry::HasCommand(int id) const {
    const auto found = m_entries.find(id);
    return found != m_entries.end() && found->second.run;
}
