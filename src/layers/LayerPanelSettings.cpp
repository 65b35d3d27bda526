/*
 * Keeps the one settings record and moves it between memory and two ini files. The record starts
 * with the defaults of its struct and holds them until the exchange is run for reading. One list
 * of keys serves both directions, and only reading goes on to the sharing options and the range
 * checks.
 */
#include "layers/LayerPanelSettings.h"

#include "core/CIniFile.h"

LayerPanelSettings& GetLayerPanelSettings() {
    static LayerPanelSettings settings;
    return settings;
}

void ExchangeLayerPanelSettings(bool save) {
    LayerPanelSettings& s = GetLayerPanelSettings();
    const CIniFile layer("FloatWnd\\Layer.ini");
    layer.ExchangeByte(save, "General", "LayerAddPlace", s.layerAddPlace);
    layer.ExchangeBool(save, "General", "BondBasisLayerIsUp", s.bondBasisLayerIsUp);
    layer.ExchangeBool(save, "General", "VisibleMainToolBar", s.visibleMainToolBar);
    layer.ExchangeBool(save, "General", "VisibleLayerLimitCombo", s.visibleLayerLimitCombo);
    layer.ExchangeBool(save, "General", "ThumbnailAutoUpdate", s.thumbnailAutoUpdate);
    const CIniFile page("FloatWnd\\Page.ini");
    page.ExchangeByte(save, "General", "PageAddPlace", s.pageAddPlace);
    // A save must stop here, before the sharing options are read over the values in memory.
    if (save) return;
    // The sharing options are the configuration dialog's to write.
    s.layerShareImgSel = layer.GetBool("General", "ShareImgSel", s.layerShareImgSel);
    s.pageShareImgSel = page.GetBool("General", "ShareImgSel", s.pageShareImgSel);
    s.pageShareEditLayer = page.GetBool("General", "ShareEditLayer", s.pageShareEditLayer);
    // A stored byte can exceed the four places. A 7 becomes 0 for layers and 3 for pages, the same
    // values the struct starts with.
    if (s.layerAddPlace > 3) s.layerAddPlace = 0;
    if (s.pageAddPlace > 3) s.pageAddPlace = 3;
}
