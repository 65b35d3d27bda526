#include "layers/LayerPanelSettings.h"

#include "core/CIniFile.h"

LayerPanelSettings& GetLayerPanelSettings() {
    static LayerPanelSettings settings;
    return settings;
}

void ExchangeLayerPanelSettings(bool save) {
    LayerPanelSettings& s = GetLayerPanelSettings();
    const CIniFile layer("FloatWnd\\Layer.ini");
    layer.ExchangeBool(save, "General", "ShareImgSel", s.layerShareImgSel);
    layer.ExchangeByte(save, "General", "LayerAddPlace", s.layerAddPlace);
    layer.ExchangeBool(save, "General", "BondBasisLayerIsUp", s.bondBasisLayerIsUp);
    layer.ExchangeBool(save, "General", "VisibleMainToolBar", s.visibleMainToolBar);
    layer.ExchangeBool(save, "General", "VisibleLayerLimitCombo", s.visibleLayerLimitCombo);
    layer.ExchangeBool(save, "General", "ThumbnailAutoUpdate", s.thumbnailAutoUpdate);
    const CIniFile page("FloatWnd\\Page.ini");
    page.ExchangeBool(save, "General", "ShareImgSel", s.pageShareImgSel);
    page.ExchangeBool(save, "General", "ShareEditLayer", s.pageShareEditLayer);
    page.ExchangeByte(save, "General", "PageAddPlace", s.pageAddPlace);
    if (!save && s.layerAddPlace > 3) s.layerAddPlace = 0;
    if (!save && s.pageAddPlace > 3) s.pageAddPlace = 3;
}
