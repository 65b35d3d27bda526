/*
 * Asks the targets that m_chain returns in order, skipping null ones; the chain is fetched anew on
 * each call, so a changed chain takes effect at once.
 */
#include "app/CCommandRouter.h"

#include "core/CommandRoad.h"

void CCommandRouter::Update(CCmdUI& ui) {
    const std::vector<ICommandTarget*> chain = m_chain();
    for (ICommandTarget* target : chain)
        if (target && target->OnUpdateCommand(ui)) return;
    // Without this flag the item keeps the state it had.
    if (!ui.m_disableIfNoHandler) return;
    bool handled = false;
    for (ICommandTarget* target : chain) handled = handled || (target && target->HasCommand(ui.m_nID));
    ui.Enable(handled);
}

bool CCommandRouter::IsEnabled(int id) { return IsCommandEnabled(*this, id); }

bool CCommandRouter::Execute(int id) {
    if (!IsEnabled(id)) return false;
    // A typed value is the user's own step, on the element it was typed for.
    EndOpenEdits();
    // Ending the edits can change the state the first check relied on.
    if (!IsEnabled(id)) return false;
    for (ICommandTarget* target : m_chain())
        if (target && target->OnCommand(id)) return true;
    return false;
}

bool CCommandRouter::HasCommand(int id) const {
    for (ICommandTarget* target : m_chain())
        if (target && target->HasCommand(id)) return true;
    return false;
}
