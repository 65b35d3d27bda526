// Reads arbitrary bytes as an Aseprite file. A sprite that is read is also
// turned into a document, and that document into a file again, so the road
// from cels to pages and back is covered. Seeds: the hand-made sprites of the
// Aseprite format tests and files the format writes.
#include <cstddef>
#include <cstdint>

#include "SilentHost.h"
#include "core/CRuvo2Data.h"
#include "files/CAsepriteReader.h"
#include "files/CAsepriteSprite.h"
#include "files/CSerializerImageAseprite.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"

namespace {
// Pages are canvas-sized: keep the runs quick.
constexpr uint64_t kFollowUpPixels = uint64_t(1) << 22;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    SetCanvasLimits({1024, 1024});
    CMemFile file(data, size);
    CAsepriteSprite sprite;
    CAsepriteReader reader;
    reader.SetPixelBudget(uint64_t(1) << 24);
    if (!reader.ReadSprite(sprite, file)) return 0;
    const uint64_t pages = uint64_t(sprite.m_layers.size()) * sprite.m_frames.size();
    if (pages * uint64_t(sprite.m_width) * uint64_t(sprite.m_height) > kFollowUpPixels) return 0;
    CRuvo2Data document;
    CSerializerImageAseprite format;
    if (format.BuildData(sprite, document)) {
        CMemFile out;
        format.WriteTo(out, document);
    }
    return 0;
}
