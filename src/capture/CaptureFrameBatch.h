#pragma once
// Changes the capture frame window makes to many frames of a pattern at once:
// one delay for all frames and values interpolated between two frames.
#include <memory>

class CCaptureCommandFrameProperty;
class CCapturePattern;

// The frames' common delay in the unit, or the initial delay of a new frame
// when they differ (or there are none).
int GetCommonFrameDelay(const CCapturePattern& pattern, int unit);
// Kind 4 with one record per frame, each given the delay (in the unit, also
// remembered for new frames).
std::unique_ptr<CCaptureCommandFrameProperty> BuildDelayAllCommand(const CCapturePattern& pattern, int delay, int unit);

struct FrameInterpolation {
    int start = 0, end = 0;  // either order
    bool x = false, y = false, delay = false;
};
// Kind 0 with a record for every frame strictly between the ends; the chosen
// values run linearly from one end to the other (truncated), X and Y as
// absolute positions, the delay in the unit. None without such a frame.
std::unique_ptr<CCaptureCommandFrameProperty> BuildInterpolateCommand(const CCapturePattern& pattern,
                                                                      const FrameInterpolation& range, int unit);
