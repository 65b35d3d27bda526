// JPEG and WebP reading, checked against libjpeg-turbo's and libwebp's own
// command-line decoders.
#include <gtest/gtest.h>

#include "ImageTools.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "files/AlphaChannel.h"
#include "files/CSerializerImageJpeg.h"
#include "files/CSerializerImageWebp.h"
#include "files/SerializerFunctions.h"

namespace {

// Checks the JPEG and WebP readers with files made on the spot. A computed picture goes through
// cjpeg or cwebp, then the reader under test and djpeg or dwebp decode the same file, and their
// pixels must agree byte for byte. Other tests feed grey, truncated, oversized, empty and
// half-transparent input and compare the error text, or its fixed beginning. The fixture gives a
// test its own temporary folder. Several tests go on using one reader and one document after a
// refused read, so a failure must not spoil the next read.
std::vector<uint8_t> TestPicture(int w, int h, int channels) {
    std::vector<uint8_t> bytes(size_t(w * h * channels));
    // Rows run top-down with interleaved channels, the layout WritePpm and Pillow's frombytes
    // take. The factors differ per channel, so swapped channels or shifted rows change the bytes:
    // pixel (1,0) is 7, 10, 13 with alpha 9. Alpha is 0 at (0,0) and reaches 255 at (20,15), which
    // gives the flattening test both extremes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k)
                bytes[size_t((y * w + x) * channels + k)] =
                    uint8_t(k == 3 ? (x * 9 + y * 5) % 256 : (x * (k + 2) * 3 + y * (5 - k) * 4 + (x ^ y)) % 256);
    return bytes;
}

class JpegWebp : public ::testing::Test {
protected:
    // The root folder is static state of CIniFile, so it points into the temporary folder only
    // while a test runs.
    void SetUp() override { CIniFile::SetRootFolder(m_dir.Path().string() + "/"); }
    // Runs before m_dir is destroyed, so the root folder does not go on naming a temporary folder
    // of a finished test.
    void TearDown() override { CIniFile::SetRootFolder({}); }
    // args goes to the shell as it is, so callers quote their paths with tools::Quote. A non-zero
    // exit code is recorded but does not end the test, because a gtest ASSERT cannot be used in a
    // function that returns a value. Run merges standard error into the output, so the failure
    // message shows what the tool complained about.
    std::string Tool(const char* tool, const std::string& args) {
        std::string output;
        EXPECT_EQ(tools::Run(std::string(tool) + " " + args, &output), 0) << tool << " " << args << ": " << output;
        return output;
    }
    TempDir m_dir;
};

TEST_F(JpegWebp, JpegPixelsEqualDjpegs) {
    ASSERT_TRUE(tools::HasTool(tools::kCjpeg));
    ASSERT_TRUE(tools::HasTool(tools::kDjpeg));
    // Neither side is a multiple of 8, so the right and bottom edges end in partly filled JPEG
    // blocks.
    const int w = 61, h = 35;
    const std::string ppm = m_dir.File("in.ppm"), jpg = m_dir.File("pic.jpg"), out = m_dir.File("djpeg.ppm");
    tools::WritePpm(ppm, w, h, TestPicture(w, h, 3));
    // The three passes cover a plain file, a progressive one, and one without chroma subsampling
    // but with optimized Huffman tables. Both output files are overwritten in each pass.
    for (const char* options : {"-quality 90", "-quality 75 -progressive", "-quality 95 -sample 1x1 -optimize"}) {
        SCOPED_TRACE(options);
        Tool(tools::kCjpeg, std::string(options) + " -outfile " + tools::Quote(jpg) + " " + tools::Quote(ppm));
        Tool(tools::kDjpeg, "-ppm -outfile " + tools::Quote(out) + " " + tools::Quote(jpg));
        // JPEG is lossy, so the expected pixels come from djpeg and not from TestPicture.
        const tools::RawImage reference = tools::ReadPnm(out);
        ASSERT_EQ(reference.channels, 3);
        CSerializerImageJpeg jpeg;
        CRuvo2Data data;
        ASSERT_TRUE(jpeg.Read(jpg, data, true)) << jpeg.GetErrorText();
        EXPECT_EQ(data.GetBitDepth(), 24);
        EXPECT_TRUE(data.GetLoadDefaultPalette());
        EXPECT_EQ(tools::DocumentRgb(data), reference.bytes);
    }
}

TEST_F(JpegWebp, GreyTruncatedAndForeignJpegsAreRefused) {
    ASSERT_TRUE(tools::HasTool(tools::kCjpeg));
    const int w = 40, h = 40;
    const std::string ppm = m_dir.File("in.ppm"), grey = m_dir.File("grey.jpg"), colour = m_dir.File("c.jpg");
    tools::WritePpm(ppm, w, h, TestPicture(w, h, 3));
    Tool(tools::kCjpeg, "-grayscale -outfile " + tools::Quote(grey) + " " + tools::Quote(ppm));
    Tool(tools::kCjpeg, "-outfile " + tools::Quote(colour) + " " + tools::Quote(ppm));
    // One reader and one document serve all the reads below, good and bad.
    CSerializerImageJpeg jpeg;
    CRuvo2Data data;
    EXPECT_FALSE(jpeg.Read(grey, data, true));
    EXPECT_EQ(jpeg.GetErrorText(), "現在のバージョンではフルカラーJPEG以外は読み込めません。");

    const std::vector<uint8_t> bytes = ReadAllBytes(colour);
    const std::string cut = m_dir.File("cut.jpg");
    // Only this beginning is fixed; what follows varies with the damage, hence the rfind(..., 0)
    // == 0 checks, which mean "starts with".
    const std::string jpegError = "JPEGファイル読み込み中にエラーが発生しました。\n原文：";
    // Two bytes leave just the start-of-image marker, 200 bytes end before the pixel data, and
    // dropping the last 40 bytes loses the end marker. The last case matters most: libjpeg by
    // itself only warns about a premature end and fills in the rest, yet the reader has to refuse
    // the file.
    for (size_t keep : {size_t(2), size_t(200), bytes.size() - 40}) {
        SCOPED_TRACE(keep);
        WriteAllBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)));
        EXPECT_FALSE(jpeg.Read(cut, data, true));
        EXPECT_EQ(jpeg.GetErrorText().rfind(jpegError, 0), 0u) << jpeg.GetErrorText();
    }
    WriteAllBytes(cut, {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    EXPECT_FALSE(jpeg.Read(cut, data, true));
    EXPECT_EQ(jpeg.GetErrorText().rfind(jpegError, 0), 0u);
    // The reader is usable again after an error.
    ASSERT_TRUE(jpeg.Read(colour, data, true)) << jpeg.GetErrorText();
    // A file that cannot be opened has its own message, without the decoder's prefix.
    EXPECT_FALSE(jpeg.Read(m_dir.File("missing.jpg"), data, true));
    EXPECT_EQ(jpeg.GetErrorText(), "ファイルのオープンに失敗しました。");
}

TEST_F(JpegWebp, LosslessWebpPixelsEqualDwebps) {
    ASSERT_TRUE(tools::HasTool(tools::kCwebp));
    ASSERT_TRUE(tools::HasTool(tools::kDwebp));
    const int w = 45, h = 29;
    const std::string ppm = m_dir.File("in.ppm"), webp = m_dir.File("pic.webp"), out = m_dir.File("dwebp.ppm");
    tools::WritePpm(ppm, w, h, TestPicture(w, h, 3));
    Tool(tools::kCwebp, "-quiet -lossless " + tools::Quote(ppm) + " -o " + tools::Quote(webp));
    Tool(tools::kDwebp, "-quiet " + tools::Quote(webp) + " -ppm -o " + tools::Quote(out));
    const tools::RawImage reference = tools::ReadPnm(out);
    // Ties the reference to the source picture, so a lossy conversion or a misread PPM stops the
    // test before the reader is judged.
    ASSERT_EQ(reference.bytes, TestPicture(w, h, 3));  // lossless indeed
    CSerializerImageWebp reader;
    CRuvo2Data data;
    // No transparency: opened without a question.
    ASSERT_TRUE(reader.Read(webp, data, true)) << reader.GetErrorText();
    EXPECT_EQ(data.GetBitDepth(), 24);
    EXPECT_EQ(tools::DocumentRgb(data), reference.bytes);
}

// Stands in for the user in the alpha question. A negative mode declines and any other value
// accepts with that mode; either way the message is kept, so a test can count the questions and
// look at their wording.
class ScriptedQuestion : public IAlphaChannelQuestion {
public:
    bool Ask(const std::string& message, CAlphaChannelSettings& settings) override {
        messages.push_back(message);
        settings.mode = mode;
        return mode >= 0;
    }
    int mode = -1;
    std::vector<std::string> messages;
};

TEST_F(JpegWebp, WebpWithAlphaIsFlattenedAsAsked) {
    ASSERT_TRUE(tools::HasTool(tools::kCwebp));
    ASSERT_TRUE(tools::HasTool(tools::kDwebp));
    ASSERT_TRUE(tools::HasTool(tools::kPython));
    const int w = 33, h = 21;
    const std::string raw = m_dir.File("rgba.raw"), png = m_dir.File("in.png"), webp = m_dir.File("a.webp");
    // The raw RGBA bytes become a PNG through Pillow, since a PPM has no alpha channel to hand to
    // cwebp.
    WriteAllBytes(raw, TestPicture(w, h, 4));
    std::string output;
    ASSERT_EQ(tools::RunPython(m_dir,
                               "import sys\nfrom PIL import Image\n"
                               "Image.frombytes('RGBA', (int(sys.argv[2]), int(sys.argv[3])), "
                               "open(sys.argv[1], 'rb').read()).save(sys.argv[4])\n",
                               {raw, std::to_string(w), std::to_string(h), png}, &output),
              0)
        << output;
    // Without -exact, cwebp may change the colours under fully transparent pixels even in lossless
    // mode.
    Tool(tools::kCwebp, "-quiet -lossless -exact " + tools::Quote(png) + " -o " + tools::Quote(webp));
    const std::string pam = m_dir.File("dwebp.pam");
    Tool(tools::kDwebp, "-quiet " + tools::Quote(webp) + " -pam -o " + tools::Quote(pam));
    const tools::RawImage rgba = tools::ReadPnm(pam);
    ASSERT_EQ(rgba.channels, 4);

    // The reader gets a pointer to this object, so it is declared first and outlives the reader.
    ScriptedQuestion question;
    CSerializerImageWebp reader(&question);
    CRuvo2Data data;
    // The mode is still -1, so the question is declined. That counts as a cancel: Read fails but
    // leaves the error text empty.
    EXPECT_FALSE(reader.Read(webp, data, true));
    EXPECT_EQ(reader.GetErrorText(), "");
    ASSERT_EQ(question.messages.size(), 1u);
    EXPECT_NE(question.messages[0].find("アルファチャンネル付きWEBP形式"), std::string::npos);

    // The same reader asks again on the next read and now gets an answer.
    question.mode = kAlphaBlendPurple;
    ASSERT_TRUE(reader.Read(webp, data, true)) << reader.GetErrorText();
    std::vector<uint8_t> expected(size_t(w * h * 3));
    const unsigned purple[3] = {255, 0, 255};
    for (size_t i = 0; i < size_t(w * h); ++i)
        for (int k = 0; k < 3; ++k) {
            // Integer blend that rounds down. For pixel (1,0), with red 7 and alpha 9, red becomes
            // (7 * 9 + 255 * 246) / 255 = 246 and green 10 * 9 / 255 = 0. Alpha 0 gives pure
            // purple and alpha 255 the unchanged colour. A reader that rounds to nearest would
            // differ in some pixels.
            const unsigned a = rgba.bytes[i * 4 + 3];
            expected[i * 3 + size_t(k)] = uint8_t((rgba.bytes[i * 4 + size_t(k)] * a + purple[k] * (255 - a)) / 255);
        }
    EXPECT_EQ(tools::DocumentRgb(data), expected);
}

TEST_F(JpegWebp, WebpSizeIsCheckedBeforeDecodingAndDamageIsRefused) {
    ASSERT_TRUE(tools::HasTool(tools::kCwebp));
    const std::string ppm = m_dir.File("in.ppm"), webp = m_dir.File("pic.webp");
    tools::WritePpm(ppm, 300, 20, TestPicture(300, 20, 3));
    Tool(tools::kCwebp, "-quiet " + tools::Quote(ppm) + " -o " + tools::Quote(webp));
    CSerializerImageWebp reader;
    CRuvo2Data data;
    const CanvasLimits saved = GetCanvasLimits();
    // The picture is 300 wide, one more than this limit, while its height fits easily.
    SetCanvasLimits({299, 8000});
    // EXPECT and not ASSERT, so that the limits, which are shared by the whole program, are
    // restored even when a check fails.
    EXPECT_FALSE(reader.Read(webp, data, false));
    EXPECT_EQ(reader.GetErrorText(), "キャンバスサイズが上限を超えています。");
    SetCanvasLimits(saved);
    ASSERT_TRUE(reader.Read(webp, data, false)) << reader.GetErrorText();

    const std::vector<uint8_t> bytes = ReadAllBytes(webp);
    const std::string cut = m_dir.File("cut.webp");
    // Half the file keeps the header but not all the image data, so the failure comes from
    // decoding and not from the size check.
    WriteAllBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2)));
    EXPECT_FALSE(reader.Read(cut, data, false));
    EXPECT_EQ(reader.GetErrorText(), "Webのデコードに失敗しました。");
    // An empty file takes the same error path as a damaged one.
    WriteAllBytes(cut, {});
    EXPECT_FALSE(reader.Read(cut, data, false));
    EXPECT_EQ(reader.GetErrorText(), "Webのデコードに失敗しました。");
}

}  // namespace
