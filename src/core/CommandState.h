#pragma once
// Asking a window which of its commands are enabled or checked, and the
// texts a command's string resource holds for the status bar and tool tips.
#include <optional>
#include <string>

#include "platform/CCmdUI.h"

// Mixed into every floating panel and the file dialogs: the owner enables
// and checks the command named by the CCmdUI.
class CUpdateCommandUI {
public:
    virtual ~CUpdateCommandUI() = default;
    virtual void UpdateCommandUI(CCmdUI* ui) = 0;
};

// Changes nothing on screen; only records what an update rule sets.
class CDummyCmdUI : public CCmdUI {
public:
    explicit CDummyCmdUI(int id) : CCmdUI(id, 0) {}
    void Enable(bool on = true) override { m_enabled = on; }
    void SetCheck(int check = 1) override { m_checked = check != 0; }
    void SetRadio(bool) override {}
    void SetText(const std::string&) override {}
    void SetDefaultItem(bool on = true) override { m_default = on; }

    bool m_enabled = true;
    bool m_checked = false;
    bool m_default = false;
};

// The enabled state the target's rule leaves (a rule that does not touch the
// command leaves it enabled).
bool IsCommandEnabled(CUpdateCommandUI& target, int id);
// True only when the rule leaves the command both enabled and checked.
bool IsCommandChecked(CUpdateCommandUI& target, int id);

// A command's string resource holds the status-bar prompt, a line feed and
// the tool tip. The prompt is the text before the line feed (the whole text
// when there is none); empty when there is no resource.
std::string GetCommandPrompt(int id);
// What the customise dialogs say of a command: the text before the first
// line feed, the whole text when the line feed comes first, and nothing when
// there is none.
std::string GetCommandDescription(int id);
// The tool tip cut to 79 code page 932 bytes of whole characters; none when
// the resource is missing, empty or has no line feed.
std::optional<std::string> GetCommandToolTip(int id);
