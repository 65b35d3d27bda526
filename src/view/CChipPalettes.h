#pragma once
// The chips' palettes as the engine asks for them: each chip's first
// palette index from the page's chip map (core/ChipBaseIndices.h).
#include "core/ChipBaseIndices.h"
#include "engine/EditorServices.h"

class CChipPalettes final : public IChipPalettes {
public:
    void FillChipBaseIndices(uint8_t* buffer, const CRect& rect, const CPage& page, const CRuvo2Data& data,
                             uint8_t noPalette) override {
        ::FillChipBaseIndices(buffer, rect.Size(), rect.TopLeft(), page, data, noPalette);
    }
};
