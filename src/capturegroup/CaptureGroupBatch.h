#pragma once
// Batch corrections of the capture-group window: every frame of a sequence
// (group, destination, delay) or the source page of the chosen parts, each
// value given as a batch-change text. Each builds one property command.
#include <memory>

#include "capture/CBatchChangeInfo.h"

class CBaseDataPtrArray;
class CCaptureGroupCommandFrameProperty;
class CCaptureGroupCommandPartProperty;
class CCaptureGroupGroupData;
class CCaptureGroupSequenceData;

struct CaptureGroupFrameBatch {
    CBatchChangeInfo group, x, y, delay;
};

// Kind 0 with a record for every frame whose values change. A value without
// an operation is left exactly as stored (no clamping, no rounding of the
// delay to the unit). None when no value has an operation.
std::unique_ptr<CCaptureGroupCommandFrameProperty> BuildFrameBatchCommand(const CCaptureGroupSequenceData& data,
                                                                          const CaptureGroupFrameBatch& batch);

// Kind 10 (source page) for every unlocked part of the selected groups when
// the group list is active, else for the selected parts of the current group;
// a page never goes below 0. None without an operation.
std::unique_ptr<CCaptureGroupCommandPartProperty> BuildPartBatchCommand(const CCaptureGroupGroupData& data,
                                                                        bool groupListActive,
                                                                        const CBatchChangeInfo& page);

// Select children: the current element heads a group.
bool CanSelectGroupChildren(const CBaseDataPtrArray* items);
// Selects every grouped element that follows the current one, up to the first
// that is not grouped. False when nothing could be selected.
bool SelectGroupChildren(CBaseDataPtrArray& items);
