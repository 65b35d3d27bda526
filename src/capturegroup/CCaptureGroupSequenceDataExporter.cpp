/*
 * Turns a capture-group sequence into numbered images, a sheet or an animated GIF. Each export
 * runs two steps inside Guarded: Gather checks the canvas and the source view and fills a
 * CaptureExportAnimation, then the base class's writer for that kind gets the animation together
 * with its table of messages. The writer runs only when Gather returned true. The overloads
 * without a group data argument pass on the window's current one, which may be null.
 */
#include "capturegroup/CCaptureGroupSequenceDataExporter.h"

#include "capture/CCaptureDataExportOption.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "view/CRuvo2View.h"

namespace {

const char kNoSource[] = "元画像が存在しません。";
const char kBlended[] = "半透明や、加算・減算による合成が指定されているため、保存出来ません。";
const char kGroupPalettes[] = "１グループ内に、異なるパレットを持つパーツが存在するため、保存出来ません。";
const char kMissingGroup[] = "存在しないグループを使用しているフレームがあります。";

const CaptureExportTexts kNumberedTexts{
    "元画像の取得に失敗しました。\n使用不可能なパーツが存在しないかを確認してください。",
    nullptr,
    kBlended,
    kGroupPalettes,
    kMissingGroup,
    false,
};
// The palette message is not limited to one group, unlike kGroupPalettes in the other two tables.
const CaptureExportTexts kSheetTexts{
    "元画像の取得に失敗しました。\n使用不可能なフレーム/パーツが存在しないかを確認してください。",
    nullptr,
    kBlended,
    "異なるパレットを使用しているパーツが存在するため、保存出来ません。",
    kMissingGroup,
    false,
};
const CaptureExportTexts kGifTexts{
    "元画像の取得に失敗したため、GIF保存を中止します。",
    nullptr,
    "半透明や、加算・減算による合成が指定されているため、GIF保存出来ません。",
    kGroupPalettes,
    "存在しないグループを使用しているフレームがあるため、GIF保存を中止します。",
    false,
};

CCaptureGroupGroupData* CurrentGroupData() { return GetCurrentCaptureGroupData(); }

// Fills one export frame from one used frame. The source view is dereferenced for each used part
// without a test, so Gather must have established that it exists.
void GatherFrame(const CCaptureGroupFrame& frame, const CCaptureGroupGroupData& groups, CaptureExportFrame& out) {
    out.delayRaw = frame.GetDelayRaw();
    out.afterMode = frame.GetAfterMode();
    // Delay and after mode are stored before this lookup, so a frame with a missing group still
    // makes an entry, marked by missingGroup and without parts.
    const CCaptureGroupGroup* group = frame.GetGroup(groups);
    if (!group) {
        out.missingGroup = true;
        return;
    }
    const CFrameCoordinateSystem& system = groups.GetCoordinateSystem();
    const CPoint at = frame.GetDestPos();
    // The group's bounds know nothing of the frame, so they are shifted by its destination: a
    // group spanning -8 to 8 in x, at a frame destination of 20, covers 12 to 28.
    out.rect = group->GetBounds(system);
    out.rect.OffsetRect(at);
    // Read from part 0 even if that part is unused; the count test keeps an empty group from being
    // indexed.
    out.firstPartTransparent = group->GetPartCount() > 0 && group->GetPart(0)->m_transparent;
    CRuvo2View* view = groups.GetSourceView();
    for (int i = 0; i < group->GetPartCount(); ++i) {
        const CCaptureGroupPart& part = *group->GetPart(i);
        // Skipped before emplace_back, so positions in out.parts can differ from part indices in
        // the group.
        if (!part.m_use) continue;
        CaptureExportPart& p = out.parts.emplace_back();
        p.pixels = part.GetSourcePixels(groups, &p.rowLength);
        PlaceExportPart(p, part, system, at);
        p.view = view;
        p.source = &view->GetDocument().GetData();
        p.palette = part.GetSourcePalette(groups, false);
    }
}

}  // namespace

// Stops at the first failing check: empty bounds, then no source view, then more than 8 bits of
// depth. Null groups give empty bounds and so end in the canvas size message.
bool CCaptureGroupSequenceDataExporter::Gather(CCaptureGroupSequenceData& data, CCaptureGroupGroupData* groups,
                                               Kind kind, CaptureExportAnimation& animation) {
    const bool show = kind == Kind::numbered;
    const ICaptureGroupHost* host = GetCaptureGroupHost();
    // The cached bounds may stem from other group data than the one passed in, and the change
    // counter alone would not reveal that, so a recomputation is forced.
    data.MarkBoundsDirty();
    animation.bounds = data.GetBounds(groups, host ? host->GetGroupChangeCounter() : 0);
    if (animation.bounds.IsRectEmpty())
        return Fail(kind == Kind::gif ? "GIFキャンバスサイズが0 x 0です。" : "キャンバスサイズが0 x 0です。", show);
    CRuvo2View* view = groups ? groups->GetSourceView() : nullptr;
    if (!view) return Fail(kNoSource, show);
    if (view->GetDocument().GetData().GetBitDepth() > 8)
        return Fail(kind == Kind::gif ? "256色を超える画像は、GIF保存出来ません。"
                                      : "256色を超える画像には、対応していません。",
                    show);
    // Only a pointer is kept, so the group data must outlive the animation; the exports below hold
    // the animation as a local.
    animation.coordinates = &groups->GetCoordinateSystem();
    animation.delayUnit = data.GetDelayUnit();
    for (int f = 0; f < data.GetFrameCount(); ++f) {
        const CCaptureGroupFrame& frame = *data.GetFrame(f);
        // Unused frames leave no entry: with frames 0, 1 and 2 and frame 1 unused, frame 2 lands
        // at position 1 of animation.frames.
        if (frame.m_use) GatherFrame(frame, *groups, animation.frames.emplace_back());
    }
    return true;
}

bool CCaptureGroupSequenceDataExporter::ExportNumberedImages(CCaptureGroupSequenceData& data) {
    return ExportNumberedImages(data, CurrentGroupData());
}

bool CCaptureGroupSequenceDataExporter::ExportSheet(CCaptureGroupSequenceData& data) {
    return ExportSheet(data, CurrentGroupData());
}

bool CCaptureGroupSequenceDataExporter::ExportAnimatedGif(CCaptureGroupSequenceData& data) {
    return ExportAnimatedGif(data, CurrentGroupData());
}

bool CCaptureGroupSequenceDataExporter::ExportNumberedImages(CCaptureGroupSequenceData& data,
                                                             CCaptureGroupGroupData* groups) {
    // The first argument agrees with show in Gather: true for the numbered export, false for the
    // other two.
    return Guarded(true, [&] {
        CaptureExportAnimation animation;
        return Gather(data, groups, Kind::numbered, animation) &&
               WriteNumbered(animation, kNumberedTexts, data.GetExportOption());
    });
}

bool CCaptureGroupSequenceDataExporter::ExportSheet(CCaptureGroupSequenceData& data, CCaptureGroupGroupData* groups) {
    return Guarded(false, [&] {
        CaptureExportAnimation animation;
        return Gather(data, groups, Kind::sheet, animation) &&
               WriteSheet(animation, kSheetTexts, data.GetExportOption());
    });
}

bool CCaptureGroupSequenceDataExporter::ExportAnimatedGif(CCaptureGroupSequenceData& data,
                                                          CCaptureGroupGroupData* groups) {
    return Guarded(false, [&] {
        CaptureExportAnimation animation;
        return Gather(data, groups, Kind::gif, animation) &&
               WriteAnimatedGif(animation, kGifTexts, data.GetExportOption());
    });
}
