#pragma once
// The page information of exports drawn with Qt's fonts: sharp (not
// antialiased) text, as labels on pixel art must be.
#include "files/IExportTextRenderer.h"

class CQtExportTextRenderer : public IExportTextRenderer {
public:
    int GetTextHeight(const std::string& text, const std::string& face, int size) override;
    void DrawText(const std::string& text, const std::string& face, int size, uint8_t* mask, int width,
                  int height) override;
};
