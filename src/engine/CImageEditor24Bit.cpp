#include "engine/CImageEditor24Bit.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"

namespace {
uint32_t Pack(const RGBTRIPLE& c) {
    return uint32_t(c.rgbtBlue) | uint32_t(c.rgbtGreen) << 8 | uint32_t(c.rgbtRed) << 16;
}
}  // namespace

CImageEditor24Bit::~CImageEditor24Bit() { FreeEffectTable(); }

PixelKey TrueColorPixels::Key(const CRuvo2Data& data, const uint32_t* key) {
    return {key ? *key : Pack(data.GetBackColor().m_color), false};
}

template class CImageEditorDepth<TrueColorPixels>;

void CImageEditor24Bit::InitBackColor(CInitBGColorInfo initial) {
    CRuvo2Data& data = GetData();
    const RGBTRIPLE color = initial.m_kind == CInitBGColorInfo::kFillColor ? initial.m_color : RGBTRIPLE{};
    data.GetBackColor().m_color = color;
    CPage* page = data.GetCurrentPage();
    CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (layer && layer->HasPixels())
        FillPixels(LayerPixels(*layer), CRect(0, 0, layer->GetWidth(), layer->GetHeight()), Pack(color), nullptr,
                   false);
}
