#pragma once
// What the colour substitutions read of their dialogs while a command runs:
// the colour-to-image list and the pair lists, in list order. The dialogs of
// the effects implement these; the engine only reads them during the call.
// Colour values: bytes 0 to 2 blue, green, red, byte 3 the palette index.
#include <cstdint>
#include <vector>

// One row of the colour-to-image list. A tile with a palette holds one index
// a pixel, one without three bytes a pixel (blue first), rows from the top.
struct ColorTileItem {
    uint32_t color = 0;
    const uint8_t* image = nullptr;  // none: the row is skipped
    int width = 0;
    int height = 0;
    const uint8_t* palette = nullptr;  // three bytes a colour, blue first, or none
    int paletteCount = 256;            // indices at or past it read as black
};

class IColorTileList {
public:
    virtual ~IColorTileList() = default;
    virtual std::vector<ColorTileItem> GetTileItems() const = 0;
    // "UseIndex": indexed documents take the tiles' indices, not their colours.
    virtual bool UsesIndex() const = 0;
};

struct ColorPairEntry {
    uint32_t firstBefore = 0;
    uint32_t secondBefore = 0;
    uint32_t firstAfter = 0;
    uint32_t secondAfter = 0;
};

class IColorPairLists {
public:
    virtual ~IColorPairLists() = default;
    // (left, right) pairs and (top, bottom) pairs.
    virtual const std::vector<ColorPairEntry>& GetHorizontalPairs() const = 0;
    virtual const std::vector<ColorPairEntry>& GetVerticalPairs() const = 0;
};
