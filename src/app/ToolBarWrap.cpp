/*
 * Finds a wrapping by bisecting the width, asking the bar to wrap and measure at trial widths. The
 * bar itself holds the state, so the last Wrap before returning decides how its buttons stay.
 */
#include "app/ToolBarWrap.h"

WrapSize SizeToolBarByWidth(IToolBarWrapper& bar, int length) {
    const int target = bar.Wrap(length);
    if (bar.Wrap(0) != target) {
        // Here low gives more rows than target and high gives target. If target starts at width
        // 57, the loop ends with low 56 and high 57, and high is taken.
        int low = 0, high = length;
        for (;;) {
            const int middle = (low + high) / 2;
            if (low == middle) {
                bar.Wrap(high);
                break;
            }
            // Fewer pixels never give fewer rows.
            if (bar.Wrap(middle) > target)
                low = middle;
            else
                high = middle;
        }
    }
    bar.Wrap(bar.Measure().cx);
    return bar.Measure();
}

WrapSize SizeToolBarByHeight(IToolBarWrapper& bar, int height) {
    bar.Wrap(0);
    WrapSize smallest = bar.Measure();
    bar.Wrap(kWrapUnlimited);
    WrapSize largest = bar.Measure();
    while (smallest.cx < largest.cx) {
        bar.Wrap((smallest.cx + largest.cx) / 2);
        const WrapSize measured = bar.Measure();
        // Too tall means too narrow, so the lower bound rises.
        if (height < measured.cy) {
            if (measured == smallest) {
                bar.Wrap(largest.cx);
                break;
            }
            smallest = measured;
        } else if (height > measured.cy) {
            // The middle wraps as the widest wrapping: nothing between is left.
            if (measured == largest) break;
            largest = measured;
        } else {
            break;
        }
    }
    return bar.Measure();
}
