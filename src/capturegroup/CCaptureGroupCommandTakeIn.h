#pragma once
// One part for the take-in rectangle of the active view, in front of the
// current part of the current group. Fresh group data is bound to the view's
// image and given its first group on the way, all in the one step. All parts
// of one group data come from one image: another image is refused.
#include <memory>

#include "capturegroup/CCaptureGroupCommand.h"

class CBaseData;
class CCaptureGroupCommandChangeView;
class CCaptureGroupCommandGroupAdd;

class CCaptureGroupCommandTakeIn : public CCaptureGroupCommand {
public:
    CCaptureGroupCommandTakeIn();
    ~CCaptureGroupCommandTakeIn() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "取り込み"; }
    void UpdateViews(uint8_t kind) override;
    void ForgetView(const CRuvo2View* view) override;

private:
    void Refresh();

    std::unique_ptr<CCaptureGroupCommandGroupAdd> m_add;
    std::unique_ptr<CCaptureGroupCommandChangeView> m_change;
    int m_groupIndex = -1;
    int m_partIndex = -1;
    std::unique_ptr<CBaseData> m_kept;  // while undone
};
