// Pictures read through the program's image formats: a layered document
// arrives as one flat picture, unknown files are refused with a message, and
// the onion skin's picture mode shows a PNG picked in the file dialog.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "app/CSimpleImageFileLoader.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/ui/DialogFunctions.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "files/CIconFile.h"
#include "files/ui/CAlphaChannelDlg.h"
#include "files/ui/CFileListCtrl.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

using namespace apptest;

namespace {

class SimpleImageLoader : public AppFrameTest {};

TEST_F(SimpleImageLoader, LayeredIndexedFileLoadsAllLayersMergedAndUnknownFilesAreRefused) {
    Start();
    const std::string path = dir.File("layers.ruv");
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(4, 1, 8, 16, 0, true));
    // Gives colour i three equal bytes of i * 10, so a loaded value tells which index it came
    // from: 20 is index 2. The highest, 150, still fits in a byte.
    for (int i = 0; i < 16; ++i) std::memset(data.GetPalette(0)->GetColor(i), i * 10, 3);
    data.GetBackColor().m_index = 0;
    CPage& page = *data.GetPage(0);
    ASSERT_TRUE(page.AddLayer(1));
    ASSERT_TRUE(page.AddLayer(2));
    ASSERT_EQ(page.GetLayerCount(), 3);
    for (int l = 0; l < 3; ++l) {
        // The layers become 1 0 0 0, then 0 2 0 0, then 0 0 3 0. Index 0 lets the layers below
        // show through, so merged they read 1 2 3 in the first three columns.
        std::fill_n(page.GetLayer(l)->GetPixels(), 4, uint8_t(0));
        page.GetLayer(l)->GetPixels()[l] = uint8_t(l + 1);
    }
    // A hidden layer is merged all the same.
    page.GetLayer(1)->SetVisible(false);
    ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));

    CSimpleImageFileLoader loader(frame->GetImageSerializers(), frame);
    CSimpleImage picture;
    ASSERT_TRUE(picture.Load(path, loader));
    ASSERT_EQ(picture.GetWidth(), 4);
    // Expects 10, 20 and 30. The 20 in column 1 comes from the hidden layer and would be missing
    // if visibility were respected.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.GetColor(x, 0)[0], (x + 1) * 10) << x;

    // The file is never written; the message is about the format, which the unknown extension
    // already decides.
    const std::string unknown = dir.File("notes.xyz");
    CSimpleImage other;
    host.boxes.clear();
    EXPECT_FALSE(other.Load(unknown, loader));
    EXPECT_TRUE(other.IsEmpty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "この形式には対応していません。\n\n" + unknown);
    // A failed load keeps the picture held before.
    EXPECT_FALSE(picture.Load(unknown, loader));
    EXPECT_EQ(picture.GetPath(), path);
}

// An icon file gives its largest image blended with white, without the
// alpha question of opening it as documents.
TEST_F(SimpleImageLoader, IconFileGivesItsLargestImageWithoutAsking) {
    Start();
    CIconFile icon;
    // The small image goes in first, so a loader that simply took the first one would fail the
    // size check. AddImage takes over each image, so neither pointer may be used after it.
    auto small = std::make_unique<CIconFile::CIconImage>();
    ASSERT_TRUE(small->Create(16, 16, 4, 16));
    icon.AddImage(std::move(small));
    auto large = std::make_unique<CIconFile::CIconImage>();
    ASSERT_TRUE(large->Create(32, 32, 32, 0));
    IconImageLayout layout;
    ASSERT_TRUE(GetIconImageLayout(*large, layout));
    // The layout tells where the colour bytes start inside the image's block. They must be found
    // before the image is moved into the icon.
    uint8_t* bgra = large->GetBlock().data() + layout.xorOffset;
    // The bytes run blue, green, red, alpha: full red at an alpha of 128, about half.
    for (int i = 0; i < 32 * 32; ++i, bgra += 4) bgra[0] = 0, bgra[1] = 0, bgra[2] = 255, bgra[3] = 128;
    icon.AddImage(std::move(large));
    const std::string path = dir.File("two.ico");
    ASSERT_TRUE(icon.Write(path)) << icon.GetErrorText();

    bool asked = false;
    // Should the question appear, the handler notes it and closes the dialog, so the test fails at
    // the check below and does not hang.
    OnModal<CAlphaChannelDlg>([&](CAlphaChannelDlg& dialog) {
        asked = true;
        dialog.reject();
    });
    CSimpleImageFileLoader loader(frame->GetImageSerializers(), frame);
    CSimpleImage picture;
    ASSERT_TRUE(picture.Load(path, loader));
    EXPECT_FALSE(asked);
    ASSERT_EQ(picture.GetWidth(), 32);
    ASSERT_EQ(picture.GetHeight(), 32);
    const uint8_t* pixel = picture.GetColor(5, 5);
    EXPECT_EQ(pixel[2], 255);
    // Over white, green and blue keep 255 - 128 = 127 while red stays 255. The margin of 2 allows
    // for different rounding.
    EXPECT_NEAR(pixel[1], 127, 2) << "half-clear red over white";
    EXPECT_NEAR(pixel[0], 127, 2);
}

TEST_F(SimpleImageLoader, OnionSkinPictureModeShowsAChosenPng) {
    Start();
    app->OpenDocumentFile(Document("doc.ruv"));
    QApplication::processEvents();
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    const std::string png = dir.File("red.png");
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(250, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(png)));

    // Cancelled: the mode stays off.
    OnModal<CRuvo2FileDialog>([](CRuvo2FileDialog& dialog) { dialog.reject(); });
    // Sent once with a cancelled dialog and once with a chosen file; the same command asks again
    // because the mode was not switched on.
    ASSERT_TRUE(frame->SendCommand(33580));
    COnionskin& onion = *window->GetView().GetImageEditor()->GetOnionskin();
    EXPECT_FALSE(onion.IsActive());

    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        // Waiting for the start is enough here: a full path is typed, so the listing of the folder
        // is not needed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
        dialog.GetNameEdit()->setText(QString::fromStdString(png));
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->SendCommand(33580));
    ASSERT_TRUE(onion.IsActive());
    EXPECT_EQ(onion.GetImagePath(), png);
    const uint8_t* overlay = onion.GetOverlay({24, 16});
    ASSERT_NE(overlay, nullptr);
    // Half of 250 is 125; the lower limit of 120 leaves room for rounding.
    EXPECT_GE(overlay[2], 120) << "red 250 at half strength";
}

}  // namespace
