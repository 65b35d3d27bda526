#pragma once
// What every instance of the stamp tool shares: the captured images of the
// target layers and their mask, the stamp as rendered from them (flipped),
// the images converted for the document being stamped, and the preview
// drawn into that document's layers with the pixels it covers.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/CPlusMinus.h"
#include "core/CSelectionFrameList.h"
#include "engine/CDibSection.h"
#include "platform/Geometry.h"

class CImageToolStamp;
class CLayer;

// Kept for the whole run, unlike the shared object.
struct StampFlips {
    bool horizontal = false;
    bool vertical = false;
};
StampFlips& GetStampFlips();

// The random effect's settings, "ImageTool\Stamp.ini"; read by the first
// shared object of the run, written when its dialog is confirmed.
struct StampRandomSettings {
    enum : int { kRotate = 1, kHue = 2, kLightness = 4, kSaturation = 8 };
    int switches = kRotate;
    CPlusMinus rotate{180, 180};
    bool rotateInterpolating = true;
    CPlusMinus hue, lightness, saturation;
};
StampRandomSettings& GetStampRandomSettings();
void ExchangeStampSettings(bool save);
// Where the random offsets draw from: std::rand unless replaced (tests).
void SetStampRandomSource(std::function<int()> source);

class CStampShareInfo {
public:
    CStampShareInfo();

    // count empty source images of size and a zeroed mask.
    void AllocateSources(int count, CSize size);
    // The current images and mask from the sources with the flips and, while
    // randomOn, a new random turn and colour shift; false when the result is
    // the sources unchanged.
    bool RenderStamp();
    void AllocateConvertedImages();
    void FreeConvertedImages() { converted.clear(); }
    void AllocatePreviewBackups(int bytesPerPixel);

    const CDibSection& GetStampImage(int i) const { return *rendered[size_t(i)]; }
    const uint8_t* GetStampMask() const { return renderedMask.data(); }
    CSize GetStampSize() const { return size; }
    bool IsStampPreviewShownBy(const CImageToolStamp* tool) const { return shown && owner == tool; }

    CPoint origin;
    std::vector<std::unique_ptr<CDibSection>> sources;
    std::vector<uint8_t> sourceMask;
    int layerCount = 0;
    CSize sourceSize;
    CImageToolStamp* owner = nullptr;
    bool ready = false;
    bool shown = false;
    std::vector<std::unique_ptr<CDibSection>> converted;
    std::vector<std::vector<uint8_t>> backups;
    // The layers the preview is drawn into, in target order.
    std::vector<CLayer*> previewLayers;
    CPoint previewPos;
    CSelectionFrameList outline;
    std::vector<std::unique_ptr<CDibSection>> rendered;
    std::vector<uint8_t> renderedMask;
    CSize size;
    bool randomOn = false;

private:
    bool RotateRendered(const StampRandomSettings& settings);
    bool ShiftRenderedColors(const StampRandomSettings& settings);
};
