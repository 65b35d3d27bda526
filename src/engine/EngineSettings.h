#pragma once
// The state every engine of every view shares: the engine settings of the
// settings folder, the zoom settings of the editing view that the engine
// reads, the pen with its mask and the margin tile. One copy for the process,
// used on the user-interface thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/CGridInfo.h"
#include "platform/Bitmap.h"

// "Config\Zoom.ini" as the engine reads it; the editing view loads and saves
// the file, the engine writes InitZoomLast.
struct ZoomSettings {
    bool autoWindowSize = true;
    bool clipFloatWndOnAutoWndSize = false;
    bool moveCursor = false;
    uint8_t zoomModeForMenu = 0;
    uint8_t zoomModeWithCursor = 1;
    int initZoomLast = 1;
    int initZoomFixed = 1;
    int initZoomMode = 0;
};

struct EngineSettings {
    enum : int { kGridSmall = 0, kGridMedium, kGridLarge, kGridQuarter, kGridCount };
    static constexpr const char* kGridSections[kGridCount] = {"Small", "Medium", "Large", "Quarter"};
    static constexpr int kMarginTileSize = 8;

    EngineSettings();

    // "Config\Grid.ini"
    std::array<CGridInfo, kGridCount> grids;
    bool gridMaster = true;
    // "Config\Window.ini"
    bool scrollMargeToCenter = false;
    // Read by the application at start-up; chooses the 32-bit screen engines.
    bool view32Bit = false;
    // "ImageTool\DrawFill.ini", section "Gradation"
    uint8_t gradationKind = 0;
    // "Config\Edit.ini"
    bool selRearInitByFront = false;
    // "Config\Design.ini"
    RGBTRIPLE marginBGColor{255, 255, 255};
    RGBTRIPLE marginGrilleColor{220, 220, 220};
    bool marginGrilleEnable = true;
    // "ImageEditor.ini"
    std::string penSizePopupMenu;
    uint8_t paleUDLayerAlpha = 50;
    bool enableDithering = false;
    // "ImageTool\ImageTool.ini"
    uint8_t fillStyle = 0;
    uint8_t fillClipping = 0;
    int bezierPrecision = 60;
    uint8_t bezierElement = 3;
    bool filterOutSelectionBGColor = false;
    uint8_t selectFilter = 0;
    bool enableSelMaskAtDrawTool = true;
    bool enableColorMask = false;
    uint16_t sprayProbability = 50;
    uint8_t blurStrength = 100;
    uint8_t judgeLayer = 0;

    ZoomSettings zoom;

    // The shared pen, set by the tools: size, shape (0 round, 1 square,
    // 2 horizontal bar, 3 vertical bar) and its size x size mask.
    int penSize = 0;
    int penShape = 0;
    std::vector<uint8_t> penMask;
    // Corner radius of the filled rectangle tools; 0 = square corners.
    uint8_t cornerRadius = 0;
    // 8 x 8 tile of blue-green-red pixels painted outside the image (empty
    // until built) and the 32-bit copy rendering derives from it.
    std::vector<uint8_t> marginPattern;
    std::vector<uint32_t> marginPattern32;
    // The spray's 30000 chances, each 0..9999 (empty until InitSprayTable).
    std::vector<uint16_t> sprayTable;
    // Option bar "可視レイヤと合成" (not stored): the anti-aliased line
    // blends with the display image instead of the edit layer.
    bool antialiasWithVisibleLayers = false;
};

// The one shared copy.
EngineSettings& GetEngineSettings();

// Reads (save false, at start-up) or writes (save true, at shut-down) the
// engine's settings files; a missing value keeps what the setting holds.
void LoadSaveEditorSettings(bool save);
