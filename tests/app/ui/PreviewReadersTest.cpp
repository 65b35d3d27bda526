// Commands that read the picture on the real frame while a tool's work sits
// in the layer (a fixed text, the stamp's preview, a polygon being placed):
// each reads the picture itself, and the tool goes on as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>
#include <iterator>
#include <QTest>
#include <filesystem>
#include <algorithm>
#include <functional>

#include "AppFixture.h"
#include "RecordingHost.h"
#include "app/CChildFrame.h"
#include "app/CChooseColorFromImageDlg.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "controls/ColorPickers.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/ui/DialogFunctions.h"
#include "effects/CDrawTextShareInfo.h"
#include "effects/CImageToolDrawText.h"
#include "effects/CTextRendererStyle.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CBackupManager.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/MouseKeys.h"
#include "view/CViewShell.h"
#include "view/CImageToolStamp.h"
#include "view/CPositionImageWnd.h"
#include "view/CRuvo2View.h"
#include "view/CStampShareInfo.h"
#include "view/CToolPreview.h"
#include "view/ui/CViewComboBox.h"
#include "files/CExportIconList.h"
#include "files/ui/CExportIconDlg.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "files/ui/CFileListCtrl.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "view/ImageToolFactory.h"
#include "view/ImageToolSettings.h"
#include "effects/ui/CImageEffectFilterDlgs.h"
#include "view/SelectionCommands.h"
#include "view/ViewImageCommands.h"
#include "view/ui/CPositionDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr int kWidth = 32, kHeight = 16;
constexpr uint8_t kInk = 0x55, kStroke = 0x77;

// 256 distinct colours; the left half of the picture uses row 2 of the
// palette, the right half row 3, so chips of 8 x 8 each take one row.
std::string WriteHalves(const std::string& path) {
    CRuvo2Data data;
    EXPECT_TRUE(data.Create(kWidth, kHeight, 8, 256, 0, true));
    for (int i = 0; i < 256; ++i) {
        uint8_t* bgr = data.GetPalette(0)->GetColor(i);
        bgr[0] = uint8_t(i);
        bgr[1] = uint8_t(255 - i);
        bgr[2] = uint8_t(i * 37);
    }
    uint8_t* pixels = data.GetPage(0)->GetLayer(0)->GetPixels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = uint8_t((x < 16 ? 0x20 : 0x30) + (x + y) % 16);
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

// The same picture with a second layer of its own pattern, selected with
// the edit layer, so the stamp has two target layers.
std::string WriteTwoLayers(const std::string& path) {
    WriteHalves(path);
    CRuvo2Data data;
    EXPECT_TRUE(CSerializerImageRuvo2().Read(path, data, false));
    CPage& page = *data.GetPage(0);
    EXPECT_TRUE(page.AddLayer(1));
    uint8_t* pixels = page.GetLayer(1)->GetPixels();
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = uint8_t(0x40 + (i * 7) % 16);
    page.GetLayer(1)->SetSelected(true);
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

// One colour everywhere: the ink.
std::string WriteInked(const std::string& path) {
    WriteHalves(path);
    CRuvo2Data data;
    EXPECT_TRUE(CSerializerImageRuvo2().Read(path, data, false));
    uint8_t* pixels = data.GetPage(0)->GetLayer(0)->GetPixels();
    std::fill(pixels, pixels + kWidth * kHeight, kInk);
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

// Every layer of the first page, in order.
std::vector<std::vector<uint8_t>> AllLayers(CRuvo2Data& data) {
    std::vector<std::vector<uint8_t>> layers;
    CPage& page = *data.GetPage(0);
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        const uint8_t* pixels = page.GetLayer(i)->GetPixels();
        layers.emplace_back(pixels, pixels + kWidth * kHeight);
    }
    return layers;
}

// The table's rows drive the fixture from outside.
class PreviewReaders : public AppFrameTest {
public:
    using AppFrameTest::app;
    using AppFrameTest::Cell;
    using AppFrameTest::ChooseTool;
    using AppFrameTest::DragCells;
    using AppFrameTest::dir;
    using AppFrameTest::frame;
    using AppFrameTest::OnModal;

    CRuvo2View& View() { return window->GetView(); }
    std::vector<uint8_t> Pixels() { return apptest::FirstLayerPixels(View().GetData()); }
    void MoveTo(int x, int y) {
        QTest::mouseMove(window->viewport(), Cell(*window, x, y));
        QApplication::processEvents();
    }
    void Click(Qt::MouseButton button, int x, int y) {
        MoveTo(x, y);
        QTest::mousePress(window->viewport(), button, Qt::NoModifier, Cell(*window, x, y));
        QTest::mouseRelease(window->viewport(), button, Qt::NoModifier, Cell(*window, x, y));
        QApplication::processEvents();
    }
    // The polygon in ink with two corners placed and its rubber edge out.
    void StartAHalfPlacedPolygon() {
        ASSERT_NO_FATAL_FAILURE(StartWith({WriteHalves(dir.File("halves.ruv"))}, window));
        View().GetPaletteEditor()->SetColorIndex(true, kInk);
        picture = Pixels();
        ChooseTool(View(), CommandFromToolIndex(kToolDrawPolygon), kToolDrawPolygon);
        Click(Qt::LeftButton, 2, 2);
        Click(Qt::LeftButton, 29, 3);
        MoveTo(27, 13);
    }
    // A second window on the document, now the active window.
    void OpenSecondWindow() {
        CRuvo2ViewWnd* first = window;
        CRuvo2Doc& document = first->GetView().GetDocument();
        CChildFrame* second = app->GetDocTemplate()->CreateNewFrame(document);
        ASSERT_NE(second, nullptr);
        app->GetDocTemplate()->InitialUpdateFrame(second, document);
        QApplication::processEvents();
        window = ActiveWindow();
        ASSERT_NE(window, first);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // A pixel the tool's work changed.
    CPoint Changed() const {
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != picture[i]) return CPoint(int(i % kWidth), int(i / kWidth));
        return CPoint(-1, -1);
    }

    // The layer shows the work, or nothing of it when it went with the cursor.
    void ExpectShown() {
        const std::vector<uint8_t> now = Pixels();
        if (followsCursor && now == picture) return;
        EXPECT_EQ(now, shown);
    }

    CRuvo2ViewWnd* window = nullptr;
    bool followsCursor = false;
    std::vector<uint8_t> picture, shown;
    std::string info;
};

// The text tool's "HI" following the cursor to (10, 8).
void FollowWithText(PreviewReaders& t) {
    t.ChooseTool(t.View(), CommandFromToolIndex(kToolDrawText), kToolDrawText);
    auto* text = dynamic_cast<CImageToolDrawText*>(t.View().GetTool());
    text->OnTextEdited(u"HI");
    text->OnSizeChanged(12);
    t.MoveTo(1, 1);
    t.MoveTo(10, 8);
}
std::string Halves(PreviewReaders& t) { return WriteHalves(t.dir.File("halves.ruv")); }

struct Work {
    const char* name;
    std::function<void(PreviewReaders&)> begin;
    // The tool still holds what it did.
    std::function<bool(CRuvo2View&)> going;
    std::function<std::string(PreviewReaders&)> file = Halves;
    // The preview follows the cursor and goes when a dialog or panel takes it.
    bool followsCursor = false;
    // What the preview writes into the edit layer equals what lies there.
    bool likeBeneath = false;
};

struct Reader {
    const char* name;
    // Runs the command; true when what it read was the picture.
    std::function<bool(PreviewReaders&)> readsPicture;
    // Before the work begins.
    std::function<void(PreviewReaders&)> prepare = [](PreviewReaders&) {};
    // Undo steps the command itself adds.
    int steps = 0;
    // Works this reader is not run with.
    std::vector<std::string> without = {};
    // The command reads and writes over the user's input: the tools finish
    // first, as before a command, and nothing of their work stays.
    bool finishesTool = false;
};

class PreviewReadersTable : public PreviewReaders {
protected:
    // Every reader with every kind of work, each on a fresh start.
    void Run(const std::vector<Work>& works, const std::vector<Reader>& readers) {
        for (const Work& work : works)
            for (const Reader& reader : readers) {
                if (std::find(reader.without.begin(), reader.without.end(), work.name) != reader.without.end()) continue;
                SCOPED_TRACE(std::string(work.name) + " / " + reader.name);
                ASSERT_NO_FATAL_FAILURE(StartWith({work.file(*this)}, window));
                View().GetPaletteEditor()->SetColorIndex(true, kInk);
                followsCursor = work.followsCursor;
                std::vector<std::vector<uint8_t>> start = AllLayers(View().GetData());
                reader.prepare(*this);
                work.begin(*this);
                // What the work committed before its preview (a chain's first stroke) is the picture.
                const uint8_t* committedFirst = View().GetImageEditor()->GetBackupBuffer();
                start[0].assign(committedFirst, committedFirst + kWidth * kHeight);
                picture = start[0];
                shown = Pixels();
                ASSERT_NE(shown, picture) << "the work is in the layer";
                const int steps = View().GetUndoRedoList().GetUndoCount();
                EXPECT_TRUE(reader.readsPicture(*this));
                if (reader.finishesTool) {
                    const uint8_t* now = View().GetImageEditor()->GetBackupBuffer();
                    EXPECT_EQ(Pixels(), std::vector<uint8_t>(now, now + kWidth * kHeight)) << "nothing of the work stays";
                } else if (!work.followsCursor) {
                    EXPECT_TRUE(work.going(View())) << "the tool goes on";
                }
                EXPECT_EQ(View().GetUndoRedoList().GetUndoCount(), steps + reader.steps) << "nothing was committed";
                // The tool moves on: no ghost of its preview stays, what was committed does.
                View().FinishOperation();
                View().GetTool()->HideCursorPreview();
                MouseKeys().OnKey(VK_SHIFT, false);
                std::vector<std::vector<uint8_t>> expected = start;
                const uint8_t* committed = View().GetImageEditor()->GetBackupBuffer();
                expected[0].assign(committed, committed + kWidth * kHeight);
                EXPECT_EQ(AllLayers(View().GetData()), expected) << "only the committed steps stay";
                for (int i = 0; i < reader.steps; ++i) View().GetUndoRedoList().Undo();
                EXPECT_EQ(AllLayers(View().GetData()), start) << "undo restores the picture exactly";
                app.reset();
                frame = nullptr;
            }
    }
};

bool WaitRead(CRuvo2FileDialog& dialog) {
    return QTest::qWaitFor([&] { return dialog.IsStarted() && dialog.GetFileList()->GetState() == CFileListCtrl::kFinished; },
                           10000);
}

// The navigator shown with its free curve, at zoom 4 from the image's corner.
CPositionDlg* NavigatorFreeCurve(PreviewReaders& t) {
    CPositionDlg* panel = t.frame->GetPositionDlg();
    EXPECT_TRUE(t.frame->SendCommand(CPositionDlg::ID_VIEW_POSITION));
    EXPECT_TRUE(panel->OnCommand(CPositionDlg::ID_TOOL_FREE_CURVE));
    CPositionImageWnd& pane = panel->GetImageWnd();
    pane.SetZoom(4, nullptr, false, false, true, false);
    pane.ScrollToImagePos(0, 0, true, false);
    return panel;
}

// The client point inside image cell (x, y) of the navigator's pane.
QPoint NavigatorCell(CPositionImageWnd& pane, int x, int y) {
    CRect cell(x, y, x + 1, y + 1);
    pane.ImageRectToClient(cell);
    return QPoint(cell.left + 1, cell.top + 1);
}

// A stroke of the navigator's free curve from corner to corner, in kStroke.
void NavigatorStroke(PreviewReaders& t) {
    CPositionDlg* panel = NavigatorFreeCurve(t);
    CPositionImageWnd& pane = panel->GetImageWnd();
    const auto client = [&](int x, int y) { return NavigatorCell(pane, x, y); };
    t.View().GetPaletteEditor()->SetColorIndex(true, kStroke);
    QTest::mousePress(panel->GetPane(), Qt::LeftButton, {}, client(0, 0));
    QTest::mouseMove(panel->GetPane(), client(kWidth - 1, kHeight - 1));
    QTest::mouseRelease(panel->GetPane(), Qt::LeftButton, {}, client(kWidth - 1, kHeight - 1));
    t.View().GetPaletteEditor()->SetColorIndex(true, kInk);
}

bool HoldsPreview(CRuvo2View& view) {
    CToolPreview preview;
    view.GetTool()->CollectPreview(preview);
    return !preview.GetPatches().empty();
}

const std::vector<Work>& Works() {
    static const std::vector<Work> works = {
        {"stamp on two target layers",
         [](PreviewReaders& t) {
             t.ChooseTool(t.View(), CommandFromToolIndex(kToolStamp), kToolStamp);
             t.MoveTo(1, 1);
             t.MoveTo(12, 6);
             ASSERT_EQ(CImageToolStamp::GetShareInfo()->previewLayers.size(), 2u);
         },
         HoldsPreview, [](PreviewReaders& t) { return WriteTwoLayers(t.dir.File("two.ruv")); }},
        {"Bezier half placed",
         [](PreviewReaders& t) {
             t.ChooseTool(t.View(), CommandFromToolIndex(kToolDrawBezier), kToolDrawBezier);
             t.DragCells(*t.window, {2, 2}, {29, 12});
         },
         HoldsPreview},
        {"fixed text",
         [](PreviewReaders& t) {
             FollowWithText(t);
             t.Click(Qt::RightButton, 10, 8);
         },
         [](CRuvo2View&) {
             const CDrawTextShareInfo& share = *CImageToolDrawText::GetShareInfo();
             return share.IsPositionFixed() && !share.lastDrawnRect.IsRectEmpty();
         }},
        {"stamp preview",
         [](PreviewReaders& t) {
             t.ChooseTool(t.View(), CommandFromToolIndex(kToolStamp), kToolStamp);
             t.MoveTo(1, 1);
             t.MoveTo(12, 6);
         },
         [](CRuvo2View&) {
             const CStampShareInfo* share = CImageToolStamp::GetShareInfo();
             return share && share->shown;
         }},
        {"pen point",
         [](PreviewReaders& t) {
             GetDrawToolSettings().visiblePenPoint = true;
             t.ChooseTool(t.View(), CommandFromToolIndex(kToolDrawFreeCurve), kToolDrawFreeCurve);
             t.MoveTo(1, 1);
             t.MoveTo(12, 6);
         },
         HoldsPreview, Halves, true},
        {"following text",
         [](PreviewReaders& t) {
             FollowWithText(t);
         },
         [](CRuvo2View& view) {
             return view.GetTool()->GetToolIndex() == kToolDrawText && !CImageToolDrawText::GetShareInfo()->IsPositionFixed();
         },
         Halves, true},
        // A stroke released with Shift held: the line from its end to the
        // cursor waits for the next press.
        {"free-curve chain",
         [](PreviewReaders& t) {
             t.ChooseTool(t.View(), CommandFromToolIndex(kToolDrawFreeCurve), kToolDrawFreeCurve);
             QWidget* client = t.window->viewport();
             MouseKeys().OnKey(VK_SHIFT, true);
             QTest::mouseMove(client, t.Cell(*t.window, 2, 2));
             QTest::mousePress(client, Qt::LeftButton, Qt::ShiftModifier, t.Cell(*t.window, 2, 2));
             QTest::mouseMove(client, t.Cell(*t.window, 6, 3));
             QTest::mouseRelease(client, Qt::LeftButton, Qt::ShiftModifier, t.Cell(*t.window, 6, 3));
             t.MoveTo(27, 13);
         },
         [](CRuvo2View& view) {
             auto* curve = dynamic_cast<CImageToolDrawFreeCurve*>(view.GetTool());
             return curve && curve->IsChainPending();
         }},
        {"polygon being placed",
         [](PreviewReaders& t) {
             t.ChooseTool(t.View(), CommandFromToolIndex(kToolDrawPolygon), kToolDrawPolygon);
             t.Click(Qt::LeftButton, 2, 2);
             t.Click(Qt::LeftButton, 29, 3);
             t.MoveTo(27, 13);
         },
         [](CRuvo2View& view) {
             auto* polygon = dynamic_cast<CImageToolDrawPolygon*>(view.GetTool());
             return polygon && polygon->GetVertexCount() == 2;
         }},
    };
    return works;
}

// Previews whose pixels in the edit layer equal what lies beneath them.
const std::vector<Work>& LikeBeneathWorks() {
    static const std::vector<Work> works = [] {
        const std::vector<Work>& all = Works();
        Work polygon = *std::find_if(all.begin(), all.end(),
                                     [](const Work& w) { return w.name == std::string("polygon being placed"); });
        polygon.name = "polygon placed over pixels of its own colour";
        polygon.file = [](PreviewReaders& t) { return WriteInked(t.dir.File("inked.ruv")); };
        polygon.likeBeneath = true;
        Work stamp{"stamp on two target layers, shown where it was taken",
                   [](PreviewReaders& t) {
                       const uint8_t anchor = CImageToolStamp::GetAnchor();
                       CImageToolStamp::SetAnchor(0);
                       t.ChooseTool(t.View(), CommandFromToolIndex(kToolStamp), kToolStamp);
                       t.MoveTo(1, 1);
                       t.MoveTo(0, 0);
                       CImageToolStamp::SetAnchor(anchor);
                       ASSERT_EQ(CImageToolStamp::GetShareInfo()->previewLayers.size(), 2u);
                       ASSERT_EQ(CImageToolStamp::GetShareInfo()->previewPos, CPoint(0, 0));
                   },
                   HoldsPreview,
                   [](PreviewReaders& t) { return WriteTwoLayers(t.dir.File("two.ruv")); },
                   false,
                   true};
        return std::vector<Work>{stamp, polygon};
    }();
    return works;
}

// What the chip palette dialog assigns to unassigned chips of the picture.
std::vector<uint8_t> AssignedFrom(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> map;
    for (int row = 0; row < kHeight / 8; ++row)
        for (int column = 0; column < kWidth / 8; ++column) {
            const int high = pixels[size_t(row * 8 * kWidth + column * 8)] >> 4;
            bool same = true;
            for (int y = row * 8; y < row * 8 + 8; ++y)
                for (int x = column * 8; x < column * 8 + 8; ++x) same = same && pixels[size_t(y * kWidth + x)] >> 4 == high;
            map.push_back(same ? uint8_t(high) : uint8_t(255));
        }
    return map;
}

// A middle press on a pixel of the work, where the pointer already is: the
// colour picked is the picture's, and the work is still shown.
bool MiddlePickReadsThePicture(PreviewReaders& t, uint8_t mode) {
    const CPoint at = t.Changed();
    const uint8_t kept = GetImageToolSettings().middleClickMode;
    GetImageToolSettings().middleClickMode = mode;
    QTest::mousePress(t.window->viewport(), Qt::MiddleButton, {}, t.Cell(*t.window, at.x, at.y));
    const int picked = t.View().GetPaletteEditor()->GetDrawIndex();
    QTest::mouseRelease(t.window->viewport(), Qt::MiddleButton, {}, t.Cell(*t.window, at.x, at.y));
    GetImageToolSettings().middleClickMode = kept;
    t.View().GetPaletteEditor()->SetColorIndex(true, kInk);
    t.ExpectShown();
    return picked == t.picture[size_t(at.y * kWidth + at.x)];
}

TEST_F(PreviewReadersTable, EachCommandReadsThePictureAndTheToolGoesOn) {
    const std::vector<Reader> readers = {
        {"ウィンドウ > 複製",
         [](PreviewReaders& t) {
             CRuvo2View& original = t.View();
             EXPECT_TRUE(t.frame->SendCommand(33548));
             EXPECT_TRUE(QTest::qWaitFor([&] { return t.app->GetDocTemplate()->GetFrameCount() == 2; }));
             const std::vector<uint8_t> copy = apptest::FirstLayerPixels(t.frame->GetActiveFrame()->GetDocument().GetData());
             EXPECT_TRUE(apptest::FirstLayerPixels(original.GetData()) == t.shown ||
                         (t.followsCursor && apptest::FirstLayerPixels(original.GetData()) == t.picture))
                 << "the original shows the work";
             return copy == t.picture;
         }},
        {"チップ毎のパレット設定, 未指定部分に自動割り当て",
         [](PreviewReaders& t) {
             CRuvo2Data& data = t.View().GetData();
             data.SetChipMode(true);
             data.SetChipSize(8, 8);
             data.GetCurrentPage()->BuildChipMap(8, 8);
             std::vector<uint8_t> assigned;
             t.OnModal<CImageTipPaletteDlg>([&](CImageTipPaletteDlg& dialog) {
                 dialog.OnCommand(CImageTipPaletteDlg::ID_AUTO_ASSIGN);
                 assigned = dialog.GetMap().Working();
                 dialog.reject();
             });
             EXPECT_TRUE(t.frame->SendCommand(ImageCommandId::kChipPalette));
             EXPECT_NE(AssignedFrom(t.shown), AssignedFrom(t.picture)) << "the work would change the assignment";
             return assigned == AssignedFrom(t.picture);
         },
         // The assignment reads the composed picture; the fixture reckons with one layer.
         [](PreviewReaders&) {}, 0, {"stamp on two target layers"}, true},
        {"画像から色を選択",
         [](PreviewReaders& t) {
             const CPoint at = t.Changed();
             int index = -1;
             t.OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
                 dialog.GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
                 dialog.GetImageWnd().ScrollToImagePos(0, 0, true, false);
                 CRect cell(at, CSize(1, 1));
                 dialog.GetImageWnd().ImageRectToClient(cell);
                 QTest::mouseMove(dialog.GetPane()->viewport(), QPoint(cell.left + 1, cell.top + 1));
                 QTest::mouseClick(dialog.GetPane()->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 1, cell.top + 1));
             });
             PickedColor picked;
             EXPECT_TRUE(GetColorPickers()->PickFromImage(t.frame, {}, picked));
             index = picked.index;
             t.ExpectShown();
             return index == t.picture[size_t(at.y * kWidth + at.x)];
         }},
        {"ナビゲータの右クリックで色を拾う",
         [](PreviewReaders& t) {
             const CPoint at = t.Changed();
             CPositionDlg* panel = NavigatorFreeCurve(t);
             QTest::mouseClick(panel->GetPane(), Qt::RightButton, {}, NavigatorCell(panel->GetImageWnd(), at.x, at.y));
             const int picked = t.View().GetPaletteEditor()->GetDrawIndex();
             t.View().GetPaletteEditor()->SetColorIndex(true, kInk);
             t.ExpectShown();
             return picked == t.picture[size_t(at.y * kWidth + at.x)];
         }},
        {"パレットのカーソル位置の色を背景色に (33845)",
         [](PreviewReaders& t) {
             const CPoint at = t.View().GetImageEditor()->GetCursorImagePos();
             EXPECT_TRUE(t.frame->SendCommand(33845));
             const int picked = t.View().GetPaletteEditor()->GetBackIndex();
             t.ExpectShown();
             return picked == t.picture[size_t(at.y * kWidth + at.x)];
         }},
        {"自動バックアップ",
         [](PreviewReaders& t) {
             auto* backups = dynamic_cast<CBackupManager*>(t.View().GetShell().services.backups);
             EXPECT_NE(backups, nullptr);
             if (!backups) return false;
             BackupSettings& settings = backups->GetSettings();
             settings.enabled = true;
             settings.saveFolder = t.dir.File("backups");
             std::filesystem::create_directories(settings.saveFolder);
             t.View().OnTimer(CBackupManager::kTimerId);
             CRuvo2Data written;
             const std::string name = std::filesystem::path(t.View().GetDocument().GetPathName()).filename().string();
             EXPECT_TRUE(CSerializerImageRuvo2().Read(settings.saveFolder + "/" + name, written, false));
             t.ExpectShown();
             return written.GetPageCount() == 1 && apptest::FirstLayerPixels(written) == t.picture;
         }},
        {"名前を付けて保存, the text's refresh firing while the dialog is open",
         [](PreviewReaders& t) {
             const std::string folder = t.dir.File("out");
             std::filesystem::create_directories(folder);
             t.OnModal<CImageSaveFileDlg>([&](CImageSaveFileDlg& dialog) {
                 EXPECT_TRUE(WaitRead(dialog));
                 t.View().OnTimer(CImageToolDrawText::kTimerRefresh);
                 dialog.VisitTypedPath(folder);
                 EXPECT_TRUE(WaitRead(dialog));
                 dialog.SelectType(dialog.FindTypeOfExtension("x.ruv"));
                 dialog.GetNameEdit()->setText(QStringLiteral("saved"));
                 QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
             });
             EXPECT_TRUE(t.frame->SendCommand(CRuvo2Doc::ID_FILE_SAVE_AS));
             t.ExpectShown();
             CRuvo2Data written;
             EXPECT_TRUE(CSerializerImageRuvo2().Read(folder + "/saved.ruv", written, false));
             return written.GetPageCount() == 1 && apptest::FirstLayerPixels(written) == t.picture;
         }},
        {"複数画像を１つのアイコンファイルへ書き出す, the text's refresh firing while the dialog is open",
         [](PreviewReaders& t) {
             const std::string folder = t.dir.File("icons");
             std::filesystem::create_directories(folder);
             t.OnModal<CExportIconDlg>([&](CExportIconDlg& dialog) {
                 t.View().OnTimer(CImageToolDrawText::kTimerRefresh);
                 dialog.GetTree(CExportIconList::kLeft)->topLevelItem(0)->setSelected(true);
                 dialog.findChild<QPushButton*>("right")->click();
                 t.OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& files) {
                     EXPECT_TRUE(WaitRead(files));
                     files.VisitTypedPath(folder);
                     EXPECT_TRUE(WaitRead(files));
                     files.GetNameEdit()->setText(QStringLiteral("icons.ico"));
                     QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&files, IDOK)), Qt::LeftButton);
                 });
                 dialog.accept();
             });
             EXPECT_TRUE(t.frame->SendCommand(33471));
             t.ExpectShown();
             // The same icon written from the picture alone.
             CRuvo2Data plain;
             EXPECT_TRUE(CSerializerImageRuvo2().Read(t.View().GetDocument().GetPathName(), plain, false));
             std::copy(t.picture.begin(), t.picture.end(), plain.GetPage(0)->GetLayer(0)->GetPixels());
             CExportIconList::Row row;
             row.item.data = &plain;
             std::string error;
             EXPECT_TRUE(WriteExportIconFile(folder + "/plain.ico", {row}, error)) << error;
             const auto bytes = [](const std::string& path) {
                 std::ifstream in(path, std::ios::binary);
                 return std::vector<char>(std::istreambuf_iterator<char>(in), {});
             };
             const std::vector<char> written = bytes(folder + "/icons.ico");
             return !written.empty() && written == bytes(folder + "/plain.ico");
         }},
        {"上書き保存",
         [](PreviewReaders& t) {
             const std::string path = t.View().GetDocument().GetPathName();
             EXPECT_TRUE(t.frame->SendCommand(CRuvo2Doc::ID_FILE_SAVE));
             t.ExpectShown();
             CRuvo2Data written;
             EXPECT_TRUE(CSerializerImageRuvo2().Read(path, written, false));
             return written.GetPageCount() == 1 && apptest::FirstLayerPixels(written) == t.picture;
         }},
        {"チップ毎のパレット設定 opened on another image, then switched to this one",
         [](PreviewReaders& t) {
             CRuvo2View& worked = t.View();
             CRuvo2Doc* other = t.app->OpenDocumentFile(WriteHalves(t.dir.File("other.ruv")));
             EXPECT_NE(other, nullptr);
             if (!other) return false;
             for (CRuvo2Data* data : {&worked.GetData(), &other->GetData()}) {
                 data->SetChipMode(true);
                 data->SetChipSize(8, 8);
                 data->GetCurrentPage()->BuildChipMap(8, 8);
             }
             std::vector<uint8_t> assigned, shownMeanwhile;
             t.OnModal<CImageTipPaletteDlg>([&](CImageTipPaletteDlg& dialog) {
                 CViewComboBox& combo = dialog.GetImageCombo();
                 for (int i = 0; i < combo.count(); ++i)
                     if (combo.ViewOfEntry(i) == &worked) {
                         combo.setCurrentIndex(i);
                         emit combo.activated(i);
                     }
                 EXPECT_EQ(dialog.GetView(), &worked);
                 shownMeanwhile = apptest::FirstLayerPixels(worked.GetData());
                 dialog.OnCommand(CImageTipPaletteDlg::ID_AUTO_ASSIGN);
                 assigned = dialog.GetMap().Working();
                 dialog.reject();
             });
             EXPECT_TRUE(t.frame->SendCommand(ImageCommandId::kChipPalette));
             EXPECT_EQ(shownMeanwhile, t.picture) << "the chosen image is shown without the work";
             return assigned == AssignedFrom(t.picture);
         },
         [](PreviewReaders&) {}, 0, {"stamp preview", "stamp on two target layers"}, true},
        // The stamp's middle button picks nothing.
        {"中クリックで色を拾う (MClickMode 1)", [](PreviewReaders& t) { return MiddlePickReadsThePicture(t, 1); },
         [](PreviewReaders&) {}, 0, {"stamp preview", "stamp on two target layers"}},
        {"中クリックで色とレイヤーを拾う (MClickMode 3)", [](PreviewReaders& t) { return MiddlePickReadsThePicture(t, 3); },
         [](PreviewReaders&) {}, 0, {"stamp preview", "stamp on two target layers"}},
        {"選択範囲の情報",
         [](PreviewReaders& t) {
             const std::string text = SelectionInfoText(t.View());
             t.ExpectShown();
             EXPECT_EQ(text, t.info);
             return !t.info.empty() && text == t.info;
         },
         [](PreviewReaders& t) {
             EXPECT_TRUE(t.frame->SendCommand(32978));
             t.info = SelectionInfoText(t.View());
         },
         // The stamp takes the selection for its image; the chain commits a
         // stroke after the information is first read.
         0, {"stamp preview", "stamp on two target layers", "free-curve chain"}},
    };
    Run(Works(), readers);
}

struct Writer {
    const char* name;
    // Runs half way through a navigator stroke.
    std::function<void(PreviewReaders&)> midStroke = [](PreviewReaders&) {};
    // Before the work begins.
    std::function<void(PreviewReaders&)> prepare = [](PreviewReaders&) {};
    std::vector<std::string> without = {};
};

// A navigator stroke from corner to corner in kStroke, with something done
// half way; the drawing colour stays kStroke.
void NavigatorStrokeWith(PreviewReaders& t, const std::function<void(PreviewReaders&)>& midStroke) {
    CPositionDlg* panel = NavigatorFreeCurve(t);
    CPositionImageWnd& pane = panel->GetImageWnd();
    t.View().GetPaletteEditor()->SetColorIndex(true, kStroke);
    QTest::mousePress(panel->GetPane(), Qt::LeftButton, {}, NavigatorCell(pane, 0, 0));
    QTest::mouseMove(panel->GetPane(), NavigatorCell(pane, kWidth / 2, kHeight / 2));
    midStroke(t);
    QTest::mouseMove(panel->GetPane(), NavigatorCell(pane, kWidth - 1, kHeight - 1));
    QTest::mouseRelease(panel->GetPane(), Qt::LeftButton, {}, NavigatorCell(pane, kWidth - 1, kHeight - 1));
}

int CountStroke(const uint8_t* pixels) {
    return int(std::count(pixels, pixels + kWidth * kHeight, kStroke));
}

// Whoever changes the layer finishes the tool first: a stroke crossing any
// preview commits every pixel of its own and nothing of the preview, the
// tool's next move writes nothing stale over it, and undo takes it away.
TEST_F(PreviewReadersTable, AWriterCrossingAPreviewFinishesTheToolFirst) {
    const std::vector<Writer> writers = {
        {"a navigator stroke"},
        {"a tool key half way",
         [](PreviewReaders& t) {
             t.ChooseTool(t.View(), CommandFromToolIndex(kToolDrawFreeCurve), kToolDrawFreeCurve);
         }},
        {"Ctrl pressed and let go half way",
         [](PreviewReaders& t) {
             t.window->OnToolKey(VK_CONTROL, true);
             t.window->OnToolKey(VK_CONTROL, false);
         }},
        {"Shift pressed half way", [](PreviewReaders& t) { t.window->OnToolKey(VK_SHIFT, true); }},
        {"the text's refresh firing half way",
         [](PreviewReaders& t) { t.View().OnTimer(CImageToolDrawText::kTimerRefresh); }},
        {"Ctrl+Z half way",
         [](PreviewReaders& t) { EXPECT_TRUE(t.frame->SendCommand(CRuvo2View::ID_EDIT_UNDO)); },
         // A step to take back: one pixel away from the stroke. (The chain's
         // first stroke is a step across it: taking it back mid-stroke writes
         // over the stroke, which is no matter of the previews.)
         [](PreviewReaders& t) {
             CPositionDlg* panel = NavigatorFreeCurve(t);
             QTest::mouseClick(panel->GetPane(), Qt::LeftButton, {}, NavigatorCell(panel->GetImageWnd(), kWidth - 1, 0));
         },
         {"free-curve chain"}},
    };
    // The stroke's own pixels, drawn over the plain picture.
    ASSERT_NO_FATAL_FAILURE(StartWith({Halves(*this)}, window));
    NavigatorStroke(*this);
    const int strokeLength = CountStroke(View().GetImageEditor()->GetBackupBuffer());
    ASSERT_GT(strokeLength, 20);
    app.reset();
    frame = nullptr;

    std::vector<Work> works = Works();
    works.insert(works.end(), LikeBeneathWorks().begin(), LikeBeneathWorks().end());
    for (const Work& work : works)
        for (const Writer& writer : writers) {
            if (std::find(writer.without.begin(), writer.without.end(), work.name) != writer.without.end()) continue;
            SCOPED_TRACE(std::string(work.name) + " / " + writer.name);
            ASSERT_NO_FATAL_FAILURE(StartWith({work.file(*this)}, window));
            View().GetPaletteEditor()->SetColorIndex(true, kInk);
            const std::vector<std::vector<uint8_t>> start = AllLayers(View().GetData());
            writer.prepare(*this);
            work.begin(*this);
            if (work.likeBeneath)
                ASSERT_TRUE(work.going(View())) << "the tool holds its work";
            else
                ASSERT_NE(Pixels(), std::vector<uint8_t>(View().GetImageEditor()->GetBackupBuffer(),
                                                         View().GetImageEditor()->GetBackupBuffer() + kWidth * kHeight))
                    << "the work is in the layer";
            NavigatorStrokeWith(*this, writer.midStroke);
            const auto committed = [&] {
                const uint8_t* backup = View().GetImageEditor()->GetBackupBuffer();
                return std::vector<uint8_t>(backup, backup + kWidth * kHeight);
            };
            EXPECT_EQ(CountStroke(committed().data()), strokeLength) << "every pixel of the stroke is committed";
            EXPECT_EQ(Pixels(), committed()) << "nothing of the work is in the layer or the step";
            // A fixed text in the drawing colour shows again at once.
            View().GetPaletteEditor()->SetColorIndex(true, kInk);
            // The tool shows again as it does, and its next move keeps the stroke.
            MoveTo(20, 10);
            MoveTo(5, 12);
            View().FinishOperation();
            View().GetTool()->HideCursorPreview();
            MouseKeys().OnKey(VK_SHIFT, false);
            EXPECT_EQ(Pixels(), committed()) << "the tool's next move left the stroke as it was";
            EXPECT_EQ(CountStroke(Pixels().data()), strokeLength);
            while (View().GetUndoRedoList().GetUndoCount() > 0) View().GetUndoRedoList().Undo();
            EXPECT_EQ(AllLayers(View().GetData()), start) << "undo restores the picture exactly";
            app.reset();
            frame = nullptr;
        }
}

// A colour picked in the navigator while a text in the drawing colour is
// fixed: the text takes the new colour at once, and commits in it.
TEST_F(PreviewReaders, AColourPickedInTheNavigatorRedrawsAFixedTextInIt) {
    ASSERT_NO_FATAL_FAILURE(StartWith({Halves(*this)}, window));
    View().GetPaletteEditor()->SetColorIndex(true, kInk);
    picture = Pixels();
    FollowWithText(*this);
    Click(Qt::RightButton, 10, 8);
    ASSERT_TRUE(CImageToolDrawText::GetShareInfo()->IsPositionFixed());
    ASSERT_EQ(CImageToolDrawText::GetShareInfo()->style.colorMode, CTextRendererStyle::kDrawColor);
    const std::vector<uint8_t> fixed = Pixels();
    std::vector<size_t> inked;
    for (size_t i = 0; i < fixed.size(); ++i)
        if (fixed[i] == kInk) inked.push_back(i);
    ASSERT_GT(inked.size(), 5u);
    // A cell far from the text, of a colour the text does not have.
    const CPoint at(kWidth - 2, 1);
    const uint8_t colour = picture[size_t(at.y * kWidth + at.x)];
    ASSERT_EQ(fixed[size_t(at.y * kWidth + at.x)], colour);
    CPositionDlg* panel = NavigatorFreeCurve(*this);
    QTest::mouseClick(panel->GetPane(), Qt::RightButton, {}, NavigatorCell(panel->GetImageWnd(), at.x, at.y));
    ASSERT_EQ(View().GetPaletteEditor()->GetDrawIndex(), colour);
    const std::vector<uint8_t> recoloured = Pixels();
    for (size_t i : inked) EXPECT_EQ(recoloured[i], colour) << "pixel " << i;
    Click(Qt::LeftButton, 20, 12);
    const uint8_t* committed = View().GetImageEditor()->GetBackupBuffer();
    for (size_t i : inked) EXPECT_EQ(committed[i], colour) << "pixel " << i;
}

// The palette panel's colours picked from the image while a text in the
// drawing colour is fixed: each pick moves the drawing colour on, the text
// shows in it at once, and closing the picker leaves it so.
TEST_F(PreviewReaders, ColoursPickedFromTheImageByThePaletteRedrawAFixedTextAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWith({Halves(*this)}, window));
    View().GetPaletteEditor()->SetColorIndex(true, kInk);
    FollowWithText(*this);
    Click(Qt::RightButton, 10, 8);
    ASSERT_TRUE(CImageToolDrawText::GetShareInfo()->IsPositionFixed());
    const std::vector<uint8_t> fixed = Pixels();
    std::vector<size_t> inked;
    for (size_t i = 0; i < fixed.size(); ++i)
        if (fixed[i] == kInk) inked.push_back(i);
    ASSERT_GT(inked.size(), 5u);
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    std::vector<uint8_t> meanwhile;
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->isVisible()) box->setChecked(true);
        CRuvo2ImageWnd& pane = dialog.GetImageWnd();
        pane.SetZoom(4, nullptr, false, false, true, false);
        pane.ScrollToImagePos(0, 0, true, false);
        CRect cell(CPoint(kWidth - 2, 1), CSize(1, 1));
        pane.ImageRectToClient(cell);
        QTest::mouseMove(dialog.GetPane()->viewport(), QPoint(cell.left + 1, cell.top + 1));
        QTest::mouseClick(dialog.GetPane()->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 1, cell.top + 1));
        meanwhile = Pixels();
        dialog.reject();
    });
    ASSERT_TRUE(panel->OnCommand(34096));
    ASSERT_EQ(View().GetPaletteEditor()->GetDrawIndex(), kInk + 1) << "the pick moved the drawing colour on";
    const std::vector<uint8_t> after = Pixels();
    for (size_t i : inked) {
        EXPECT_EQ(meanwhile[i], kInk + 1) << "pixel " << i << " while the picker is open";
        EXPECT_EQ(after[i], kInk + 1) << "pixel " << i << " once it is closed";
    }
}

// A window closed while a navigator stroke across a tool's preview is still
// held: the stroke ends before its document goes, and the document the
// navigator shows next gains neither pixels nor a step when the button comes up.
TEST_F(PreviewReaders, ClosingTheWindowMidStrokeEndsTheStrokeWithIt) {
    for (const Work& work : Works()) {
        SCOPED_TRACE(work.name);
        const std::string other = WriteHalves(dir.File("other.ruv"));
        ASSERT_NO_FATAL_FAILURE(StartWith({other, work.file(*this)}, window));
        ASSERT_EQ(app->GetDocTemplate()->GetFrameCount(), 2);
        View().GetPaletteEditor()->SetColorIndex(true, kInk);
        picture = Pixels();
        work.begin(*this);
        CPositionDlg* panel = NavigatorFreeCurve(*this);
        CPositionImageWnd& pane = panel->GetImageWnd();
        const auto client = [&](int x, int y) { return NavigatorCell(pane, x, y); };
        QTest::mousePress(panel->GetPane(), Qt::LeftButton, {}, client(0, 0));
        QTest::mouseMove(panel->GetPane(), client(kWidth - 1, kHeight - 1));
        frame->GetActiveFrame()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetFrameCount() == 1; }));
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        const std::vector<uint8_t> before = Pixels();
        QTest::mouseMove(panel->GetPane(), client(3, kHeight - 1));
        QTest::mouseRelease(panel->GetPane(), Qt::LeftButton, {}, client(3, kHeight - 1));
        QApplication::processEvents();
        EXPECT_EQ(View().GetUndoRedoList().GetUndoCount(), 0) << "no step lands in the other document";
        EXPECT_EQ(Pixels(), before);
        MouseKeys().OnKey(VK_SHIFT, false);
        app.reset();
        frame = nullptr;
    }
}


// A host that looks at the view each time a message box comes up.
struct WatchingHost : RecordingHost {
    int MessageBox(const std::string& text, unsigned type, const std::string& caption) override {
        if (onBox) onBox();
        return RecordingHost::MessageBox(text, type, caption);
    }
    std::function<void()> onBox;
};

// A save's question and its messages come while the polygon being placed is
// in the layer: nothing is set aside while the user reads or answers.
TEST_F(PreviewReaders, ASavesQuestionAndMessagesComeWithThePreviewInPlace) {
    struct Save {
        const char* name;
        std::function<std::string(PreviewReaders&)> target;
        bool saved;
    };
    const std::vector<Save> saves = {
        {"a format that merges the layers, answered Yes", [](PreviewReaders& t) { return t.dir.File("merged.png"); },
         true},
        {"into a folder that is not there", [](PreviewReaders& t) { return t.dir.File("missing/saved.ruv"); }, false},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        ASSERT_NO_FATAL_FAILURE(StartWith({WriteTwoLayers(dir.File("two.ruv"))}, window));
        View().GetPaletteEditor()->SetColorIndex(true, kInk);
        ChooseTool(View(), CommandFromToolIndex(kToolDrawPolygon), kToolDrawPolygon);
        Click(Qt::LeftButton, 2, 2);
        Click(Qt::LeftButton, 29, 3);
        MoveTo(27, 13);
        shown = Pixels();
        const uint8_t* backup = View().GetImageEditor()->GetBackupBuffer();
        ASSERT_NE(shown, std::vector<uint8_t>(backup, backup + kWidth * kHeight)) << "the work is in the layer";
        WatchingHost watching;
        watching.Answer(IDYES);
        std::vector<std::vector<uint8_t>> seen;
        watching.onBox = [&] { seen.push_back(Pixels()); };
        EXPECT_EQ(View().GetDocument().OnSaveDocument(save.target(*this)), save.saved);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], shown) << watching.boxes[0].text;
        EXPECT_EQ(Pixels(), shown);
        auto* polygon = dynamic_cast<CImageToolDrawPolygon*>(View().GetTool());
        EXPECT_TRUE(polygon && polygon->GetVertexCount() == 2) << "the polygon goes on";
        View().FinishOperation();
        app.reset();
        frame = nullptr;
    }
}

// A navigator stroke over a document shown in two windows, the second
// holding a tool's work: that work ends first, and its next move keeps the
// stroke whole.
TEST_F(PreviewReaders, ANavigatorStrokeFinishesTheToolsOfEveryWindowOnTheDocument) {
    ASSERT_NO_FATAL_FAILURE(StartWith({Halves(*this)}, window));
    NavigatorStroke(*this);
    const int strokeLength = CountStroke(View().GetImageEditor()->GetBackupBuffer());
    app.reset();
    frame = nullptr;

    for (const Work& work : Works()) {
        // Left out: a fixed text committed from the other window leaves this
        // window's backup behind, which the stroke then commits over.
        if (work.name == std::string("fixed text")) continue;
        SCOPED_TRACE(work.name);
        ASSERT_NO_FATAL_FAILURE(StartWith({work.file(*this)}, window));
        CRuvo2ViewWnd* first = window;
        ASSERT_NO_FATAL_FAILURE(OpenSecondWindow());
        View().GetPaletteEditor()->SetColorIndex(true, kInk);
        work.begin(*this);
        CRuvo2View& holder = View();
        // The stroke goes through the first window.
        window = first;
        frame->ActivateView(first->GetView());
        QApplication::processEvents();
        // Keys and timers reaching the other window mid-stroke draw nothing.
        NavigatorStrokeWith(*this, [&](PreviewReaders&) {
            holder.OnKey(VK_CONTROL, true);
            holder.OnKey(VK_CONTROL, false);
            holder.OnTimer(CImageToolDrawText::kTimerRefresh);
        });
        EXPECT_EQ(CountStroke(View().GetImageEditor()->GetBackupBuffer()), strokeLength);
        EXPECT_EQ(CountStroke(Pixels().data()), strokeLength) << "every pixel of the stroke is in the layer";
        // The other window's tool moves on.
        holder.FinishOperation();
        holder.GetTool()->HideCursorPreview();
        MouseKeys().OnKey(VK_SHIFT, false);
        EXPECT_EQ(CountStroke(Pixels().data()), strokeLength) << "the other window's tool left the stroke whole";
        app.reset();
        frame = nullptr;
    }
}


// A fixed text resized, then a command opened before the text renders anew:
// the refresh does not draw it back under the dialog, so Cancel leaves the
// picture as it was and OK then undo gives it back without the text.
TEST_F(PreviewReaders, ACommandOpenedWhileAFixedTextWaitsToRenderLeavesItOut) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK, then undo" : "Cancel");
        ASSERT_NO_FATAL_FAILURE(StartWith({Halves(*this)}, window));
        View().GetPaletteEditor()->SetColorIndex(true, kInk);
        picture = Pixels();
        FollowWithText(*this);
        Click(Qt::RightButton, 10, 8);
        ASSERT_TRUE(CImageToolDrawText::GetShareInfo()->IsPositionFixed());
        dynamic_cast<CImageToolDrawText*>(View().GetTool())->OnSizeChanged(14);
        // The dialog's own preview is in the layer meanwhile.
        OnModal<CImageEffectMosaicDlg>([&](CImageEffectMosaicDlg& dialog) {
            QTest::qWait(CImageToolDrawText::kRefreshDelayMs * 2);
            if (ok)
                dialog.accept();
            else
                dialog.reject();
        });
        ASSERT_TRUE(frame->SendCommand(33242));
        if (!ok) {
            EXPECT_EQ(View().GetUndoRedoList().GetUndoCount(), 0);
        }
        while (View().GetUndoRedoList().GetUndoCount() > 0) View().GetUndoRedoList().Undo();
        const uint8_t* backup = View().GetImageEditor()->GetBackupBuffer();
        EXPECT_EQ(std::vector<uint8_t>(backup, backup + kWidth * kHeight), picture) << "the text did not become picture";
        View().FinishOperation();
        View().GetTool()->HideCursorPreview();
        EXPECT_EQ(Pixels(), picture);
        app.reset();
        frame = nullptr;
    }
}

// The selection-move key sets a fixed text aside as no edit: its pending
// refresh goes with it, so the move is not refused and the text is not drawn
// back into the layer under the moving selection.
TEST_F(PreviewReaders, TheSelectionMoveKeyTakesAFixedTextsPendingRefreshAway) {
    ASSERT_NO_FATAL_FAILURE(StartWith({Halves(*this)}, window));
    View().GetPaletteEditor()->SetColorIndex(true, kInk);
    picture = Pixels();
    ASSERT_TRUE(frame->SendCommand(32978));
    FollowWithText(*this);
    Click(Qt::RightButton, 10, 8);
    ASSERT_TRUE(CImageToolDrawText::GetShareInfo()->IsPositionFixed());
    dynamic_cast<CImageToolDrawText*>(View().GetTool())->OnSizeChanged(14);
    QTest::keyPress(window->viewport(), Qt::Key_Space);
    QTest::mousePress(window->viewport(), Qt::RightButton, Qt::NoModifier, Cell(*window, 10, 8));
    EXPECT_EQ(View().GetTool()->GetToolIndex(), kToolPalm) << "the move is not refused";
    QTest::qWait(CImageToolDrawText::kRefreshDelayMs * 2);
    EXPECT_EQ(Pixels(), picture) << "no text under the moving selection";
    QTest::mouseRelease(window->viewport(), Qt::RightButton, Qt::NoModifier, Cell(*window, 10, 8));
    QTest::keyRelease(window->viewport(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(View().GetTool()->GetToolIndex(), kToolDrawText);
}

}  // namespace
