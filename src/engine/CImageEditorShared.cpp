// The state all engines share: the pen and its mask, the margin tile and
// the grid switches.
#include <algorithm>
#include <cmath>

#include "core/CIniFile.h"
#include "engine/BlendTables.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"

namespace {
// Pen sizes are bytes.
constexpr int kMaxPenSize = 255;
}  // namespace

// -1 for either argument keeps the current value, so size and shape can be changed separately.
void CImageEditor::SetPenShape(int size, int shape) {
    EngineSettings& s = GetEngineSettings();
    const int newSize = size == -1 ? s.penSize : std::clamp(size, 0, kMaxPenSize);
    const int newShape = shape == -1 ? s.penShape : shape;
    // An empty mask with a positive size, as FreeSharedTables leaves it, forces a rebuild even
    // when nothing changed. At size 0 an empty mask is correct and needs none.
    if (newSize == s.penSize && newShape == s.penShape && !(s.penMask.empty() && newSize > 0)) return;
    s.penSize = newSize;
    s.penShape = newShape;
    s.penMask = BuildPenMask(newSize, newShape);
}

std::vector<uint8_t> CImageEditor::BuildPenMask(int size, int shape) {
    size = std::clamp(size, 0, kMaxPenSize);
    std::vector<uint8_t> mask(size_t(size) * size_t(size), 0);
    auto set = [&](int row, int column) { mask[size_t(row) * size_t(size) + size_t(column)] = 1; };
    switch (shape) {
    case 1: std::fill(mask.begin(), mask.end(), uint8_t(1)); break;
    case 2:
        for (int i = 0; i < size; ++i) set(size / 2, i);
        break;
    case 3:
        for (int i = 0; i < size; ++i) set(i, size / 2);
        break;
    case 0:
        // The circle below would fill all nine cells at size 3, because even the outer columns get
        // a half height of about 1.12 and so three rows; this draws a plus instead.
        if (size == 3) {
            for (auto [row, column] : {std::pair{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}) set(row, column);
            break;
        }
        {
            const float r = float(size) * 0.5f;
            float c = 0.5f - r;
            // c is the distance of the column's centre from the middle and f half the circle's
            // height there. At size 4, column 0 has c = -1.5, f about 1.32, start about 1.18 and
            // end 3, so rows 1 and 2 are set; column 1 gets rows 0 to 3.
            for (int i = 0; i < size; ++i, c += 1.0f) {
                const float f = float(std::sqrt(double(r * r - c * c)));
                const float start = (r - f) + 0.5f;
                const int end = int(f + f + start);
                for (float h = start; h < float(end); h += 1.0f)
                    if (int(h) < size) set(int(h), i);
            }
        }
        break;
    default: break;
    }
    return mask;
}

void CImageEditor::BuildMarginPattern(bool rebuild) {
    EngineSettings& s = GetEngineSettings();
    if (rebuild) {
        s.marginPattern.clear();
        s.marginPattern32.clear();
    }
    // An existing tile is kept, so changed margin colours or grille settings show only after a
    // call with rebuild set.
    if (!s.marginPattern.empty()) return;
    constexpr int n = EngineSettings::kMarginTileSize;
    s.marginPattern.resize(size_t(n) * n * 3);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // Cells on either diagonal form the grille, an X across the tile.
            const bool grille = s.marginGrilleEnable && (column == row || column == n - 1 - row);
            const RGBTRIPLE& c = grille ? s.marginGrilleColor : s.marginBGColor;
            uint8_t* p = &s.marginPattern[(size_t(row) * n + size_t(column)) * 3];
            p[0] = c.rgbtBlue;
            p[1] = c.rgbtGreen;
            p[2] = c.rgbtRed;
        }
    }
}

void CImageEditor::FreeSharedTables() {
    EngineSettings& s = GetEngineSettings();
    // clear alone keeps the capacity, hence shrink_to_fit. SetPenShape and BuildMarginPattern
    // build their tables again when they find them empty.
    s.penMask.clear();
    s.penMask.shrink_to_fit();
    s.marginPattern.clear();
    s.marginPattern.shrink_to_fit();
    s.marginPattern32.clear();
    s.marginPattern32.shrink_to_fit();
    FreeBlendTables();
    s.sprayTable.clear();
    s.sprayTable.shrink_to_fit();
}

void CImageEditor::SetGridMaster(bool on, IViewRefresher* views) {
    GetEngineSettings().gridMaster = on;
    // The switch is set before the refresh so that views repaint with the new state.
    if (views) views->RefreshAllViews();
    CIniFile("Config\\Grid.ini").WriteBool("", "Master", on);
}

CommandState CImageEditor::UpdateGridCmdUI(int grid) const {
    const EngineSettings& s = GetEngineSettings();
    CommandState state;
    state.enabled = s.gridMaster && m_gridDisplay;
    // The range test comes first and guards the array access; a grid number out of range is
    // reported as unchecked.
    state.checked = grid >= 0 && grid < EngineSettings::kGridCount && s.grids[size_t(grid)].Visible;
    return state;
}

void CImageEditor::ToggleGridVisible(int grid, IViewRefresher* views) {
    if (grid < 0 || grid >= EngineSettings::kGridCount) return;
    CGridInfo& info = GetEngineSettings().grids[size_t(grid)];
    info.Visible = !info.Visible;
    if (views) views->RefreshAllViews();
    CIniFile("Config\\Grid.ini").WriteBool(EngineSettings::kGridSections[grid], "Visible", info.Visible);
}
