#pragma once
// How the exporter draws the line of page information under each page: the
// user-interface side measures and draws text with the system's fonts; tests
// pass one of their own.
#include <cstdint>
#include <string>

class IExportTextRenderer {
public:
    virtual ~IExportTextRenderer() = default;
    // The height in pixels of one line of the text in the font (face name,
    // character cell height in pixels).
    virtual int GetTextHeight(const std::string& text, const std::string& face, int size) = 0;
    // Draws the text aligned right into a mask of width x height bytes (rows
    // top-down, all 0 on entry): non-zero where the text is drawn.
    virtual void DrawText(const std::string& text, const std::string& face, int size, uint8_t* mask, int width,
                          int height) = 0;
};
