#pragma once
// Switches the group data's reference point of destinations between the
// top-left corner (0) and the centre (1) of a part. Execute, undo and redo
// are one exchange of the mode; only the destination window redraws.
#include "capturegroup/CCaptureGroupCommand.h"

class CCaptureGroupCommandChangeDestPositionBase : public CCaptureGroupCommand {
public:
    explicit CCaptureGroupCommandChangeDestPositionBase(uint8_t mode) : m_mode(mode) {}

    // Refuses with "基準は変更されません。" when the mode is in force already.
    bool Execute() override;
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    int64_t GetSize() const override { return int64_t(sizeof(*this)); }
    std::string GetName() const override { return "表示先座標の基準変更"; }

private:
    void Exchange();

    uint8_t m_mode;
};
