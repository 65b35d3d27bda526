/*
 * Checks how the thumbnail popup places pictures in a 200 x 200 window and how it closes. A stub
 * format in a CSerializerList supplies bitmaps of known size, ShowFile starts the loading, and the
 * picture rectangle is read once IsReady turns true.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "core/CSerializerList.h"
#include "engine/CDibSection.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CThumbnailDlg.h"

namespace {

// Lists "tst"; "small.tst" is 16 x 16, "wide.tst" 1000 x 500, others nothing.
class SizedFormat : public CSerializer, public IThumbnailSource {
public:
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        if (index != 0) return false;
        description = "test";
        extensions = "tst";
        return true;
    }
    bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) override {
        // The popup asks with an empty box and does the shrinking itself.
        EXPECT_EQ(box, CSize(0, 0));
        if (path == "small.tst") return bitmap.CreateEx(16, 16, 24);
        if (path == "wide.tst") return bitmap.CreateEx(1000, 500, 24);
        return false;
    }
};

}  // namespace

TEST(ThumbnailPopup, SmallPicturesStayCentredLargeOnesShrinkToFit) {
    CSerializerList formats;
    formats.Add(std::make_unique<SizedFormat>());
    CThumbnailDlg popup;
    int closed = 0;
    popup.SetNotify([&] { ++closed; });
    popup.resize(200, 200);
    popup.show();
    const auto showAndWait = [&](const char* path) {
        popup.ShowFile(path, &formats);
        EXPECT_FALSE(popup.IsReady());
        // Loading finishes later, so events must run until the popup is ready.
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup.IsReady(); }, 10000));
    };
    showAndWait("small.tst");
    // (200 - 16) / 2 = 92: small pictures are not enlarged.
    EXPECT_EQ(popup.GetPictureRect(), QRect(92, 92, 16, 16));
    showAndWait("wide.tst");
    // 1000 x 500 shrinks by 5 to 200 x 100, leaving 50 above and below.
    EXPECT_EQ(popup.GetPictureRect(), QRect(0, 50, 200, 100));
    showAndWait("none.tst");
    EXPECT_TRUE(popup.GetPictureRect().isEmpty());
    popup.ShowFile("", &formats);
    EXPECT_TRUE(popup.GetPictureRect().isEmpty());

    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup.isVisible());
}
