/*
 * Sets up a palette grid without a real window and passes mouse messages straight to its current
 * tool. The constructor resets the cell metrics, gives the palette entries recognisable attributes
 * and then attaches the grid to the view. Tests drive the tool with Press, Move, Release or Drag,
 * then compare StateOf snapshots, undo rows and recorded command names. The drag mode and the
 * keep-image setting outlast a test, so the destructor resets both.
 */
#pragma once
// The palette grid attached to a test view's palette editor, with a window
// that records timers, cursors and the capture, and helpers to drive the
// grid's tool with points of cells and headers (headers shown, 96 DPI cells).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "core/DpiInfo.h"
#include "engine/EditorServices.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "palette/CPaletteTool.h"
#include "palette/CUndoRedoColorMove.h"

// Key flags of the mouse messages.
constexpr uint16_t kLeftButton = 0x0001, kRightButton = 0x0002;

// One object serves as both the screen and the window of the grid. Timers never fire here: the map
// holds the interval of each timer still running, since KillTimer erases its entry.
struct FakeGridWindow : IIndexColorScreen, IPaletteGridWindow {
    void CopyToScreen(const CRect&) override { ++copies; }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void SetTimer(unsigned id, unsigned milliseconds) override { timers[id] = milliseconds; }
    void KillTimer(unsigned id) override { timers.erase(id); }
    void SetCursorNumber(int number) override { cursor = number; }
    std::map<unsigned, unsigned> timers;
    int cursor = -2;
    bool captured = false;
    int copies = 0;
};

// Every attribute of every entry, for exact comparisons.
struct EntryState {
    std::vector<uint8_t> colors, mask, alpha, models;
    std::vector<uint16_t> channels;
    std::vector<std::string> comments;
    bool operator==(const EntryState&) const = default;
};

inline EntryState StateOf(const CRuvo2Palette& p) {
    const int n = p.GetColorCount();
    // The values are copied, so a snapshot stays as it was when the palette changes later. The
    // initialisers must follow the member order of EntryState; colours and channels take three
    // values per entry.
    EntryState s{{p.GetColors(), p.GetColors() + 3 * n},     {p.GetMask(), p.GetMask() + n},
                 {p.GetAlpha(), p.GetAlpha() + n},           {p.GetModels(), p.GetModels() + n},
                 {p.GetChannels(), p.GetChannels() + 3 * n}, {}};
    for (int i = 0; i < n; ++i) s.comments.push_back(p.GetComment(i));
    return s;
}

inline void SetDragMode(int mode) {
    // Mode 0 has no choice of its own: the helper chooses the active mode again and relies on that
    // switching it off. Nothing is called when the mode is already right, as a repeated choice
    // would undo it.
    if (CPaletteTool::GetDragMode() != mode)
        CPaletteTool::ChooseDragMode(mode == 0 ? CPaletteTool::GetDragMode() : mode);
}

class PaletteToolTest : public ::testing::Test {
public:
    explicit PaletteToolTest(int bitDepth = 8, int colorCount = 256) : view(8, 8, bitDepth, colorCount) {
        GetDpiInfo() = DpiInfo();
        GetIndexColorCellMetrics() = IndexColorCellMetrics();
        services.palettePanel = &panel;
        view.context.services = &services;
        if (CRuvo2Palette* palette = view.data.GetCurrentPalette())
            for (int i = 0; i < palette->GetColorCount(); ++i) {
                // Comments, alpha and the first channel differ from entry to entry, so a command
                // that moves colours but leaves one of these behind shows up in a StateOf
                // comparison.
                palette->SetComment(i, "c" + std::to_string(i));
                palette->GetAlpha()[i] = uint8_t(255 - i);
                palette->GetModels()[i] = uint8_t(i % 6);
                palette->GetChannels()[3 * i] = uint16_t(1000 + i);
            }
        grid.SetHeaders(true);
        grid.SetScreen(&window);
        grid.SetWindow(&window);
        grid.AttachEditor(view);
    }
    ~PaletteToolTest() override {
        SetDragMode(0);
        SetKeepImageAppearance(false);
    }

    // The headers take 18 pixels on the left and 13 on top, cells are 14 by 11, and the added 5
    // lands inside the cell. Cell(0x35) is column 5, row 3, at (93, 51).
    static CPoint Cell(int index) { return CPoint(18 + 14 * (index % 16) + 5, 13 + 11 * (index / 16) + 5); }
    static CPoint Column(int column) { return CPoint(18 + 14 * column + 5, 5); }
    static CPoint Row(int row) { return CPoint(5, 13 + 11 * row + 5); }
    static CPoint Corner() { return CPoint(5, 5); }
    static CPoint Outside() { return CPoint(600, 600); }

    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }
    int Grey(int index) { return Palette().GetColor(index)[0]; }
    CIndexColorTool& Tool() { return *grid.GetTool(); }
    int Rows() const { return view.undoList.GetUndoCount(); }
    // The whole history is searched for an exact name, so a command recorded earlier in the test
    // matches too.
    bool Recorded(const std::string& name) const {
        for (const std::string& call : view.history.calls)
            if (call == "add " + name) return true;
        return false;
    }

    void Press(CPoint p) { Tool().OnLButtonDown(kLeftButton, p); }
    void Move(CPoint p) { Tool().OnMouseMove(kLeftButton, p); }
    void Release(CPoint p) { Tool().OnLButtonUp(0, p); }
    void RightPress(CPoint p) { Tool().OnRButtonDown(kRightButton, p); }
    void RightMove(CPoint p) { Tool().OnMouseMove(kRightButton, p); }
    void RightRelease(CPoint p) { Tool().OnRButtonUp(0, p); }
    // A left drag through the points, released on the last.
    void Drag(std::initializer_list<CPoint> points) {
        // At least one point is needed. The first point also gets a move, so a single point still
        // sends press, move and release.
        const CPoint* p = points.begin();
        Press(*p);
        for (; p != points.end(); ++p) Move(*p);
        Release(*(points.end() - 1));
    }

    RecordingHost host;
    UndoTestView view;
    CPaletteIndexColorWnd grid;
    CPaletteGridPanel panel{grid};
    FakeGridWindow window;
    EditorServices services;
};
