// The capture model: names, positions and bounds, source pixels, binding to
// open views and the opener, relinking and releasing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../view/ViewHarness.h"
#include "CaptureSamples.h"
#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/ICaptureHost.h"
#include "core/CRuvo2Palette.h"
#include "core/CXMLParser_.h"

namespace {

// The number in a pattern's name comes from a counter kept by the document, not from the pattern
// count. After three adds and one removal two patterns are left, yet the next one is Pattern04.
// Pattern01 would also stay current while further patterns are added, since the check at the start
// ties the current pattern to index 0.
TEST(CaptureNames, PatternCounterOnlyGrows) {
    CCaptureData doc;
    doc.AddPattern();
    EXPECT_EQ(doc.GetPattern(0)->m_name, "Pattern01");
    EXPECT_EQ(doc.GetCurrentPattern(), doc.GetPattern(0));
    doc.AddPattern();
    doc.AddPattern();
    doc.GetPatterns().RemoveElement(1, true);
    EXPECT_EQ(doc.GetPattern(doc.AddPattern())->m_name, "Pattern04");
    // Asking for a name uses it up: the second call gives F002 although no frame was added in
    // between.
    EXPECT_EQ(doc.GetPattern(0)->NextFrameName(), "F001");
    EXPECT_EQ(doc.GetPattern(0)->NextFrameName(), "F002");
}

// Hands a new part over to the frame; no caller deletes it. The source rectangle starts at (0, 0),
// so bounds depend on the destination, the size and the rotation alone.
CCapturePart* AddPart(CCaptureFrame& frame, CPoint dest, CSize size, uint8_t rotate = 0) {
    auto* part = new CCapturePart;
    part->m_dest = dest;
    part->m_srcRect = CRect(CPoint(0, 0), size);
    part->m_rotate = rotate;
    frame.AppendPart(part);
    return part;
}

// In mode 1 the destination is the centre of the part, and half sizes are cut to whole pixels. A 5
// x 3 part at (10, 10) starts at 10 - 2 = 8 and 10 - 1 = 9, and ends at 13 and 12. Codes 10 and 22
// swap width and height first, so the start is (9, 8) and the end (12, 13).
TEST(CaptureBounds, CentredPartsAndQuarterTurns) {
    CFrameCoordinateSystem centre;
    centre.SetMode(1);
    const struct {
        uint8_t rotate;
        CRect expected;
    } cases[] = {
        {0, CRect(8, 9, 13, 12)}, {10, CRect(9, 8, 12, 13)}, {11, CRect(8, 9, 13, 12)}, {22, CRect(9, 8, 12, 13)}};
    for (const auto& c : cases) {
        CCaptureFrame frame;
        AddPart(frame, CPoint(10, 10), CSize(5, 3), c.rotate);
        EXPECT_EQ(frame.GetBounds(centre), c.expected) << int(c.rotate);
    }
    // A part without width adds nothing, even though it has a height and a position.
    CCaptureFrame empty;
    AddPart(empty, CPoint(10, 10), CSize(0, 3));
    EXPECT_TRUE(empty.GetBounds(centre).IsRectEmpty());
}

// A relative coordinate is added to the resolved one of the frame before it, and x and y are
// resolved apart from each other. The frames' parts are all 2 x 2 at (0, 0), so a frame's box is
// its position plus 2.
TEST(CaptureBounds, RelativeFramesFollowTheirPredecessor) {
    CFrameCoordinateSystem topLeft;
    CCapturePattern pattern;
    for (int i = 0; i < 4; ++i) {
        auto* frame = new CCaptureFrame;
        AddPart(*frame, CPoint(0, 0), CSize(2, 2));
        pattern.AppendFrame(frame);
    }
    CCaptureFrame& first = *pattern.GetFrame(0);
    CCaptureFrame& unused = *pattern.GetFrame(1);
    CCaptureFrame& third = *pattern.GetFrame(2);
    CCaptureFrame& fourth = *pattern.GetFrame(3);
    first.m_x = CFrameInt(5);
    unused.m_x = CFrameInt(10);
    unused.m_x.SetRelative(true);
    // An unused frame drops out of the bounds and of the used count, but it stays a link in the
    // chain of relative positions.
    unused.m_use = 0;
    third.m_x = CFrameInt(10);
    third.m_x.SetRelative(true);
    fourth.m_y = CFrameInt(-4);
    fourth.m_y.SetRelative(true);  // relative to the previous y, 0
    pattern.UpdateBounds(topLeft);
    EXPECT_EQ(unused.GetDestPos().x, 15);
    EXPECT_EQ(third.GetDestPos().x, 25);                  // the unused frame passed its position on
    // The used frames cover (5, 0, 7, 2), (25, 0, 27, 2) and (0, -4, 2, -2); the expected
    // rectangle is their union. The fourth frame has an absolute x of 0, which sets the left edge.
    EXPECT_EQ(pattern.GetBounds(), CRect(0, -4, 27, 2));  // without the unused frame's (15, 0)
    EXPECT_EQ(pattern.GetUsedFrameCount(), 3);
    first.m_x.SetValue(7);
    // A changed value moves the whole chain after it: 7 + 10 = 17, then 17 + 10 = 27.
    pattern.UpdateBounds(topLeft);
    EXPECT_EQ(unused.GetDestPos().x, 17);
    EXPECT_EQ(third.GetDestPos().x, 27);
}

// 300,000 steps of 8,000 add up to 2,400,000,000, more than a 32-bit int holds. A sum that wrapped
// would turn negative, so the position has to stop at a limit instead.
TEST(CaptureBounds, LongRelativeChainsSaturate) {
    CCapturePattern pattern;
    for (int i = 0; i < 300000; ++i) {
        auto* frame = new CCaptureFrame;
        frame->m_x = CFrameInt(8000);
        frame->m_x.SetRelative(true);
        // The last frame alone has a part, so the bounds rest on the end of the chain. Its offset
        // of 8,000 and width of 16,000 come on top of the saturated position, and the limit must
        // leave room for them, or right would not stay above left.
        if (i == 299999) AddPart(*frame, CPoint(8000, 0), CSize(16000, 1));
        pattern.GetFrames().AppendLoaded(frame);
    }
    pattern.UpdateBounds(CFrameCoordinateSystem());
    EXPECT_GT(pattern.GetBounds().right, pattern.GetBounds().left);
    EXPECT_GT(pattern.GetFrame(299999)->GetDestPos().x, 0);
}

// Rotation codes are not consecutive numbers: 20 is one of them and 13 is not. An unknown code has
// an empty name and is clamped to 0, and degrees without a code, such as 45, also become 0.
TEST(CapturePartValues, NamesAndRotations) {
    EXPECT_STREQ(GetCapturePartFlipName(3), "上下左右");
    EXPECT_STREQ(GetCapturePartRotateName(20), "右90°");
    EXPECT_STREQ(GetCapturePartRotateName(13), "");
    EXPECT_STREQ(GetCapturePartBlendName(2), "減算");
    int count = 0;
    const uint8_t* rotations = GetCapturePartRotateValues(&count);
    ASSERT_EQ(count, 7);
    // Two codes with the same degrees would fail here, since one value can lead back to just one
    // code. The XML form reads rotations as degrees and depends on this.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(CapturePartRotateFromDegrees(CapturePartRotateToDegrees(rotations[i])), rotations[i]);
    EXPECT_EQ(CapturePartRotateFromDegrees(45), 0);
    EXPECT_EQ(ClampCapturePartRotate(13), 0);
}

// Clone returns a base pointer that the caller has to delete. The copy belongs to no document yet,
// has frames and parts of its own, and keeps the selection that the sample sets on frame 2.
TEST(CaptureClone, DeepCopiesKeepFlagsAndParts) {
    auto doc = MakeSampleDocument();
    const CCapturePattern& source = *doc->GetPattern(1);
    std::unique_ptr<CCapturePattern> copy(static_cast<CCapturePattern*>(source.Clone()));
    EXPECT_EQ(copy->GetOwner(), nullptr);
    ASSERT_EQ(copy->GetFrameCount(), 3);
    EXPECT_TRUE(copy->GetFrame(2)->IsSelected());
    EXPECT_NE(copy->GetFrame(0), source.GetFrame(0));
    EXPECT_TRUE(copy->GetFrame(1)->IsSameAttributes(*source.GetFrame(1)));
    EXPECT_TRUE(copy->GetFrame(1)->GetPart(1)->IsSameAttributes(*source.GetFrame(1)->GetPart(1)));
    EXPECT_EQ(copy->GetSize(true), source.GetSize(true));
    // The flag of GetSize decides whether the pattern object itself is counted along with what it
    // holds.
    EXPECT_EQ(source.GetSize(true) - source.GetSize(false), int64_t(sizeof(CCapturePattern)));
}

// Opens a harness view for a path when asked, or fails; counts the requests.
class RecordingOpener : public ICaptureHost {
public:
    // Installs itself as the capture host and remembers the one before, which the destructor puts
    // back. Two openers alive at once would have to be destroyed in reverse order, or a destroyed
    // one would be installed again.
    explicit RecordingOpener(std::function<CRuvo2View*(const std::string&)> open) : m_open(std::move(open)) {
        m_previous = SetCaptureHost(this);
    }
    ~RecordingOpener() override { SetCaptureHost(m_previous); }
    void UpdateCaptureViews(uint8_t) override {}
    CRuvo2View* OpenImageView(const std::string& path) override {
        // Noted before the attempt, so a request that yields no view is counted too.
        opened.push_back(path);
        return m_open(path);
    }
    // Paths in the order of the requests, with repeats kept, so that a second look-up of the same
    // file shows.
    std::vector<std::string> opened;

private:
    std::function<CRuvo2View*(const std::string&)> m_open;
    ICaptureHost* m_previous = nullptr;
};

// Adds to the view harness a quick way to build documents with parts, and files in the test's own
// directory.
class CaptureSourceTest : public ViewTest {
protected:
    // The first call makes the pattern and the frame; later calls add to that same frame, so the
    // parts of a document lie in call order. The part is a separate heap object, so the returned
    // reference stays good when more parts are added.
    CCapturePart& NewPart(CCaptureData& doc, const std::string& path) {
        if (doc.GetPatternCount() == 0) {
            doc.AddPattern();
            doc.GetPattern(0)->AppendFrame(new CCaptureFrame);
        }
        auto* part = new CCapturePart;
        part->m_path = path;
        doc.GetPattern(0)->GetFrame(0)->AppendPart(part);
        return *part;
    }
    // One byte is no image, but it is enough for a regular file to exist at the path. Views come
    // from the harness, not from this content.
    std::string Touch(const std::string& name) {
        const std::string file = dir.File(name);
        WriteAllBytes(file, {1});
        return file;
    }
};

// The image is 20 x 10 with one byte per pixel, so a row is 20 bytes and the rectangle's corner
// (2, 3) lies 3 * 20 + 2 = 62 bytes into the pixels.
TEST_F(CaptureSourceTest, SourcePixelsComeFromTheLayerOrTheMergedImage) {
    HarnessView& v = Open("img.png", 20, 10, 8);
    CPage& page = *v.Data().GetCurrentPage();
    // The merged image is needed for the comparisons below; 200 bytes are 20 x 10 pixels.
    if (!page.GetComposite()) page.SetComposite(CPixelBuffer(static_cast<uint8_t*>(std::calloc(200, 1))));
    CCapturePart part;
    part.m_view = &v.view;
    part.m_pageLink.Set(page.GetNumber(), 0);
    part.m_layerLink.Set(v.Layer(0).GetNumber(), 0);
    part.m_visibleLayer = 0;
    // Right and bottom are exclusive, so 20 and 10 just fit the image.
    part.m_srcRect = CRect(2, 3, 20, 10);
    int row = 0;
    EXPECT_EQ(part.GetSourcePixels(&row), v.Layer(0).GetPixels() + 3 * 20 + 2);
    EXPECT_EQ(row, 20);
    // 0 takes the linked layer, 1 the merged image of the page.
    part.m_visibleLayer = 1;
    EXPECT_EQ(part.GetSourcePixels(&row), page.GetComposite() + 3 * 20 + 2);
    part.m_visibleLayer = 0;
    part.m_layerLink.SetIndex(5);  // lost
    EXPECT_EQ(part.GetSourcePixels(&row), page.GetComposite() + 3 * 20 + 2);
    // One edge is out in each case: right 21 past 20, left -1, bottom 11 past 10. The rectangle is
    // refused as a whole and not clipped, because the caller gets a bare pointer and would read
    // beyond the pixels.
    for (const CRect& outside : {CRect(2, 3, 21, 10), CRect(-1, 0, 4, 4), CRect(0, 1, 4, 11)}) {
        part.m_srcRect = outside;
        EXPECT_EQ(part.GetSourcePixels(&row), nullptr);
    }
    // A lost page, unlike a lost layer, has no substitute: there are no pixels even for a
    // rectangle that would fit.
    part.m_pageLink.SetIndex(1);
    part.m_srcRect = CRect(0, 0, 1, 1);
    EXPECT_EQ(part.GetSourcePixels(&row), nullptr);
    EXPECT_EQ(part.GetSourcePalette(true), nullptr);
    // With false the lost page does not matter, and the document's current palette is used.
    EXPECT_EQ(part.GetSourcePalette(false), v.Data().GetCurrentPalette());
}

// Three spellings of one image: the full path, the same path in other case, and the bare name that
// the open document carries. The opener would record any attempt to open a file, and none is
// expected.
TEST_F(CaptureSourceTest, OpenViewsAreFoundByExactPath) {
    HarnessView& a = Open("a.png");
    const std::string path = Touch("a.png");
    a.document.SetPathName(path);
    CCaptureData doc;
    CCapturePart& exact = NewPart(doc, path);
    CCapturePart& otherCase = NewPart(doc, dir.File("A.png"));
    CCapturePart& unsaved = NewPart(doc, "a.png");
    RecordingOpener opener([](const std::string&) { return nullptr; });
    doc.BindSourceImages(dir.File("doc.anm"));
    EXPECT_EQ(exact.m_view, &a.view);
    // A bound part gives up its own path and reports that of the view's document, while an unbound
    // one keeps its path for a later attempt.
    EXPECT_TRUE(exact.m_path.empty());
    EXPECT_EQ(exact.GetSourcePath(), path);
    EXPECT_EQ(otherCase.m_view, nullptr);  // another file here, and not a regular one
    EXPECT_EQ(otherCase.m_path, dir.File("A.png"));
    EXPECT_EQ(unsaved.m_view, &a.view);  // found by the document's name
    EXPECT_TRUE(opener.opened.empty());
}

// The file does exist; it is the opener that gives no view. Two parts name the image, yet it is
// requested once, so the failure is remembered while a document is bound. A second document asks
// again, which makes two requests in total.
TEST_F(CaptureSourceTest, AMissingFileIsLookedUpOncePerDocument) {
    StartRegistry();
    std::filesystem::create_directories(dir.Path() / "sub");
    const std::string image = Touch("pic.png");
    RecordingOpener opener([](const std::string&) { return nullptr; });
    CCaptureData doc;
    NewPart(doc, image);
    NewPart(doc, image);
    NewPart(doc, dir.File("folder"));
    std::filesystem::create_directories(dir.Path() / "folder");
    // The document lies in sub, where there is no pic.png, so a search beside the document adds no
    // second candidate.
    doc.BindSourceImages(dir.File("sub/doc.anm"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{image});  // the folder is never opened
    CCaptureData second;
    NewPart(second, image);
    second.BindSourceImages(dir.File("sub/doc.anm"));
    EXPECT_EQ(opener.opened.size(), 2u);
}

// The stored directory does not exist, so the file name is looked for in the document's own
// directory. The opener is asked for that path alone, not for the stored one.
TEST_F(CaptureSourceTest, AnImageMovedBesideTheDocumentIsOpenedThere) {
    StartRegistry();
    const std::string moved = Touch("pic.png");
    HarnessView* openedView = nullptr;
    RecordingOpener opener([&](const std::string& p) {
        openedView = &Open("pic.png");
        // The view has to carry the requested path, as a real opened file would.
        openedView->document.SetPathName(p);
        return &openedView->view;
    });
    CCaptureData doc;
    CCapturePart& part = NewPart(doc, "/elsewhere/pic.png");
    doc.BindSourceImages(dir.File("doc.anm"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{moved});
    EXPECT_EQ(part.m_view, &openedView->view);
}

// A link holds a number that stays with its element and an index that is worked out from it. The
// indexes start as -1 here and are filled in when the open view is bound.
TEST_F(CaptureSourceTest, RelinkFindsElementsByNumberAndReleaseKeepsThePath) {
    HarnessView& v = Open("img.png");
    v.document.SetPathName("/pictures/img.png");
    CRuvo2Data& data = v.Data();
    ASSERT_TRUE(data.InsertNewPage(1, 64, 64));
    CCaptureData doc;
    CCapturePart& part = NewPart(doc, "/pictures/img.png");
    const int pageNumber = data.GetPage(1)->GetNumber();
    part.m_pageLink.Set(pageNumber, -1);
    part.m_layerLink.Set(data.GetPage(1)->GetLayer(0)->GetNumber(), -1);
    part.m_paletteLink.Set(12345, 0);
    CaptureViewCache cache;
    doc.BindOpenSourcesAndRelink(cache);
    EXPECT_EQ(part.m_view, &v.view);
    EXPECT_EQ(part.m_pageLink.GetIndex(), 1);
    EXPECT_EQ(part.m_layerLink.GetIndex(), 0);
    // No palette has this number. The link keeps the number and gets index -1, so it is lost but
    // not forgotten.
    EXPECT_EQ(part.m_paletteLink, CLinkToData(12345, -1));
    // A page put in front moves the linked page from index 1 to 2 while its number stays the same.
    // The relink has to follow the number.
    ASSERT_TRUE(data.InsertNewPage(0, 64, 64));
    doc.RelinkSources(&v.view);
    EXPECT_EQ(part.m_pageLink, CLinkToData(pageNumber, 2));

    // A command without any effect, to give the undo list something to hold.
    struct Nothing : CCaptureCommand {
        bool Execute() override { return true; }
    };
    doc.GetCommandList().Execute(new Nothing, false);
    // Releasing turns the view pointer back into a path, keeps the links and empties the undo
    // list. The path must be taken while the view can still be asked for it.
    doc.ReleaseView(&v.view);
    EXPECT_EQ(part.m_view, nullptr);
    EXPECT_EQ(part.m_path, "/pictures/img.png");
    EXPECT_EQ(part.m_pageLink, CLinkToData(pageNumber, 2));
    EXPECT_FALSE(doc.GetCommandList().CanUndo());
}

// Without a file path the document's name is all that identifies the image. The .anm form stores
// it and finds the open view by it again, whereas the XML form writes an empty path element.
TEST_F(CaptureSourceTest, AnUnsavedImageIsStoredByNameAndLeftOutOfXml) {
    HarnessView& v = Open("無題1");
    CCaptureData doc;
    CCapturePart& part = NewPart(doc, "");
    part.m_view = &v.view;
    const std::string anm = dir.File("a.anm");
    ASSERT_TRUE(doc.SaveFile(anm));
    CCaptureData loaded;
    ASSERT_TRUE(loaded.LoadFile(anm));
    EXPECT_EQ(loaded.GetPattern(0)->GetFrame(0)->GetPart(0)->m_view, &v.view);  // bound by name again
    const std::string xml = dir.File("a.xml");
    ASSERT_TRUE(doc.ExportXml(xml));
    const std::vector<uint8_t> bytes = ReadAllBytes(xml);
    // The bytes can be searched without conversion, as the expected text is plain ASCII.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("<SrcImagePath></SrcImagePath>"), std::string::npos);
}

// Older forms give places, not numbers, so the numbers have to be taken from the open image after
// binding.
TEST_F(CaptureSourceTest, LegacyAndXmlLinksTakeTheEditPageAndItsLayers) {
    HarnessView& v = Open("img.png");
    CRuvo2Data& data = v.Data();
    ASSERT_TRUE(data.InsertNewPage(1, 64, 64));
    CPage& edit = *data.GetCurrentPage();
    // The second layer makes index 1 valid on the edit page; index 9 stays out of range and falls
    // back to the edit layer.
    ASSERT_TRUE(edit.AddLayer(1));
    CCaptureData doc;
    CCapturePart& byIndex = NewPart(doc, "");
    byIndex.m_view = &v.view;
    byIndex.m_layerLink.SetIndex(1);
    CCapturePart& lost = NewPart(doc, "");
    lost.m_view = &v.view;
    lost.m_layerLink.SetIndex(9);
    doc.ResolveLegacyLinks();
    EXPECT_EQ(byIndex.m_pageLink.GetNumber(), edit.GetNumber());
    EXPECT_EQ(byIndex.m_layerLink.GetNumber(), edit.GetLayer(1)->GetNumber());
    EXPECT_EQ(lost.m_layerLink.GetNumber(), edit.GetEditLayer()->GetNumber());
    EXPECT_EQ(lost.m_paletteLink.GetNumber(), -1);

    // Here the page comes from its own index instead of the edit page. No layer index is set, so
    // the edit layer of that page is taken, and palette index 0 becomes the number of the first
    // palette.
    CCaptureData xml;
    CCapturePart& page1 = NewPart(xml, "");
    page1.m_view = &v.view;
    page1.m_pageLink.SetIndex(1);
    page1.m_paletteLink.SetIndex(0);
    xml.ResolveXmlLinks();
    EXPECT_EQ(page1.m_pageLink.GetNumber(), data.GetPage(1)->GetNumber());
    EXPECT_EQ(page1.m_layerLink.GetNumber(), data.GetPage(1)->GetEditLayer()->GetNumber());
    EXPECT_EQ(page1.m_paletteLink.GetNumber(), data.GetPalette(0)->GetNumber());
}

}  // namespace
