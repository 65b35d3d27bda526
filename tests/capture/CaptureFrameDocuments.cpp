// The document set of the capture frame window: untitled names, closing,
// tab moves, the untouched untitled document and undo through the host.
#include <gtest/gtest.h>

#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrameDocuments.h"

namespace {

std::vector<std::string> Names(const CCaptureFrameDocuments& documents) {
    std::vector<std::string> names;
    for (int i = 0; i < documents.GetCount(); ++i) names.push_back(documents.GetDocument(i).GetName());
    return names;
}

TEST(CaptureFrameDocuments, UntitledNamesCountOnAfterClosing) {
    CCaptureFrameDocuments documents;
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo1.anm"}));
    documents.NewDocument();
    documents.NewDocument();
    documents.CloseDocument(1);
    documents.NewDocument();
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo1.anm", "Ruvo3.anm", "Ruvo4.anm"}));
    EXPECT_EQ(documents.GetCurrentIndex(), 2);

    // Closing before the current one keeps the same document current.
    documents.ShowDocument(2);
    documents.CloseDocument(0);
    EXPECT_EQ(documents.GetCurrentData().GetName(), "Ruvo4.anm");
    documents.CloseDocument(1);
    documents.CloseDocument(0);
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo5.anm"}));
    EXPECT_FALSE(documents.ShowDocument(1));
}

TEST(CaptureFrameDocuments, MovedTabKeepsTheCurrentDocument) {
    CCaptureFrameDocuments documents;
    documents.NewDocument();
    documents.NewDocument();
    documents.ShowDocument(0);
    documents.MoveDocument(0, 2);
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"Ruvo2.anm", "Ruvo3.anm", "Ruvo1.anm"}));
    EXPECT_EQ(documents.GetCurrentIndex(), 2);
}

TEST(CaptureFrameDocuments, IsTheHostOfTheCommandsAndCountsUndoAndRedo) {
    CCaptureFrameDocuments documents;
    ICaptureHost* previous = SetCaptureHost(&documents);
    std::vector<int> updates;
    documents.SetUpdateViews([&](uint8_t kind) { updates.push_back(kind); });
    EXPECT_TRUE(documents.HoldsUntouchedUntitled());

    CCaptureData& data = documents.GetCurrentData();
    int changes = 0;
    ASSERT_TRUE(data.GetCommandList().Execute(new CCaptureCommandPatternAdd, false, &changes));
    data.AddChange(changes);
    EXPECT_EQ(data.GetPatternCount(), 1);
    EXPECT_FALSE(documents.HoldsUntouchedUntitled());
    EXPECT_EQ(data.GetTitle(true), "Ruvo1.anm *");

    ASSERT_TRUE(documents.Undo());
    EXPECT_EQ(data.GetPatternCount(), 0);
    EXPECT_EQ(data.GetTitle(true), "Ruvo1.anm");
    EXPECT_FALSE(documents.Undo());
    ASSERT_TRUE(documents.Redo());
    EXPECT_EQ(data.GetPatternCount(), 1);
    EXPECT_TRUE(data.IsModified());
    EXPECT_FALSE(updates.empty());
    EXPECT_EQ(updates.back(), 3);
    SetCaptureHost(previous);
}

}  // namespace
