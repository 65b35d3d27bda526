// Capture elements through the clipboard: the selection in array order as
// chunk blocks, read back by the same readers; damaged blocks give nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "CaptureSamples.h"
#include "capture/CaptureClipboard.h"
#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"

namespace {

// Sends elements of a sample document through the real system clipboard and reads them back, both
// as raw bytes and as new elements. Each helper opens the clipboard through its own short-lived
// CClipboard, so a test that copies does so in an inner scope that ends before the next helper
// runs. RegisterClipboardFormats has to run first, because the helpers look the format numbers up
// by id.
class CaptureClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterClipboardFormats(); }

    std::vector<uint8_t> Bytes(ClipboardFormatId id) {
        CClipboard clipboard;
        // EXPECT and not ASSERT, since an ASSERT can only return from a function without a result.
        EXPECT_TRUE(clipboard.Open());
        HGLOBAL block = clipboard.GetData(GetClipboardFormat(id));
        if (!block) return {};
        const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
        std::vector<uint8_t> bytes(data, data + GlobalSize(block));
        GlobalUnlock(block);
        return bytes;
    }
    void Put(ClipboardFormatId id, const std::vector<uint8_t>& bytes) {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        // The clipboard takes movable memory only. After SetData the block belongs to the system,
        // so it is not freed here.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        clipboard.SetData(GetClipboardFormat(id), block);
    }
    bool Paste(CaptureElementKind kind, std::vector<std::unique_ptr<CBaseData>>& out) {
        CClipboard clipboard;
        EXPECT_TRUE(clipboard.Open());
        return PasteCaptureElements(clipboard, kind, out);
    }
};

TEST_F(CaptureClipboardTest, SelectedFramesGoInArrayOrder) {
    auto doc = MakeSampleDocument();
    CCapturePattern& pattern = *doc->GetPattern(1);  // frame 0 current, frame 2 selected
    {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        ASSERT_TRUE(CopyCaptureElements(clipboard, CaptureElementKind::frame, pattern.GetFrames()));
    }
    const std::vector<uint8_t> bytes = Bytes(kCfCaptureFrame);
    // Stops the test before the next line would read 16 characters from a shorter block.
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), "CB_CAPTURE_FRAME");
    std::vector<std::unique_ptr<CBaseData>> pasted;
    ASSERT_TRUE(Paste(CaptureElementKind::frame, pasted));
    // The current frame goes along with the selected one, so frames 0 and 2 arrive and frame 1
    // stays out.
    ASSERT_EQ(pasted.size(), 2u);
    const auto& first = static_cast<const CCaptureFrame&>(*pasted[0]);
    const auto& second = static_cast<const CCaptureFrame&>(*pasted[1]);
    EXPECT_EQ(first.m_name, pattern.GetFrame(0)->m_name);
    EXPECT_EQ(second.m_name, pattern.GetFrame(2)->m_name);
    ASSERT_EQ(second.GetPartCount(), 2);
    ExpectSameParts(*second.GetPart(1), *pattern.GetFrame(2)->GetPart(1));
    // The failed paste also has to drop the two frames still in the vector from the call above.
    EXPECT_FALSE(Paste(CaptureElementKind::part, pasted));  // no part block there
    EXPECT_TRUE(pasted.empty());
}

TEST_F(CaptureClipboardTest, PatternsRoundTripAndDamagedBlocksGiveNothing) {
    auto doc = MakeSampleDocument();
    {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        ASSERT_TRUE(CopyCaptureElements(clipboard, CaptureElementKind::pattern, doc->GetPatterns()));
    }
    std::vector<std::unique_ptr<CBaseData>> pasted;
    ASSERT_TRUE(Paste(CaptureElementKind::pattern, pasted));
    ASSERT_EQ(pasted.size(), 1u);  // only the current pattern
    EXPECT_EQ(static_cast<const CCapturePattern&>(*pasted[0]).m_name, doc->GetPattern(0)->m_name);
    std::vector<uint8_t> bytes = Bytes(kCfCapturePattern);
    // Losing the last three bytes must fail the whole paste; a pattern read up to the cut must not
    // come out.
    bytes.resize(bytes.size() - 3);
    Put(kCfCapturePattern, bytes);
    EXPECT_FALSE(Paste(CaptureElementKind::pattern, pasted));
    EXPECT_TRUE(pasted.empty());
}

}  // namespace
