/*
 * Computes batch corrections as property commands and extends a selection over grouped elements.
 * Both builders take the document as const, work out new values from the old ones and record only
 * what differs, so nothing changes until the caller executes the command. A null result means that
 * no operation was given, whereas a command without records means that the operations changed
 * nothing. SelectGroupChildren, in contrast, writes to the list at once.
 */
#include "capturegroup/CaptureGroupBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "core/CBaseDataPtrArray.h"
#include "core/DelayUnit.h"

namespace {

constexpr uint8_t kFramePropertyAll = 0;
constexpr uint8_t kPartPropertyPage = 10;
constexpr int kMaxFrameGroup = 65535;

bool HasOperation(const CBatchChangeInfo& value) { return value.m_operation != CBatchChangeInfo::none; }

// Truncated towards zero and clamped; the clamp comes first so that huge
// results never overflow the conversion.
int32_t ApplyClamped(const CBatchChangeInfo& value, double old, int low, int high) {
    // Drops the fraction on either side of zero: 7.9 becomes 7 and -7.9 becomes -7.
    const double result = std::trunc(value.Apply(old));
    // NaN passes through std::clamp unchanged and has no integer value, so the old value is kept,
    // brought into range.
    if (std::isnan(result)) return int32_t(std::clamp(int(old), low, high));
    return int32_t(std::clamp(result, double(low), double(high)));
}

void ApplyToCoordinate(const CBatchChangeInfo& value, CFrameInt& coordinate) {
    if (!HasOperation(value)) return;
    coordinate.SetValue(
        ApplyClamped(value, coordinate.GetValue(), -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
}

}  // namespace

std::unique_ptr<CCaptureGroupCommandFrameProperty> BuildFrameBatchCommand(const CCaptureGroupSequenceData& data,
                                                                          const CaptureGroupFrameBatch& batch) {
    if (!HasOperation(batch.group) && !HasOperation(batch.x) && !HasOperation(batch.y) && !HasOperation(batch.delay))
        return nullptr;
    const int unit = data.GetDelayUnit();
    auto command = std::make_unique<CCaptureGroupCommandFrameProperty>(kFramePropertyAll);
    // Every frame is visited, whether used or selected or not.
    for (int i = 0; i < data.GetFrameCount(); ++i) {
        const CCaptureGroupFrame& frame = *data.GetFrame(i);
        auto values = std::make_unique<CCaptureGroupFrame>();
        // Starting from the frame's own attributes makes fields without an operation compare equal
        // below, so only real changes lead to a record.
        values->CopyAttributes(frame);
        // The detour through float is exact for indices up to kMaxFrameGroup, since a float holds
        // integers up to 16777216 without loss.
        if (HasOperation(batch.group))
            values->m_groupIndex = ApplyClamped(batch.group, double(float(frame.m_groupIndex)), 0, kMaxFrameGroup);
        ApplyToCoordinate(batch.x, values->m_x);
        ApplyToCoordinate(batch.y, values->m_y);
        if (HasOperation(batch.delay)) {
            // Reading, limiting and writing back all use the sequence's delay unit, so the
            // operation applies to the number in that unit.
            values->SetDelay(ApplyClamped(batch.delay, frame.GetDelay(unit), 0, GetMaxDelay(unit)), unit, false);
        }
        if (!values->IsSameAttributes(frame)) command->AddRecord(i, std::move(values));
    }
    return command;
}

namespace {

void AddPageChange(CCaptureGroupCommandPartProperty& command, const CCaptureGroupGroup& group, int groupIndex,
                   int partIndex, const CBatchChangeInfo& page) {
    const CCaptureGroupPart& part = *group.GetPart(partIndex);
    if (part.m_lock) return;
    // INT32_MAX is exactly representable as a double, so the clamped result still fits the
    // conversion.
    const int32_t result = ApplyClamped(page, part.m_pageIndex, 0, INT32_MAX);
    if (result == part.m_pageIndex) return;
    // Only the page is filled in and the other fields keep a new part's defaults, so such a record
    // suits the page kind alone, unlike the full copies made for frames.
    auto values = std::make_unique<CCaptureGroupPart>();
    values->m_pageIndex = result;
    command.AddRecord(partIndex, groupIndex, std::move(values));
}

}  // namespace

std::unique_ptr<CCaptureGroupCommandPartProperty> BuildPartBatchCommand(const CCaptureGroupGroupData& data,
                                                                        bool groupListActive,
                                                                        const CBatchChangeInfo& page) {
    if (!HasOperation(page)) return nullptr;
    auto command = std::make_unique<CCaptureGroupCommandPartProperty>(kPartPropertyPage);
    std::vector<unsigned> selected;
    // With the group list active, all parts of each selected group are taken and the selection
    // among the parts is ignored. Otherwise a missing current group gives a command without
    // records.
    if (groupListActive) {
        data.GetGroups().GetSelectedIndices(selected);
        for (unsigned g : selected) {
            const CCaptureGroupGroup& group = *data.GetGroup(int(g));
            for (int j = 0; j < group.GetPartCount(); ++j) AddPageChange(*command, group, int(g), j, page);
        }
    } else if (const CCaptureGroupGroup* group = data.GetCurrentGroup()) {
        const int groupIndex = data.GetGroups().GetCurrentIndex();
        group->GetParts().GetSelectedIndices(selected);
        for (unsigned j : selected) AddPageChange(*command, *group, groupIndex, int(j), page);
    }
    return command;
}

bool CanSelectGroupChildren(const CBaseDataPtrArray* items) {
    // Null, an empty list and a missing current element are ruled out before IsGroupHead is asked
    // about an index.
    return items && items->GetSize() > 0 && items->GetCurrentIndex() >= 0 &&
           items->IsGroupHead(items->GetCurrentIndex());
}

bool SelectGroupChildren(CBaseDataPtrArray& items) {
    if (!CanSelectGroupChildren(&items)) return false;
    // With element 2 current, 3 and 4 grouped and 5 not, 3 and 4 become selected and the loop ends
    // at 5. The selection of the other elements is left alone.
    for (int i = items.GetCurrentIndex() + 1; i < items.GetSize() && items.IsGrouped(i); ++i)
        items.GetAt(i)->SetSelected(true);
    return true;
}
