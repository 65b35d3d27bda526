/*
 * Keeps the one settings object of the process and moves its fields between memory and the ini
 * files. The constructor supplies the grid defaults and the header's initialisers the other
 * values. LoadSaveEditorSettings then hands fields to CIniFile exchange calls, whose first
 * argument picks the direction. The load has to run before the save, since a save writes whatever
 * the object holds, and without a load that is the defaults.
 */
#include "engine/EngineSettings.h"

#include "core/CIniFile.h"

namespace {
// RGBTRIPLE stores blue first, so the arguments are turned round: Rgb(0, 96, 96) becomes {96, 96,
// 0}.
constexpr RGBTRIPLE Rgb(uint8_t r, uint8_t g, uint8_t b) { return RGBTRIPLE{b, g, r}; }

CGridInfo DefaultGrid(int spacing, bool visible, RGBTRIPLE color0, RGBTRIPLE color1) {
    return CGridInfo(spacing, spacing, visible, 8, false, CImageLine(color0, color1, 3));
}
}  // namespace

// The order has to match kGridSmall to kGridQuarter and kGridSections, because loading fills
// grids[i] from section i.
EngineSettings::EngineSettings()
    : grids{DefaultGrid(1, true, Rgb(0, 0, 0), Rgb(255, 255, 255)),
            DefaultGrid(16, true, Rgb(0, 0, 0), Rgb(255, 255, 255)),
            DefaultGrid(64, false, Rgb(0, 255, 255), Rgb(0, 96, 96)),
            DefaultGrid(16, false, Rgb(255, 0, 0), Rgb(255, 255, 255))} {}

EngineSettings& GetEngineSettings() {
    static EngineSettings settings;
    return settings;
}

void LoadSaveEditorSettings(bool save) {
    EngineSettings& s = GetEngineSettings();
    // These settings are only read here: a call with save true skips the block, so changes made to
    // them in memory aren't written by it. The calls after the block serve both directions through
    // the save argument.
    if (!save) {
        const CIniFile grid("Config\\Grid.ini");
        for (int i = 0; i < EngineSettings::kGridCount; ++i)
            s.grids[size_t(i)].ExchangeIni(false, EngineSettings::kGridSections[i], grid);
        grid.ExchangeBool(false, "", "Master", s.gridMaster);
        CIniFile("Config\\Window.ini").ExchangeBool(false, "", "ScrollMargeToCenter", s.scrollMargeToCenter);
        CIniFile("Config\\Edit.ini").ExchangeBool(false, "", "SelRearInitByFront", s.selRearInitByFront);
        const CIniFile design("Config\\Design.ini");
        design.ExchangeColor(false, "", "MarginBGColor", s.marginBGColor);
        design.ExchangeColor(false, "", "MarginGrilleColor", s.marginGrilleColor);
        design.ExchangeBool(false, "", "MarginGrilleEnable", s.marginGrilleEnable);
        const CIniFile editor("ImageEditor.ini");
        editor.ExchangeString(false, "", "PenSizePopupMenu", s.penSizePopupMenu);
        editor.ExchangeByte(false, "", "PaleUDLayerAlpha", s.paleUDLayerAlpha);
    }
    CIniFile("ImageTool\\DrawFill.ini").ExchangeByte(save, "Gradation", "Kind", s.gradationKind);
    CIniFile("ImageEditor.ini").ExchangeBool(save, "", "EnableDithering", s.enableDithering);
    const CIniFile tool("ImageTool\\ImageTool.ini");
    tool.ExchangeByte(save, "", "FillStyle", s.fillStyle);
    tool.ExchangeByte(save, "", "FillClipping", s.fillClipping);
    tool.ExchangeInt(save, "", "BezierPrecision", s.bezierPrecision);
    tool.ExchangeByte(save, "", "BezierElement", s.bezierElement);
    tool.ExchangeBool(save, "", "FilterOutSelectionBGColor", s.filterOutSelectionBGColor);
    tool.ExchangeByte(save, "", "SelectFilter", s.selectFilter);
    tool.ExchangeBool(save, "", "EnableSelMaskAtDrawTool", s.enableSelMaskAtDrawTool);
    tool.ExchangeBool(save, "", "EnableColorMask", s.enableColorMask);
    tool.ExchangeWord(save, "", "SprayProbability", s.sprayProbability);
    tool.ExchangeByte(save, "", "BlurStrength", s.blurStrength);
    tool.ExchangeByte(save, "", "JudgeLayer", s.judgeLayer);
}
