/*
 * Builds C++ source text for an array definition from the edit palette, one initialiser row per
 * colour, and writes it in one go.
 */
#include "palette/CSerializerPaletteRgbquad.h"

#include <cstdio>

#include "core/CRuvo2Palette.h"
#include "palette/PaletteFileHelpers.h"
#include "platform/CFile.h"

using namespace palettefile;

bool CSerializerPaletteRgbquad::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "CPP - RGBQUAD初期化形式（C++向け）";
    extensions = "cpp";
    return true;
}

bool CSerializerPaletteRgbquad::Write(const std::string& path, CRuvo2Data& data) {
    const CRuvo2Palette* palette = GetEditPalette(*this, data);
    if (!palette) return false;
    char line[64];
    std::snprintf(line, sizeof line, "RGBQUAD arqPalette[%d] = {\n", palette->GetColorCount());
    std::string text = line;
    for (int i = 0; i < palette->GetColorCount(); ++i) {
        const uint8_t* bgr = palette->GetColor(i);
        // The stored order already matches the blue, green, red order of the row, so nothing is
        // swapped. The width of 3, left-aligned, lines up the columns: bytes 0, 128, 255 give "0
        // , 128, 255, 0  ,".
        std::snprintf(line, sizeof line, "\t%-3d, %-3d, %-3d, 0  ,\n", bgr[0], bgr[1], bgr[2]);
        text += line;
    }
    text += "};\n";
    return WriteSafely(*this, path, kOpenFailed, [&text](CFile& file) {
        WriteTextLines(file, text);
        return true;
    });
}
