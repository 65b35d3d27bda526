#pragma once
// What the new-image dialog asks for and how its controls depend on each
// other: size, colour mode, colour count, registered palette, colour
// precision and background. The dialog shows and edits these values; the
// document reads the results after OK.
//
// Values read from the settings file are outside input: each is clamped to
// what the dialog could have produced.
#include <string>
#include <string_view>

#include "core/CInitBGColorInfo.h"

class CIniFile;
class IRegisteredPaletteList;

class CDocInitializeOptions {
public:
    struct ColorMode {
        const char* text;
        int bitDepth;
        int colorCount;  // 0: the colour count field
    };
    struct PrecisionItem {
        const char* text;
        int data;  // the precision choice stored as "ColorLimit"
        int mode;  // the colour precision mode it gives
    };
    static constexpr int kColorModeCount = 7;
    static constexpr int kPrecisionItemCount = 7;
    static constexpr int kFirstTrueColorMode = 4;
    static constexpr int kCountedIndexedMode = 3;
    static const ColorMode kColorModes[kColorModeCount];
    static const PrecisionItem kPrecisionItems[kPrecisionItemCount];
    static constexpr int kMinColorCount = 1;
    static constexpr int kMaxColorCount = 256;

    static constexpr const char* kSettingsFile = "Dialog\\NewImage.ini";
    static constexpr const char* kDefaultSection = "Default";
    // The built-in "Dialog\NewImage.ini" with the system presets.
    static constexpr int kPresetResourceId = 400;

    // Results.
    int GetBitDepth() const { return kColorModes[m_colorMode].bitDepth; }
    int GetColorCount() const;
    int GetPrecisionMode() const;
    CInitBGColorInfo GetBackground() const;

    // Control states for the current colour mode.
    bool IsColorCountEnabled() const { return m_colorMode >= kCountedIndexedMode; }
    bool IsSampleCountLabelShown() const { return m_colorMode >= kFirstTrueColorMode; }
    bool IsPrecisionEnabled() const { return m_colorMode < kFirstTrueColorMode; }
    // What the colour count field shows.
    int GetShownColorCount() const;
    // The data of the precision item the list shows.
    int GetShownPrecisionData() const;
    // The colour count field changed (clamped to 1..256).
    void SetColorCountFromField(int count);
    // The list position of the item with the data; -1 when none has it.
    static int FindPrecisionItem(int data);

    // The registered palette whose path equals the path (case ignored), else
    // the first; -1 when none is registered.
    void SelectPaletteByPath(const std::string& path, const IRegisteredPaletteList* palettes);
    std::string GetPalettePath(const IRegisteredPaletteList* palettes) const;

    void ReadSection(const CIniFile& ini, std::string_view section, const IRegisteredPaletteList* palettes);
    bool WriteSection(const CIniFile& ini, std::string_view section, const IRegisteredPaletteList* palettes) const;
    // Writes the built-in settings file when there is none; false when it is
    // missing and could not be made.
    static bool CreateSettingsFileIfMissing(const CIniFile& ini);

    int m_width = 320;
    int m_height = 240;
    int m_colorMode = 2;
    int m_indexedColorCount = 256;  // mode 3
    int m_sampleColorCount = 256;   // modes 4 to 6
    int m_paletteIndex = 0;         // -1: none registered
    int m_precisionChoice = 0;      // item data
    int m_backgroundChoice = CInitBGColorInfo::kChoiceIndexZero;
    int m_widthLimit = 8000;   // "WidthLimit" of "Config\General.ini"
    int m_heightLimit = 8000;  // "HeightLimit"
};
