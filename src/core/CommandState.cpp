/*
 * Answers state questions by running the target's update rule on a temporary CDummyCmdUI and
 * reading back its flags. The text functions load the command's string resource on each call and
 * split it at the first line feed.
 */
#include "core/CommandState.h"

#include "core/ResourceFunctions.h"
#include "core/TextFunctions.h"

namespace {

constexpr size_t kToolTipBytes = 79;

bool RunRule(CUpdateCommandUI& target, int id, bool& checked) {
    CDummyCmdUI ui(id);
    target.UpdateCommandUI(&ui);
    checked = ui.m_checked;
    return ui.m_enabled;
}

}  // namespace

bool IsCommandEnabled(CUpdateCommandUI& target, int id) {
    bool checked = false;
    return RunRule(target, id, checked);
}

bool IsCommandChecked(CUpdateCommandUI& target, int id) {
    bool checked = false;
    // The call must stay on the left of &&, since it fills checked before that is read.
    return RunRule(target, id, checked) && checked;
}

std::string GetCommandPrompt(int id) {
    const std::string text = LoadResourceString(id);
    // Without a line feed find returns npos, and substr then takes the whole text.
    return text.substr(0, text.find('\n'));
}

std::string GetCommandDescription(int id) {
    const std::string text = LoadResourceString(id);
    const size_t lineFeed = text.find('\n');
    if (lineFeed == std::string::npos) return {};
    return lineFeed == 0 ? text : text.substr(0, lineFeed);
}

std::optional<std::string> GetCommandToolTip(int id) {
    const std::string text = LoadResourceString(id);
    const size_t lineFeed = text.find('\n');
    if (lineFeed == std::string::npos) return std::nullopt;
    // A line feed at the very end gives an empty tip, which is still a value and not nullopt.
    std::string tip = text.substr(lineFeed + 1);
    TruncateMbcs(tip, kToolTipBytes);
    return tip;
}
