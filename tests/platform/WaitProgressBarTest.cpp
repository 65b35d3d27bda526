/*
 * Watches what a CWaitProgressBar tells the installed host. ProgressLog puts itself in as host and
 * turns the calls into strings in one list, so the order of texts, positions and begin and end can
 * be checked together. The log is declared before the bars, so it outlives them and still receives
 * their closing calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CWaitProgressBar.h"
#include "platform/Host.h"

namespace {

class ProgressLog : public IHost {
public:
    ProgressLog() { m_previous = SetHost(this); }
    ~ProgressLog() override { SetHost(m_previous); }
    int MessageBox(const std::string&, unsigned type, const std::string&) override { return DefaultAnswer(type); }
    void SetStatusText(const std::string& text) override { events.push_back("text:" + text); }
    void BeginProgress(int range) override { events.push_back("begin:" + std::to_string(range)); }
    void SetProgress(int position) override { events.push_back(std::to_string(position)); }
    void EndProgress() override { events.push_back("end"); }

    std::vector<std::string> events;

private:
    IHost* m_previous = nullptr;
};

TEST(WaitProgressBar, MovesOnlyWhenThePercentageChanges) {
    ProgressLog log;
    {
        CWaitProgressBar bar("処理中", 300);
        // Three steps make one percent: the first two still give 0 and report nothing, the third
        // reports "1".
        for (int i = 0; i < 300; ++i) bar.Step();
        EXPECT_EQ(bar.GetPercent(), 100);
        bar.m_current += 50;  // past the total: stays at 100
        bar.UpdatePos();
    }
    // Text and begin, the positions 1 to 100, then end and the cleared text.
    ASSERT_EQ(log.events.size(), 2u + 100u + 2u);
    EXPECT_EQ(log.events[0], "text:処理中");
    EXPECT_EQ(log.events[1], "begin:100");
    EXPECT_EQ(log.events[2], "1");
    EXPECT_EQ(log.events[101], "100");
    EXPECT_EQ(log.events[102], "end");
    EXPECT_EQ(log.events[103], "text:");
}

TEST(WaitProgressBar, LargeCountsAndAnEmptyTotal) {
    ProgressLog log;
    CWaitProgressBar big("", 2000000000);
    big.m_current = 1000000000;  // current x 100 would overflow 32 bits
    big.UpdatePos();
    EXPECT_EQ(big.GetPercent(), 50);

    CWaitProgressBar empty("", 0);
    // A total of zero counts as finished.
    empty.UpdatePos();
    EXPECT_EQ(empty.GetPercent(), 100);
}

}  // namespace

namespace {

TEST(WaitProgressBar, SevenStepsAndTheDefaultText) {
    ProgressLog log;
    std::vector<int> shown;
    {
        CWaitProgressBar bar("", 7);
        shown.push_back(bar.GetPercent());
        for (int i = 0; i < 7; ++i) {
            bar.Step();
            shown.push_back(bar.GetPercent());
        }
    }
    // Percentages are rounded down: 2 of 7 is 28.57 and shows 28.
    EXPECT_EQ(shown, (std::vector<int>{0, 14, 28, 42, 57, 71, 85, 100}));
    EXPECT_EQ(log.events.front(), "text:処理中です。");
}

}  // namespace
