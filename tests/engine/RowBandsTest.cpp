/*
 * Checks how RowBands splits a range of rows: the bands are half-open, meet end to end and differ
 * little in size, and small jobs stay whole. The first test sorts the bands of one run and walks
 * them, while the last counts visits per row because its runs overlap and nest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/RowBands.h"

namespace {

// The bands a run hands out, in order of their first row.
std::vector<std::pair<int, int>> BandsOf(int rows, int bands) {
    std::mutex lock;
    std::vector<std::pair<int, int>> seen;
    RowBands::Run(rows, bands, [&](int first, int last) {
        // Bands may be reported from several threads at once, and the vector they share can't take
        // unguarded appends.
        std::lock_guard guard(lock);
        seen.emplace_back(first, last);
    });
    std::sort(seen.begin(), seen.end());
    return seen;
}

}  // namespace

TEST(RowBands, TheBandsCoverEveryRowOnceInNearEqualParts) {
    struct Case {
        int rows, bands, expected;
    };
    // For 7 rows in 3 bands, 7 / 3 is 2, so each band must hold 2 or 3 rows; 5 rows in 8 bands
    // must give only 5.
    const Case cases[] = {{1000, 8, 8}, {7, 3, 3}, {5, 8, 5}, {1, 4, 1}, {9, 1, 1}, {0, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows in " << c.bands);
        const auto seen = BandsOf(c.rows, c.bands);
        // Stopping here on a mismatch also keeps the zero-row case from dividing by zero, since an
        // empty list skips the loop.
        ASSERT_EQ(int(seen.size()), c.expected);
        int next = 0;
        for (const auto& [first, last] : seen) {
            EXPECT_EQ(first, next);
            EXPECT_GE(last - first, c.rows / c.expected);
            EXPECT_LE(last - first, c.rows / c.expected + 1);
            next = last;
        }
        EXPECT_EQ(next, c.rows);
    }
}

TEST(RowBands, SmallJobsStayWholeAndLargeOnesAreSplit) {
    EXPECT_EQ(RowBands::CountFor(0), 1);
    EXPECT_EQ(RowBands::CountFor(4096), 1);
    EXPECT_GE(RowBands::CountFor(size_t(8) << 20), 2);
}

// A run started while another is under way, from another thread or from
// inside one of its bands, still covers its rows once and returns.
TEST(RowBands, RunsStartedDuringARunCoverTheirRows) {
    constexpr int kRows = 64;
    std::vector<std::atomic<int>> outer(kRows), inner(kRows), other(kRows);
    std::thread rival([&] {
        for (int round = 0; round < 50; ++round)
            RowBands::Run(kRows, 4, [&](int first, int last) {
                for (int r = first; r < last; ++r) ++other[size_t(r)];
            });
    });
    for (int round = 0; round < 50; ++round)
        RowBands::Run(kRows, 4, [&](int first, int last) {
            for (int r = first; r < last; ++r) ++outer[size_t(r)];
            // Just one band starts at row 0, so each round nests one run and inner ends at 50 per
            // row.
            if (first == 0)
                RowBands::Run(kRows, 4, [&](int a, int b) {
                    for (int r = a; r < b; ++r) ++inner[size_t(r)];
                });
        });
    rival.join();
    for (int r = 0; r < kRows; ++r) {
        EXPECT_EQ(outer[size_t(r)], 50) << r;
        EXPECT_EQ(inner[size_t(r)], 50) << r;
        EXPECT_EQ(other[size_t(r)], 50) << r;
    }
}
