#pragma once
// Base of every change to a capture-group document, and the three family
// bases for commands on sequence frames, groups and group parts: which array
// each works on and how each refreshes the capture-group window afterwards.
// The documents are looked up afresh in the window at every run, undo and
// redo, never kept.
#include <cstdint>

#include "capture/CCaptureCommand.h"

class CCaptureGroupGroup;
class CCaptureGroupGroupData;
class CCaptureGroupSequenceData;

class CCaptureGroupCommand : public CCaptureCommand {
public:
    // The lists, tool bars and destination window of the capture-group
    // window; the kind is not used.
    void UpdateViews(uint8_t kind) override;

protected:
    // The window's current documents; none without a window.
    static CCaptureGroupGroupData* GetGroupData();
    static CCaptureGroupSequenceData* GetSequenceData();
};

class CCaptureGroupCommandFrame : public CCaptureGroupCommand {
public:
    CBaseDataPtrArray* GetTargetArray() override;
    // The sequence's bounds go out of date; the window shows its summary again.
    void UpdateViews(uint8_t kind) override;
};

class CCaptureGroupCommandGroup : public CCaptureGroupCommand {
public:
    CBaseDataPtrArray* GetTargetArray() override;
    // Raises the window's group-change counter.
    void UpdateViews(uint8_t kind) override;
};

class CCaptureGroupCommandPart : public CCaptureGroupCommand {
public:
    // Works on the group that is current now.
    CCaptureGroupCommandPart();
    // Throws std::out_of_range when the command's group is gone.
    CBaseDataPtrArray* GetTargetArray() override;
    // Raises the group-change counter and marks the group's thumbnail.
    void UpdateViews(uint8_t kind) override;
    // Makes the command's group the current and only selected group.
    void SelectOwnGroup();
    int GetGroupIndex() const { return m_groupIndex; }

protected:
    // Throws std::out_of_range when the command's group is gone.
    CCaptureGroupGroup& GetOwnGroup() const;
    // The group that is current now becomes the command's group (a command
    // that made one current or created one on the way).
    void TakeCurrentGroup();
    void SetGroupIndex(int index) { m_groupIndex = index; }

private:
    int m_groupIndex = -1;
};
