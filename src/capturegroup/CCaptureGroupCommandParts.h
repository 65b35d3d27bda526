#pragma once
// The commands on the parts of a group of the current group data. Each
// works on the group that was current when it was made.
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/CCaptureCommandSupport.h"
#include "capturegroup/CCaptureGroupCommand.h"
#include "undo/CSupportCustomList.h"
#include "undo/CUndoRedoCommand.h"

class CCaptureGroupCommandGroupAdd;
class CCaptureGroupPart;

// Refused with "ロックされたパーツは削除できません。" when a selected or
// current part of the current group is locked.
class CCaptureGroupCommandPartRemove : public CCaptureGroupCommandPart {
public:
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "パーツの削除"; }
    void SetUpdateViews(bool update) { m_support.SetUpdateViews(update); }
    // Undoing a paste takes out the pasted parts, locked ones too.
    void SetCheckLocks(bool check) { m_checkLocks = check; }

private:
    CCaptureCommandSupportRemove m_support;
    bool m_checkLocks = true;
};

class CCaptureGroupCommandPartCut : public CCaptureGroupCommandPart {
public:
    bool Execute() override;
    void Undo() override { m_remove->Undo(); }
    void Redo() override { m_remove->Redo(); }
    int64_t GetSize() const override { return sizeof(*this) + (m_remove ? m_remove->GetSize() : 0); }
    std::string GetName() const override { return "パーツの切り取り"; }

private:
    std::unique_ptr<CCaptureGroupCommandPartRemove> m_remove;
};

class CCaptureGroupCommandPartDrag : public CCaptureGroupCommandPart {
public:
    CCaptureGroupCommandPartDrag(int stepCount, int grabbedIndex) : m_support(stepCount, grabbedIndex) {}
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize() + m_support.GetSize(); }
    std::string GetName() const override { return "パーツの移動"; }

private:
    CCaptureCommandSupportDrag m_support;
};

class CCaptureGroupCommandPartReplicate : public CCaptureGroupCommandPart {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize(); }
    std::string GetName() const override { return "パーツの複製"; }

private:
    CCaptureCommandSupportReplicate m_support;
};

// Joins (group value not 0) or releases the part at the index, or (-1) the
// selected parts, to or from the part above, in the current group or (a
// groupIndex of 0 or more) in that group.
class CCaptureGroupCommandPartGroup : public CCaptureGroupCommandPart, public CSupportCustomListGroup {
public:
    CCaptureGroupCommandPartGroup(int index, uint8_t group, int groupIndex = -1);
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this); }
    std::string GetName() const override;
    void UpdateViews(uint8_t kind) override;
    // Cleared when a property command carries the change and refreshes.
    void SetSelectAndRefresh(bool on) { m_selectAndRefresh = on; }

    CBaseDataPtrArray* GetItemArray() override { return GetTargetArray(); }
    void RefreshAll() override { UpdateViews(0); }

private:
    int m_index;
    uint8_t m_group;
    bool m_selectAndRefresh = true;
};

// Inserts the clipboard's parts at the current part, never joined to the
// part above and shown expanded; fresh group data gets its first group.
class CCaptureGroupCommandPartPaste : public CCaptureGroupCommandPart {
public:
    CCaptureGroupCommandPartPaste();
    ~CCaptureGroupCommandPartPaste() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "パーツの貼り付け"; }

private:
    std::unique_ptr<CCaptureGroupCommandGroupAdd> m_add;
    std::unique_ptr<CCaptureGroupCommandPartRemove> m_remove;
};

// Kinds 0 to 17 (see GetName); one record per changed part holds the values
// to set, after a run the values to set back.
class CCaptureGroupCommandPartProperty : public CCaptureGroupCommandPart {
public:
    explicit CCaptureGroupCommandPartProperty(uint8_t kind);
    ~CCaptureGroupCommandPartProperty() override;
    // groupIndex -1: the command's own group. A grouping change (kind 0 only)
    // runs with the record.
    void AddRecord(int partIndex, int groupIndex, std::unique_ptr<CCaptureGroupPart> values,
                   std::unique_ptr<CCaptureGroupCommandPartGroup> grouping = nullptr);

    bool Execute() override;
    void Undo() override { Apply(1); }
    void Redo() override { Apply(2); }
    int64_t GetSize() const override;
    std::string GetName() const override;
    void SetRefresh(bool refresh) { m_refresh = refresh; }

private:
    struct CProperty {
        int partIndex;
        int groupIndex;
        std::unique_ptr<CCaptureGroupCommandPartGroup> grouping;
        std::unique_ptr<CCaptureGroupPart> part;
    };
    // mode: 0 execute, 1 undo, 2 redo.
    void Apply(int mode);

    uint8_t m_kind;
    std::vector<CProperty> m_records;
    bool m_refresh = true;
};
