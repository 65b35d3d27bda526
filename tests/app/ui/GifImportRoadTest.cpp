// The optimised animated GIF import through the real frame: a file that
// gifsicle optimised (cropped frames, unchanged pixels transparent) opens as
// a new image whose pages are the frames Pillow composes; a broken file opens
// nothing and says so.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "../../files/GifTools.h"
#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/ui/CRuvo2FileDialog.h"

namespace {

using apptest::AppFrameTest;

constexpr int kImport = 34115;
// The dialog's folder is kept in this file. Import writes it beforehand to choose where the dialog
// starts, and the first test reads it back after the import.
constexpr char kIni[] = "Dialog\\Image\\ImportAnimeGif.ini";

// Four frames of a square moving over a checked background, one palette.
constexpr char kMakeAnimation[] =
    "import sys\n"
    "from PIL import Image\n"
    "pal = []\n"
    "for i in range(16): pal += [i * 16, 255 - i * 12, (i * 70) % 256]\n"
    "frames = []\n"
    "for n in range(4):\n"
    "    im = Image.new('P', (40, 30))\n"
    "    im.putpalette(pal)\n"
    "    for y in range(30):\n"
    "        for x in range(40):\n"
    "            im.putpixel((x, y), (x // 8 + y // 6) % 4)\n"
    "    for y in range(4 + n * 4, 11 + n * 4):\n"
    "        for x in range(3 + n * 7, 11 + n * 7):\n"
    "            im.putpixel((x, y), 9 + n)\n"
    "    frames.append(im)\n"
    "frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:], duration=100, loop=0, optimize=False)\n";

class GifImportRoad : public AppFrameTest {
protected:
    // Picks name in the import dialog, which starts in the test's folder.
    void Import(const std::string& name) {
        // The folder goes in as an item id list under the same two keys that are read back after
        // the import. It must be written before the command opens the dialog.
        CIniFile(kIni).WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(dir.File("")));
        bool shown = false;
        // The handler is registered before the command is sent, because it has to act while the
        // dialog is open. The shown flag then proves that it ran, so a command that opens no
        // dialog cannot pass unnoticed.
        OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
            shown = true;
            // The file list is still being filled after the dialog opens. Searching for the name
            // before it reports that it has finished could miss a file that is there.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return dialog.IsStarted() && dialog.GetFileList()->GetState() == CFileListCtrl::kFinished; },
                10000));
            EXPECT_TRUE(dialog.IsOpenMode());
            const int row = dialog.GetFileList()->FindItemByName(name);
            // This is an EXPECT so that a missing file is reported and the handler still goes on
            // to press the button.
            EXPECT_GE(row, 0);
            if (row >= 0) dialog.GetFileList()->SelectRows({row});
            QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
        });
        ASSERT_TRUE(frame->SendCommand(kImport));
        ASSERT_TRUE(shown);
    }
    size_t DocumentCount() const { return app->GetDocTemplate()->GetDocuments().size(); }
};

TEST_F(GifImportRoad, OptimisedAnimationOpensWithEveryFrameRestored) {
    ASSERT_TRUE(giftools::PillowPresent());
    ASSERT_TRUE(giftools::ToolPresent(giftools::kGifsicle));
    const std::string full = dir.File("full.gif"), path = dir.File("anim.gif");
    int status = 0;
    giftools::Run(
        std::string(giftools::kPython) + " -c " + giftools::Quote(kMakeAnimation) + " " + giftools::Quote(full),
        &status);
    ASSERT_EQ(status, 0);
    giftools::Run(std::string(giftools::kGifsicle) + " -O2 " + giftools::Quote(full) + " -o " + giftools::Quote(path),
                  &status);
    ASSERT_EQ(status, 0);
    // The unoptimised file is only gifsicle's input. Once it is gone, the folder offers just the
    // optimised animation.
    std::filesystem::remove(full);
    CGifInfo optimised;
    CGifFile gif;
    ASSERT_TRUE(gif.Read(optimised, path, false));
    ASSERT_EQ(optimised.GetImageCount(), 4);
    // The test is worth running only if gifsicle really cropped a frame. With frames all 40 wide,
    // an import that restores nothing could pass too.
    ASSERT_LT(optimised.GetImage(2).m_rect.Width(), 40) << "later frames are partial";
    const std::vector<giftools::PillowFrame> expected = giftools::PillowFrames(path);
    ASSERT_EQ(expected.size(), 4u);

    Start();
    Import("anim.gif");
    ASSERT_EQ(DocumentCount(), 1u);
    CChildFrame* child = frame->GetActiveFrame();
    ASSERT_NE(child, nullptr);
    CRuvo2Doc& document = child->GetDocument();
    // rfind with position 0 is a test for a prefix, so the title may have something after the
    // expected name.
    EXPECT_EQ(document.GetTitle().rfind("anim_復元.gif", 0), 0u) << document.GetTitle();
    EXPECT_TRUE(document.GetPathName().empty()) << "the restored image is a new one";
    EXPECT_EQ(CIniFile(kIni).GetItemIDList({}, "PIDLSize", "PIDL").GetPath(), NormalizePath(dir.File("")));
    CRuvo2Data& data = document.GetData();
    ASSERT_EQ(data.GetPageCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const CPage& page = *data.GetPage(i);
        ASSERT_EQ(page.GetWidth(), 40);
        ASSERT_EQ(page.GetHeight(), 30);
        const uint8_t* pixels = page.GetLayer(0)->GetPixels();
        for (size_t p = 0; p < 40 * 30; ++p) {
            // Colours are compared instead of palette indices, since the two sides need not number
            // their colours alike. The palette gives blue first and Pillow red first, so bytes 0
            // and 2 change places. Pixel 85, at x 5 and y 2, starts at byte 255 of the expected
            // frame.
            const uint8_t* bgr = data.GetCurrentPalette()->GetColor(pixels[p]);
            const uint8_t* rgb = &expected[size_t(i)].rgb[p * 3];
            // The assertion stops at the first wrong pixel, where an EXPECT could print up to 1200
            // failures for each frame.
            ASSERT_TRUE(bgr[2] == rgb[0] && bgr[1] == rgb[1] && bgr[0] == rgb[2]) << "frame " << i << " pixel " << p;
        }
    }
}

TEST_F(GifImportRoad, BrokenFileOpensNothing) {
    // The file has a valid signature and stops right after the 13 bytes of header and screen
    // descriptor, so it holds no image data at all.
    const std::vector<uint8_t> broken = {'G', 'I', 'F', '8', '9', 'a', 40, 0, 30, 0, 0xF7, 0, 0};
    WriteAllBytes(dir.File("broken.gif"), broken);
    Start();
    Import("broken.gif");
    EXPECT_EQ(DocumentCount(), 0u);
    // Checked with ASSERT because back() must not be called on an empty list.
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "インポートに失敗しました。");
}

}  // namespace
