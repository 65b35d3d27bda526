#pragma once
// One read of a document's pixels by a dialog that stays open over the
// user's input: its owner may wrap each read (setting the tools' previews
// aside around it alone); without one the read just runs.
#include <functional>

using ReadScope = std::function<void(const std::function<void()>& read)>;

inline void RunRead(const ReadScope& scope, const std::function<void()>& read) {
    if (scope)
        scope(read);
    else
        read();
}
