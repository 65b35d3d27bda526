/*
 * Builds commands that change many frames at once, while the pattern itself is only read. Each
 * record pairs a frame index with a new CCaptureFrame that starts as a copy of the frame's
 * attributes and then receives the changed values. Interpolation first resolves all positions to
 * absolute ones, since a relative offset means nothing between two distant frames.
 */
#include "capture/CaptureFrameBatch.h"

#include <algorithm>
#include <vector>

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureLimits.h"
#include "core/DelayUnit.h"

int GetCommonFrameDelay(const CCapturePattern& pattern, int unit) {
    const int count = pattern.GetFrameCount();
    if (count == 0) return GetDefaultDelay(unit);
    const int first = pattern.GetFrame(0)->GetDelay(unit);
    for (int i = 1; i < count; ++i)
        if (pattern.GetFrame(i)->GetDelay(unit) != first) return GetDefaultDelay(unit);
    return first;
}

std::unique_ptr<CCaptureCommandFrameProperty> BuildDelayAllCommand(const CCapturePattern& pattern, int delay,
                                                                   int unit) {
    auto command = std::make_unique<CCaptureCommandFrameProperty>(4);
    for (int i = 0; i < pattern.GetFrameCount(); ++i) {
        auto values = std::make_unique<CCaptureFrame>();
        values->CopyAttributes(*pattern.GetFrame(i));
        values->SetDelay(delay, unit, true);
        command->AddRecord(i, std::move(values));
    }
    return command;
}

namespace {

// Absolute positions of every frame, relative ones resolved in play order.
std::vector<CPoint> ResolvedPositions(const CCapturePattern& pattern) {
    std::vector<CPoint> positions;
    int32_t x = 0, y = 0;
    for (int i = 0; i < pattern.GetFrameCount(); ++i) {
        // Copies are resolved because ResolveFramePosition stores its result in the argument,
        // which would otherwise change the pattern's own frames.
        CFrameInt fx = pattern.GetFrame(i)->m_x, fy = pattern.GetFrame(i)->m_y;
        // x carries the previous frame's position: an absolute 100 followed by relative 10 and 5
        // gives 100, 110, 115.
        x = ResolveFramePosition(fx, x);
        y = ResolveFramePosition(fy, y);
        positions.emplace_back(x, y);
    }
    return positions;
}

// The cast cuts toward zero: a third of the way from 0 to 10 gives 3, and from 0 to -10 gives -3.
int Lerp(double first, double last, double t) { return int(first * (1 - t) + last * t); }

}  // namespace

std::unique_ptr<CCaptureCommandFrameProperty> BuildInterpolateCommand(const CCapturePattern& pattern,
                                                                      const FrameInterpolation& range, int unit) {
    const int low = std::min(range.start, range.end), high = std::max(range.start, range.end);
    // The index checks must come before the ends are looked up; ends 2 and 3 have no frame between
    // them and give no command.
    if (low < 0 || high >= pattern.GetFrameCount() || high - low < 2) return nullptr;
    const std::vector<CPoint> positions = ResolvedPositions(pattern);
    const CCaptureFrame& first = *pattern.GetFrame(low);
    const CCaptureFrame& last = *pattern.GetFrame(high);
    auto command = std::make_unique<CCaptureCommandFrameProperty>(0);
    for (int i = low + 1; i < high; ++i) {
        // For ends 2 and 6, frames 3, 4 and 5 get 0.25, 0.5 and 0.75.
        const double t = double(i - low) / (high - low);
        auto values = std::make_unique<CCaptureFrame>();
        values->CopyAttributes(*pattern.GetFrame(i));
        if (range.x) {
            values->m_x.SetValue(Lerp(positions[size_t(low)].x, positions[size_t(high)].x, t));
            // The value is now absolute; left relative, it would be added to the previous frame's
            // position.
            values->m_x.SetRelative(false);
        }
        if (range.y) {
            values->m_y.SetValue(Lerp(positions[size_t(low)].y, positions[size_t(high)].y, t));
            values->m_y.SetRelative(false);
        }
        if (range.delay) values->SetDelay(Lerp(first.GetDelay(unit), last.GetDelay(unit), t), unit, false);
        command->AddRecord(i, std::move(values));
    }
    return command;
}
