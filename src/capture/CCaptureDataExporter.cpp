/*
 * Flattens the current pattern into a list of frames with placed parts, then composes and writes
 * that list as numbered images, a sheet or a GIF. The three writers see only the flattened model,
 * the refusal texts and the options, which lets another kind of document use them. Each checks the
 * parts before drawing them, because the drawing needs pixels, a source and a palette to be there.
 * Refusals travel as a false result, with the text left in members for ReportResult.
 */
#include "capture/CCaptureDataExporter.h"

#include <algorithm>

#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureExportBlits.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2DataSaveOption.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/PaletteComparison.h"
#include "files/CExportFileNamer.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/ExportRoutines.h"
#include "files/SerializerFunctions.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"

namespace {

const char kNoPattern[] = "パターンが存在しません。";
const char kNoPalette[] = "パレットを取得出来ないパーツが存在するため、保存出来ません。";
const char kMixedDepths[] = "１フレーム内に256色以下の画像と256色を越える画像が混在するため、書き出し出来ません。";
const char kNothingToSave[] = "保存可能なフレームがありません。";
const char kGifCanvasEmpty[] = "GIFキャンバスサイズが0 x 0です。";
const char kCanvasEmpty[] = "キャンバスサイズが0 x 0です。";
const char kOutOfMemory[] = "メモリが不足しています。";
const char kPixelsMissing[] =
    "元画像の取得に失敗しました。\n使用不可能なフレーム/パーツが存在しないかを確認してください。";

// The second text is null because numbered files accept true-colour parts, so WriteNumbered never
// asks for it. The fifth, for a missing group, is null because GatherPattern does not set that
// flag.
const CaptureExportTexts kNumberedTexts{
    kPixelsMissing,
    nullptr,
    "半透明や、加算・減算による合成が指定されているため、書き出し出来ません。",
    "１フレーム内に、異なるパレットを持つパーツが存在するため、保存出来ません。",
    nullptr,
    true,
};
const CaptureExportTexts kSheetTexts{
    kPixelsMissing,
    "256色を超える画像が存在するため、保存出来ません。",
    "半透明や、加算・減算による合成が指定されているため、保存出来ません。",
    "異なるパレットを使用しているパーツが存在するため、保存出来ません。",
    nullptr,
    true,
};
const CaptureExportTexts kGifTexts{
    "元画像の取得に失敗したため、GIF保存を中止します。",
    "256色を超える画像が存在するため、GIF保存出来ません。",
    "半透明や、加算・減算による合成が指定されているため、GIF保存出来ません。",
    "１フレーム内に、異なるパレットを持つパーツが存在するため、GIF保存出来ません。",
    nullptr,
    true,
};

// The model points into the document, for one at its coordinate system, so it has to be used up
// while the document is unchanged. Unused frames are left out here, which means they take neither
// a sheet cell nor a file number.
CaptureExportAnimation GatherPattern(const CCaptureData& data, CCapturePattern& pattern) {
    const CFrameCoordinateSystem& system = data.GetCoordinateSystem();
    // Refreshed first, since the canvas and cell sizes come from the bounds read just below.
    pattern.UpdateBounds(system);
    CaptureExportAnimation animation;
    animation.bounds = pattern.GetBounds();
    animation.coordinates = &system;
    animation.delayUnit = data.GetDelayUnit();
    for (int f = 0; f < pattern.GetFrameCount(); ++f) {
        const CCaptureFrame& frame = *pattern.GetFrame(f);
        if (!frame.m_use) continue;
        CaptureExportFrame& out = animation.frames.emplace_back();
        const CPoint at = frame.GetDestPos();
        out.rect = frame.GetBounds(system);
        // Moves the frame's own bounds to its place in the pattern: (-16,-16,16,16) at (10,0)
        // becomes (-6,-16,26,16). The parts are placed with the same point, so both share one
        // coordinate space.
        out.rect.OffsetRect(at);
        out.delayRaw = frame.GetDelayRaw();
        out.afterMode = frame.GetAfterMode();
        for (int i = 0; i < frame.GetPartCount(); ++i) {
            const CCapturePart& part = *frame.GetPart(i);
            CaptureExportPart& p = out.parts.emplace_back();
            p.pixels = part.GetSourcePixels(&p.rowLength);
            PlaceExportPart(p, part, system, at);
            p.view = part.m_view;
            // A part without a view keeps a null source, which the writers refuse as missing
            // pixels.
            p.source = part.m_view ? &part.m_view->GetDocument().GetData() : nullptr;
            p.palette = part.GetSourcePalette(false);
        }
        // The front part is the one painted last, so it lies on top of the others.
        out.firstPartTransparent = !out.parts.empty() && out.parts.front().transparent;
    }
    return animation;
}

// The refusal of one part of a sheet or a GIF, or none.
const char* CheckPart(const CaptureExportPart& part, const CaptureExportTexts& texts) {
    // Has to come first, because the next test dereferences the source. Palette agreement is left
    // to the callers, who know which parts have to match.
    if (!part.pixels || !part.source) return texts.missingPixels;
    if (part.source->GetBitDepth() > 8) return texts.overEightBits;
    if (part.blended) return texts.blended;
    if (!part.palette) return kNoPalette;
    return nullptr;
}

// The parts from the last to the first at their rectangles minus origin.
void DrawParts(uint8_t* pixels, CSize size, bool trueColor, const CaptureExportFrame& frame, CPoint origin,
               const CFrameCoordinateSystem& system) {
    // Painted in reverse, so a part with a lower index covers those after it.
    for (auto part = frame.parts.rbegin(); part != frame.parts.rend(); ++part) {
        const auto blit = trueColor ? BlitCapturePart24Bit : BlitCapturePart8Bit;
        // Subtracting the origin turns pattern coordinates into image pixels: a part at (-6,-16)
        // with the origin (-16,-16) lands at (10,0).
        blit(pixels, size.cx, size.cy, part->rect.TopLeft() - origin, part->pixels, part->rowLength, part->rect.Width(),
             part->rect.Height(), part->flip, part->rotate, part->transparent, part->view, system);
    }
}

// A new image of the size with the source's depth or the given one, the
// palette's colours and the source's colours, filled with its background.
bool CreateExportImage(CRuvo2Data& image, CSize size, int bitDepth, const CRuvo2Palette& palette,
                       const CRuvo2Data& source, const CaptureExportAnimation& animation, std::string& error) {
    if (!image.Create(size.cx, size.cy, bitDepth, palette.GetColorCount(), source.GetColorPrecision().GetMode(), true,
                      &error)) {
        // A failure without a text of its own is reported as lack of memory, so the caller has
        // something to show.
        if (error.empty()) error = kOutOfMemory;
        return false;
    }
    image.GetPalette(0)->CopyFrom(palette, false);
    image.GetFrameCoordinateSystem() = *animation.coordinates;
    image.GetDrawColor() = source.GetDrawColor();
    image.GetBackColor() = source.GetBackColor();
    image.SetDelayUnit(animation.delayUnit);
    FillLayerWithBackColor(*image.GetPage(0)->GetLayer(0), source.GetBackColor(), palette.GetColorCount());
    return true;
}

bool SameBackground(const CRuvo2Data& a, const CRuvo2Data& b, bool indexed) {
    // Compares in the depth the frame is going to be written in.
    const int depth = indexed ? 8 : 24;
    return a.GetBackColor().GetColor(depth) == b.GetBackColor().GetColor(depth);
}

}  // namespace

// Returns false so that a refusal can be written as one return statement. Without show the message
// stays empty, as Guarded left it, and ReportResult then takes the general route.
bool CCaptureDataExporter::Fail(const std::string& text, bool show) {
    m_errorText = text;
    if (show) m_message = text;
    return false;
}

bool CCaptureDataExporter::ExportNumberedImages(CCaptureData& data) {
    return Guarded(true, [&] {
        CCapturePattern* pattern = data.GetCurrentPattern();
        if (!pattern) return Fail(kNoPattern, true);
        const CaptureExportAnimation animation = GatherPattern(data, *pattern);
        // Every frame would be skipped, and nothing written would pass for success.
        if (animation.bounds.IsRectEmpty()) return Fail(kCanvasEmpty, true);
        return WriteNumbered(animation, kNumberedTexts, data.GetExportOption());
    });
}

bool CCaptureDataExporter::ExportSheet(CCaptureData& data) {
    return Guarded(false, [&] {
        CCapturePattern* pattern = data.GetCurrentPattern();
        if (!pattern) return Fail(kNoPattern, false);
        return WriteSheet(GatherPattern(data, *pattern), kSheetTexts, data.GetExportOption());
    });
}

bool CCaptureDataExporter::ExportAnimatedGif(CCaptureData& data) {
    return Guarded(false, [&] {
        CCapturePattern* pattern = data.GetCurrentPattern();
        if (!pattern) return Fail(kNoPattern, false);
        return WriteAnimatedGif(GatherPattern(data, *pattern), kGifTexts, data.GetExportOption());
    });
}

void CCaptureDataExporter::ReportResult(bool success, CCaptureBaseData& data) {
    // A message exists only after a failure of the numbered export; the other two pass false for
    // show.
    if (!success && !m_message.empty())
        AfxMessageBox(m_message, MB_OK);
    else
        ReportExportResult(success, data.GetExportOption().m_path, m_errorText);
}

// Each frame is checked in full before its image is created: one pass over the parts settles
// pixels, depth and blending, a second palette and background. A frame that is refused therefore
// writes no file of its own.
bool CCaptureDataExporter::WriteNumbered(const CaptureExportAnimation& animation, const CaptureExportTexts& texts,
                                         const CCaptureDataExportOption& option) {
    CSerializerImage* format = GetSerializer(option.m_path);
    // The error text is passed back in so that it also becomes the message shown to the user.
    if (!format) return Fail(m_errorText, true);
    CExportFileNamer namer(option.m_path, CExportFileNamer::kNumber);
    for (const CaptureExportFrame& frame : animation.frames) {
        if (frame.missingGroup) return Fail(texts.missingGroup, true);
        if (frame.parts.empty()) continue;
        bool indexed = false, trueColor = false;
        for (auto part = frame.parts.rbegin(); part != frame.parts.rend(); ++part) {
            // The conditional below picks which flag to set. One 8-bit and one 24-bit part leave
            // both set, and that mixture is refused after the loop.
            if (!part->pixels || !part->source) return Fail(texts.missingPixels, true);
            (part->source->GetBitDepth() > 8 ? trueColor : indexed) = true;
            if (part->blended) return Fail(texts.blended, true);
        }
        if (indexed && trueColor) return Fail(kMixedDepths, true);
        // The frame's palette and the background every transparent part leaves out.
        const CRuvo2Palette* palette = nullptr;
        const CRuvo2Data* background = nullptr;
        bool commonBackground = true, allTransparent = true;
        for (auto part = frame.parts.rbegin(); part != frame.parts.rend(); ++part) {
            if (!part->palette) return Fail(kNoPalette, true);
            // The first part painted supplies the palette. Later ones have to match it only in an
            // indexed frame, where pixels are palette indices; true-colour frames skip the
            // comparison.
            if (!palette)
                palette = part->palette;
            else if (indexed && !HasSameColors(*palette, *part->palette, true))
                return Fail(texts.paletteMismatch, true);
            // The first transparent part sets the background for comparison; one opaque part, or
            // one different background, is enough to lose the file's transparency.
            if (!part->transparent)
                allTransparent = false;
            else if (!background)
                background = part->source;
            else if (!SameBackground(*background, *part->source, indexed))
                commonBackground = false;
        }
        // Trimming counts only together with the same-size option. Without same size, each file
        // has its frame's own rectangle; with it, all files share either the trimming rectangle,
        // 32 x 32 by default, or the pattern's bounds.
        const CRect rect = !option.m_sameSize ? frame.rect : option.m_trimming ? option.m_trimRect : animation.bounds;
        if (rect.IsRectEmpty()) continue;
        std::string error;
        if (!CheckCanvasSize(rect.Width(), rect.Height(), &error)) return Fail(error, true);
        CRuvo2Data image;
        // Safe to take from the back, as frames without parts were skipped above; this is the part
        // painted first.
        const CRuvo2Data& source = *frame.parts.back().source;
        if (!CreateExportImage(image, rect.Size(), trueColor ? 24 : 8, *palette, source, animation, error))
            return Fail(error, true);
        CLayer& layer = *image.GetPage(0)->GetLayer(0);
        DrawParts(layer.GetPixels(), rect.Size(), trueColor, frame, rect.TopLeft(), *animation.coordinates);
        // The name is drawn only once the image exists, so skipped frames do not use one up.
        const std::string path = namer.Next({});
        image.GetExportOption().m_path = path;
        if (texts.keepsTransparency && allTransparent && background && commonBackground)
            image.GetSaveOption().m_transparent = 1;
        if (!WriteImage(image, path, *format)) {
            // WriteImage leaves its reason in the error text; the message joins it with the path
            // of the file that failed.
            m_message = ExportFailureText(path, m_errorText);
            return false;
        }
    }
    return true;
}

// All frames are checked before the sheet is created, so a refusal costs no image. Unlike numbered
// files, the whole sheet has one palette, and parts have to agree across frames.
bool CCaptureDataExporter::WriteSheet(const CaptureExportAnimation& animation, const CaptureExportTexts& texts,
                                      const CCaptureDataExportOption& option) {
    CSerializerImage* format = GetSerializer(option.m_path);
    if (!format) return false;
    const CaptureExportPart* first = nullptr;
    for (const CaptureExportFrame& frame : animation.frames) {
        if (frame.missingGroup) return Fail(texts.missingGroup, false);
        for (auto part = frame.parts.rbegin(); part != frame.parts.rend(); ++part) {
            if (const char* refusal = CheckPart(*part, texts)) return Fail(refusal, false);
            if (!first)
                first = &*part;
            else if (!HasSameColors(*first->palette, *part->palette, true))
                return Fail(texts.paletteMismatch, false);
        }
    }
    if (!first) return Fail(kNothingToSave, false);
    const CSize cell = animation.bounds.Size();
    const int columns = std::max<int>(1, option.m_columns);
    // Rounds up: 10 frames in 9 columns give (10 + 8) / 9 = 2 rows. The 64-bit arithmetic lets an
    // oversized sheet reach the size check without overflowing, and the values are narrowed to int
    // only after it.
    const int64_t rows = (int64_t(animation.frames.size()) + columns - 1) / columns;
    std::string error;
    if (!CheckCanvasSize(int64_t(columns) * cell.cx, rows * cell.cy, &error)) return Fail(error, false);
    const CSize size(columns * cell.cx, int(rows) * cell.cy);
    CRuvo2Data sheet;
    const CRuvo2Data& source = *first->source;
    if (!CreateExportImage(sheet, size, source.GetBitDepth(), *first->palette, source, animation, error))
        return Fail(error, false);
    uint8_t* pixels = sheet.GetPage(0)->GetLayer(0)->GetPixels();
    // The background shows through only where every drawn part leaves out the same index.
    int candidate = -1;
    bool started = false;
    for (size_t j = 0; j < animation.frames.size(); ++j) {
        const CaptureExportFrame& frame = animation.frames[j];
        // Frames fill the sheet row by row: with 9 columns, frame 10 goes to column 1 of row 1. A
        // used frame without parts keeps its cell, which shows just the background.
        const CPoint cellAt(int(j % size_t(columns)) * cell.cx, int(j / size_t(columns)) * cell.cy);
        // Taking the cell's position from the origin shifts the drawing right and down by it. With
        // a left bound of -16 and a cell at x 32, the origin is -48, so a part at -16 lands at 32.
        DrawParts(pixels, size, false, frame, animation.bounds.TopLeft() - cellAt, *animation.coordinates);
        for (auto part = frame.parts.rbegin(); part != frame.parts.rend(); ++part) {
            const int index = part->source->GetBackColor().m_index;
            // Only the first part can set a candidate. After that it either stays or drops to -1,
            // and nothing brings it back.
            if (!started)
                candidate = part->transparent ? index : -1;
            else if (!part->transparent || index != candidate)
                candidate = -1;
            started = true;
        }
    }
    // The candidate also has to be the sheet's own background index, because that is what fills
    // the areas no part covers.
    if (texts.keepsTransparency && candidate >= 0 && candidate == sheet.GetBackColor().m_index)
        sheet.GetSaveOption().m_transparent = 1;
    return WriteImage(sheet, option.m_path, *format);
}

// Collects all images in memory and writes the file in one go at the end, so a refusal in a late
// frame leaves no partial GIF.
bool CCaptureDataExporter::WriteAnimatedGif(const CaptureExportAnimation& animation, const CaptureExportTexts& texts,
                                            const CCaptureDataExportOption& option) {
    const CRect& canvas = animation.bounds;
    if (canvas.IsRectEmpty()) return Fail(kGifCanvasEmpty, false);
    CGifInfo set;
    set.m_screenWidth = canvas.Width();
    set.m_screenHeight = canvas.Height();
    set.m_loopCount = option.m_loopCount;
    bool backgroundSet = false;
    uint8_t background = 0;
    const CRuvo2Palette* global = nullptr;
    for (const CaptureExportFrame& frame : animation.frames) {
        if (frame.missingGroup) return Fail(texts.missingGroup, false);
        const CRuvo2Palette* palette = nullptr;
        CGifImageInfo* image = nullptr;
        for (auto part = frame.parts.rbegin(); part != frame.parts.rend(); ++part) {
            if (const char* refusal = CheckPart(*part, texts)) return Fail(refusal, false);
            // The first part painted in the whole animation supplies one background index, which
            // then serves every frame as both fill and transparent index.
            if (!backgroundSet) {
                background = part->source->GetBackColor().m_index;
                set.m_backgroundIndex = background;
                backgroundSet = true;
            }
            if (!palette)
                palette = part->palette;
            else if (!HasSameColors(*palette, *part->palette, true))
                return Fail(texts.paletteMismatch, false);
            if (!image) {
                // Added only when a part has passed its checks, so a frame without parts yields no
                // image. The pointer is not used beyond this frame, before the next AddImage.
                image = &set.AddImage();
                image->m_rect = frame.rect;
                // GIF image positions count from the canvas corner: a frame at (-6,-16) on a
                // canvas starting at (-16,-16) goes to (10,0).
                image->m_rect.OffsetRect(-canvas.left, -canvas.top);
                if (!image->AllocatePixels(false)) return Fail(kOutOfMemory, false);
                std::fill_n(image->GetPixels(), image->GetPixelCount(), background);
            }
            // The buffer covers just the frame's rectangle, so parts are placed relative to the
            // frame and not to the canvas.
            BlitCapturePart8Bit(image->GetPixels(), image->GetWidth(), image->GetHeight(),
                                part->rect.TopLeft() - frame.rect.TopLeft(), part->pixels, part->rowLength,
                                part->rect.Width(), part->rect.Height(), part->flip, part->rotate, part->transparent,
                                part->view, *animation.coordinates);
        }
        if (!image) continue;
        image->m_disposal = frame.afterMode;
        // The division drops the remainder: 600 gives 10 and 59 gives 0. Clamping before the cast
        // keeps a huge delay at 65535; a raw 4000000 would otherwise wrap from 66666 to 1130.
        image->m_delay = uint16_t(std::clamp(frame.delayRaw / 60, 0, 65535));
        image->m_transparent = frame.firstPartTransparent ? 1 : 0;
        image->m_transparentIndex = background;
        if (!global) {
            // The first image's palette becomes the global table. Later images carry a local table
            // only if their colours differ from it.
            global = palette;
            set.SetGlobalPalette(PaletteToColorTable(*global, global->GetColorCount()), 0);
        } else if (!HasSameColors(*global, *palette, true)) {
            image->SetLocalPalette(PaletteToColorTable(*palette, palette->GetColorCount()), 0);
        }
    }
    CGifFile gif;
    if (gif.Write(set, option.m_path, option.m_scale)) return true;
    return Fail(gif.GetErrorText(), false);
}
