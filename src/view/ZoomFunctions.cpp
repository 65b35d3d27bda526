/*
 * Answers zoom questions from the engine's zoom table and moves the zoom settings between the
 * engine and their ini file. Levels are signed: -n stands for 1/n, 1 for actual size and n for n
 * times. The table's first and last entries serve as the limits.
 */
#include "view/ZoomFunctions.h"

#include "core/CIniFile.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"

int GetZoomLevelCount() { return int(kZoomTable.size()); }

bool IsZoomLevel(int level) { return FindZoomLevelIndex(level) >= 0; }

int GetMinZoomLevel() { return kZoomTable.front(); }

int GetMaxZoomLevel() { return kZoomTable.back(); }

int ZoomFromCommand(int command) {
    // 32774 ... 32783 are the reductions 1/2 ... 1/32, 32784 is 1:1 and
    // 32785 ... 32794 the enlargements 2 ... 32, in table order.
    constexpr int kFirst = 32774, kOne = 32784, kLast = 32794;
    const int one = FindZoomLevelIndex(1);
    // Reductions count down from the 1:1 entry and enlargements count up: 32774 gives index one -
    // 1, 32783 gives one - 10 and 32785 gives one + 1. The table therefore needs ten entries on
    // either side of 1.
    if (command >= kFirst && command < kOne) return kZoomTable[size_t(one - 1 - (command - kFirst))];
    if (command > kOne && command <= kLast) return kZoomTable[size_t(one + (command - kOne))];
    return 1;
}

std::string ZoomLevelText(int level) {
    if (level == 1) return " 等倍";
    if (level < 0) return " 1/" + std::to_string(-level) + " 倍";
    return " " + std::to_string(level) + " 倍";
}

std::vector<int> ZoomComboLevels(int lowest) {
    std::vector<int> levels;
    for (int level : kZoomTable)
        if (level >= lowest) levels.push_back(level);
    return levels;
}

void ExchangeZoomSettings(bool save) {
    ZoomSettings& z = GetEngineSettings().zoom;
    const CIniFile ini("Config\\Zoom.ini");
    ini.ExchangeBool(save, {}, "AutoWindowSize", z.autoWindowSize);
    ini.ExchangeBool(save, {}, "ClipFloatWndOnAutoWndSize", z.clipFloatWndOnAutoWndSize);
    ini.ExchangeBool(save, {}, "MoveCursor", z.moveCursor);
    if (!save) {
        ini.ExchangeByte(false, {}, "ZoomModeForMenu", z.zoomModeForMenu);
        ini.ExchangeByte(false, {}, "ZoomModeWithCursor", z.zoomModeWithCursor);
        char fixed = char(z.initZoomFixed);
        ini.ExchangeChar(false, "InitZoomFixed", fixed);
        // Plain char is unsigned on some platforms; going through signed char keeps a level of -2
        // from turning into 254.
        z.initZoomFixed = static_cast<signed char>(fixed);
        uint8_t mode = uint8_t(z.initZoomMode);
        ini.ExchangeByte(false, {}, "InitZoomMode", mode);
        z.initZoomMode = mode;
    }
    char last = char(z.initZoomLast);
    ini.ExchangeChar(save, "InitZoomLast", last);
    z.initZoomLast = static_cast<signed char>(last);
}
