// One mouse move of a pen stroke through the editing view: the view converts
// the point and calls the tool, the tool draws the pen dots from the last
// point through the engine's pen and has the changed rectangle re-rendered
// into the screen bitmap. Pen 16, zoom 8, an 8000 x 8000 true-colour layer.
// Two strokes: the least one (PenDot along a line, then RedrawImageRect) and
// the free-curve tool itself, which also shows its pen point and commits one
// draw command at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CSerializerList.h"
#include "core/IRuvo2DocHost.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"
#include "view/CImageTool.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/IRuvo2ViewWindow.h"

namespace {

// Drives a real document and view, over stub DocHost and Window objects, through one long pen
// stroke and times each mouse move. MeasureMoves presses the button at the first point of a closed
// path, sends one move per iteration along it and releases at the end. The view passes these
// events to whichever tool the Fixture was given: StrokeTool, which draws dots and redraws their
// bounds, or CImageToolDrawFreeCurve. Window only adds up the presented area, which becomes a
// counter next to the percentiles of the move times. The press must come first, since StrokeTool
// ignores moves outside a drag.
class DocHost : public IRuvo2DocHost {
public:
    const CSerializerList& GetImageSerializers() const override { return formats; }
    bool CanAddView() const override { return true; }
    bool RunNewImageDialog(CDocInitializeOptions&) override { return false; }
    bool RunImageSaveDialog(ImageSaveDialogRequest&) override { return false; }
    CSerializerList formats;
};

// A window of 1024 x 768 client pixels that shows nothing.
class Window : public IRuvo2ViewWindow, public IScrollBarWindow {
public:
    CSize GetClientSize() override { return CSize(1024, 768); }
    IScrollBarWindow& GetScrollBars() override { return *this; }
    void PresentScreen(const CDibSection&, const CRect& rect, bool) override {
        // Nothing is painted; the area is summed in a wide integer, because thousands of moves add
        // to it before MeasureMoves divides it.
        presentedArea += rect.Width() * rect.Height();
    }
    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
    // Capture is only remembered, so GetMouseCapture gives back what the last call of these two
    // left.
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    MouseCapture GetMouseCapture() override { return captured ? MouseCapture::View : MouseCapture::None; }
    void TrackMouseLeave() override {}
    bool IsCursorInView() override { return false; }
    CPoint GetCursorClientPos() override { return {}; }
    void SetCursorClientPos(CPoint) override {}
    void NudgeCursor() override {}
    bool IsFrameNormal() override { return true; }
    FrameBorders GetFrameBorders() override { return {}; }
    CRect GetFrameRect() override { return CRect(0, 0, 1024, 768); }
    CRect GetMdiClientRect() override { return CRect(0, 0, 1920, 1080); }
    void SetFrameRect(const CRect&, bool) override {}
    void ShowFrameMaximized() override {}
    void SetTitle(const std::string&) override {}
    // The bars are part of the client size already.
    bool HasScrollBar(int bar) const override { return bars[bar]; }
    void ShowScrollBar(int bar, bool show) override { bars[bar] = show; }
    void SetScrollInfo(int, int, int, int, int, bool) override {}
    void SetScrollPos(int, int, bool) override {}
    bool GetScrollTrackPos(int, int&) override { return false; }
    int GetVScrollBarWidth() const override { return 0; }
    int GetHScrollBarHeight() const override { return 0; }
    void RecalcFrame() override {}

    bool bars[2] = {false, false};
    bool captured = false;
    long long presentedArea = 0;
};

// The least free-hand pen: dots from the last point to the cursor, then the
// changed rectangle re-rendered and presented.
class StrokeTool : public CImageTool {
public:
    // The view may be null because the benchmark makes its tool before any view exists;
    // CloneForView makes one bound to a view.
    explicit StrokeTool(CRuvo2View* view = nullptr) : CImageTool(view) {}
    void OnLButtonDown(const ToolMouseEvent& event) override {
        // The drag is begun here and ended in OnLButtonUp; between the two, OnMouseMove draws. The
        // first dot is drawn at once, so a click without a move still leaves a mark and m_last is
        // a point already drawn.
        BeginDrag(kDragLeft, 1);
        m_last = event.imagePoint;
        CRect changed;
        Dot(m_last, changed);
        Redraw(changed);
    }
    void OnMouseMove(const ToolMouseEvent& event) override {
        if (!IsDragging(kDragLeft)) return;
        const CPoint to = event.imagePoint;
        CRect changed;
        // Bresenham from the last point, which was drawn already.
        int x = m_last.x, y = m_last.y;
        // dx is kept positive and dy negative, so one error term serves lines of any slope. From
        // (0, 0) to (3, 1) it starts at 3 - 1 = 2 and the dots fall on (1, 0), (2, 1) and (3, 1).
        const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
        const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
        int error = dx + dy;
        // The loop ends on the target itself, which is thus drawn. If the cursor is still on the
        // same image pixel it does not run, and Redraw gets an empty rectangle.
        while (x != to.x || y != to.y) {
            // Taken once, before either step changes error, so that both tests see the same value
            // and a diagonal step can move x and y together.
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y += sy;
            }
            Dot(CPoint(x, y), changed);
        }
        m_last = to;
        // One redraw for the whole segment instead of one per dot, since the dots of a move
        // overlap almost fully.
        Redraw(changed);
    }
    void OnLButtonUp(const ToolMouseEvent&) override { EndDrag(); }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        // The new tool shares no stroke with this one: m_last is not carried over and is set by
        // the next press.
        return std::make_unique<StrokeTool>(&view);
    }

private:
    void Dot(CPoint p, CRect& changed) {
        GetImageEditor()->PenDot(p.x, p.y, false);
        const int size = GetEngineSettings().penSize;
        // The bounds reach one pixel past half the pen on each side, and right and bottom are
        // exclusive. With size 16 and p.x = 100 they run from 91 to 110, 19 pixels wide; three
        // dots in a row at 100, 101 and 102 join to 21 x 19.
        const CRect dot(p.x - size / 2 - 1, p.y - size / 2 - 1, p.x + size / 2 + 2, p.y + size / 2 + 2);
        changed.UnionRect(changed, dot);
    }
    void Redraw(const CRect& r) {
        GetImageEditor()->RedrawImageRect(r.left, r.top, r.Width(), r.Height(), true, true, true, false, false);
    }
    CPoint m_last;
};

struct Fixture {
    explicit Fixture(std::unique_ptr<CImageTool> tool) {
        folder = std::filesystem::temp_directory_path() / "ruvo2-bench-viewstroke";
        // Creates the root and its ImageTool subfolder in one call, before CIniFile is pointed at
        // the root.
        std::filesystem::create_directories(folder / "ImageTool");
        CIniFile::SetRootFolder(folder.string());
        GetEngineSettings().zoom.autoWindowSize = false;
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(8000, 8000, 24, 0, 0, true);
        document.InitFromData(data, "stroke");
        view = std::make_unique<CRuvo2View>(document, window);
        view->OnInitialUpdate();
        view->OnActivateView(true);
        // The tool is handed over once the view is active, and ownership goes with it. The pen is
        // then set through view->GetTool(), because the pointer passed in is empty after the move.
        manager->SetTool(std::move(tool), false);
        view->GetTool()->SetPenShape(0);
        view->GetTool()->SetPenSize(16);
        // The engine's pen is set apart from the tool's, so a change of size or shape has to be
        // made in both places.
        CImageEditor::SetPenShape(16, 0);
        view->GetImageEditor()->SetZoom(8, nullptr, false, false, true, false);
        // Scrolled after zooming, to a place well inside the layer: at zoom 8 the window spans 128
        // x 96 image pixels, so the path stays far from the layer's edges.
        view->GetImageEditor()->ScrollTo(3500, 3500, true, false);
    }
    ~Fixture() {
        // The view is closed and destroyed before the manager, and both before the root is reset
        // and the folder deleted.
        view->OnDestroy();
        view.reset();
        manager.reset();
        CIniFile::SetRootFolder({});
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    DocHost host;
    CViewShell shell;
    Window window;
    CRuvo2Doc document{host};
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<CRuvo2View> view;
};

// The cursor circles the middle of the window, 24 client pixels (3 image
// pixels) a move, as a quick hand does.
CPoint PathPoint(int step) {
    // Each side stops short of its corner, which the next side supplies, so no point comes twice.
    // A side of 400 pixels gives 17 points, 68 in all; the step into a corner is 16 client pixels,
    // or 2 image pixels, instead of 24.
    static const std::vector<CPoint> ring = [] {
        std::vector<CPoint> points;
        for (int x = 312; x < 712; x += 24) points.push_back({x, 184});
        for (int y = 184; y < 584; y += 24) points.push_back({712, y});
        for (int x = 712; x > 312; x -= 24) points.push_back({x, 584});
        for (int y = 584; y > 184; y -= 24) points.push_back({312, y});
        return points;
    }();
    // The remainder closes the path, so a stroke of any length can go on: step 68 is the first
    // point again.
    return ring[size_t(step) % ring.size()];
}

void MeasureMoves(benchmark::State& state, std::unique_ptr<CImageTool> tool) {
    Fixture f(std::move(tool));
    f.view->OnMouse(MouseAction::down, MouseButton::left, {PathPoint(0), 0x0001});
    std::vector<double> times;
    // Room for all samples is taken up front, so that push_back does not reallocate during the
    // stroke.
    times.reserve(size_t(state.max_iterations));
    int step = 1;
    for (auto _ : state) {
        // Each move is clocked by itself because the library reports a mean, while the percentiles
        // below need the single times. Storing the sample falls outside the two clock readings.
        const auto start = std::chrono::steady_clock::now();
        f.view->OnMouse(MouseAction::move, MouseButton::none, {PathPoint(step++), 0x0001});
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // The release comes after the loop, so what a tool does at the end of its stroke is in none of
    // the samples.
    f.view->OnMouse(MouseAction::up, MouseButton::left, {PathPoint(step), 0});
    state.counters["presented_px_per_move"] =
        double(f.window.presentedArea) / double(std::max<size_t>(1, times.size()));
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        // The times are sorted by now, so a percentile is an index: with 3000 samples p50 is entry
        // 1500 and p99 entry 2970, leaving 29 slower moves above it.
        state.counters["p50_ms"] = times[times.size() / 2];
        state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["max_ms"] = times.back();
    }
}
void BM_ViewStrokeMove(benchmark::State& state) { MeasureMoves(state, std::make_unique<StrokeTool>()); }
// A fixed count gives both tools the same path, about 44 rounds in one unbroken stroke, so their
// percentiles can be compared.
BENCHMARK(BM_ViewStrokeMove)->Iterations(3000)->Unit(benchmark::kMillisecond);

void BM_ViewStrokeMoveFreeCurve(benchmark::State& state) {
    MeasureMoves(state, std::make_unique<CImageToolDrawFreeCurve>());
}
BENCHMARK(BM_ViewStrokeMoveFreeCurve)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
