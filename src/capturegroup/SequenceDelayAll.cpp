/*
 * Reads and rewrites the delays of a whole capture-group sequence. One function reduces the
 * frames' delays to a single starting value; the other copies each frame, sets the delay on the
 * copy and records the copies under their frame index, so building the command leaves the sequence
 * itself unchanged.
 */
#include "capturegroup/SequenceDelayAll.h"

#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "core/DelayUnit.h"

namespace {

constexpr uint8_t kDelayKind = 5;

}  // namespace

int GetSequenceCommonDelay(const CCaptureGroupSequenceData& data) {
    const int unit = data.GetDelayUnit();
    // Frame 0 is read next, so an empty sequence has to leave here.
    if (data.GetFrameCount() == 0) return GetDefaultDelay(unit);
    const int first = data.GetFrame(0)->GetDelay(unit);
    for (int i = 1; i < data.GetFrameCount(); ++i)
        if (data.GetFrame(i)->GetDelay(unit) != first) return GetDefaultDelay(unit);
    return first;
}

std::unique_ptr<CCaptureGroupCommandFrameProperty> BuildSequenceDelayAllCommand(const CCaptureGroupSequenceData& data,
                                                                                int delay) {
    const int unit = data.GetDelayUnit();
    auto command = std::make_unique<CCaptureGroupCommandFrameProperty>(kDelayKind);
    for (int i = 0; i < data.GetFrameCount(); ++i) {
        auto values = std::make_unique<CCaptureGroupFrame>(*data.GetFrame(i));
        values->SetDelay(ClampDelayInUnit(delay, unit), unit, true);
        command->AddRecord(i, std::move(values));
    }
    return command;
}
