// The capture-group model: group names, sequence bounds against the current
// group data, source binding, and thumbnails composed from the source image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../view/ViewHarness.h"
#include "CaptureGroupSamples.h"

namespace {

// Checks the capture-group documents: how groups are numbered and made current, how relative frame
// positions add up to a sequence's bounds, how a document is tied to an open image by its path,
// and how thumbnails follow their parts. The bounds tests reach the group data through a recording
// host, whose change counter tells the sequence that its cached rectangle is stale. The thumbnail
// tests paint a small image in known column colours, cut parts out of it and read the composed
// pixels back. A picture needs a bound source view, so the tests set the source first or expect
// null.
TEST(CaptureGroupNames, FirstGroupIsGroup00AndOnlyTheFirstBecomesCurrent) {
    CCaptureGroupGroupData doc;
    EXPECT_EQ(doc.AddGroup(), 0);
    EXPECT_EQ(doc.GetGroup(0)->m_name, "Group00");
    EXPECT_EQ(doc.GetCurrentGroup(), doc.GetGroup(0));
    doc.AddGroup();
    EXPECT_EQ(doc.GetGroup(1)->m_name, "Group01");
    EXPECT_EQ(doc.GetGroups().GetCurrentIndex(), 0);
    doc.SelectGroup(1, true);
    EXPECT_EQ(doc.GetCurrentGroup(), doc.GetGroup(1));
    EXPECT_EQ(doc.GetGroupNameCounter(), 2);
}

// Joins one sequence and one group through the host. The group covers CRect(0, 0, 2, 2), because
// its second part has no width, so expected bounds are that square moved to the frame positions.
class CaptureGroupBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sequence finds its groups through the installed host, so both documents must be set
        // here before bounds are asked for.
        host.groupData = &groups;
        host.sequenceData = &sequence;
        CCaptureGroupGroup& group = *groups.GetGroup(groups.AddGroup());
        AddGroupPart(group, CPoint(0, 0), CSize(2, 2));
        AddGroupPart(group, CPoint(5, 1), CSize(0, 4));  // empty: adds nothing
    }
    CCaptureGroupFrame& Add(int x, bool relative, int groupIndex = 0, bool use = true) {
        auto* frame = new CCaptureGroupFrame;
        frame->m_x = CFrameInt(x);
        frame->m_x.SetRelative(relative);
        frame->m_groupIndex = groupIndex;
        frame->m_use = use;
        sequence.AppendFrame(frame);
        return *frame;
    }

    RecordingGroupHost host;
    CCaptureGroupGroupData groups;
    CCaptureGroupSequenceData sequence;
};

// Positions run 4, then 4 + 100 = 104 for the unused frame, 4 + 10 = 14 for the frame naming group
// 7, and 14 + 1 = 15 for the last. The squares drawn span 4 to 6 and 15 to 17, hence bounds from 4
// to 17. An unused frame has a position but does not hand it on; a used frame without a group
// hands it on but adds no area.
TEST_F(CaptureGroupBoundsTest, UnusedFramesPassNothingAndMissingGroupsAddNothing) {
    Add(4, false);
    CCaptureGroupFrame& unused = Add(100, true, 0, false);
    CCaptureGroupFrame& beyond = Add(10, true, 7);
    CCaptureGroupFrame& last = Add(1, true);
    EXPECT_EQ(sequence.GetBounds(), CRect(4, 0, 17, 2));
    EXPECT_EQ(beyond.GetDestPos().x, 14);  // relative to the used frame at 4
    EXPECT_EQ(last.GetDestPos().x, 15);    // the frame past the groups still passed its position on
    EXPECT_EQ(unused.GetDestPos().x, 104);
    EXPECT_EQ(sequence.GetUsedFrameCount(), 3);
}

// The sequence keeps its bounds until the host's counter changes or MarkBoundsDirty is called.
// Editing a part directly does neither, so the old 2 x 2 answer is expected first.
TEST_F(CaptureGroupBoundsTest, RaisingTheGroupChangeCounterRecomputes) {
    Add(0, false);
    EXPECT_EQ(sequence.GetBounds(), CRect(0, 0, 2, 2));
    groups.GetGroup(0)->GetPart(0)->m_srcRect = CRect(0, 0, 3, 3);
    EXPECT_EQ(sequence.GetBounds(), CRect(0, 0, 2, 2));  // cached
    ++host.counter;
    EXPECT_EQ(sequence.GetBounds(), CRect(0, 0, 3, 3));
    // The counter stays as it was, so the new result comes from MarkBoundsDirty. With its one
    // drawable part unused, the group adds no area.
    groups.GetGroup(0)->GetPart(0)->m_use = 0;
    sequence.MarkBoundsDirty();
    EXPECT_TRUE(sequence.GetBounds().IsRectEmpty());
    // Missing group data gives an empty rectangle; the counter is raised so that the cached value
    // is not what gets tested.
    host.groupData = nullptr;
    ++host.counter;
    EXPECT_TRUE(sequence.GetBounds().IsRectEmpty());
}

// 300000 steps of 8000 add up to 2,400,000,000, above the signed 32-bit limit of 2,147,483,647.
// The position must stop at a limit, as wrapping round would make the last one negative, and the
// bounds must still keep a width there.
TEST_F(CaptureGroupBoundsTest, LongRelativeChainsSaturate) {
    for (int i = 0; i < 300000; ++i) {
        auto* frame = new CCaptureGroupFrame;
        frame->m_x = CFrameInt(8000);
        frame->m_x.SetRelative(true);
        // The frames go straight into the array instead of through AppendFrame, and the bounds are
        // then marked dirty by hand.
        sequence.GetFrames().AppendLoaded(frame);
    }
    sequence.MarkBoundsDirty();
    const CRect bounds = sequence.GetBounds();
    EXPECT_GT(bounds.right, bounds.left);
    EXPECT_GT(sequence.GetFrame(299999)->GetDestPos().x, 0);
}

// In this mode m_dest is the middle of the part, with halves rounded down: 10 - 5 / 2 = 8 and 10 -
// 3 / 2 = 9 for the 5 x 3 cut. Turned, the sides swap to 3 x 5 before halving, which gives 9 and
// 8. An unused part has an empty rectangle.
TEST(CaptureGroupPartRect, QuarterTurnsAndUnusedParts) {
    CFrameCoordinateSystem centre;
    centre.SetMode(1);
    CCaptureGroupPart part;
    part.m_dest = CPoint(10, 10);
    part.m_srcRect = CRect(0, 0, 5, 3);
    EXPECT_EQ(part.GetRect(centre), CRect(8, 9, 13, 12));
    part.m_rotate = 22;
    EXPECT_EQ(part.GetRect(centre), CRect(9, 8, 12, 13));
    part.m_use = 0;
    EXPECT_TRUE(part.GetRect(centre).IsRectEmpty());
    // The setters bring values into range instead of refusing them: 250 becomes 100, -1 becomes 0
    // and 3 becomes 2.
    part.SetAlpha(250);
    part.SetInvert(-1);
    part.SetBondMode(3);
    EXPECT_EQ(part.m_alpha, 100);
    EXPECT_EQ(part.m_invert, 0);
    EXPECT_EQ(part.m_bondMode, 2);
}

// Supplies an open image with known pixels, and helpers to cut parts from it and read thumbnails
// back.
class CaptureGroupSourceTest : public ViewTest {
protected:
    // A 24-bit image whose merged image is filled column by column.
    HarnessView& OpenImage(const std::string& path) {
        HarnessView& v = Open("img.png", 8, 4, 24);
        v.document.SetPathName(path);
        CPage& page = *v.Data().GetCurrentPage();
        // 8 x 4 pixels of 3 bytes make 96 zeroed bytes. A row takes 24 bytes, already a multiple
        // of four, so rows follow each other without padding and Paint can index them as y * 8 +
        // x.
        page.SetComposite(CPixelBuffer(static_cast<uint8_t*>(std::calloc(8 * 4 * 3, 1))));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) Paint(v, x, y, Colour(x));
        return v;
    }
    // Colours depend on the column alone, with changes at columns 2 and 4, so a thumbnail pixel
    // shows which part of the source it was cut from.
    static uint32_t Colour(int column) { return column < 2 ? 0x0000FF : column < 4 ? 0x00FF00 : 0xFF0000; }
    // The low byte is stored first. Pixel puts the bytes together in the same order, so its result
    // compares directly with Colour.
    static void Paint(HarnessView& v, int x, int y, uint32_t bgr) {
        uint8_t* p = v.Data().GetCurrentPage()->GetComposite() + (size_t(y) * 8 + size_t(x)) * 3;
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(bgr >> (8 * c));
    }
    static uint32_t Pixel(const CCaptureGroupThumbnail& t, int x, int y) {
        const uint8_t* p = t.pixels.data() + (size_t(y) * size_t(t.width) + size_t(x)) * 3;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    // AddGroupPart starts the source rectangle at the origin, so it is replaced here by the wanted
    // place in the image; the size stays the same.
    CCaptureGroupPart& Cut(CCaptureGroupGroup& group, CPoint dest, CRect source) {
        CCaptureGroupPart& part = *AddGroupPart(group, dest, source.Size());
        part.m_srcRect = source;
        part.SetTransparent(0, false);
        return part;
    }
};

// A document holds its source either as a view or as a path. Binding empties the stored path, and
// the path to be written then comes from the view; releasing the view puts the path back, so the
// link outlives the closed image.
TEST_F(CaptureGroupSourceTest, BindingFollowsTheImagesPath) {
    HarnessView& v = OpenImage("/pictures/img.png");
    CCaptureGroupGroupData doc;
    doc.SetSource(nullptr, "/pictures/img.png");
    doc.BindSourceImage(dir.File("doc.cgg"));
    EXPECT_EQ(doc.GetSourceView(), &v.view);
    EXPECT_TRUE(doc.GetSourcePath().empty());
    EXPECT_EQ(doc.GetWrittenSourcePath(), "/pictures/img.png");
    doc.ReleaseView(&v.view);
    EXPECT_EQ(doc.GetSourceView(), nullptr);
    EXPECT_EQ(doc.GetSourcePath(), "/pictures/img.png");
    doc.SetSource(nullptr, "/pictures/IMG.png");
    doc.BindViewIfSamePath(&v.view);
    EXPECT_EQ(doc.GetSourceView(), nullptr);  // another file here
    // The two spellings name the same file, so paths are compared after the "." step is resolved,
    // not as plain text.
    doc.SetSource(nullptr, "/pictures/./img.png");
    doc.BindViewIfSamePath(&v.view);
    EXPECT_EQ(doc.GetSourceView(), &v.view);
}

// The untitled image has a name but no place on disk. Saving still succeeds, and after loading
// neither a view nor a path remains, while the group itself survives.
TEST_F(CaptureGroupSourceTest, AnImageNeverSavedLeavesNoSourcePathInTheFile) {
    HarnessView& v = Open("無題1");
    CCaptureGroupGroupData doc;
    doc.SetSource(&v.view, {});
    doc.AddGroup();
    const std::string path = dir.File("a.cgg");
    ASSERT_TRUE(doc.SaveFile(path));
    CCaptureGroupGroupData loaded;
    ASSERT_TRUE(loaded.LoadFile(path));
    EXPECT_EQ(loaded.GetSourceView(), nullptr);
    EXPECT_TRUE(loaded.GetSourcePath().empty());
    ASSERT_EQ(loaded.GetGroupCount(), 1);
}

TEST_F(CaptureGroupSourceTest, CollapsedPartGroupHeadShowsTheWholePartGroup) {
    HarnessView& v = OpenImage("/pictures/img.png");
    CCaptureGroupGroupData doc;
    doc.SetSource(&v.view, {});
    CCaptureGroupGroup& group = *doc.GetGroup(doc.AddGroup());
    CCaptureGroupPart& head = Cut(group, CPoint(0, 0), CRect(0, 0, 2, 2));    // red
    Cut(group, CPoint(2, 0), CRect(2, 0, 4, 2)).SetGrouped(true);             // green
    CCaptureGroupPart& unused = Cut(group, CPoint(4, 0), CRect(4, 0, 6, 2));  // blue, not used
    unused.SetGrouped(true);
    unused.m_use = 0;

    const CCaptureGroupThumbnail* open = head.GetThumbnail(doc, 0);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->width, 2);  // expanded: the head alone

    // Collapsing makes the head stand for its grouped children. The used child reaches x = 4, so
    // the picture is 4 wide; counting the unused one would make it 6.
    head.SetGroupOpen(false);
    head.MarkThumbnailDirty();
    const CCaptureGroupThumbnail* collapsed = head.GetThumbnail(doc, 0);
    ASSERT_NE(collapsed, nullptr);
    ASSERT_EQ(collapsed->width, 4);
    ASSERT_EQ(collapsed->height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(*collapsed, x, y), Colour(x)) << x << "," << y;

    // The group draws its first part on top, its last part at the bottom.
    Cut(group, CPoint(1, 0), CRect(4, 0, 6, 2));
    // The added part covers x 1 to 3, inside the present span, so the width stays 4 and the pixels
    // at 1 and 2 show which part won the overlap.
    const CCaptureGroupThumbnail* whole = group.GetThumbnail(doc);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->width, 4);
    EXPECT_EQ(Pixel(*whole, 1, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(*whole, 2, 0), 0x00FF00u);  // the blue last part lies beneath both
}

// Pictures are drawn from the parts as they are: a change no command marked
// (a hidden child moved or turned, a part group opened, the reference point)
// still shows, and a copy starts out of date.
TEST_F(CaptureGroupSourceTest, PicturesFollowTheirPartsWithoutAMark) {
    HarnessView& v = OpenImage("/pictures/img.png");
    CCaptureGroupGroupData doc;
    doc.SetSource(&v.view, {});
    CCaptureGroupGroup& group = *doc.GetGroup(doc.AddGroup());
    CCaptureGroupPart& head = Cut(group, CPoint(0, 0), CRect(0, 0, 2, 2));
    CCaptureGroupPart& child = Cut(group, CPoint(2, 0), CRect(2, 0, 4, 2));
    child.SetGrouped(true);
    head.SetGroupOpen(false);
    // A missing thumbnail counts as width 0, so the expectation fails instead of reading through a
    // null pointer.
    const auto width = [](const CCaptureGroupThumbnail* t) { return t ? t->width : 0; };
    ASSERT_EQ(width(head.GetThumbnail(doc, 0)), 4);
    ASSERT_EQ(width(group.GetThumbnail(doc)), 4);

    // The child now spans 6 to 8, which widens both the head's and the group's picture to 8.
    child.m_dest = CPoint(6, 0);
    EXPECT_EQ(width(head.GetThumbnail(doc, 0)), 8);
    EXPECT_EQ(width(group.GetThumbnail(doc)), 8);
    child.m_srcRect = CRect(4, 0, 6, 2);
    EXPECT_EQ(Pixel(*head.GetThumbnail(doc, 0), 6, 0), Colour(4));
    // The cut is now 4 wide, so the picture ends at 6 + 4 = 10.
    child.m_srcRect = CRect(2, 0, 6, 2);
    EXPECT_EQ(width(head.GetThumbnail(doc, 0)), 10);
    child.m_rotate = 10;  // a quarter turn stands the 4 x 2 cut upright
    // Upright, the cut is 2 wide and 4 high: the width falls to 6 + 2 = 8 and the height grows to
    // 4.
    const CCaptureGroupThumbnail* turned = head.GetThumbnail(doc, 0);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->width, 8);
    EXPECT_EQ(turned->height, 4);
    head.SetGroupOpen(true);
    EXPECT_EQ(width(head.GetThumbnail(doc, 0)), 2);
    child.m_use = 0;
    EXPECT_EQ(width(group.GetThumbnail(doc)), 2);

    CCaptureGroupGroup copy(group);
    // The copy is marked out of date while the original, just drawn, is not.
    EXPECT_TRUE(copy.IsThumbnailDirty());
    EXPECT_FALSE(group.IsThumbnailDirty());
    doc.SetSource(nullptr, "/pictures/img.png");
    EXPECT_EQ(group.GetThumbnail(doc), nullptr) << "without its source view nothing is drawn";
}

TEST_F(CaptureGroupSourceTest, ThumbnailsFitTheBoxAndNeedSomethingToDraw) {
    HarnessView& v = OpenImage("/pictures/img.png");
    CCaptureGroupGroupData doc;
    CCaptureGroupGroup& group = *doc.GetGroup(doc.AddGroup());
    CCaptureGroupPart& wide = Cut(group, CPoint(0, 0), CRect(4, 0, 8, 4));
    wide.m_srcRect = CRect(4, 0, 8, 4);
    EXPECT_EQ(group.GetThumbnail(doc), nullptr);  // no source view
    doc.SetSource(&v.view, {});
    doc.MarkThumbnailsDirty();
    // 4 x 4 source pixels cover a 96 x 48 group through a wider rectangle
    // drawn at 24 x the size: only the reduction matters here.
    CCaptureGroupGroup& big = *doc.GetGroup(doc.AddGroup());
    // 24 x 12 parts of 4 x 4 fill the 96 x 48 group. The thumbnail is halved to 48 x 24, and its
    // last pixel is checked to show that the reduction reaches the far corner.
    for (int x = 0; x < 96; x += 4)
        for (int y = 0; y < 48; y += 4) Cut(big, CPoint(x, y), CRect(4, 0, 8, 4));
    const CCaptureGroupThumbnail* reduced = big.GetThumbnail(doc);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->width, 48);
    EXPECT_EQ(reduced->height, 24);
    EXPECT_EQ(Pixel(*reduced, 47, 23), 0xFF0000u);

    // Parts without area leave nothing to draw. The null result also counts as up to date, so the
    // group is not left dirty.
    CCaptureGroupGroup& empty = *doc.GetGroup(doc.AddGroup());
    AddGroupPart(empty, CPoint(3, 3), CSize(0, 0));
    AddGroupPart(empty, CPoint(1, 1), CSize(5, 0));
    EXPECT_EQ(empty.GetThumbnail(doc), nullptr);
    EXPECT_FALSE(empty.IsThumbnailDirty());
    EXPECT_NE(group.GetThumbnail(doc), nullptr);
}

}  // namespace
