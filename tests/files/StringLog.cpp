// The string log of batch operations.
#include <gtest/gtest.h>

#include "files/CStringLog.h"

TEST(StringLog, CollectsFormattedTextAndGivesItOutOnce) {
    CStringLog log;
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(log.GetText(), "");
    WriteFormatted(log, "%s\n%s\n\n", "A", "B");
    EXPECT_FALSE(log.IsEmpty());
    // Line feeds come out as CR LF, and reading empties the log.
    EXPECT_EQ(log.GetText(), "A\r\nB\r\n\r\n");
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(log.GetText(), "");
    WriteFormatted(log, "%d files", 3);
    // Formatting an empty string appends nothing, so the text stays "3 files".
    WriteFormatted(log, "%s", "");
    EXPECT_EQ(log.GetText(), "3 files");
}
