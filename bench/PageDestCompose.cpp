// The page destination window composes its canvas: the frame bounds of 200
// pages of 640 x 480 (24 bits) placed a few pixels apart, filled with the
// background, with the edit page and the two before it drawn at their
// destinations. Against it: a plain loop filling a canvas of the same size
// and copying the same three pages' rows into it. Measured: 0.12 ms against
// 0.11-0.14 ms (opaque pages); transparent pages take about 2.5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CSerializerList.h"
#include "core/IRuvo2DocHost.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"
#include "layers/CPageDestImageWnd.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/IRuvo2ViewWindow.h"

namespace {

// Each benchmark builds a Fixture: a real document and view over stub DocHost and Window objects,
// holding 200 overlapping pages, with the destination window attached to the view. Two benchmarks
// time ComposePages on it, with opaque and with transparent frames, and the third does the fill
// and the copies by hand from an equal document. Building and tearing down the Fixture lies
// outside the timed loops. Its order matters: the scratch root folder is set first, and the
// destination window lets go of the view before the view is destroyed.
constexpr int kPages = 200, kWidth = 640, kHeight = 480;

// A host with no user behind it: both dialogs return false and the list of formats stays empty, so
// the document gets its pages through InitFromData and not from a file.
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
    // The window is its own scroll bar window, so the bar calls below land in this same object.
    IScrollBarWindow& GetScrollBars() override { return *this; }
    void PresentScreen(const CDibSection&, const CRect& rect, bool) override {
        presentedArea += rect.Width() * rect.Height();
    }
    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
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
    // The flag is kept so that HasScrollBar answers with what was last set here; bar must be 0 or
    // 1, the two slots of bars.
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

struct Fixture {
    explicit Fixture(bool transparent = false) {
        folder = std::filesystem::temp_directory_path() / "ruvo2-bench-pagedest";
        std::filesystem::create_directories(folder);
        // The root moves to the scratch folder before the manager and the view are made, so that
        // what they do through CIniFile stays inside it.
        CIniFile::SetRootFolder(folder.string());
        GetEngineSettings().zoom.autoWindowSize = false;
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(kWidth, kHeight, 24, 0, 0, true);
        // Create has made page 0 already, so the insertions start at 1 and end with kPages pages.
        for (int i = 1; i < kPages; ++i) data.InsertNewPage(i, kWidth, kHeight);
        for (int i = 0; i < kPages; ++i) {
            CPage& page = *data.GetPage(i);
            // Ten pages to a row and 20 rows, 4 pixels apart: page 199 lies at (36, 76), so the
            // pages together span 676 x 556.
            page.GetFrame().GetDestX() = CFrameInt((i % 10) * 4);
            page.GetFrame().GetDestY() = CFrameInt((i / 10) * 4);
            page.GetFrame().SetTransparent(transparent ? 1 : 0, true);
            uint8_t* pixels = page.GetLayer(0)->GetPixels();
            // Three bytes a pixel with the rows end to end. The value wraps at 256 and the page
            // number shifts it, so neighbouring pages never hold the same bytes.
            for (size_t p = 0; p < size_t(kWidth) * kHeight * 3; ++p) pixels[p] = uint8_t(p * 7 + i);
        }
        // The bounds follow from the destinations, so they are computed after the loop that sets
        // them and before the document is given the data.
        data.ComputeFrameBounds();
        document.InitFromData(data, "pages");
        view = std::make_unique<CRuvo2View>(document, window);
        view->OnInitialUpdate();
        view->OnActivateView(true);
        destination.Attach(view.get());
        destination.Settings().visiblePrev2Page = true;
    }
    ~Fixture() {
        // The window detaches while the view still exists, the view goes before the manager, and
        // the root is reset before the scratch folder is deleted.
        destination.Detach();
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
    // Members are built in the order written, so host has to stand above the document whose
    // initializer uses it.
    CRuvo2Doc document{host};
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<CRuvo2View> view;
    CPageDestImageWnd destination;
};

void BM_ComposePages(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.destination.ComposePages(false);
        benchmark::DoNotOptimize(f.destination.GetCanvas().data());
    }
    // The canvas holds three bytes a pixel, so one of 676 x 556 is reported as 375856 pixels.
    state.counters["canvas_pixels"] = double(f.destination.GetCanvas().size() / 3);
}
BENCHMARK(BM_ComposePages)->Unit(benchmark::kMillisecond);

// Pages with a transparent background go through the engine's keyed copy.
void BM_ComposeTransparentPages(benchmark::State& state) {
    Fixture f(true);
    for (auto _ : state) {
        f.destination.ComposePages(false);
        benchmark::DoNotOptimize(f.destination.GetCanvas().data());
    }
}
BENCHMARK(BM_ComposeTransparentPages)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
    Fixture f;
    CRuvo2Data& data = f.view->GetData();
    const CRect rect = f.destination.GetCanvasRect();
    const int width = rect.Width();
    // Allocated once, before the loop, so that only the fill and the copies are timed.
    std::vector<uint8_t> canvas(size_t(width) * size_t(rect.Height()) * 3);
    const int edit = data.GetCurrentPageIndex();
    for (auto _ : state) {
        for (size_t i = 0; i < canvas.size(); i += 3) canvas[i] = canvas[i + 1] = canvas[i + 2] = 255;
        for (int k : {edit - 2, edit - 1, edit}) {
            // Adding kPages before the remainder wraps the pages before the first to the end: with
            // edit at 0 the three are 198, 199 and 0. The edit page is copied last and so ends on
            // top.
            const CPage& page = *data.GetPage((k + kPages) % kPages);
            // Subtracting the corner turns a destination into a canvas position: with the corner
            // at (0, 0) and a width of 676, page 199 starts at byte (76 * 676 + 36) * 3 = 154236.
            // The rows are copied without clipping, so each page must lie wholly inside the
            // rectangle.
            const CPoint at = page.GetFrame().GetDestPoint() - rect.TopLeft();
            const uint8_t* pixels = page.GetLayer(0)->GetPixels();
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(&canvas[(size_t(at.y + y) * size_t(width) + size_t(at.x)) * 3],
                            pixels + size_t(y) * kWidth * 3, size_t(kWidth) * 3);
        }
        benchmark::DoNotOptimize(canvas.data());
    }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
