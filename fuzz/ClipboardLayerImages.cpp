// A "Ruvo2ImageLayer" block from the clipboard, read for a bitmap whose size
// the first two bytes give.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"
#include "platform/Host.h"
#include "undo/ClipboardImage.h"

namespace {

// Answers message boxes at once with the default for their type, so a run never waits for a user.
struct SilentHost : IHost {
    int MessageBox(const std::string&, unsigned type, const std::string&) override { return DefaultAnswer(type); }
    void SetStatusText(const std::string&) override {}
    void BeginProgress(int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentHost host;
    // The initialiser runs once per process, on the first input; the formats must be registered
    // before GetClipboardFormat is asked for one below.
    static const bool ready = [] {
        SetHost(&host);
        RegisterClipboardFormats();
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    // Each side is 1 to 64, never zero: bytes 64 and 255 give 1 by 64.
    const CSize bitmap(data[0] % 64 + 1, data[1] % 64 + 1);
    const std::string tag = "CB_IMAGE_LAYER";
    // The tag goes in without a closing zero. It also keeps the block from being empty when the
    // input has only its two size bytes.
    std::vector<uint8_t> block(tag.begin(), tag.end());
    block.insert(block.end(), data + 2, data + size);

    CClipboard clipboard;
    if (!clipboard.Open()) return 0;
    // Drops what the previous input left, so the reader meets only this block.
    clipboard.Empty();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(GlobalLock(memory), block.data(), block.size());
    GlobalUnlock(memory);
    clipboard.SetData(GetClipboardFormat(kCfImageLayer), memory);
    std::vector<std::vector<uint8_t>> images;
    std::string error;
    ReadClipboardLayerImages(clipboard, bitmap, images, nullptr, nullptr, error);
    return 0;
}
