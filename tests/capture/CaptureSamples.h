/*
 * Builds a filled capture document and compares two documents value by value, so that a copy or a
 * stored form can be checked against its source. The sample derives most values from the pattern,
 * frame and part index, so a mixed-up order shows as a difference. The comparison goes from the
 * document's settings down through patterns and frames to the parts. Counts are asserted before
 * the elements are indexed, so documents of unequal shape stop the comparison early.
 */
#pragma once
// A capture document with every kind of value, and a field-by-field
// comparison of two documents.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"

// 2 patterns x 3 frames x 2 parts; the first pattern's name takes 70,000
// bytes in code page 932. Sources name files that do not exist.
inline std::unique_ptr<CCaptureData> MakeSampleDocument() {
    auto doc = std::make_unique<CCaptureData>();
    doc->SetDelayUnit(1);
    doc->GetCoordinateSystem().SetMode(1);
    CCaptureDataExportOption& option = doc->GetExportOption();
    option.m_kind = CCaptureDataExportOption::kGif;
    option.m_path = "/missing/アニメ.gif";
    option.m_columns = 4;
    option.m_trimRect = CRect(-3, -4, 5, 6);
    option.m_scale = 3;
    for (int p = 0; p < 2; ++p) {
        CCapturePattern& pattern = *doc->GetPattern(doc->AddPattern());
        if (p == 0) {
            pattern.m_name.clear();
            // 35,000 characters of two bytes each exceed 65,535, so a length kept in 16 bits could
            // not hold this name.
            for (int i = 0; i < 35000; ++i) pattern.m_name += "あ";
        }
        for (int f = 0; f < 3; ++f) {
            auto* frame = new CCaptureFrame;
            pattern.AppendFrame(frame);
            frame->m_name = pattern.NextFrameName();
            // The middle frame is unused, yet the third frame's relative x still builds on it.
            frame->m_use = f != 1;
            // The x positions resolve to 5, 15 and 25, while y is absolute: 0, -7 and -14.
            frame->m_x = CFrameInt(f == 0 ? 5 : 10);
            frame->m_x.SetRelative(f > 0);
            frame->m_y = CFrameInt(-7 * f);
            // Raw delays from 500 to 621. Since 500 is no multiple of 60, a form that stores whole
            // units of 60 would lose part of it.
            frame->SetDelayRaw(500 + 60 * f + p);
            // The sums run from 0 to 3, so all four modes occur.
            frame->SetAfterMode((f + p) % 4);
            frame->SetTransparent(uint8_t(f % 2));
            for (int k = 0; k < 2; ++k) {
                auto* part = new CCapturePart;
                frame->AppendPart(part);
                part->m_dest = CPoint(3 * k + f, -k - p);
                part->m_visibleLayer = uint8_t(k);
                part->m_transparent = uint8_t(1 - k);
                part->m_invert = uint8_t(k + f) % 4;
                part->m_rotate = k == 0 ? 20 : 11;
                part->m_bondMode = uint8_t(f % 3);
                part->m_alpha = uint8_t(40 + 10 * k + f);
                part->m_path = "/missing/画像" + std::to_string(p) + ".png";
                part->m_pageLink.SetNumber(p);
                part->m_layerLink.SetNumber(10 + k);
                // The first part has no palette link and the second has one, which covers both
                // cases.
                part->m_paletteLink.SetNumber(k == 0 ? -1 : 7);
                // The width is 5 + f and the height 3, so the width differs between frames.
                part->m_srcRect = CRect(k, f, k + 5 + f, f + 3);
            }
        }
        pattern.GetFrames().GetAt(2)->SetSelected(true);
    }
    // Parts and positions were set after the frames had been appended, so bounds and relative
    // positions are worked out once at the end. Comparisons of bounds rely on it.
    doc->UpdateAllBounds();
    return doc;
}

// Compares the path through GetSourcePath, so a part bound to a view can match one that still
// holds its path as text. Of the links the numbers count, as the indexes depend on which images
// are open.
inline void ExpectSameParts(const CCapturePart& a, const CCapturePart& b) {
    EXPECT_EQ(a.m_dest, b.m_dest);
    EXPECT_EQ(a.m_visibleLayer, b.m_visibleLayer);
    EXPECT_EQ(a.m_transparent, b.m_transparent);
    EXPECT_EQ(a.m_invert, b.m_invert);
    EXPECT_EQ(a.m_rotate, b.m_rotate);
    EXPECT_EQ(a.m_bondMode, b.m_bondMode);
    EXPECT_EQ(a.m_alpha, b.m_alpha);
    EXPECT_EQ(a.GetSourcePath(), b.GetSourcePath());
    EXPECT_EQ(a.m_pageLink.GetNumber(), b.m_pageLink.GetNumber());
    EXPECT_EQ(a.m_layerLink.GetNumber(), b.m_layerLink.GetNumber());
    EXPECT_EQ(a.m_paletteLink.GetNumber(), b.m_paletteLink.GetNumber());
    EXPECT_EQ(a.m_srcRect, b.m_srcRect);
}

// Every stored field; the frames' transparent flags are not stored.
inline void ExpectSameDocuments(const CCaptureData& a, const CCaptureData& b) {
    EXPECT_EQ(a.GetDelayUnit(), b.GetDelayUnit());
    EXPECT_EQ(a.GetCoordinateSystem().GetMode(), b.GetCoordinateSystem().GetMode());
    EXPECT_EQ(a.GetPatternNameCounter(), b.GetPatternNameCounter());
    // Both documents must have an export option or both must lack one; after this check a single
    // null test is enough for the two.
    ASSERT_EQ(a.FindExportOption() != nullptr, b.FindExportOption() != nullptr);
    if (a.FindExportOption()) {
        EXPECT_TRUE(*a.FindExportOption() == *b.FindExportOption());
    }
    ASSERT_EQ(a.GetPatternCount(), b.GetPatternCount());
    for (int p = 0; p < a.GetPatternCount(); ++p) {
        const CCapturePattern& pa = *a.GetPattern(p);
        const CCapturePattern& pb = *b.GetPattern(p);
        EXPECT_EQ(pa.m_name, pb.m_name);
        EXPECT_EQ(pa.m_frameNameCounter, pb.m_frameNameCounter);
        EXPECT_EQ(pa.GetBounds(), pb.GetBounds());
        // A failed assertion leaves the function, so the index into the other document's frames
        // below stays in range.
        ASSERT_EQ(pa.GetFrameCount(), pb.GetFrameCount());
        for (int f = 0; f < pa.GetFrameCount(); ++f) {
            const CCaptureFrame& fa = *pa.GetFrame(f);
            const CCaptureFrame& fb = *pb.GetFrame(f);
            EXPECT_TRUE(fa.IsSameAttributes(fb)) << "pattern " << p << " frame " << f;
            ASSERT_EQ(fa.GetPartCount(), fb.GetPartCount());
            for (int i = 0; i < fa.GetPartCount(); ++i) ExpectSameParts(*fa.GetPart(i), *fb.GetPart(i));
        }
    }
}
