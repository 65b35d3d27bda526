#pragma once
// The system's font calls the text renderer makes: one font at a time, its
// line height, the width of a text and of one character, and drawing white
// text without smoothing into an 8-bit coverage buffer. The user-interface
// side installs its implementation; tests pass their own.
#include <cstdint>
#include <string>

struct TextFont {
    std::string face;
    int height = 16;  // pixels
    int width = 0;    // 0: the face's own
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // Each glyph turned 90 degrees counter-clockwise in a cell of the line
    // height, as a face for vertical writing gives it.
    bool vertical = false;
};

class ITextRasterizer {
public:
    virtual ~ITextRasterizer() = default;
    virtual void SelectFont(const TextFont& font) = 0;
    // The line height of the selected font.
    virtual int GetTextHeight() = 0;
    virtual int MeasureText(const std::u16string& text) = 0;
    virtual int GetCharAdvance(char16_t c) = 0;
    // The text's top-left at (x, y) in a buffer of width x height bytes, rows
    // top down; covered pixels become 255, nothing outside the buffer.
    virtual void DrawText(uint8_t* mask, int width, int height, const std::u16string& text, int x, int y) = 0;
};

// The installed rasterizer (none before the user interface installs one);
// returns the previous.
ITextRasterizer* SetTextRasterizer(ITextRasterizer* rasterizer);
ITextRasterizer* GetTextRasterizer();
