/*
 * Turns the captured stamp images into the ones that get drawn: mirrored and, while randomOn is
 * set, rotated and recoloured at random. AllocateSources comes first, then sources and sourceMask
 * are filled, and RenderStamp rebuilds rendered, renderedMask and size from them, so effects do
 * not pile up from one render to the next. Rotation runs before the colour shift, because the
 * shift walks the mask and size that rotation replaces. Flips and random settings live in function
 * statics shared by all instances.
 */
#include "view/CStampShareInfo.h"

#include <cstdlib>
#include <cstring>

#include "core/CColorMode.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Rect.h"
#include "core/NumericFunctions.h"
#include "engine/BufferTransforms.h"

StampFlips& GetStampFlips() {
    static StampFlips flips;
    return flips;
}

StampRandomSettings& GetStampRandomSettings() {
    static StampRandomSettings settings;
    return settings;
}

void ExchangeStampSettings(bool save) {
    StampRandomSettings& s = GetStampRandomSettings();
    const CIniFile ini("ImageTool\\Stamp.ini");
    ini.ExchangeInt(save, "Random", "Switch", s.switches);
    ini.ExchangeRandom(save, "RotatePM", s.rotate);
    ini.ExchangeBool(save, "Random", "RotateInterpolating", s.rotateInterpolating);
    ini.ExchangeRandom(save, "HuePM", s.hue);
    ini.ExchangeRandom(save, "LightnessPM", s.lightness);
    ini.ExchangeRandom(save, "SaturationPM", s.saturation);
}

namespace {

std::function<int()>& RandomSource() {
    static std::function<int()> source = [] { return std::rand(); };
    return source;
}

int Draw(const CPlusMinus& range) { return range.FromRandomValue(RandomSource()()); }

}  // namespace

// An empty function brings std::rand back, since calling an empty std::function would throw.
void SetStampRandomSource(std::function<int()> source) {
    RandomSource() = source ? std::move(source) : [] { return std::rand(); };
}

CStampShareInfo::CStampShareInfo() {
    // The first instance of the run loads the settings; later ones skip the read and keep what is
    // in memory.
    static bool settingsRead = false;
    if (settingsRead) return;
    settingsRead = true;
    ExchangeStampSettings(false);
}

void CStampShareInfo::AllocateSources(int count, CSize sourceSizeIn) {
    sources.clear();
    for (int i = 0; i < count; ++i) sources.push_back(std::make_unique<CDibSection>());
    layerCount = count;
    sourceSize = sourceSizeIn;
    // Zero means outside the stamp, so no pixel is covered until the mask is filled. Rows are one
    // byte per pixel without padding: at width 40, pixel (3, 2) is byte 83.
    sourceMask.assign(size_t(sourceSize.cx) * size_t(sourceSize.cy), 0);
}

namespace {

// A copy of source turned by the flips, colour table included.
std::unique_ptr<CDibSection> Flipped(const CDibSection& source, bool horizontal, bool vertical) {
    auto dib = std::make_unique<CDibSection>();
    const int w = source.GetWidth(), h = source.GetHeight(), bpp = source.GetBytesPerPixel();
    // Failure returns an image object rather than null, so rendered keeps one entry per source and
    // indices still match the layers.
    if (!source.IsCreated() || !dib->CreateEx(w, h, source.GetBits())) return dib;
    if (source.GetBits() <= 8) {
        std::vector<RGBQUAD> table(256);
        const int n = source.GetColorTable(0, 256, table.data());
        if (n > 0) dib->SetColorTable(0, n, table.data());
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = source.GetRow(vertical ? h - 1 - y : y);
        uint8_t* to = dib->GetRow(y);
        if (!horizontal) {
            std::memcpy(to, from, size_t(w) * size_t(bpp));
            continue;
        }
        // Moves whole pixels, not bytes, so the channel order survives: at width 4, x = 0 takes
        // pixel 3 and x = 1 takes pixel 2.
        for (int x = 0; x < w; ++x) std::memcpy(to + size_t(x) * bpp, from + size_t(w - 1 - x) * bpp, size_t(bpp));
    }
    return dib;
}

// Rows from the top without padding, and back.
std::vector<uint8_t> PackRows(const CDibSection& dib) {
    // The rotation routines get rows without padding: 5 pixels of 3 bytes take 15 bytes here,
    // while a DIB row is aligned to 16.
    const size_t row = size_t(dib.GetWidth()) * size_t(dib.GetBytesPerPixel());
    std::vector<uint8_t> buffer(row * size_t(dib.GetHeight()));
    for (int y = 0; y < dib.GetHeight(); ++y) std::memcpy(&buffer[size_t(y) * row], dib.GetRow(y), row);
    return buffer;
}

void UnpackRows(const std::vector<uint8_t>& buffer, CDibSection& dib) {
    const size_t row = size_t(dib.GetWidth()) * size_t(dib.GetBytesPerPixel());
    for (int y = 0; y < dib.GetHeight(); ++y) std::memcpy(dib.GetRow(y), &buffer[size_t(y) * row], row);
}

std::unique_ptr<CDibSection> TrueColorCopy(const CDibSection& image) {
    auto copy = std::make_unique<CDibSection>();
    if (copy->CreateEx(image.GetWidth(), image.GetHeight(), 24)) copy->CopyFrom(image);
    return copy;
}

// image turned without interpolation into a new image of its depth (an
// 8-bit one keeps its table; other depths come out as 24 bits).
std::unique_ptr<CDibSection> RotatePlain(const RotationMapping& mapping, const CDibSection& image, const uint8_t* mask,
                                         CSize size, std::vector<uint8_t>& newMask) {
    // Sized and cleared before any return, so the caller gets a mask of the new size even when no
    // image can be made.
    newMask.assign(size_t(size.cx) * size_t(size.cy), 0);
    if (image.GetBits() != 8 && image.GetBits() != 24) {
        // The copy has 24 bits, so the recursion goes one level deep. The IsCreated test stops a
        // failed copy from coming back to this branch.
        const std::unique_ptr<CDibSection> copy = TrueColorCopy(image);
        if (!copy->IsCreated()) return std::make_unique<CDibSection>();
        return RotatePlain(mapping, *copy, mask, size, newMask);
    }
    auto out = std::make_unique<CDibSection>();
    if (!image.IsCreated() || !out->CreateEx(size.cx, size.cy, image.GetBits())) return out;
    if (image.GetBits() == 8) {
        std::vector<RGBQUAD> table(256);
        const int n = image.GetColorTable(0, 256, table.data());
        if (n > 0) out->SetColorTable(0, n, table.data());
    }
    const std::vector<uint8_t> source = PackRows(image);
    std::vector<uint8_t> buffer = PackRows(*out);
    const CSize sourceSize(image.GetWidth(), image.GetHeight());
    if (image.GetBits() == 8)
        RotateNearest8(mapping, source.data(), sourceSize, mask, buffer.data(), size, newMask.data(), nullptr);
    else
        RotateNearest24(mapping, source.data(), sourceSize, mask, buffer.data(), size, newMask.data(), nullptr);
    UnpackRows(buffer, *out);
    return out;
}

CRgb ShiftHls(const CRgb& color, int hue, int lightness, int saturation) {
    const CColorModeHLS hls;
    ColorChannels c = hls.RgbToChannels(color);
    // The sums are formed in int because they can leave the channel range: lightness 200 plus 100
    // gives 300 and is held at 255, 20 minus 50 is held at 0. Hue is an angle, so it wraps round
    // instead of stopping at an end.
    int l = c[1] + lightness, s = c[2] + saturation;
    ClampInt(&l, 0, 255);
    ClampInt(&s, 0, 255);
    return hls.ChannelsToRgb({uint16_t(WrapInclusive(c[0] + hue, 359)), uint16_t(l), uint16_t(s)});
}

}  // namespace

bool CStampShareInfo::RenderStamp() {
    const StampFlips& flips = GetStampFlips();
    rendered.clear();
    for (const auto& source : sources) rendered.push_back(Flipped(*source, flips.horizontal, flips.vertical));
    size = sourceSize;
    const int w = size.cx, h = size.cy;
    renderedMask.assign(sourceMask.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            renderedMask[size_t(y) * w + x] =
                sourceMask[size_t(flips.vertical ? h - 1 - y : y) * w + size_t(flips.horizontal ? w - 1 - x : x)];
    bool changed = flips.horizontal || flips.vertical;
    if (!randomOn || sources.empty()) return changed;
    const StampRandomSettings& settings = GetStampRandomSettings();
    // The call stands left of || so that it runs even when a flip has already set changed; the
    // other way round, a flipped stamp would skip its rotation. The return below follows the same
    // rule.
    changed = RotateRendered(settings) || changed;
    return ShiftRenderedColors(settings) || changed;
}

bool CStampShareInfo::RotateRendered(const StampRandomSettings& settings) {
    // Drawn before the switch is tested, so this takes one number from the random source even with
    // rotation switched off.
    float angle = float(Draw(settings.rotate));
    NormalizeDegreesFloat(&angle);
    if (angle == 0 || !(settings.switches & StampRandomSettings::kRotate) || size.cx <= 0 || size.cy <= 0) return false;
    // The image grows to the bounds of the turned rectangle so that its corners fit: 40 by 20
    // turned by 45 degrees needs about 42 each way.
    CRuvo2Rect bounds(0, 0, size.cx, size.cy);
    bounds.RotateBounds(angle);
    const CSize newSize(bounds.Width(), bounds.Height());
    RotationMapping mapping;
    if (!mapping.Init(angle, size, newSize)) return false;
    // All layers share one mapping and one input mask, so the first layer's new mask serves for
    // all. renderedMask must stay as it is until the loop ends, because each layer reads it.
    std::vector<uint8_t> firstMask;
    for (size_t i = 0; i < rendered.size(); ++i) {
        std::vector<uint8_t> mask;
        if (settings.rotateInterpolating) {
            auto out = std::make_unique<CDibSection>();
            RotateBitmapInterpolated(mapping, *TrueColorCopy(*rendered[i]), renderedMask.data(), *out, newSize, mask,
                                     nullptr);
            rendered[i] = std::move(out);
        } else {
            rendered[i] = RotatePlain(mapping, *rendered[i], renderedMask.data(), newSize, mask);
        }
        if (i == 0) firstMask = std::move(mask);
    }
    renderedMask = std::move(firstMask);
    size = newSize;
    return true;
}

bool CStampShareInfo::ShiftRenderedColors(const StampRandomSettings& settings) {
    // Only a switched-on channel draws a number, and the separate statements below fix the order
    // as hue, lightness, saturation, which keeps a replaced source repeatable.
    const auto offset = [&](int bit, const CPlusMinus& range) { return settings.switches & bit ? Draw(range) : 0; };
    const int hue = offset(StampRandomSettings::kHue, settings.hue);
    const int lightness = offset(StampRandomSettings::kLightness, settings.lightness);
    const int saturation = offset(StampRandomSettings::kSaturation, settings.saturation);
    if (hue == 0 && lightness == 0 && saturation == 0) return false;
    for (auto& image : rendered) {
        // An 8-bit image is recoloured through its table, so the mask plays no part and pixels
        // outside it shift as well.
        if (image->GetBits() == 8) {
            std::vector<RGBQUAD> table(256);
            const int n = image->GetColorTable(0, 256, table.data());
            for (int k = 0; k < n; ++k) {
                RGBQUAD& q = table[size_t(k)];
                const CRgb c = ShiftHls({q.rgbBlue, q.rgbGreen, q.rgbRed}, hue, lightness, saturation);
                q.rgbBlue = c.blue;
                q.rgbGreen = c.green;
                q.rgbRed = c.red;
            }
            image->SetColorTable(0, n, table.data());
            continue;
        }
        // The loop below steps three bytes per pixel, so other depths are converted first.
        if (image->GetBits() != 24) image = TrueColorCopy(*image);
        if (!image->IsCreated()) continue;
        for (int y = 0; y < size.cy; ++y) {
            uint8_t* p = image->GetRow(y);
            for (int x = 0; x < size.cx; ++x, p += 3) {
                if (!renderedMask[size_t(y) * size_t(size.cx) + size_t(x)]) continue;
                const CRgb c = ShiftHls({p[0], p[1], p[2]}, hue, lightness, saturation);
                p[0] = c.blue;
                p[1] = c.green;
                p[2] = c.red;
            }
        }
    }
    return true;
}

void CStampShareInfo::AllocateConvertedImages() {
    converted.clear();
    for (int i = 0; i < layerCount; ++i) converted.push_back(std::make_unique<CDibSection>());
}

// The buffers follow the current size, so this belongs after RenderStamp, which can change it by
// rotating. A 10 by 20 stamp at 3 bytes per pixel takes 600 bytes per layer.
void CStampShareInfo::AllocatePreviewBackups(int bytesPerPixel) {
    backups.assign(size_t(layerCount), std::vector<uint8_t>(size_t(size.cx) * size_t(size.cy) * size_t(bytesPerPixel)));
}
