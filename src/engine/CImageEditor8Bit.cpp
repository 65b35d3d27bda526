#include "engine/CImageEditor8Bit.h"

#include <cstring>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "platform/CWaitProgressBar.h"

CImageEditor8Bit::~CImageEditor8Bit() {
    FreeEffectTable();
    FreeBlurIndexMap();
}

PixelKey IndexedPixels::Key(const CRuvo2Data& data, const uint32_t* key) {
    return {key ? uint8_t(*key) : data.GetBackColor().m_index, data.IsChipMode()};
}

template class CImageEditorDepth<IndexedPixels>;

void CImageEditor8Bit::RemapIndices(uint8_t* buffer, const uint8_t* map, int rowLength, int w, int h,
                                    CWaitProgressBar* progress) {
    for (int row = 0; row < h; ++row) {
        uint8_t* p = buffer + ptrdiff_t(row) * rowLength;
        for (int col = 0; col < w; ++col) p[col] = map[p[col]];
        if (progress) progress->Step();
    }
}

void CImageEditor8Bit::InitBackColor(CInitBGColorInfo initial) {
    CRuvo2Data& data = GetData();
    uint8_t index = 0;
    if (initial.m_kind == CInitBGColorInfo::kFillColor) {
        const uint8_t bgr[3] = {initial.m_color.rgbtBlue, initial.m_color.rgbtGreen, initial.m_color.rgbtRed};
        index = uint8_t(GetView()->GetPaletteEditor()->FindNearestColor(bgr));
    } else if (initial.m_kind == CInitBGColorInfo::kFillIndex) {
        index = initial.m_index;
    }
    data.GetBackColor().m_index = index;
    CPage* page = data.GetCurrentPage();
    CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (layer && layer->HasPixels()) std::memset(layer->GetPixels(), index, layer->GetPixelBytes());
}
