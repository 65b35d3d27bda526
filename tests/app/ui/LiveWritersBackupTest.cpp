// The automatic backup on the real frame with "only when changed" on, the
// mark never reset by hand: it follows every later step, undo and redo, and
// a tick that comes while any of the program's live writers (the palette
// grid's tools, the page destination window's tools, the navigator's tools,
// the colour bars, the colour box, the editing view's tools) is half way
// writes nothing of the half-done work; once the writer is released or
// cancelled the next tick writes the document as its history names it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "controls/CColorScrollBar.h"
#include "core/CColorIndexRange.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "engine/CPaletteEditor.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/PageListCommands.h"
#include "layers/ui/CPageDestDlg.h"
#include "palette/CPaletteDBColorWnd.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "palette/CPaletteTool.h"
#include "palette/CUndoRedoColorEdit.h"
#include "palette/ui/CPaletteDBColorWidget.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "undo/CUndoRedoList.h"
#include "view/CBackupManager.h"
#include "view/CImageTool.h"
#include "view/CPositionImageWnd.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CPositionDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

namespace fs = std::filesystem;

// Everything of the document a backup keeps that these writers touch.
struct State {
    std::vector<std::vector<uint8_t>> layers;
    std::vector<CPoint> dests;
    std::vector<uint8_t> colors, mask, alpha, range;
    bool operator==(const State&) const = default;
};

State StateOf(const CRuvo2Data& data) {
    State s;
    for (int p = 0; p < data.GetPageCount(); ++p) {
        const CPage& page = *data.GetPage(p);
        s.dests.push_back(page.GetFrame().GetDestPoint());
        for (int l = 0; l < page.GetLayerCount(); ++l) {
            const CLayer& layer = *page.GetLayer(l);
            s.layers.emplace_back(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
        }
    }
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    const int n = palette.GetColorCount();
    s.colors.assign(palette.GetColors(), palette.GetColors() + 3 * n);
    s.mask.assign(palette.GetMask(), palette.GetMask() + n);
    s.alpha.assign(palette.GetAlpha(), palette.GetAlpha() + n);
    if (const CColorIndexRange* range = data.GetCurrentColorIndexRange())
        s.range.assign(range->GetMarks(), range->GetMarks() + 256);
    return s;
}

// A document of the depth whose palette holds the sample colours.
std::string DeepDocument(const std::string& path, int depth) {
    CRuvo2Data data;
    EXPECT_TRUE(data.Create(24, 16, depth, 16, 0, true));
    apptest::FillSamplePalette(*data.GetPalette(0));
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

class LiveWritersBackup : public apptest::AppFrameTest {
public:
    using AppFrameTest::frame;

    void SetUp() override {
        if (Depth() == 8)
            ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        else
            ASSERT_NO_FATAL_FAILURE(StartWith({DeepDocument(dir.File("deep.ruv"), Depth())}, window));
        backups = dynamic_cast<CBackupManager*>(View().GetShell().services.backups);
        ASSERT_NE(backups, nullptr);
        BackupSettings& settings = backups->GetSettings();
        settings.enabled = true;
        settings.dataChanged = true;
        settings.saveFolder = dir.File("backups");
        fs::create_directories(settings.saveFolder);
        backupPath = backups->GetBackupPath(View().GetDocument());
    }
    virtual int Depth() const { return 8; }
    CRuvo2View& View() { return window->GetView(); }
    CUndoRedoList& History() { return View().GetUndoRedoList(); }
    State Shown() { return StateOf(View().GetData()); }
    // What the document holds besides the tools' previews, which every
    // reader sets aside.
    State Committed() {
        const CRuvo2Doc::PreviewsAside aside(View().GetDocument());
        return Shown();
    }
    // One tick of the view's backup timer; true when it wrote a file.
    bool Tick() {
        fs::remove(backupPath);
        View().OnTimer(CBackupManager::kTimerId);
        return fs::exists(backupPath);
    }
    State Written() {
        CRuvo2Data data;
        EXPECT_TRUE(CSerializerImageRuvo2().Read(backupPath, data, false));
        return StateOf(data);
    }
    // A step of the program's own: the colour of entry 15 changes.
    void AStep() {
        const uint8_t bgr[3] = {uint8_t(++stepSeed * 7), uint8_t(stepSeed * 13), uint8_t(stepSeed * 29)};
        ASSERT_TRUE(History().Execute(std::make_unique<CUndoRedoColorChange>(15, bgr, &View()), false));
    }
    void UndoAll() {
        while (History().GetUndoCount() > 0) History().Undo();
    }

    CRuvo2ViewWnd* window = nullptr;
    CBackupManager* backups = nullptr;
    std::string backupPath;
    int stepSeed = 0;
};

TEST_F(LiveWritersBackup, EveryTickAfterAChangeWritesAndEveryOtherSkips) {
    struct Road {
        const char* name;
        std::function<void(LiveWritersBackup&)> change;
        bool writes;  // the document is not the one last backed up
    };
    const auto nothing = [](LiveWritersBackup&) {};
    const auto step = [](LiveWritersBackup& t) { t.AStep(); };
    const auto undo = [](LiveWritersBackup& t) { t.History().Undo(); };
    const auto redo = [](LiveWritersBackup& t) { t.History().Redo(); };
    const Road roads[] = {
        {"first tick", nothing, true},
        {"nothing new", nothing, false},
        {"a step", step, true},
        {"nothing new", nothing, false},
        {"a second step", step, true},
        {"a third step", step, true},
        {"an undo", undo, true},
        {"nothing new", nothing, false},
        {"a redo", redo, true},
        {"two undos", [&](LiveWritersBackup& t) { undo(t), undo(t); }, true},
        {"an undo and its redo", [&](LiveWritersBackup& t) { undo(t), redo(t); }, false},
        {"a step and its undo", [&](LiveWritersBackup& t) { step(t), undo(t); }, false},
        {"a step after undos", step, true},
        {"the undo menu command", [](LiveWritersBackup& t) { t.frame->SendCommand(CRuvo2View::ID_EDIT_UNDO); }, true},
        {"the redo menu command", [](LiveWritersBackup& t) { t.frame->SendCommand(CRuvo2View::ID_EDIT_REDO); }, true},
        {"nothing new", nothing, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.change(*this);
        const bool wrote = Tick();
        EXPECT_EQ(wrote, road.writes);
        if (wrote) {
            EXPECT_EQ(Written(), Shown());
        }
    }
}

// A press, moves, a tick half way, then the end: the writer's own release or
// its cancel. Each case starts with a step, so that a tick half way would
// write if nothing held it.
struct Gesture {
    std::string name;
    std::function<void()> begin;  // the press and the first moves
    std::function<void()> more;   // further moves after the tick
    std::function<void()> end;
};

class LiveWriters : public LiveWritersBackup {
public:
    // Once with the backup up to date (only the end's own change writes),
    // once after a step since the last backup (a tick half way would write).
    void Run(const Gesture& g) {
        for (const bool stepFirst : {false, true}) Run(g, stepFirst);
    }
    void Run(const Gesture& g, bool stepFirst) {
        SCOPED_TRACE(g.name + (stepFirst ? ", after a step" : ""));
        Tick();
        State kept = Committed();
        if (stepFirst) AStep();
        const State before = Committed();
        const auto tick = [&] {
            if (!Tick()) return false;
            kept = Written();
            return true;
        };
        g.begin();
        const bool wrote = tick();
        EXPECT_EQ(kept, wrote ? before : kept) << "half way, a backup holds the document before the work";
        if (!(Committed() == before)) {
            EXPECT_FALSE(wrote) << "the work written half way is under way";
        }
        g.more();
        if (tick()) {
            EXPECT_EQ(kept, before);
        }
        g.end();
        QApplication::processEvents();
        if (View().HasUnfinishedOperation()) View().FinishOperation();
        EXPECT_FALSE(History().IsInterim()) << "released at the end";
        EXPECT_FALSE(View().GetTool() && View().GetTool()->IsDragging(CImageTool::kDragAny));
        tick();
        EXPECT_EQ(kept, Committed()) << "the backup after the end holds the document";
        UndoAll();
    }
    void Press(QWidget* w, Qt::MouseButton b, QPoint p) { QTest::mousePress(w, b, {}, p); }
    void Move(QWidget* w, QPoint p) { QTest::mouseMove(w, p); }
    void Release(QWidget* w, Qt::MouseButton b, QPoint p) { QTest::mouseRelease(w, b, {}, p); }
    // The press and moves of one button; the end releases it, or cancels
    // with the other button first.
    Gesture Drag(std::string name, QWidget* w, Qt::MouseButton b, std::vector<QPoint> points, bool cancel,
                 std::function<void()> before = {}) {
        const Qt::MouseButton other = b == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
        const QPoint last = points.back();
        return {name + (b == Qt::LeftButton ? ", left" : ", right") + (cancel ? ", cancelled" : ", released"),
                [=, this] {
                    if (before) before();
                    Press(w, b, points[0]);
                    for (size_t i = 1; i + 1 < points.size(); ++i) Move(w, points[i]);
                },
                [=, this] { Move(w, last); },
                [=, this] {
                    if (cancel) {
                        Press(w, other, last);
                        Release(w, other, last);
                    }
                    Release(w, b, last);
                }};
    }
};

QPoint GridCell(CPaletteIndexColorWidget& widget, int index) {
    const CPaletteIndexColorWnd& grid = widget.GetPaletteGrid();
    const CPoint offset = grid.GetHeaderOffset();
    const int width = GetIndexColorCellMetrics().cellWidth, pitch = grid.GetRowPitch();
    return QPoint(offset.x + width * (index % 16) + width / 2, offset.y + pitch * (index / 16) + pitch / 2);
}

// Every tool kind the palette grid makes, with each button: cells, the
// column header and the corner; the normal tool in every drag mode.
TEST_F(LiveWriters, EveryPaletteGridTool) {
    CPaletteDlg* dialog = CPaletteDlg::GetInstance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* grid = dynamic_cast<CPaletteIndexColorWidget*>(&dialog->GetGridWidget());
    ASSERT_NE(grid, nullptr);
    // The selection tools' right press opens a menu; none here.
    IColorSelectMenu* menu = CPaletteTool::SetupColorSelectMenu(nullptr);
    const CPoint header = grid->GetPaletteGrid().GetHeaderOffset();
    const QPoint column(GridCell(*grid, 2).x(), header.y / 2), corner(header.x / 2, header.y / 2);
    int kinds = 0;
    for (int kind = 2; kind <= 10; ++kind) {
        grid->SetToolKind(kind);
        ASSERT_EQ(grid->GetToolKind(), kind);
        ++kinds;
        auto* tool = dynamic_cast<CPaletteTool*>(grid->GetPaletteGrid().GetTool());
        ASSERT_NE(tool, nullptr);
        const std::vector<int> modes = tool->UsesDragMode() ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{0};
        for (const int mode : modes)
            for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
                for (const bool cancel : {false, true}) {
                    const auto setMode = [mode] {
                        if (mode && CPaletteTool::GetDragMode() != mode) CPaletteTool::ChooseDragMode(mode);
                    };
                    const std::string name = "kind " + std::to_string(kind) + " mode " + std::to_string(mode);
                    Run(Drag(name + " cells", grid, button,
                             {GridCell(*grid, 1), GridCell(*grid, 2), GridCell(*grid, 5), GridCell(*grid, 6)}, cancel,
                             setMode));
                    Run(Drag(name + " column header", grid, button,
                             {column, column + QPoint(14, 0), column + QPoint(28, 0), column + QPoint(42, 0)}, cancel,
                             setMode));
                    Run(Drag(name + " corner", grid, button, {corner, corner, GridCell(*grid, 3), GridCell(*grid, 4)},
                             cancel, setMode));
                }
    }
    EXPECT_EQ(kinds, 9);
    if (CPaletteTool::GetDragMode() != 0) CPaletteTool::ChooseDragMode(CPaletteTool::GetDragMode());
    CPaletteTool::SetupColorSelectMenu(menu);
}

// Every tool of the page destination window: a drag of the edit page.
TEST_F(LiveWriters, EveryPageDestinationTool) {
    ASSERT_TRUE(frame->SendCommand(PageCommandId::kDestWindow));
    CPageDestDlg* dest = CPageDestDlg::GetInstance();
    ASSERT_NE(dest, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dest));
    dest->resize(640, 420);
    QApplication::processEvents();
    CPageDestImageWnd& image = dest->GetImageWnd();
    const auto client = [&image](CPoint at) {
        CRect r(at - image.GetCanvasRect().TopLeft(), CSize(1, 1));
        image.ImageRectToClient(r);
        return QPoint(r.left, r.top);
    };
    for (const int tool : {CPageDestImageWnd::kToolMove, CPageDestImageWnd::kToolRoupe, CPageDestImageWnd::kToolPalm})
        for (const bool cancel : {false, true}) {
            image.SelectTool(tool);
            Run(Drag("tool " + std::to_string(tool), dest->GetPane(), Qt::LeftButton,
                     {client({4, 4}), client({7, 6}), client({12, 9}), client({15, 11})}, cancel));
        }
}

// Every tool of the navigator: a drag over its picture.
TEST_F(LiveWriters, EveryNavigatorTool) {
    CPositionDlg* panel = frame->GetPositionDlg();
    ASSERT_TRUE(frame->SendCommand(CPositionDlg::ID_VIEW_POSITION));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    for (const int command : {CPositionDlg::ID_TOOL_NORMAL, CPositionDlg::ID_TOOL_ROUPE, CPositionDlg::ID_TOOL_PALM,
                              CPositionDlg::ID_TOOL_FREE_CURVE})
        for (const bool cancel : {false, true}) {
            ASSERT_TRUE(panel->OnCommand(command));
            panel->GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
            panel->GetImageWnd().ScrollToImagePos(0, 0, true, false);
            const auto cell = [panel](int x, int y) {
                CRect r(x, y, x + 1, y + 1);
                panel->GetImageWnd().ImageRectToClient(r);
                return QPoint(r.left + 1, r.top + 1);
            };
            View().GetPaletteEditor()->SetColorIndex(true, 7);
            Run(Drag("command " + std::to_string(command), panel->GetPane(), Qt::LeftButton,
                     {cell(0, 0), cell(6, 3), cell(12, 8), cell(20, 12)}, cancel));
        }
}

// Every bar of the colour editor: a drag of its thumb's track.
TEST_F(LiveWriters, EveryColourBar) {
    CPaletteDlg* dialog = CPaletteDlg::GetInstance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (int bar = 0; bar < 4; ++bar) {
        CColorScrollBar& scroll = dialog->GetBar(bar);
        const int y = scroll.height() / 2, w = scroll.width();
        Run(Drag("bar " + std::to_string(bar), &scroll, Qt::LeftButton,
                 {QPoint(w / 3, y), QPoint(w / 2, y), QPoint(w * 2 / 3, y), QPoint(w * 3 / 4, y)}, false));
    }
}

// The colour box drags the draw or back colour onto a grid cell, live, in
// a true-colour document.
class LiveWritersTrueColour : public LiveWriters {
    int Depth() const override { return 24; }
};

TEST_F(LiveWritersTrueColour, EveryColourBox) {
    CPaletteDlg* dialog = CPaletteDlg::GetInstance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto& grid = dynamic_cast<CPaletteIndexColorWidget&>(dialog->GetGridWidget());
    CPaletteDBColorWidget& box = dialog->GetColorBox();
    const auto onBox = [&](int cell) { return box.mapFromGlobal(grid.mapToGlobal(GridCell(grid, cell))); };
    const auto centre = [](const CRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    for (const bool draw : {true, false})
        for (const bool cancel : {false, true}) {
            const CPaletteDBColorWnd& colours = box.GetBox();
            const QPoint from = centre(draw ? colours.GetDrawRect() : colours.GetBackRect());
            Run(Drag(draw ? "draw colour" : "back colour", &box, Qt::LeftButton, {from, onBox(2), onBox(3), onBox(5)},
                     cancel));
        }
}

// Every tool the view's factory makes: a drag over the picture.
TEST_F(LiveWriters, EveryViewTool) {
    // A tool that asks something in a box is answered No; a right press with
    // no drag to cancel opens the view's menu, which closes.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    boxes.start(20);
    int tools = 0;
    for (int index = 0; index < kToolNone; ++index) {
        bool temporary = false;
        if (!HasImageTool(index) || !CreateImageTool(index, temporary) || temporary) continue;
        for (const bool cancel : {false, true}) {
            ASSERT_NO_FATAL_FAILURE(ChooseTool(View(), CommandFromToolIndex(index), index));
            QWidget* client = window->viewport();
            Run(Drag("view tool " + std::to_string(index), client, Qt::LeftButton,
                     {Cell(*window, 2, 2), Cell(*window, 6, 4), Cell(*window, 12, 8), Cell(*window, 18, 12)}, cancel));
        }
        ++tools;
    }
    EXPECT_GT(tools, 15);
}

}  // namespace
