#pragma once
// Command handlers and update rules of one owner (the main frame, the
// application, a document), by command id. An id without a rule of its own
// but with a handler counts as enabled.
#include <functional>
#include <map>

#include "platform/CCmdUI.h"
#include "platform/CommandTarget.h"

class CCommandRegistry : public ICommandTarget {
public:
    using Handler = std::function<void(int id)>;
    using Rule = std::function<void(CCmdUI& ui)>;

    // A later entry for an id replaces the earlier one.
    void Add(int id, Handler run, Rule update = {});
    // Every id from first to last.
    void AddRange(int first, int last, Handler run, Rule update = {});
    void Remove(int id);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool HasCommand(int id) const override;

private:
    struct Entry {
        Handler run;
        Rule update;
    };
    std::map<int, Entry> m_entries;
};
