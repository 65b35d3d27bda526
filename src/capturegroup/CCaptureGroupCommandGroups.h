#pragma once
// The commands on the group array of the current group data.
#include <cstdint>

#include "capturegroup/CCaptureGroupCommand.h"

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
    int GetAddedIndex() const { return m_index; }

private:
    int m_index = -1;
    bool m_refresh = true;
};
