#pragma once
// The image blocks the copy command puts on the clipboard and the paste
// commands take from it: the packed bitmap (CF_DIB) and the layer images
// ("Ruvo2ImageLayer": tag "CB_IMAGE_LAYER", u16 layer count, one compressed
// block per layer, u32 drawing colour, u32 background colour). Blocks on the
// clipboard are outside input: every count and size is checked against the
// bytes there and the image it must match before anything is inflated.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/CDib.h"
#include "platform/Geometry.h"

class CClipboard;

// CF_DIB through an opened clipboard.
class CClipboardDib : public IDibClipboard {
public:
    explicit CClipboardDib(CClipboard& clipboard) : m_clipboard(clipboard) {}
    bool SetDib(const uint8_t* block, size_t size) override;

private:
    CClipboard& m_clipboard;
};

// Reads CF_DIB of the opened clipboard; false with the error text when there
// is none, it is damaged or larger than the limit.
bool ReadClipboardDib(CClipboard& clipboard, CDib& dib, std::string& error, CSize limit = CSize(8000, 8000));

// One image per layer (rows from the top, packed, 1 or 3 bytes a pixel, all
// of one size), in the order given. False with the error text when a block
// cannot be made.
bool WriteClipboardLayerImages(CClipboard& clipboard, const std::vector<std::vector<uint8_t>>& images,
                               uint32_t drawColor, uint32_t backColor, std::string& error);

// The layer images of the opened clipboard for a bitmap of the given size:
// every image must inflate to size.cx x size.cy x 1 or 3 bytes, all alike.
// False and no images when the block is absent (no error text), refused or
// damaged (with the error text).
bool ReadClipboardLayerImages(CClipboard& clipboard, CSize size, std::vector<std::vector<uint8_t>>& images,
                              uint32_t* drawColor, uint32_t* backColor, std::string& error);
