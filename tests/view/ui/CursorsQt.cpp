// The cursors on Qt: QCursors made from cursor codes, the built-in cursor
// image cut into its 61 cursors, the cursor shown over the real view
// widget, the pen-shaped cursor, and the pointer left alone where the
// window system does not let programs move it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "RecordingHost.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/CQtResourceProvider.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "view/CCursorManager.h"
#include "view/CCursorPenShape.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ViewMessages.h"
#include "view/ui/CQtCursorPlatform.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// The program's resources as they lie in the source tree.
QString ResourceFolder() { return QString::fromStdString((SourceResourcesDir() + "/")); }

class QtCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "Config");
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        m_previousProvider = SetResourceProvider(&resources);
        GetEngineSettings().zoom = ZoomSettings();
        GetEngineSettings().zoom.autoWindowSize = false;
    }
    void TearDown() override {
        if (window) document.RemoveView(*window);
        window.reset();
        views.reset();
        SetResourceProvider(m_previousProvider);
        CIniFile::SetRootFolder({});
    }

    CRuvo2ViewWnd& OpenView() {
        views = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(32, 32, 8, 256, 0, true);
        document.InitFromData(data, "cursor");
        window = std::make_unique<CRuvo2ViewWnd>(document);
        document.AddView(*window);
        window->OnInitialUpdate();
        window->resize(120, 120);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->OnActivateView(true);
        return *window;
    }

    TempDir dir;
    RecordingHost host;
    CQtResourceProvider resources{ResourceFolder()};
    CQtCursorPlatform platform;
    CViewShell shell;
    StubDocHost docHost;
    CRuvo2Doc document{docHost};
    std::unique_ptr<CRuvo2ViewManager> views;
    std::unique_ptr<CRuvo2ViewWnd> window;

private:
    IResourceProvider* m_previousProvider = nullptr;
};

TEST_F(QtCursorTest, CodesBecomeTheCursorPicture) {
    // black, white, inverted, transparent, and the hot spot on a white pixel
    const uint8_t codes[] = {1, 2, 3, 0, 2 + 16, 0};
    const CursorPlanes planes = BuildCursorPlanes(codes, 3, 3, 2);
    const QImage picture = CQtCursorPlatform::CursorPicture(planes);
    EXPECT_EQ(picture.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(picture.pixel(1, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(picture.pixel(2, 0)), 255);  // inverted: a visible checker
    EXPECT_EQ(qAlpha(picture.pixel(0, 1)), 0);
    const auto cursor = platform.CreateCursor(planes);
    ASSERT_NE(cursor, nullptr);
    const QCursor& q = static_cast<const CQtCursor&>(*cursor).GetCursor();
    EXPECT_EQ(q.hotSpot(), QPoint(1, 1));
    EXPECT_EQ(q.pixmap().size(), QSize(3, 2));
    CursorPlanes huge;
    huge.width = huge.height = 2000;
    EXPECT_EQ(platform.CreateCursor(huge), nullptr);
}

TEST_F(QtCursorTest, BuiltInImageGivesEveryCursorItsHotSpot) {
    CCursorManager cursors(platform);
    ASSERT_TRUE(cursors.ReloadCursors());
    EXPECT_TRUE(host.boxes.empty());
    for (int i = 0; i < CCursorManager::kCursorCount; ++i) ASSERT_NE(cursors.GetCursor(i), nullptr) << i;
    auto hot = [&](int i) { return static_cast<const CQtCursor*>(cursors.GetCursor(i))->GetCursor().hotSpot(); };
    EXPECT_EQ(hot(0), QPoint(9, 9));   // the loupe's lens
    EXPECT_EQ(hot(3), QPoint(0, 31));  // the pen's tip
    EXPECT_EQ(hot(4), QPoint(7, 7));   // crosses at their centre
    EXPECT_EQ(hot(23), QPoint(7, 7));
    EXPECT_EQ(hot(16), QPoint(0, 0));  // arrows at their tip
    EXPECT_EQ(hot(60), QPoint(0, 0));
    // An image that is no indexed image falls back to the built-in one.
    const std::string photo = dir.File("photo.png");
    QImage(40, 40, QImage::Format_RGB32).save(QString::fromStdString(photo));
    cursors.SetCursorImagePath(photo);
    EXPECT_TRUE(cursors.ReloadCursors());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "カスタムされたカーソル画像の読み込みに失敗したため、初期画像を読み込みます。");
    EXPECT_TRUE(cursors.GetImageInUse().empty());
}

TEST_F(QtCursorTest, DrawingToolShowsItsCursorOverTheViewWidget) {
    CRuvo2ViewWnd& w = OpenView();
    CCursorManager cursors(platform);
    ASSERT_TRUE(cursors.ReloadCursors());
    CCursorManager* previous = SetCursorManager(&cursors);
    views->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    w.GetView().OnSetCursor(true);
    const QCursor pen = static_cast<const CQtCursor*>(cursors.GetCursor(CCursorManager::kPenCursor))->GetCursor();
    EXPECT_EQ(w.viewport()->cursor().hotSpot(), pen.hotSpot());
    EXPECT_EQ(w.viewport()->cursor().pixmap().toImage(), pen.pixmap().toImage());

    // Pen 3 at zoom 8: a 32 x 32 outline with its hot spot on the middle cell.
    cursors.SetPenShapeCursorOn(true);
    w.GetView().GetImageEditor()->SetZoom(8, nullptr, false, false, true, false);
    CImageEditor::SetPenShape(3, 0);
    w.GetView().OnSetCursor(true);
    EXPECT_EQ(w.viewport()->cursor().hotSpot(), QPoint(12, 12));
    EXPECT_EQ(w.viewport()->cursor().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(w.viewport()->cursor().pixmap().toImage().pixel(8, 0)), 255);
    EXPECT_EQ(qAlpha(w.viewport()->cursor().pixmap().toImage().pixel(0, 0)), 0);
    SetCursorManager(previous);
}

// A combining key changes the selection tool's cursor at once: the cursor
// is the one a move to the same place with the key held would show.
TEST_F(QtCursorTest, AModifierKeyShowsTheZoneCursorWithoutAMove) {
    CRuvo2ViewWnd& w = OpenView();
    CCursorManager cursors(platform);
    ASSERT_TRUE(cursors.ReloadCursors());
    CCursorManager* previous = SetCursorManager(&cursors);
    views->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    CLayer& layer = *document.GetData().GetCurrentPage()->GetLayer(0);
    layer.GetSelection().Create(CRect(2, 2, 30, 30), nullptr, 1);
    std::fill_n(layer.GetSelection().GetMask(), layer.GetSelection().GetCellCount(), uint8_t(1));
    QWidget* client = w.viewport();
    const auto image = [&] { return client->cursor().pixmap().toImage(); };
    const auto moveTo = [&](QPoint p) {
        QTest::mouseMove(client, p + QPoint(1, 0));
        QTest::mouseMove(client, p);
    };
    moveTo({16, 16});
    const QImage inside = image();
    // The selection tool's cursor for adding to the selection.
    CImageToolSelectRectangle probe;
    const auto* add =
        static_cast<const CQtCursor*>(cursors.GetCursor(probe.GetZoneCursorIndex(CImageToolSelect::kZoneAdd)));
    const QImage adding = add->GetCursor().pixmap().toImage();
    ASSERT_NE(inside, adding);

    EXPECT_FALSE(w.OnToolKey(VK_SHIFT, true));  // as the frame hands a key to the tool
    QApplication::processEvents();
    EXPECT_EQ(image(), adding);

    w.OnToolKey(VK_SHIFT, false);
    QApplication::processEvents();
    EXPECT_EQ(image(), inside);
    layer.GetSelection().Clear();
    SetCursorManager(previous);
}

TEST_F(QtCursorTest, PointerIsNotMovedWhereTheWindowSystemForbidsIt) {
    CRuvo2ViewWnd& w = OpenView();
    ASSERT_NE(QGuiApplication::platformName(), QLatin1String("xcb"));
    EXPECT_FALSE(CQtCursorPlatform::CanMovePointer());
    const QPoint before = QCursor::pos();
    EXPECT_FALSE(platform.MoveCursor(w.GetView(), CPoint(40, 40)));
    EXPECT_FALSE(CQtCursorPlatform::MovePointer(w.viewport(), QPoint(10, 10)));
    EXPECT_EQ(QCursor::pos(), before);
    EXPECT_EQ(CQtCursorPlatform::ViewWidget(w.GetView()), w.viewport());
}

}  // namespace
