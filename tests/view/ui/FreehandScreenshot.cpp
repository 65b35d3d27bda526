// A freehand stroke drawn with the mouse on the real view widget at zoom 8
// with the grid on, checked on the widget's own picture. With
// RUVO2_SCREENSHOT_DIR set, the picture is also saved there as
// "freehand.png" (the README's screenshot).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <set>

#include "RecordingHost.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/MouseKeys.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// Client pixels per image cell: the 32 x 24 image takes 256 x 192 pixels in the widget.
constexpr int kZoom = 8;
constexpr int kWidth = 32, kHeight = 24;
const QColor kPaper(250, 248, 240), kInk(36, 64, 170);

class FreehandScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        // The engine settings are shared by the whole process, so the zoom part goes back to its
        // defaults before single values are changed.
        GetEngineSettings().zoom = ZoomSettings();
        GetEngineSettings().zoom.autoWindowSize = false;
        GetEngineSettings().gridMaster = true;
        MouseKeys().ReleaseAllKeys();
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(kWidth, kHeight, 8, 256, 0, true);
        // The palette is filled in before the document takes the data. Untouched cells hold index
        // 0 and so show as paper.
        CRuvo2Palette& palette = *data.GetPalette(0);
        SetEntry(palette, 0, kPaper);
        SetEntry(palette, 1, kInk);
        document.InitFromData(data, "freehand");
        window = std::make_unique<CRuvo2ViewWnd>(document);
        document.AddView(*window);
        window->OnInitialUpdate();
        // 280 x 216 pixels, which leaves 24 each way beyond the image for the window's own parts.
        window->resize(kWidth * kZoom + 24, kHeight * kZoom + 24);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->OnActivateView(true);
        CRuvo2View& view = window->GetView();
        view.GetImageEditor()->SetZoom(kZoom, nullptr, false, false, true, false);
        view.GetImageEditor()->SetGridDisplay(true);
        // The stroke below is drawn with the left button and is looked for in the layer as index
        // 1; index 0 is the paper.
        view.GetPaletteEditor()->SetColorIndex(true, 1);
        view.GetPaletteEditor()->SetColorIndex(false, 0);
        manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
        view.GetImageEditor()->RedrawImage();
        QApplication::processEvents();
    }
    // The document lets go of the view before the window is destroyed, and the window goes before
    // the manager it was opened under.
    void TearDown() override {
        document.RemoveView(*window);
        window.reset();
        manager.reset();
        CIniFile::SetRootFolder({});
    }

    // Palette entries are stored blue, green, red: kInk (36, 64, 170) becomes the bytes 170, 64,
    // 36. The colour table is rebuilt after the bytes change.
    static void SetEntry(CRuvo2Palette& palette, int index, const QColor& color) {
        uint8_t* bgr = palette.GetColor(index);
        bgr[0] = uint8_t(color.blue());
        bgr[1] = uint8_t(color.green());
        bgr[2] = uint8_t(color.red());
        palette.RebuildColorTable();
    }
    // The client point at the centre of an image cell, and the client
    // rectangle of the cell (the image may sit centred in the window).
    QPoint Cell(int x, int y) const { return CellRect(x, y).center(); }
    QRect CellRect(int x, int y) const {
        const CRect r = window->GetView().GetImageEditor()->ImageRectToClient(x, y, 1, 1);
        return QRect(r.left, r.top, r.Width(), r.Height());
    }

    // Members are destroyed in reverse order, so the document goes before the host it was built
    // with.
    TempDir dir;
    RecordingHost host;
    CViewShell shell;
    StubDocHost docHost;
    CRuvo2Doc document{docHost};
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<CRuvo2ViewWnd> window;
};

TEST_F(FreehandScreenshotTest, StrokeAtZoomEightWithTheGrid) {
    CRuvo2View& view = window->GetView();
    ASSERT_EQ(view.GetImageEditor()->GetZoom(), kZoom);
    ASSERT_EQ(CellRect(0, 0).size(), QSize(kZoom, kZoom));
    QWidget* client = window->viewport();
    // A wave across the image, traced cell by cell.
    std::vector<QPoint> cells;
    // x runs from 2 to 29 and y stays within rows 5 to 18, so the image's corners stay paper.
    // Neighbouring points can lie two rows apart: x = 3 gives row 13 and x = 4 gives row 15.
    for (int x = 2; x <= kWidth - 3; ++x)
        cells.emplace_back(x, int(std::lround(11.5 + 7.0 * std::sin(double(x - 2) / 4.0))));
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(cells[0].x(), cells[0].y()));
    for (const QPoint& c : cells) QTest::mouseMove(client, Cell(c.x(), c.y()));
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(cells.back().x(), cells.back().y()));
    QApplication::processEvents();

    // Press, moves and release together make one undo step, however many moves there were.
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCommand()->GetName(), "描画");
    const CLayer& layer = *document.GetData().GetCurrentPage()->GetLayer(0);
    std::set<std::pair<int, int>> inked;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (layer.GetPixels()[y * kWidth + x] == 1) inked.insert({x, y});
    // Checked one way only: cells the tool inks to join two points are allowed.
    for (const QPoint& c : cells) EXPECT_TRUE(inked.count({c.x(), c.y()})) << c.x() << "," << c.y();

    // The picture is of the whole window, while the cell points count from the viewport; the
    // origin below makes up the difference.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QByteArray target = qgetenv("RUVO2_SCREENSHOT_DIR");
    // Saved before the pixel checks, so a failure there still leaves a picture to look at. An
    // unset variable reads as empty and skips this.
    if (!target.isEmpty()) {
        ASSERT_TRUE(shot.save(QString::fromLocal8Bit(target) + "/freehand.png"));
    }

    // The widget shows the layer: ink on the stroke's cells, paper elsewhere.
    const QPoint origin = client->mapTo(window.get(), QPoint(0, 0));
    auto pixel = [&](QPoint p) { return QColor(shot.pixel(origin + p)); };
    // The centre of an 8 x 8 cell is its pixel (3, 3), clear of the grid lines on the borders.
    for (const QPoint& c : cells) EXPECT_EQ(pixel(Cell(c.x(), c.y())), kInk) << c.x() << "," << c.y();
    EXPECT_EQ(pixel(Cell(0, 0)), kPaper);
    EXPECT_EQ(pixel(Cell(kWidth - 1, kHeight - 1)), kPaper);
    // The cell grid: lines on the cell borders of a paper row differ from paper.
    const QRect first = CellRect(0, 0);
    int gridPixels = 0;
    // This is the top pixel row of image row 1, which the wave never reaches, so a pixel that is
    // not paper belongs to the grid.
    for (int x = first.left(); x < first.left() + kWidth * kZoom; ++x)
        gridPixels += pixel(QPoint(x, first.top() + kZoom)) != kPaper;
    // More than 64 of the 256 pixels must differ, so a line that colours only every second pixel
    // passes too.
    EXPECT_GT(gridPixels, kWidth * kZoom / 4);
    EXPECT_EQ(pixel(first.center() + QPoint(1, 1)), kPaper);
}

}  // namespace
