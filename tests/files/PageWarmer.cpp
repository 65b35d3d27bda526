// The page warmer runs ahead of a reader filling a buffer in order and never
// writes where the reader has been.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <unistd.h>
#include <vector>

#include "files/CPageWarmer.h"

TEST(PageWarmer, NeverOverwritesWhatTheReaderWrote) {
    for (const size_t step : {size_t(100), size_t(4096), size_t(70000)}) {
        SCOPED_TRACE(step);
        const size_t size = size_t(3) << 20;
        std::vector<uint8_t> buffer(size, 0xEE);
        {
            CPageWarmer warmer(buffer.data(), size);
            for (size_t at = 0; at < size; at += step) {
                const size_t end = std::min(size, at + step);
                warmer.Reach(end);
                for (size_t i = at; i < end; ++i) buffer[i] = uint8_t(i * 7 + 3);
            }
        }
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i) wrong += buffer[i] != uint8_t(i * 7 + 3);
        EXPECT_EQ(wrong, 0u);
    }
}

// A reader that fails midway leaves the warmer to stop and join.
TEST(PageWarmer, LeftEarlyItStopsHavingWrittenOneZeroAPageAhead) {
    const size_t size = size_t(1) << 20;
    std::vector<uint8_t> buffer(size, 0xEE);
    {
        CPageWarmer warmer(buffer.data(), size);
        warmer.Reach(1000);
        for (size_t i = 0; i < 1000; ++i) buffer[i] = 1;
    }
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(buffer[i], 1) << i;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    for (size_t i = 1000; i < size; ++i)
        if (buffer[i] != 0xEE) {
            ASSERT_TRUE(buffer[i] == 0 && i % page == 0) << i;
        }
}
