#pragma once
// The five tool groups: each a named list of tool commands bound to one
// command, so that one key cycles through several tools. The manager owns
// them, keeps them in "ImageTool\ToolGroup.dat" and runs the group commands.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCmdUI;

class CToolGroup {
public:
    virtual ~CToolGroup() = default;
    // The command of the current tool; -1 for an empty group. A position
    // outside the list (a damaged file's) starts again at the first tool.
    int GetCurrentTool();
    void Advance();
    void CopyFrom(const CToolGroup& group) { *this = group; }

    std::vector<uint16_t> m_tools;
    std::string m_name;
    int32_t m_position = 0;
};

class CToolGroupManager {
public:
    static constexpr int kGroupCount = 5;
    static constexpr int kFirstCommand = 33732;
    static constexpr int kLastCommand = kFirstCommand + kGroupCount - 1;
    // Chooses a tool by its command for every view.
    using ToolSelector = std::function<void(int command)>;

    CToolGroupManager();
    virtual ~CToolGroupManager() = default;

    // The file below the settings folder; false (the groups as they were) when
    // it is missing, and after a message when it is not a tool-group file.
    bool Load();
    bool Save() const;
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
    // The file's bytes; Parse reads them over the groups, false for a foreign
    // or truncated file (what was read before the damage stays).
    std::vector<uint8_t> Serialize() const;
    bool Parse(const std::vector<uint8_t>& bytes);

    // A group command: the same group again advances it, another starts it
    // where it was (or at its first tool when positions are not remembered).
    void OnGroupCommand(int command, const ToolSelector& select);
    // Enabled while a view is open, with the group's name and number.
    void UpdateGroupCommand(CCmdUI& ui, bool viewOpen) const;
    // A tool chosen through its own command: the next group command does not advance.
    void ForgetLastGroup() { m_lastGroup = -1; }

    CToolGroup& GetGroup(int index) { return m_groups[size_t(index)]; }
    const CToolGroup& GetGroup(int index) const { return m_groups[size_t(index)]; }
    bool m_rememberPosition = true;

private:
    std::array<CToolGroup, kGroupCount> m_groups;
    int m_lastGroup = -1;
};
