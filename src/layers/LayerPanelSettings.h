#pragma once
// The layer and page panels' settings that the layer and page commands read
// when they run. One record for the process, filled from "FloatWnd\Layer.ini"
// and "FloatWnd\Page.ini"; the panels take it over when they come.
#include <cstdint>

struct LayerPanelSettings {
    bool layerShareImgSel = false;       // Layer.ini "ShareImgSel"
    uint8_t layerAddPlace = 0;           // Layer.ini "LayerAddPlace", 0 to 3
    bool pageShareImgSel = false;        // Page.ini "ShareImgSel"
    bool pageShareEditLayer = false;     // Page.ini "ShareEditLayer"
    bool bondBasisLayerIsUp = true;      // Layer.ini "BondBasisLayerIsUp": a merge keeps the upper layer
    bool visibleMainToolBar = true;      // Layer.ini "VisibleMainToolBar"
    bool visibleLayerLimitCombo = true;  // Layer.ini "VisibleLayerLimitCombo"
    bool thumbnailAutoUpdate = true;     // Layer.ini "ThumbnailAutoUpdate"
    uint8_t pageAddPlace = 3;            // Page.ini "PageAddPlace", 0 to 3
};

LayerPanelSettings& GetLayerPanelSettings();
// Reads (save false; a place out of range becomes 0) or writes the record,
// all but the sharing options, which only the configuration dialog writes.
void ExchangeLayerPanelSettings(bool save);
