#pragma once
// What the export tests share: source images with known indices and
// palettes, and the exported files as Pillow and gifsicle read them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../files/GifTools.h"
#include "../view/ViewHarness.h"
#include "core/CRuvo2Palette.h"

namespace exporttools {

// The colour of palette index i in every source palette.
inline RGBTRIPLE ColorOf(int i) {
    return RGBTRIPLE{uint8_t((200 + i) % 256), uint8_t((i * 11 + 3) % 256), uint8_t(i * 5 % 256)};
}

// Indices into the view's first layer (row by row, count colours in its
// palette, background index 0).
inline void FillSource(HarnessView& v, const std::vector<uint8_t>& indices, int colors) {
    CRuvo2Palette& palette = *v.Data().GetPalette(0);
    palette.SetColorCount(colors, nullptr);
    for (int i = 0; i < colors; ++i) {
        const RGBTRIPLE c = ColorOf(i);
        uint8_t* p = palette.GetColor(i);
        p[0] = c.rgbtBlue, p[1] = c.rgbtGreen, p[2] = c.rgbtRed;
    }
    palette.RebuildColorTable();
    v.Data().GetBackColor().m_index = 0;
    std::copy(indices.begin(), indices.end(), v.Layer(0).GetPixels());
}

// An image file as Pillow reads it: mode, size, the transparent index (-1
// none) and the pixels (indices for "P", else RGB bytes).
struct PillowImage {
    std::string mode;
    int width = 0, height = 0;
    int transparency = -1;
    std::vector<uint8_t> pixels;
};

inline std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline PillowImage PillowRead(const std::string& path) {
    static const char* script =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1])\n"
        "im.load()\n"
        "t = im.info.get('transparency', -1)\n"
        "t = t if isinstance(t, int) else -2\n"
        "px = im if im.mode == 'P' else im.convert('RGB')\n"
        "print(im.mode, im.width, im.height, t, px.tobytes().hex() or '-')\n";
    std::istringstream in(giftools::Run(std::string(giftools::kPython) + " -c " + giftools::Quote(script) + " " +
                                        giftools::Quote(path) + " 2>&1"));
    PillowImage image;
    std::string hex;
    in >> image.mode >> image.width >> image.height >> image.transparency >> hex;
    image.pixels = FromHex(hex);
    return image;
}

// Each GIF frame as Pillow composes it, RGBA, on the logical screen.
inline std::vector<std::vector<uint8_t>> PillowGifFramesRgba(const std::string& path) {
    static const char* script =
        "import sys\n"
        "from PIL import Image, ImageSequence\n"
        "for f in ImageSequence.Iterator(Image.open(sys.argv[1])):\n"
        "    print(f.convert('RGBA').tobytes().hex())\n";
    std::istringstream in(giftools::Run(std::string(giftools::kPython) + " -c " + giftools::Quote(script) + " " +
                                        giftools::Quote(path) + " 2>/dev/null"));
    std::vector<std::vector<uint8_t>> frames;
    std::string hex;
    while (in >> hex) frames.push_back(FromHex(hex));
    return frames;
}

inline std::string GifsicleInfo(const std::string& path) {
    return giftools::Run(std::string(giftools::kGifsicle) + " --info " + giftools::Quote(path) + " 2>&1");
}

}  // namespace exporttools
