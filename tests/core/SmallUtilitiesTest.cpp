/*
 * Pins down edge cases of small core helpers: random offsets, links that cache an index,
 * rectangles, stepping through UTF-8, an owning pointer list and version strings. The tests share
 * no objects and can run in any order. Two helper types make hidden behaviour countable: FakeArray
 * counts searches, so a cache hit shows, and Counted tracks how many of its objects are alive, so
 * ownership shows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "core/CAutoDeletePtrList.h"
#include "core/CLinkToData.h"
#include "core/CMultiByteCharIterator.h"
#include "core/CPlusMinus.h"
#include "core/CRuvo2Rect.h"
#include "core/CVersionInfo.h"
#include "core/PathFunctions.h"
#include "core/Version.h"

namespace {

TEST(CPlusMinus, RandomStaysInTheRange) {
    CPlusMinus none;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(none.Random(), 0);

    CPlusMinus rotate;
    rotate.Set(180, 180);
    std::set<int> seen;
    // There are 361 possible values, so each gets about 55 hits in 20000 even draws, and missing
    // one of the three checked below is practically impossible.
    for (int i = 0; i < 20000; ++i) {
        const int r = rotate.Random();
        ASSERT_GE(r, -180);
        ASSERT_LE(r, 180);
        seen.insert(r);
    }
    EXPECT_TRUE(seen.count(-180) && seen.count(180) && seen.count(0));
}

TEST(CPlusMinus, GeneratorValueToOffset) {
    const CPlusMinus range(3, 2);  // -2 .. 3, six values
    // The offset is r % 6 - 2: 5 gives 3, 6 wraps round to -2, and 32767 % 6 = 1 gives -1.
    const std::pair<int, int> cases[] = {{0, -2}, {2, 0}, {5, 3}, {6, -2}, {32767, 32767 % 6 - 2}};
    for (const auto& [r, offset] : cases) EXPECT_EQ(range.FromRandomValue(r), offset) << r;
}

TEST(CPlusMinus, DamagedBoundsNeverDivideByZero) {
    // plus + minus + 1 would be 0 or overflow with these.
    EXPECT_EQ(CPlusMinus(-1, 0).FromRandomValue(12345), 0);
    EXPECT_EQ(CPlusMinus(0, -1).FromRandomValue(12345), 0);
    // The number of values would be 4294967295, too large for an int, yet a generator value of 0
    // must still land on the lower end.
    EXPECT_EQ(CPlusMinus(INT_MAX, INT_MAX).FromRandomValue(0), -INT_MAX);
    // Here the number of values is 2147483648, one more than an int holds. 32767 lies below it and
    // minus is 0, so it comes through unchanged.
    EXPECT_EQ(CPlusMinus(INT_MAX, 0).FromRandomValue(32767), 32767);
}

// An array for links to point into: the position of an element is its index, the value its lasting
// number. Both fields are public so that a test can reorder the elements and count the searches.
class FakeArray : public ILinkTarget {
public:
    explicit FakeArray(std::vector<int> numbers) : numbers(std::move(numbers)) {}
    int GetLinkCount() const override { return int(numbers.size()); }
    // at() throws on a bad index, so a link that used its cached index without checking it against
    // the count would fail the test.
    int GetLinkNumber(int index) const override { return numbers.at(size_t(index)); }
    int FindLinkIndex(int number) override {
        ++searches;
        for (size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] == number) return int(i);
        return -1;
    }
    std::vector<int> numbers;
    int searches = 0;
};

TEST(CLinkToData, Resolve) {
    FakeArray palettes({10, 11, 12});
    CLinkToData link;
    EXPECT_EQ(link, CLinkToData(-1, -1));
    EXPECT_FALSE(link.Resolve(palettes));

    link.SetNumber(12);
    ASSERT_TRUE(link.Resolve(palettes));
    EXPECT_EQ(link.GetIndex(), 2);
    const int searches = palettes.searches;
    EXPECT_TRUE(link.Resolve(palettes));  // cached: no search
    EXPECT_EQ(palettes.searches, searches);

    // 12 went from index 2 to 0 and index 2 now holds 11, so the cached index no longer matches
    // and the number is searched again.
    palettes.numbers = {12, 10, 11};  // moved
    EXPECT_TRUE(link.Resolve(palettes));
    EXPECT_EQ(link.GetIndex(), 0);

    palettes.numbers = {10, 11};  // deleted
    // A failed search resets the index but keeps the number, so the link can resolve again once
    // the element is back.
    EXPECT_FALSE(link.Resolve(palettes));
    EXPECT_EQ(link.GetIndex(), -1);
    EXPECT_EQ(link.GetNumber(), 12);

    link.SetIndex(5);  // a cached index past the end is searched again
    palettes.numbers = {12};
    EXPECT_TRUE(link.Resolve(palettes));
    EXPECT_EQ(link.GetIndex(), 0);
}

TEST(CLinkToData, EqualityNeedsBothFields) {
    CLinkToData a(3, 1);
    CLinkToData b;
    b = a;
    EXPECT_EQ(a, b);
    b.SetIndex(2);
    EXPECT_NE(a, b);
}

TEST(CRuvo2Rect, IncludePoint) {
    CRuvo2Rect r;
    EXPECT_TRUE(r.IsRectNull());
    // A null rectangle is replaced, not extended, so the origin is not drawn in. Right and bottom
    // lie one past the point.
    r.IncludePoint({5, 7});
    EXPECT_EQ(r, CRect(5, 7, 6, 8));
    // Only edges the point lies beyond move: x = -2 moves left, y = 9 moves bottom to 10.
    r.IncludePoint({-2, 9});
    EXPECT_EQ(r, CRect(-2, 7, 6, 10));
}

TEST(CRuvo2Rect, RotateBounds) {
    struct Case {
        double degrees;
        CRect expected;
    };
    // 10 x 10 gives a 25 x 25 square turned about the origin.
    const Case cases[] = {
        {0, {0, 0, 26, 26}},
        {90, {0, -25, 26, 1}},  // cos 90 is not exactly 0: truncation keeps 0
        {180, {-25, -25, 1, 1}},
        {45, {0, -17, 36, 18}},  // 25 cos 45 = 17.67..., sum 35.35...
    };
    for (const auto& c : cases) {
        CRuvo2Rect r(0, 0, 10, 10);
        // Edges are truncated toward zero, then right and bottom grow by one: at 45 degrees -17.67
        // becomes -17 and 35.35 becomes 35 + 1 = 36.
        r.RotateBounds(c.degrees);
        EXPECT_EQ(r, c.expected) << c.degrees << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(CMultiByteCharIterator, YieldsWholeCharacters) {
    // 0xFF cannot start a UTF-8 character, so it comes out as a single byte and the next character
    // is still read whole.
    CMultiByteCharIterator it(
        "漢a\xFF"
        "😀");
    std::vector<std::string> chars;
    while (it.HasNext()) chars.push_back(it.NextChar());
    EXPECT_EQ(chars, (std::vector<std::string>{"漢", "a", "\xFF", "😀"}));
    EXPECT_EQ(it.NextChar(), "");

    CMultiByteCharIterator generic("あb");
    CIterator<const std::string>& base = generic;
    ASSERT_TRUE(base.HasNext());
    EXPECT_EQ(*base.Next(), "あ");
    EXPECT_EQ(*base.Next(), "b");
    EXPECT_FALSE(base.HasNext());
}

// alive refers to a counter in the test, which has to outlive every Counted.
struct Counted {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    virtual ~Counted() { --alive; }
    int& alive;
};

TEST(CAutoDeletePtrList, DeletesWhatItHolds) {
    int alive = 0;
    {
        CAutoDeletePtrList<Counted*> list;
        list.AddTail(std::make_unique<Counted>(alive));
        Counted* head = list.AddHead(std::make_unique<Counted>(alive));
        list.AddTail(std::make_unique<Counted>(alive));
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.GetHead(), head);
        // Ownership passes to the caller: the list drops to two entries, but the object lives
        // until taken is reset.
        auto taken = list.RemoveHead();
        EXPECT_EQ(taken.get(), head);
        EXPECT_EQ(list.GetCount(), 2u);
        taken.reset();
        EXPECT_EQ(alive, 2);
        // Moving hands over the pointers without creating or deleting objects. Both lists end with
        // the block, and a count of 0 after it shows that nothing leaked or was deleted twice.
        CAutoDeletePtrList<Counted*> moved = std::move(list);
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(moved.GetCount(), 2u);
    }
    EXPECT_EQ(alive, 0);

    // The element type may be given with or without the pointer.
    CAutoDeletePtrList<Counted> list;
    list.AddTail(std::make_unique<Counted>(alive));
    list.DeleteAll();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.RemoveHead(), nullptr);
}

TEST(CVersionInfo, OtherFilesHaveNoVersionStrings) {
    CVersionInfo info;
    // Fields are empty before Read and "-" after a Read that found no version, so the two states
    // can be told apart.
    for (int i = 0; i < CVersionInfo::FieldCount; ++i) EXPECT_EQ(info.GetString(i), "");
    info.Read("/etc/hostname-that-is-not-the-program");
    for (int i = 0; i < CVersionInfo::FieldCount; ++i) EXPECT_EQ(info.GetString(i), "-") << CVersionInfo::kKeys[i];
    info.Read("");
    EXPECT_EQ(info.GetString(CVersionInfo::FileVersion), "-");
}

TEST(CVersionInfo, ThisProgramCarriesTheBuildVersion) {
    CVersionInfo info;
    info.Read(GetExePath());
    EXPECT_EQ(info.GetString(CVersionInfo::FileVersion), kRuvo2VersionText);
    EXPECT_EQ(info.GetString(CVersionInfo::ProductVersion), "2.0.0");
    EXPECT_EQ(info.GetString(CVersionInfo::ProductName), "RUVO2");
    EXPECT_EQ(info.GetString(CVersionInfo::LegalCopyright), kRuvo2Copyright);
    EXPECT_EQ(info.GetString(CVersionInfo::SpecialBuild), "-");
    // Clear goes back to the empty state, not to "-".
    info.Clear();
    EXPECT_EQ(info.GetString(CVersionInfo::FileVersion), "");
}

TEST(CVersionInfo, SetStringIgnoresBadIndices) {
    CVersionInfo info;
    // 11 is the last valid index. Writes outside the range are ignored, and reads there give an
    // empty string.
    info.SetString(11, "special");
    info.SetString(12, "nowhere");
    info.SetString(-1, "nowhere");
    EXPECT_EQ(info.GetString(CVersionInfo::SpecialBuild), "special");
    EXPECT_EQ(info.GetString(12), "");
    EXPECT_EQ(info.GetString(-1), "");
}

}  // namespace
