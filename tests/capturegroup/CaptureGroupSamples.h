#pragma once
// A recording capture-group window, sample documents with every kind of
// value, and field-by-field comparisons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/CCaptureDataExportOption.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"

// Installed for its lifetime; hands out the documents it is given and
// records every refresh.
class RecordingGroupHost : public ICaptureGroupHost {
public:
    // The former host is kept and put back on destruction, so nested windows must be destroyed in
    // reverse order of creation.
    RecordingGroupHost() { m_previous = SetCaptureGroupHost(this); }
    ~RecordingGroupHost() override { SetCaptureGroupHost(m_previous); }

    CCaptureGroupGroupData* GetCurrentGroupData() override { return groupData; }
    CCaptureGroupSequenceData* GetCurrentSequenceData() override { return sequenceData; }
    uint32_t GetGroupChangeCounter() const override { return counter; }
    // Raises the counter and logs the call. Tests that want a stale cache without a log entry
    // raise the counter field directly.
    void AddGroupChange() override {
        ++counter;
        log.push_back("group change");
    }
    void UpdateLists() override { log.push_back("lists"); }
    void RedrawLists() override { log.push_back("rows"); }
    void RedrawDestination() override { log.push_back("destination"); }
    void UpdateSequenceSummary() override { log.push_back("summary"); }
    void UpdateSourceViewCombo() override { log.push_back("source combo"); }
    void ShowCurrentDocument(bool groupMode) override { log.push_back(groupMode ? "show group" : "show sequence"); }
    void RedrawThumbnails(bool groupMode) override { log.push_back(groupMode ? "thumbs group" : "thumbs sequence"); }

    // Plain pointers that this class does not delete; a test that replaces a document must point
    // them at the new one.
    CCaptureGroupGroupData* groupData = nullptr;
    CCaptureGroupSequenceData* sequenceData = nullptr;
    uint32_t counter = 0;
    std::vector<std::string> log;

private:
    ICaptureGroupHost* m_previous = nullptr;
};

// Makes a part whose source rectangle starts at the origin and appends it to the group. The
// returned pointer lets callers change the part afterwards; they do not delete it.
inline CCaptureGroupPart* AddGroupPart(CCaptureGroupGroup& group, CPoint dest, CSize size) {
    auto* part = new CCaptureGroupPart;
    part->m_dest = dest;
    part->m_srcRect = CRect(CPoint(0, 0), size);
    group.AppendPart(part);
    return part;
}

// 2 groups of 3 parts: a part group (grouped, collapsed), lock, page and
// palette indices, rotate 22, Alpha 40; the source named by path.
inline std::unique_ptr<CCaptureGroupGroupData> MakeSampleGroupData() {
    auto doc = std::make_unique<CCaptureGroupGroupData>();
    doc->GetCoordinateSystem().SetMode(1);
    doc->SetSource(nullptr, "/missing/元画像.png");
    doc->GetExportOption().m_kind = CCaptureDataExportOption::kSheet;
    doc->GetExportOption().m_path = "/missing/sheet.png";
    for (int g = 0; g < 2; ++g) {
        CCaptureGroupGroup& group = *doc->GetGroup(doc->AddGroup());
        for (int k = 0; k < 3; ++k) {
            // Positions are (0, 0), (3, -1), (6, -2) in group 0 and (-1, 0), (2, -1), (5, -2) in
            // group 1, so negative coordinates are covered too.
            CCaptureGroupPart& part = *AddGroupPart(group, CPoint(3 * k - g, -k), CSize(4 + k, 2 + g));
            part.m_srcRect.OffsetRect(k, g);
            // False for one part alone, the third of group 0.
            part.m_use = k != 2 || g != 0;
            part.m_lock = uint8_t(k == 1);
            part.SetTransparent(uint8_t(k % 2), false);
            part.SetInvert(k + g);
            part.m_rotate = k == 1 ? 22 : 10 * g;
            part.SetBondMode(k);
            part.SetAlpha(k == 0 ? 40 : 100 - g);
            part.m_pageIndex = g + k;
            // Runs -1, 0, 1, so a negative index is among the values.
            part.m_paletteIndex = k - 1;
        }
        group.GetPart(1)->SetGrouped(true);
        // Group 0's part group is collapsed and group 1's is open, so both states are present.
        group.GetPart(0)->SetGroupOpen(g == 1);
        group.GetPart(2)->SetSelected(true);
    }
    doc->GetGroup(1)->m_name = "二番目";
    return doc;
}

// 4 frames: relative X after the first, an unused one, delays, play order 1.
inline std::unique_ptr<CCaptureGroupSequenceData> MakeSampleSequence() {
    auto doc = std::make_unique<CCaptureGroupSequenceData>();
    doc->SetDelayUnit(3);
    doc->SetPlayOrder(1);
    for (int f = 0; f < 4; ++f) {
        auto* frame = new CCaptureGroupFrame;
        doc->AppendFrame(frame);
        frame->m_groupIndex = f % 2;
        frame->m_use = f != 2;
        frame->m_x = CFrameInt(f == 0 ? 4 : 8);
        // The used frames lie at x = 4, 4 + 8 = 12 and 12 + 8 = 20; the unused third one does not
        // pass its position on.
        frame->m_x.SetRelative(f > 0);
        frame->m_y = CFrameInt(-3 * f);
        frame->SetDelayRaw(600 * (f + 1));  // whole units of 1/10 s
        frame->SetAfterMode(f);
    }
    doc->GetFrames().GetAt(3)->SetSelected(true);
    return doc;
}

// A failed ASSERT here ends this function but not the calling test. Grouped and open flags are
// checked apart from IsSameAttributes.
inline void ExpectSameGroupData(const CCaptureGroupGroupData& a, const CCaptureGroupGroupData& b) {
    EXPECT_EQ(a.GetCoordinateSystem().GetMode(), b.GetCoordinateSystem().GetMode());
    EXPECT_EQ(a.GetWrittenSourcePath(), b.GetWrittenSourcePath());
    EXPECT_EQ(a.GetGroupNameCounter(), b.GetGroupNameCounter());
    // Both must have an export option or both lack one; stopping on a mismatch keeps the
    // comparison below from reading through null.
    ASSERT_EQ(a.FindExportOption() != nullptr, b.FindExportOption() != nullptr);
    if (a.FindExportOption()) {
        EXPECT_TRUE(*a.FindExportOption() == *b.FindExportOption());
    }
    ASSERT_EQ(a.GetGroupCount(), b.GetGroupCount());
    for (int g = 0; g < a.GetGroupCount(); ++g) {
        const CCaptureGroupGroup& ga = *a.GetGroup(g);
        const CCaptureGroupGroup& gb = *b.GetGroup(g);
        EXPECT_EQ(ga.m_name, gb.m_name);
        EXPECT_EQ(ga.GetParts().GetGroupedCount(), gb.GetParts().GetGroupedCount());
        ASSERT_EQ(ga.GetPartCount(), gb.GetPartCount());
        for (int i = 0; i < ga.GetPartCount(); ++i) {
            EXPECT_TRUE(ga.GetPart(i)->IsSameAttributes(*gb.GetPart(i))) << "group " << g << " part " << i;
            EXPECT_EQ(ga.GetPart(i)->IsGrouped(), gb.GetPart(i)->IsGrouped());
            EXPECT_EQ(ga.GetPart(i)->IsGroupOpen(), gb.GetPart(i)->IsGroupOpen());
        }
    }
}

inline void ExpectSameSequences(const CCaptureGroupSequenceData& a, const CCaptureGroupSequenceData& b) {
    EXPECT_EQ(a.GetDelayUnit(), b.GetDelayUnit());
    EXPECT_EQ(a.GetPlayOrder(), b.GetPlayOrder());
    // Equal counts are required first, so that the loop finds a partner for each frame.
    ASSERT_EQ(a.GetFrameCount(), b.GetFrameCount());
    for (int f = 0; f < a.GetFrameCount(); ++f) {
        EXPECT_TRUE(a.GetFrame(f)->IsSameAttributes(*b.GetFrame(f))) << "frame " << f;
    }
}
