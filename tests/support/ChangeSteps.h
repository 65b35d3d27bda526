#pragma once
// The change notifications of editing steps as a panel sees them. A step's
// own notifications come last: layers, pixels, documentEdited. Before them
// the engine may publish the pixels it redrew on the way (the navigator's
// live feed), and nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "core/ChangeNotifications.h"

namespace changesteps {

// The events split after each documentEdited; view rectangles are dropped.
inline std::vector<std::vector<ChangeEvent>> SplitSteps(const std::vector<ChangeEvent>& events) {
    std::vector<std::vector<ChangeEvent>> steps(1);
    for (const ChangeEvent& event : events) {
        if (event.kind == ChangeKind::viewRect) continue;
        steps.back().push_back(event);
        if (event.kind == ChangeKind::documentEdited) steps.emplace_back();
    }
    if (steps.back().empty()) steps.pop_back();
    return steps;
}

inline void ExpectDrawStep(const std::vector<ChangeEvent>& step, const CRuvo2Data* data, const CRect& rect) {
    ASSERT_GE(step.size(), 3u);
    const size_t own = step.size() - 3;
    for (size_t i = 0; i < own; ++i) EXPECT_EQ(step[i].kind, ChangeKind::pixels) << i;
    EXPECT_EQ(step[own].kind, ChangeKind::layers);
    EXPECT_EQ(step[own].scope, ChangeScope::edit);
    EXPECT_EQ(step[own + 1].kind, ChangeKind::pixels);
    EXPECT_EQ(step[own + 1].rect, rect);
    EXPECT_EQ(step[own + 2].kind, ChangeKind::documentEdited);
    for (const ChangeEvent& event : step) EXPECT_EQ(event.data, data);
}

}  // namespace changesteps
