#pragma once
// All delays of a capture-group sequence: the value the dialog starts from and
// the one frame property command that gives every frame the chosen delay.
#include <memory>

class CCaptureGroupCommandFrameProperty;
class CCaptureGroupSequenceData;

// The delay every frame shares in the sequence's unit, or the default delay
// of a new frame when they differ.
int GetSequenceCommonDelay(const CCaptureGroupSequenceData& data);
// The value is in the sequence's unit; it also becomes the default of new frames.
std::unique_ptr<CCaptureGroupCommandFrameProperty> BuildSequenceDelayAllCommand(const CCaptureGroupSequenceData& data,
                                                                                int delay);
