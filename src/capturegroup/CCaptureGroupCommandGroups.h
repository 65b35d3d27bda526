#pragma once
// The commands on the group array of the current group data.
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/CCaptureCommandSupport.h"
#include "capturegroup/CCaptureGroupCommand.h"

class CCaptureGroupGroup;
class CCaptureGroupGroupData;
class CCaptureGroupCommandPartProperty;

// Appends a new empty group ("Group%02d" of the counter) and makes it the
// current and only selected group; undo takes it away and gives the number
// back, so a redo names it alike.
class CCaptureGroupCommandGroupAdd : public CCaptureGroupCommandGroup {
public:
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this); }
    std::string GetName() const override { return "グループの追加"; }
    // Cleared by the commands that run an add inside their own work.
    void SetRefresh(bool refresh) { m_refresh = refresh; }

private:
    int m_index = -1;
    bool m_refresh = true;
};

class CCaptureGroupCommandGroupRemove : public CCaptureGroupCommandGroup {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override;
    std::string GetName() const override { return "グループの削除"; }
    void SetUpdateViews(bool update) { m_support.SetUpdateViews(update); }

private:
    CCaptureCommandSupportRemove m_support;
};

// Removes the selected groups; the list has copied them first.
class CCaptureGroupCommandGroupCut : public CCaptureGroupCommandGroup {
public:
    bool Execute() override;
    void Undo() override { m_remove->Undo(); }
    void Redo() override { m_remove->Redo(); }
    int64_t GetSize() const override { return sizeof(*this) + (m_remove ? m_remove->GetSize() : 0); }
    std::string GetName() const override { return "グループの切り取り"; }

private:
    std::unique_ptr<CCaptureGroupCommandGroupRemove> m_remove;
};

class CCaptureGroupCommandGroupDrag : public CCaptureGroupCommandGroup {
public:
    CCaptureGroupCommandGroupDrag(int stepCount, int grabbedIndex) : m_support(stepCount, grabbedIndex) {}
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize() + m_support.GetSize(); }
    std::string GetName() const override { return "グループの移動"; }

private:
    CCaptureCommandSupportDrag m_support;
};

class CCaptureGroupCommandGroupReplicate : public CCaptureGroupCommandGroup {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize(); }
    std::string GetName() const override { return "グループの複製"; }

private:
    CCaptureCommandSupportReplicate m_support;
};

// After each selected group whose successor is selected or current, a group
// in between the two (see MakeMiddleGroup).
class CCaptureGroupCommandGroupMiddle : public CCaptureGroupCommandGroup {
public:
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize() + 4 * int64_t(m_inserted.size()); }
    std::string GetName() const override { return "中間グループ作成"; }

private:
    std::vector<unsigned> m_inserted;  // in insertion order
};

// Named a's name with "+": a's parts, their destinations halfway to b's
// parts of the same place, then b's parts beyond a's count.
CCaptureGroupGroup* MakeMiddleGroup(const CCaptureGroupGroup& a, const CCaptureGroupGroup& b);

// Inserts the clipboard's groups at the current group (the start without
// one), the first current and the others selected.
class CCaptureGroupCommandGroupPaste : public CCaptureGroupCommandGroup {
public:
    CCaptureGroupCommandGroupPaste();
    ~CCaptureGroupCommandGroupPaste() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "グループの貼り付け"; }

private:
    std::unique_ptr<CCaptureGroupCommandGroupRemove> m_remove;
};

// Kind 0 all properties, 1 the name. Each record names a group and holds the
// name to set (after a run, the name to set back); a part property command
// may ride along.
class CCaptureGroupCommandGroupProperty : public CCaptureGroupCommandGroup {
public:
    explicit CCaptureGroupCommandGroupProperty(uint8_t kind);
    ~CCaptureGroupCommandGroupProperty() override;
    // The group list's name cell: a kind-1 command for the group, none when
    // the text is the name it has (compared case-sensitively).
    static std::unique_ptr<CCaptureGroupCommandGroupProperty> CreateRename(const CCaptureGroupGroupData& data,
                                                                           int index, const std::string& name);
    void AddRecord(int index, std::unique_ptr<CCaptureGroupGroup> values);
    void SetSubCommand(std::unique_ptr<CCaptureGroupCommandPartProperty> command);

    bool Execute() override;
    void Undo() override { Apply(1); }
    void Redo() override { Apply(2); }
    int64_t GetSize() const override;
    std::string GetName() const override;

private:
    struct CProperty {
        int index;
        std::unique_ptr<CCaptureGroupGroup> group;
    };
    // mode: 0 execute, 1 undo, 2 redo.
    void Apply(int mode);

    uint8_t m_kind;
    std::vector<CProperty> m_records;
    std::unique_ptr<CCaptureGroupCommandPartProperty> m_sub;
};
