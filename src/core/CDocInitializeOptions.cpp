/*
 * Keeps a set of picture settings (size, colour mode, colour counts, palette, precision,
 * background) and moves them to and from one INI section. The colour mode decides which of the
 * other values apply: it may fix the colour count or the precision, and otherwise the user's own
 * values are used. Reading forces numbers into range or keeps the current value, so a damaged
 * section still leaves usable settings. The palette is held as an index into a registered list but
 * stored as a path.
 */
#include "core/CDocInitializeOptions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/CIniFile.h"
#include "core/IRegisteredPaletteList.h"
#include "core/ResourceFunctions.h"

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // The size test comes first because std::equal reads as many characters from b as a has. The
    // unsigned char casts are needed as std::tolower is undefined for negative values, which bytes
    // of Japanese paths can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

uint32_t ColorNumber(const RGBTRIPLE& c) {
    // Blue sits in the low byte: red 255, green 128, blue 0 gives 0xFF8000. ColorFromNumber undoes
    // this and ignores bits 24 and up.
    return uint32_t(c.rgbtBlue) | uint32_t(c.rgbtGreen) << 8 | uint32_t(c.rgbtRed) << 16;
}

RGBTRIPLE ColorFromNumber(uint32_t n) { return {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16)}; }

}  // namespace

// The row number is the colour mode itself and is written to the INI file, so reordering rows
// would change the meaning of saved settings. A count of 0 means that the mode doesn't fix one.
const CDocInitializeOptions::ColorMode CDocInitializeOptions::kColorModes[kColorModeCount] = {
    {"2 色 (1bit)", 1, 2},
    {"16 色 (4bit)", 4, 16},
    {"256 色 (8bit)", 8, 256},
    {"色数指定 1～256色 (1,4,8bit)", 8, 0},
    {"32768 色 (15bit) - 5:5:5", 15, 0},
    {"65536 色 (16bit) - 5:6:5", 16, 0},
    {"1677 万色 (24bit) - 8:8:8", 24, 0},
};

// The choice is found by data, not by row. From the fifth row on the two numbers of a row differ,
// so data and mode can't stand in for each other.
const CDocInitializeOptions::PrecisionItem CDocInitializeOptions::kPrecisionItems[kPrecisionItemCount] = {
    {"8:8:8 - 1677 万色 (24bit)", 0, 0},
    {"5:6:5 - 65536 色 (16bit)", 1, 1},
    {"5:5:5 - 32768 色 (15bit)", 2, 2},
    {"4:4:4 - 4096色 (12bit)", 3, 3},
    {"3:3:3 - 512色 (9bit)", 6, 5},
    {"────────────────", 4, 0},
    {"5:5:5 - 左へ3ビットシフトして8:8:8へ変換", 5, 4},
};

int CDocInitializeOptions::GetColorCount() const {
    const int fixed = kColorModes[m_colorMode].colorCount;
    return fixed ? fixed : GetShownColorCount();
}

// Depths of 15, 16 and 24 bits settle the precision by themselves; only at other depths does the
// user's choice count, with 0 when it matches no item.
int CDocInitializeOptions::GetPrecisionMode() const {
    switch (GetBitDepth()) {
    case 15: return 2;
    case 16: return 1;
    case 24: return 0;
    default: break;
    }
    const int item = FindPrecisionItem(m_precisionChoice);
    return item < 0 ? 0 : kPrecisionItems[item].mode;
}

CInitBGColorInfo CDocInitializeOptions::GetBackground() const {
    CInitBGColorInfo background;
    background.SetChoice(m_backgroundChoice);
    return background;
}

int CDocInitializeOptions::GetShownColorCount() const {
    // A count fixed by the table wins over both stored counts, which keep their values for when
    // another mode is chosen.
    if (const int fixed = kColorModes[m_colorMode].colorCount) return fixed;
    return m_colorMode == kCountedIndexedMode ? m_indexedColorCount : m_sampleColorCount;
}

// Gives an item's data, as FindPrecisionItem expects, not its mode. The case numbers are rows of
// kColorModes.
int CDocInitializeOptions::GetShownPrecisionData() const {
    switch (m_colorMode) {
    case 4: return 2;  // 5:5:5
    case 5: return 1;  // 5:6:5
    case 6: return 0;  // 8:8:8
    default: return m_precisionChoice;
    }
}

// In a mode with a fixed count the field changes nothing.
void CDocInitializeOptions::SetColorCountFromField(int count) {
    count = std::clamp(count, kMinColorCount, kMaxColorCount);
    if (m_colorMode == kCountedIndexedMode)
        m_indexedColorCount = count;
    else if (m_colorMode >= kFirstTrueColorMode)
        m_sampleColorCount = count;
}

int CDocInitializeOptions::FindPrecisionItem(int data) {
    for (int i = 0; i < kPrecisionItemCount; ++i)
        if (kPrecisionItems[i].data == data) return i;
    return -1;
}

void CDocInitializeOptions::SelectPaletteByPath(const std::string& path, const IRegisteredPaletteList* palettes) {
    const int count = palettes ? palettes->GetCount() : 0;
    // An unknown path falls back to the first palette; -1 stands for no palette at all. If a path
    // occurs twice, the first entry is taken.
    m_paletteIndex = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i)
        if (EqualIgnoringCase(palettes->GetPath(i), path)) {
            m_paletteIndex = i;
            break;
        }
}

std::string CDocInitializeOptions::GetPalettePath(const IRegisteredPaletteList* palettes) const {
    // The index is only meaningful for the list it was selected from, so pass the same list here.
    return palettes && m_paletteIndex >= 0 ? palettes->GetPath(m_paletteIndex) : std::string();
}

void CDocInitializeOptions::ReadSection(const CIniFile& ini, std::string_view section,
                                        const IRegisteredPaletteList* palettes) {
    // Must be taken before m_colorMode is overwritten: it is the fallback for a missing
    // ColorCount. If the old mode was the 16-colour one, that fallback is 16.
    const int shownCount = GetShownColorCount();
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when the
    // bounds are reversed.
    m_width = std::clamp(ini.GetInt(section, "Width", m_width), 1, std::max(m_widthLimit, 1));
    m_height = std::clamp(ini.GetInt(section, "Height", m_height), 1, std::max(m_heightLimit, 1));
    m_colorMode = std::clamp(ini.GetInt(section, "ColorMode", m_colorMode), 0, kColorModeCount - 1);
    m_indexedColorCount = std::clamp(ini.GetInt(section, "ColorCount", shownCount), kMinColorCount, kMaxColorCount);
    SelectPaletteByPath(ini.GetString(section, "PalettePath", GetPalettePath(palettes)), palettes);
    const int choice = ini.GetInt(section, "ColorLimit", m_precisionChoice);
    // An unknown number keeps the old choice; clamping would silently pick some other precision.
    if (FindPrecisionItem(choice) >= 0) m_precisionChoice = choice;
    m_sampleColorCount =
        std::clamp(ini.GetInt(section, "SampleColorCount", m_sampleColorCount), kMinColorCount, kMaxColorCount);

    // The current choice is unpacked so its index and colour can serve as fallbacks, and the
    // result is packed again at the end. A BGMode other than kFillIndex is taken as kFillColor.
    const CInitBGColorInfo current = GetBackground();
    CInitBGColorInfo background;
    background.m_kind = ini.GetInt(section, "BGMode", 0) == CInitBGColorInfo::kFillIndex ? CInitBGColorInfo::kFillIndex
                                                                                         : CInitBGColorInfo::kFillColor;
    background.m_index = uint8_t(std::clamp(ini.GetInt(section, "BGIndex", current.m_index), 0, 255));
    background.m_color = ColorFromNumber(ini.GetBGColor(section, ColorNumber(current.m_color)));
    m_backgroundChoice = background.GetChoice();
}

bool CDocInitializeOptions::WriteSection(const CIniFile& ini, std::string_view section,
                                         const IRegisteredPaletteList* palettes) const {
    const CInitBGColorInfo background = GetBackground();
    bool ok = ini.WriteInt(section, "Width", m_width);
    // The call stands before && ok so that every key is still written after one has failed.
    ok = ini.WriteInt(section, "Height", m_height) && ok;
    ok = ini.WriteInt(section, "ColorMode", m_colorMode) && ok;
    ok = ini.WriteInt(section, "ColorCount", m_indexedColorCount) && ok;
    ok = ini.WriteString(section, "PalettePath", GetPalettePath(palettes)) && ok;
    ok = ini.WriteInt(section, "ColorLimit", m_precisionChoice) && ok;
    ok = ini.WriteInt(section, "SampleColorCount", m_sampleColorCount) && ok;
    ok = ini.WriteInt(section, "BGMode", background.m_kind) && ok;
    ok = ini.WriteInt(section, "BGIndex", background.m_index) && ok;
    ok = ini.WriteBGColor(section, ColorNumber(background.m_color)) && ok;
    return ok;
}

bool CDocInitializeOptions::CreateSettingsFileIfMissing(const CIniFile& ini) {
    // An existing file is left as it is, so the user's settings are not replaced by the preset.
    if (ini.Exists()) return true;
    std::error_code ec;
    // ec keeps this from throwing and is not examined; if the folder can't be made, the result of
    // the save below tells the caller.
    std::filesystem::create_directories(std::filesystem::path(ini.GetPath()).parent_path(), ec);
    return SaveResourceToFile(kPresetResourceId, "INI", ini.GetPath());
}
