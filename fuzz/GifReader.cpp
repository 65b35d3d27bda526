// Reads arbitrary bytes as a GIF file. What is accepted is also opened as a
// document, restored as an optimised animation and written again, so the
// whole road from file to pages and back is covered. Seeds: any GIF files
// (our own, gifsicle's, Pillow's; interlaced, animated, transparent).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SilentHost.h"
#include "core/CRuvo2Data.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/CSerializerImageGif.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"

namespace {

// Pages of the restored animation are screen-sized: keep the runs quick.
constexpr uint64_t kFollowUpPixels = uint64_t(1) << 22;

uint64_t TotalPixels(const CGifInfo& set) {
    uint64_t total = uint64_t(set.m_screenWidth) * uint64_t(set.m_screenHeight) * uint64_t(set.GetImageCount());
    for (int i = 0; i < set.GetImageCount(); ++i) total += set.GetImage(i).GetPixelCount();
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    // Small limits: the checks are the same, and runs stay fast.
    SetCanvasLimits({1024, 1024});
    CMemFile file(data, size);
    CGifInfo set;
    CGifFile gif;
    gif.SetPixelBudget(uint64_t(1) << 24);
    // Interactive, so the warnings' paths run too (the host answers them).
    if (!gif.Read(set, file, true) || TotalPixels(set) > kFollowUpPixels) return 0;

    CRuvo2Data restored;
    std::string error;
    RestoreOptimizedGif(restored, set, error);
    std::vector<uint8_t> bytes;
    gif.Encode(set, 1, bytes);

    CRuvo2Data document;
    CSerializerImageGif format;
    if (format.BuildData(set, document)) {
        CGifInfo again;
        format.BuildAnimation(again, document, true, document.GetSaveOption(), 0);
        gif.Encode(again, 2, bytes);
    }
    return 0;
}
