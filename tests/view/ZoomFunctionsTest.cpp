// The zoom levels' list texts and the fixed-zoom commands.
#include <gtest/gtest.h>

#include "engine/ZoomScrollBars.h"
#include "view/ZoomFunctions.h"

namespace {

TEST(ZoomFunctions, ListTexts) {
    const std::pair<int, const char*> cases[] = {
        {1, " 等倍"}, {-2, " 1/2 倍"}, {-32, " 1/32 倍"}, {2, " 2 倍"}, {32, " 32 倍"}};
    // Positive levels read as multiples and negative ones as fractions, so -2 gives 1/2, while
    // level 1 has a word of its own.
    for (const auto& [level, text] : cases) EXPECT_EQ(ZoomLevelText(level), text) << level;
    for (int level : kZoomTable) EXPECT_EQ(ZoomLevelText(level).front(), ' ') << level;
}

TEST(ZoomFunctions, FixedZoomCommands) {
    EXPECT_EQ(ZoomFromCommand(32774), -2);
    EXPECT_EQ(ZoomFromCommand(32783), -32);
    EXPECT_EQ(ZoomFromCommand(32784), 1);
    EXPECT_EQ(ZoomFromCommand(32785), 2);
    EXPECT_EQ(ZoomFromCommand(32794), 32);
    // An id that is no zoom command also gives 1, so the result alone does not tell it from 32784.
    EXPECT_EQ(ZoomFromCommand(1), 1);
}

}  // namespace
