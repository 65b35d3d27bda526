/*
 * Checks moving, swapping, inserting and mixing selected palette entries. A selection carries a
 * second small palette with what lies beneath it, numbered by position within the selection and
 * not by palette index. Begin takes a snapshot, and later offsets are measured from it, so
 * repeated moves do not add up. Move exchanges entries with the colours beneath, while Swap and
 * Insert rearrange the palette itself and leave those colours alone. The last tests write the
 * selection out, beneath comments included, and read it back, also from a damaged record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/CColorPrecision.h"
#include "core/CColorSelectionMover.h"
#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2Palette.h"

namespace {

// A 16-colour palette whose entry i is (i, 10 + i, 20 + i) with comment "c<i>".
class Mover : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(palette.Init(16, 0, true));
        for (int i = 0; i < 16; ++i) {
            uint8_t* c = palette.GetColor(i);
            c[0] = uint8_t(i), c[1] = uint8_t(10 + i), c[2] = uint8_t(20 + i);
            palette.SetComment(i, "c" + std::to_string(i));
        }
        // The colours were written through raw pointers, so the table derived from them is rebuilt
        // afterwards.
        palette.RebuildColorTable();
    }
    void Select(std::initializer_list<int> entries) {
        auto flags = std::make_unique<CColorSelection::Flags>();
        flags->fill(0);
        for (int e : entries) (*flags)[e] = 1;
        // The flags are handed over by move; a failed check leaves this helper but not the test.
        ASSERT_TRUE(selection().SetFlags(std::move(flags)));
    }
    CColorSelection& selection() { return *palette.GetColorSelection(); }
    std::vector<int> Selected() {
        std::vector<int> out;
        // Scans beyond the 16 colours so that a flag landing past the colour count would show up.
        for (int i = 0; i < 256; ++i)
            if (selection().GetFlags()[i]) out.push_back(i);
        return out;
    }
    // The first blue byte names the original entry.
    int Origin(int index) { return palette.GetColor(index)[0]; }
    // 16 colours of three bytes make 48.
    std::vector<uint8_t> Colors() { return {palette.GetColors(), palette.GetColors() + 48}; }

    CRuvo2Palette palette;
};

TEST_F(Mover, MoveWrapsAtTheColourCount) {
    Select({15});
    CColorSelectionMover mover(palette);
    ASSERT_TRUE(mover.Begin());
    mover.Move(1);
    // 15 + 1 wraps to 0 at the 16 colours in use, not at the 256 flags.
    EXPECT_EQ(Selected(), std::vector<int>{0});
    EXPECT_EQ(Origin(0), 15);
    EXPECT_EQ(palette.GetComment(0), "c15");
    // Index 0 means the first selected entry; it now holds what the selection covers at its new
    // place.
    EXPECT_EQ(selection().GetBeneathPalette()->GetComment(0), "c0");
    EXPECT_EQ(Origin(15), 0) << "the floating selection's start is black beneath";
}

TEST_F(Mover, MoveIsComputedFromTheSnapshot) {
    Select({2, 3});
    // The colours beneath the floating selection start as the originals.
    PickUpSelectedColors(palette);
    const auto colors = Colors();
    CColorSelectionMover mover(palette);
    ASSERT_TRUE(mover.Begin());
    mover.Move(3);
    EXPECT_EQ(Selected(), (std::vector<int>{5, 6}));
    // Offset 0 counts from the snapshot, so this undoes the move by 3 instead of staying at 5 and
    // 6.
    mover.Move(0);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Colors(), colors);

    mover.Move(3);
    // A second Begin makes the moved state the new start, so -3 leads from 5 and 6 back to 2 and
    // 3, and the covered entries get their colours and comments back.
    ASSERT_TRUE(mover.Begin());
    mover.Move(-3);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Colors(), colors);
    EXPECT_EQ(palette.GetComment(5), "c5");
}

TEST_F(Mover, CopyMoveDuplicates) {
    Select({2, 3});
    PickUpSelectedColors(palette);
    CColorSelectionMover mover(palette);
    ASSERT_TRUE(mover.Begin());
    mover.Move(2);
    // The picked-up colours were put down at 2 and 3 when the selection left, so those entries now
    // exist twice.
    EXPECT_EQ(Selected(), (std::vector<int>{4, 5}));
    for (auto [index, origin] : std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 2}, {5, 3}, {6, 6}})
        EXPECT_EQ(Origin(index), origin) << index;
    EXPECT_EQ(selection().GetBeneathPalette()->GetComment(0), "c4");
}

TEST_F(Mover, SwapAndInsertMaps) {
    struct Case {
        bool insert;
        int offset;
        std::vector<int> selected;
        std::vector<int> origins;  // of entries 0 to 7
    };
    // Swap by 1 sends 2 and 3 to 3 and 4, and the displaced entry 4 fills the gap at 2. Insert by
    // 3 sends them to 5 and 6, while 4, 5 and 6 slide down to 2, 3 and 4. Insert by -3 wraps 2 to
    // 15 and puts 3 at 0, with the rest keeping their order in between.
    for (const Case& c : {
             Case{false, 1, {3, 4}, {0, 1, 4, 2, 3, 5, 6, 7}},
             Case{true, 3, {5, 6}, {0, 1, 4, 5, 6, 2, 3, 7}},
             Case{true, -3, {0, 15}, {3, 0, 1, 4, 5, 6, 7, 8}},
             Case{false, 0, {2, 3}, {0, 1, 2, 3, 4, 5, 6, 7}},
         }) {
        // Run again by hand so that each case starts from the untouched palette.
        SetUp();
        Select({2, 3});
        selection().GetBeneathPalette()->SetComment(1, "under");
        CColorSelectionMover mover(palette);
        ASSERT_TRUE(mover.Begin());
        c.insert ? mover.Insert(c.offset) : mover.Swap(c.offset);
        EXPECT_EQ(Selected(), c.selected) << c.insert << c.offset;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Origin(i), c.origins[size_t(i)]) << c.insert << c.offset << " " << i;
        EXPECT_EQ(selection().GetBeneathPalette()->GetComment(1), "under") << "the beneath colours are not used";
        const auto map = c.insert ? mover.BuildInsertMap(c.offset) : mover.BuildSwapMap(c.offset);
        // Places past the colour count map to themselves.
        for (int i = 16; i < 256; ++i) ASSERT_EQ(map[size_t(i)], i);
        // Back to the snapshot.
        mover.Swap(0);
        EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
        EXPECT_EQ(Origin(2), 2);
    }
}

TEST_F(Mover, InsertWithEntriesPastTheCount) {
    Select({2, 3});
    CColorSelectionMover mover(palette);
    ASSERT_TRUE(mover.Begin());
    // An offset of 19 wraps to 3. The map is indexed by the old place and gives the new one: 2
    // goes to 5 and 4 slides to 2.
    const auto map = mover.BuildInsertMap(16 + 3);
    EXPECT_EQ(map[2], 5);
    EXPECT_EQ(map[4], 2);
    EXPECT_EQ(map[15], 15);
}

TEST_F(Mover, MixTruncatesAndQuantises) {
    Select({1, 4});
    std::memset(palette.GetColor(1), 255, 3);
    std::memset(palette.GetColor(4), 200, 3);
    // Beneath: black under entry 1, 100 under entry 4.
    std::memset(selection().GetBeneathPalette()->GetColor(1), 100, 3);
    MixSelectedWithBeneath(palette, CColorPrecision());
    // (255 + 0) / 2 is cut down to 127, and entry 4 becomes (200 + 100) / 2 = 150.
    EXPECT_EQ(palette.GetColor(1)[2], 127);
    EXPECT_EQ(palette.GetColor(4)[0], 150);
    // The mix also refreshes the colour table, without a separate rebuild.
    EXPECT_EQ(palette.GetColorTable()[1], 0x7F7F7Fu);

    // The first mix overwrote entry 1 with 127, so it is set back before mixing with another
    // precision.
    std::memset(palette.GetColor(1), 255, 3);
    MixSelectedWithBeneath(palette, CColorPrecision(3));
    uint8_t expected[3] = {127, 127, 127};
    // The average 127 is reduced after mixing, which in mode 3 gives 0x77.
    CColorPrecision(3).QuantizeRgb(expected);
    EXPECT_EQ(palette.GetColor(1)[0], expected[0]);
}

TEST_F(Mover, NothingWithoutASelection) {
    CColorSelectionMover mover(palette);
    // With nothing selected there is no snapshot, and the calls below must leave the colours as
    // they are.
    EXPECT_FALSE(mover.Begin());
    const auto colors = Colors();
    mover.Move(2);
    mover.Swap(2);
    PickUpSelectedColors(palette);
    MixSelectedWithBeneath(palette, CColorPrecision());
    EXPECT_EQ(Colors(), colors);
}

// Returns the palette's written form as bytes, so two palettes can be compared as a whole.
std::vector<uint8_t> Record(const CRuvo2Palette& palette) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    palette.WriteChunks(writer);
    return file.Data();
}

TEST_F(Mover, BeneathCommentsSurviveTheRecord) {
    Select({2, 3});
    PickUpSelectedColors(palette);
    CColorSelectionMover mover(palette);
    ASSERT_TRUE(mover.Begin());
    mover.Move(4);
    const auto record = Record(palette);
    CRuvo2Palette read;
    CMemFile file(record);
    CFileOperator reader(&file);
    read.ReadChunks(reader, uint32_t(record.size()), 16);
    const CRuvo2Palette& beneath = *read.GetColorSelection()->GetBeneathPalette();
    EXPECT_EQ(beneath.GetComment(0), "c6");
    EXPECT_EQ(beneath.GetComment(1), "c7");
    EXPECT_EQ(beneath.GetColor(1)[0], 7);
    // Writing the palette just read must give the same bytes, which shows that reading lost
    // nothing that is recorded.
    EXPECT_EQ(Record(read), record);
}

TEST(ColorSelectionComments, DamagedOrMissingChunk) {
    // Without comments the selection record is what it always was: no 1007.
    CRuvo2Palette plain;
    ASSERT_TRUE(plain.Init(4, 0, true));
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    (*flags)[1] = (*flags)[2] = 1;
    ASSERT_TRUE(plain.GetColorSelection()->SetFlags(std::move(flags)));
    CMemFile none;
    CFileOperatorChunk noneWriter(&none);
    plain.GetColorSelection()->WriteChunks(noneWriter);
    const auto bytes = none.Data();
    // 0xEF 0x03 is tag 1007 with its low byte first; the pair is looked for at each offset without
    // parsing the chunks.
    for (size_t i = 0; i + 1 < bytes.size(); ++i) EXPECT_FALSE(bytes[i] == 0xEF && bytes[i + 1] == 0x03) << i;

    // A length past the chunk keeps what was read before it.
    CMemFile file;
    CFileOperatorChunk writer(&file);
    std::vector<uint8_t> flagBytes(256, 0);
    // Two selected entries give two places beneath, matching the two comments in the record.
    flagBytes[1] = flagBytes[2] = 1;
    writer.WriteChunk(1000, 256, flagBytes.data());
    // Each comment is a dword length and its characters. The second claims 200 bytes where one is
    // left.
    const std::vector<uint8_t> comments = {2, 0, 0, 0, 'o', 'k', 200, 0, 0, 0, 'x'};
    writer.WriteChunk(1007, uint32_t(comments.size()), comments.data());
    const auto block = file.Data();
    CColorSelection selection;
    CMemFile in(block);
    CFileOperator reader(&in);
    selection.ReadChunks(reader, uint32_t(block.size()), 4);
    // The damaged comment costs neither the flags nor the comment before it; its own place stays
    // empty.
    ASSERT_TRUE(selection.HasFlags());
    EXPECT_EQ(selection.GetBeneathPalette()->GetComment(0), "ok");
    EXPECT_EQ(selection.GetBeneathPalette()->GetComment(1), "");
}

}  // namespace
