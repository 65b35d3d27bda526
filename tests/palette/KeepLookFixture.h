#pragma once
// Four palettes (entry i of palette p: blue i, green 40p, red 255 - i) and two
// pages whose pixels cycle 0 to 3, with "画像の見た目を維持" on: a reordering
// must leave the colour every pixel shows as it was.
#include <vector>

#include "PaletteToolFixture.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"

class KeepLookTest : public PaletteToolTest {
public:
    KeepLookTest() {
        SetKeepImageAppearance(true);
        while (view.data.GetPaletteCount() < 4) view.data.InsertNewPalette(view.data.GetPaletteCount());
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 256; ++i) {
                const uint8_t c[3] = {uint8_t(i), uint8_t(40 * p), uint8_t(255 - i)};
                view.paletteEditor->SetEntries(i, 1, c, view.data.GetPalette(p));
            }
        view.data.GetPalettes().SetCurrentIndex(0);
        view.data.InsertNewPage(1, 8, 8);
        for (int page = 0; page < 2; ++page) {
            CLayer& layer = *view.data.GetPage(page)->GetLayer(0);
            for (size_t k = 0; k < layer.GetPixelBytes(); ++k) layer.GetPixels()[k] = uint8_t(k % 4);
        }
        view.engine->ResetAll(false);
    }
    // The colour every pixel shows, page after page.
    std::vector<uint8_t> Look() {
        std::vector<uint8_t> look;
        for (int page = 0; page < view.data.GetPageCount(); ++page) {
            const CLayer& layer = *view.data.GetPage(page)->GetLayer(0);
            const CRuvo2Palette& palette = *view.data.GetPagePalette(page);
            for (size_t k = 0; k < layer.GetPixelBytes(); ++k)
                look.insert(look.end(), palette.GetColor(layer.GetPixels()[k]),
                            palette.GetColor(layer.GetPixels()[k]) + 3);
        }
        return look;
    }
    int Pixel(int page, int k) { return view.data.GetPage(page)->GetLayer(0)->GetPixels()[k]; }
};
