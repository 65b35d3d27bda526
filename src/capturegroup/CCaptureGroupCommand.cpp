/*
 * Gives the command families their target arrays and their refresh. The frame and group families
 * return null without a document, which callers must check, while the part family finds its group
 * by a stored index and throws when that index no longer fits. The family versions of UpdateViews
 * first mark or count their own change and then pass on to the base, which has the host update its
 * lists.
 */
#include "capturegroup/CCaptureGroupCommand.h"

#include <stdexcept>

#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"

void CCaptureGroupCommand::UpdateViews(uint8_t) {
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) host->UpdateLists();
}

CCaptureGroupGroupData* CCaptureGroupCommand::GetGroupData() { return GetCurrentCaptureGroupData(); }

CCaptureGroupSequenceData* CCaptureGroupCommand::GetSequenceData() { return GetCurrentCaptureGroupSequence(); }

CBaseDataPtrArray* CCaptureGroupCommandFrame::GetTargetArray() {
    CCaptureGroupSequenceData* data = GetSequenceData();
    return data ? &data->GetFrames() : nullptr;
}

void CCaptureGroupCommandFrame::UpdateViews(uint8_t kind) {
    // Marked before the host is called, so that nothing it shows next relies on bounds from before
    // the change.
    if (CCaptureGroupSequenceData* data = GetSequenceData()) data->MarkBoundsDirty();
    CCaptureGroupCommand::UpdateViews(kind);
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) host->UpdateSequenceSummary();
}

CBaseDataPtrArray* CCaptureGroupCommandGroup::GetTargetArray() {
    CCaptureGroupGroupData* data = GetGroupData();
    return data ? &data->GetGroups() : nullptr;
}

void CCaptureGroupCommandGroup::UpdateViews(uint8_t kind) {
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) host->AddGroupChange();
    CCaptureGroupCommand::UpdateViews(kind);
}

CCaptureGroupCommandPart::CCaptureGroupCommandPart() { TakeCurrentGroup(); }

void CCaptureGroupCommandPart::TakeCurrentGroup() {
    // Without group data the index stays as it was, -1 for a new command.
    if (const CCaptureGroupGroupData* data = GetGroupData()) m_groupIndex = data->GetGroups().GetCurrentIndex();
}

CCaptureGroupGroup& CCaptureGroupCommandPart::GetOwnGroup() const {
    const CCaptureGroupGroupData* data = GetGroupData();
    if (!data || m_groupIndex < 0 || m_groupIndex >= data->GetGroupCount())
        throw std::out_of_range("the group of a part command is gone");
    return *data->GetGroup(m_groupIndex);
}

CBaseDataPtrArray* CCaptureGroupCommandPart::GetTargetArray() { return &GetOwnGroup().GetParts(); }

void CCaptureGroupCommandPart::UpdateViews(uint8_t kind) {
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) host->AddGroupChange();
    const CCaptureGroupGroupData* data = GetGroupData();
    // The same range test as in GetOwnGroup but without the throw, so a refresh still updates the
    // lists when the group is gone.
    if (data && m_groupIndex >= 0 && m_groupIndex < data->GetGroupCount())
        data->GetGroup(m_groupIndex)->MarkThumbnailDirty();
    CCaptureGroupCommand::UpdateViews(kind);
}

void CCaptureGroupCommandPart::SelectOwnGroup() {
    // Called only for its throw: once it returns, GetGroupData is known to be non-null and the
    // index valid.
    GetOwnGroup();
    GetGroupData()->SelectGroup(m_groupIndex, false);
}
