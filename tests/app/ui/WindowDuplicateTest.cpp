// "複製(&R)" of the Window menu on the real frame: a second window on a copy
// of the document, named after the file.
#include <gtest/gtest.h>

#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"

namespace {

using apptest::AppFrameTest;

class WindowDuplicate : public AppFrameTest {};

TEST_F(WindowDuplicate, CopiesTheDocumentIntoANewWindowNamedAfterTheFile) {
    Start({Document("sprite.ruv", 3)});
    CRuvo2Doc& original = frame->GetActiveFrame()->GetDocument();
    ASSERT_TRUE(frame->SendCommand(33548));
    // Pumps events until the second frame is counted, so that the active frame read next is the
    // copy's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetFrameCount() == 2; }));
    CRuvo2Doc& copy = frame->GetActiveFrame()->GetDocument();
    // Comparing addresses proves that the active frame has moved on; otherwise the pixel checks
    // would compare the original with itself.
    ASSERT_NE(&copy, &original);
    EXPECT_EQ(copy.GetDisplayName(), "spriteの複製");
    EXPECT_TRUE(copy.GetPathName().empty());
    const CLayer* a = original.GetData().GetPage(0)->GetLayer(0);
    const CLayer* b = copy.GetData().GetPage(0)->GetLayer(0);
    // The sizes must match before std::equal, which takes its length from the first layer alone.
    ASSERT_EQ(a->GetPixelBytes(), b->GetPixelBytes());
    EXPECT_TRUE(std::equal(a->GetPixels(), a->GetPixels() + a->GetPixelBytes(), b->GetPixels()));
    EXPECT_NE(a->GetPixels(), b->GetPixels()) << "a copy, not the same pixels";

    // The copy is active now, so the command duplicates the copy and the suffix is added a second
    // time.
    ASSERT_TRUE(frame->SendCommand(33548));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetFrameCount() == 3; }));
    EXPECT_EQ(frame->GetActiveFrame()->GetDocument().GetDisplayName(), "spriteの複製の複製")
        << "an unsaved copy is named after its own name";
}

}  // namespace
