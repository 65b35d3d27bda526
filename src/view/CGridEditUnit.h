#pragma once
// Grid and edit-unit presets: each a named set of the four grids and both
// edit units, applied at once from the view menu. The manager keeps 20 of
// them in "Config\GridEditUnitPreset.dat" (imported once from the older
// "Config\GridEditUnitPreset.ini").
#include <array>
#include <cstdint>
#include <string>

#include "engine/CGridInfo.h"
#include "engine/EngineSettings.h"
#include "platform/Geometry.h"

class CFileOperator;
class CFileOperatorChunk;
class IViewRefresher;

class CGridEditUnit {
public:
    // Edit units come from files and the clipboard; they divide coordinates.
    static constexpr int kMaxEditUnit = 8000;

    CGridEditUnit();

    // Both edit units and the four grids equal the current ones.
    bool IsCurrent() const;
    // An enabled preset becomes the current grids and edit units; the grid
    // master switch goes on and "Config\Grid.ini" is written.
    void Apply(IViewRefresher* views) const;
    // 1000 title, 1001 enabled, 1002 edit unit 1, 1003 follow, 1004 edit
    // unit 2, 2000 + g grid g.
    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    std::string title;
    bool enabled = false;
    std::array<CGridInfo, EngineSettings::kGridCount> grids;
    CSize editUnit{16, 16};
    bool editUnitFollowsMediumGrid = false;
    CSize editUnit2{8, 8};
};

class CGridEditUnitManager {
public:
    static constexpr int kPresetCount = 20;

    // The .dat, else a one-time import of the old INI; false when neither
    // gave presets (a damaged .dat is left as it is).
    bool LoadFile();
    // Written beside and renamed over the old file; a failure shows its
    // message and leaves the old file.
    bool SaveFile() const;
    const CGridEditUnit& GetPreset(int index) const { return m_presets[size_t(Clamp(index))]; }
    void SetPreset(int index, const CGridEditUnit& preset) { m_presets[size_t(Clamp(index))] = preset; }
    void ApplyPreset(int index, IViewRefresher* views) const;

private:
    static int Clamp(int index) { return index < 0 ? 0 : index >= kPresetCount ? kPresetCount - 1 : index; }
    bool ImportIni();

    std::array<CGridEditUnit, kPresetCount> m_presets;
};

CGridEditUnitManager& GetGridEditUnitManager();
