#pragma once
// One image document of a work group: its view's window and display state,
// its pages' edit layers and list positions and its two colours, as nested
// chunks. Fields whose chunk is missing or too short keep their defaults.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CDrawBackColorInfo.h"
#include "core/FrameSourceViewState.h"

class CFileOperator;
class CFileOperatorChunk;

// One page: its edit layer and the layer list's scroll position.
class CFileGroupPage {
public:
    virtual ~CFileGroupPage() = default;
    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    uint16_t m_editLayer = 0;
    uint16_t m_layerScroll = 0;
};

// A zoom and scroll position and the pair saved by "toggle with actual size"
// (the position navigator's and the animation player's display).
struct CFileGroupDisplayState {
    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    int32_t m_zoom = 0;
    int32_t m_scroll[2] = {0, 0};
    int32_t m_savedZoom = 0;
    int32_t m_savedScroll[2] = {0, 0};
};

class CFileGroupData {
public:
    // WINDOWPLACEMENT as the child frame's window fills it.
    static constexpr size_t kPlacementSize = 44;

    CFileGroupData();
    virtual ~CFileGroupData() = default;
    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    uint8_t m_active = 0;
    std::string m_path;
    uint8_t m_placement[kPlacementSize] = {};
    int32_t m_zoom = 0;
    int32_t m_scroll[2] = {0, 0};
    int32_t m_savedZoom = 0;
    int32_t m_savedScroll[2] = {0, 0};
    CFileGroupDisplayState m_navigator;
    uint8_t m_grid = 1;
    uint8_t m_display2 = 0;
    uint8_t m_onionSkin = 0;
    uint8_t m_onionMode = 0;
    std::string m_onionPath;
    uint8_t m_onionWrap = 0;
    uint8_t m_onionSkipUnused = 0;
    uint16_t m_currentPage = 0;
    uint16_t m_pageScroll = 0;
    std::vector<CFileGroupPage> m_pages;
    uint16_t m_currentPalette = 0;
    uint16_t m_paletteScroll = 0;
    CDrawBackColorInfo m_drawColor;
    CDrawBackColorInfo m_backColor;
    FrameSourceViewState m_player;  // starts at the player's initial zoom
};
