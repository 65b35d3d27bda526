// The road a new user takes, on the real main window: a new image with a
// registered palette, a stroke, save, undo past the save and redo back; an
// RGBA PNG opened and saved again; paths that cannot be opened.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2App.h"
#include "controls/CCommandImageList.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/CDocInitializeDlg.h"
#include "core/ui/CNumericEdit.h"
#include "engine/CImageEditor.h"
#include "files/ui/CAlphaChannelDlg.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "palette/CSerializerPaletteRuvo2.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr int kFileNew = 57600, kFreeCurve = 32889;
// Debian's Python, which has Pillow.
constexpr char kPython[] = "/usr/bin/python3";

// Wraps a text in single quotes for the shell, where nothing but a single quote is special. Each
// of those closes the quoted part, adds an escaped quote and opens a new part, so it's becomes
// 'it'\''s'. The Python scripts below contain such quotes and line breaks and reach the
// interpreter unchanged.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the script with the arguments; its output, and whether it succeeded.
std::string RunPython(const std::string& script, const std::string& argument, bool* ok = nullptr) {
    std::string output;
    std::FILE* pipe = ::popen((std::string(kPython) + " -c " + Quote(script) + " " + Quote(argument)).c_str(), "r");
    // When the pipe cannot be opened ok is left as it was, so a caller has to start it at false,
    // as the PNG test does with made.
    if (!pipe) return output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose() returns the wait status of the shell; zero means that it ended normally with exit
    // code 0.
    if (ok) *ok = status == 0;
    return output;
}

class NewUserRoad : public AppFrameTest {
protected:
    void SaveAsWhenAsked(const std::string& path) {
        OnModal<CImageSaveFileDlg>([path](CImageSaveFileDlg& dialog) {
            // The dialog fills in its folder as it starts up. Waiting for that keeps the type and
            // the name set below from being overwritten or ignored by the rest of its start.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.GetCurrentFolder().IsEmpty(); }));
            dialog.SelectType(dialog.FindTypeOfExtension(path));
            dialog.GetNameEdit()->setText(QString::fromStdString(path));
            dialog.OnOK();
        });
    }
    void Key(int key) {
        // Qt reports a focus widget only while one of the program's windows is active, so the
        // frame is activated first. The key then goes to the widget that has the focus, as it
        // would for a user, and to the frame itself if there is none.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), Qt::Key(key), Qt::ControlModifier);
        QApplication::processEvents();
    }
    // The modified mark follows the name, before the zoom.
    bool TitleMarked() const { return frame->windowTitle().contains(QStringLiteral(" * [")); }
};

// The configured size limits bound the fields, their tips and the stored size.
TEST_F(NewUserRoad, TheNewImageDialogTakesTheConfiguredSizeLimits) {
    Start();
    // The program is started once just to learn where this test's settings live. It is quit before
    // the files are written, so that the second start reads them and the first cannot write over
    // them.
    const std::string folder = CIniFile::GetSettingsFolder();
    Quit();
    std::filesystem::create_directories(folder + "Config");
    // The stream is a temporary that ends with the statement, so the file is closed and complete
    // before the program starts again.
    std::ofstream(folder + "Config/General.ini") << "[General]\nWidthLimit=5000\nHeightLimit=4000\n";
    std::filesystem::create_directories(folder + "Dialog");
    // The stored size lies above both limits on purpose: 7000 has to come down to 5000 and 6000 to
    // 4000. A stored size within the limits would not show any clamping.
    std::ofstream(folder + "Dialog/NewImage.ini") << "[Default]\nWidth=7000\nHeight=6000\n";
    Start();
    CEditInt* width = nullptr;
    CEditInt* height = nullptr;
    OnModal<CDocInitializeDlg>([&](CDocInitializeDlg& dialog) {
        width = dialog.findChild<CEditInt*>("width");
        height = dialog.findChild<CEditInt*>("height");
        EXPECT_EQ(width->GetMaximum(), 5000);
        EXPECT_EQ(height->GetMaximum(), 4000);
        EXPECT_EQ(width->m_value, 5000) << "the stored size is clamped";
        EXPECT_EQ(height->m_value, 4000);
        EXPECT_TRUE(width->toolTip().endsWith(QStringLiteral("(1～5000)"))) << width->toolTip().toStdString();
        EXPECT_TRUE(height->toolTip().endsWith(QStringLiteral("(1～4000)"))) << height->toolTip().toStdString();
        dialog.reject();
    });
    frame->SendCommand(kFileNew);
    EXPECT_EQ(app->GetDocTemplate()->GetFrameCount(), 0);
    // The pointers are filled inside the handler and serve here only as a sign that it ran. The
    // dialog is finished by now, so they must not be followed.
    EXPECT_NE(width, nullptr) << "the dialog opened";
    Quit();
}

TEST_F(NewUserRoad, NewImageWithARegisteredPaletteDrawsSavesAndFollowsUndoPastTheSave) {
    Start();
    int listed = 0;
    OnModal<CDocInitializeDlg>([&listed](CDocInitializeDlg& dialog) {
        // The preset buttons show their pictures of the shared icons.
        for (auto [name, cell] : {std::pair{"savePreset", 2}, std::pair{"deletePreset", 50}}) {
            auto* button = dialog.findChild<QToolButton*>(name);
            const QImage expected = GetCommandImageList().GetImage(cell);
            ASSERT_TRUE(button && !expected.isNull()) << name;
            // The icon is asked for at the size of the expected picture so that no scaling gets in
            // between. The format is then matched as well, because QImage treats pictures of
            // different formats as unequal.
            const QImage shown = button->icon().pixmap(expected.size()).toImage();
            EXPECT_EQ(shown.convertToFormat(expected.format()), expected) << name;
        }
        dialog.findChild<CEditInt*>("width")->setText("64");
        dialog.findChild<CEditInt*>("height")->setText("64");
        dialog.findChild<QComboBox*>("colorMode")->setCurrentIndex(2);  // 8 bits
        auto* palette = dialog.findChild<QComboBox*>("palette");
        listed = palette->count();
        palette->setCurrentIndex(0);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->SendCommand(kFileNew));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetFrameCount() == 1; }));
    EXPECT_GE(listed, 7) << "the registered palettes, the built-ins on a fresh start";
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    CRuvo2Data& data = document.GetData();
    ASSERT_EQ(data.GetBitDepth(), 8);
    ASSERT_EQ(data.GetPage(0)->GetWidth(), 64);

    CSerializerPaletteRuvo2 format;
    CBaseDataPtrArray builtin;
    ASSERT_TRUE(format.Read("ruvo2:Ruvo2.pal", builtin, false));
    const auto& expected = *dynamic_cast<const CRuvo2Palette*>(builtin.GetAt(0));
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    ASSERT_EQ(palette.GetColorCount(), 256);
    // 256 colours of three bytes each make the 768 bytes compared, so the new image must hold the
    // whole palette and not just its first entries.
    EXPECT_EQ(std::memcmp(palette.GetColors(), expected.GetColors(), 768), 0) << "the first registered palette";

    ASSERT_TRUE(frame->SendCommand(kFreeCurve));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolDrawFreeCurve; }));
    const CLayer& layer = *data.GetPage(0)->GetLayer(0);
    // The pixels are copied, since the stroke changes the layer's own memory and a kept pointer
    // would show the new values on both sides of the comparison.
    const std::vector<uint8_t> blank(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
    QWidget* client = window->viewport();
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 5, 5));
    // The line falls by one cell for every three across: with integer division x = 5 gives y = 6
    // and x = 30 gives y = 15, the cell where the button is released.
    for (int x = 5; x <= 30; ++x) QTest::mouseMove(client, Cell(*window, x, 5 + x / 3));
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 30, 15));
    QApplication::processEvents();
    const std::vector<uint8_t> drawn(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
    ASSERT_NE(drawn, blank);
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] != blank[i]) {
            // A different index is not enough, because two palette entries may hold the same
            // colour. The three colour bytes are compared so that the stroke is one the user can
            // see.
            ASSERT_NE(std::memcmp(palette.GetColor(drawn[i]), palette.GetColor(blank[i]), 3), 0)
                << "the stroke shows in a colour of its own";
        }

    // The document has no file yet, so Ctrl+S is expected to ask for a name, and the answer must
    // be ready before the key is sent.
    SaveAsWhenAsked(dir.File("road.ruv"));
    Key(Qt::Key_S);
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.GetPathName() == dir.File("road.ruv"); }));
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(TitleMarked());

    // Undoing the stroke moves the document away from the state on disk, so it must count as
    // modified although the last command was not an edit.
    Key(Qt::Key_Z);
    EXPECT_EQ(window->GetView().GetUndoRedoList().GetRedoCount(), 1);
    EXPECT_TRUE(document.IsModified()) << "undo past the save";
    EXPECT_TRUE(TitleMarked());
    // The answer is set before the close, which asks at once. Cancel has to keep the window: one
    // box was shown and the frame count is still 1, which leaves the document open for the redo
    // that follows.
    host.Answer(IDCANCEL);
    frame->GetActiveFrame()->close();
    QApplication::processEvents();
    ASSERT_EQ(host.boxes.size(), 1u) << "closing asks";
    EXPECT_NE(host.boxes[0].text.find("への変更を保存しますか?"), std::string::npos);
    ASSERT_EQ(app->GetDocTemplate()->GetFrameCount(), 1);

    Key(Qt::Key_Y);
    EXPECT_FALSE(document.IsModified()) << "back at the saved state";
    EXPECT_FALSE(TitleMarked());
}

// An RGBA image made with Pillow, opened and saved again as PNG.
TEST_F(NewUserRoad, RgbaPngAsksAndKeepsItsClearPixelsThroughASave) {
    const std::string in = dir.File("rgba.png"), out = dir.File("again.png");
    // Pixels where x + y is a multiple of 3 stay fully clear. That is two in each row of six, or 8
    // in the four rows. The others get alpha 255 in odd columns and 128 in even ones, so the image
    // holds clear, half clear and opaque pixels.
    const char* make =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.new('RGBA', (6, 4), (0, 0, 0, 0))\n"
        "for x in range(6):\n"
        "    for y in range(4):\n"
        "        if (x + y) % 3: im.putpixel((x, y), (40 * x, 60 * y, 200, 255 if x % 2 else 128))\n"
        "im.save(sys.argv[1])\n";
    bool made = false;
    RunPython(make, in, &made);
    ASSERT_TRUE(made) << "Pillow (python3-pil) is needed by this test";
    Start();
    bool asked = false;
    OnModal<CAlphaChannelDlg>([&asked](CAlphaChannelDlg& dialog) {
        asked = true;
        dialog.findChild<QComboBox*>()->setCurrentIndex(6);  // blended with purple
        dialog.accept();
    });
    ASSERT_NE(app->OpenDocumentFile(in), nullptr);
    EXPECT_TRUE(asked);
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    EXPECT_EQ(document.GetData().GetSaveOption().m_transparent, 1);
    // The save is called directly with a second path, so no dialog is involved and the first file
    // stays as it was for the comparison.
    ASSERT_TRUE(document.OnSaveDocument(out));
    EXPECT_TRUE(host.boxes.empty());

    const char* alphas =
        "import sys\n"
        "from PIL import Image\n"
        "print(' '.join(str(p[3]) for p in Image.open(sys.argv[1]).convert('RGBA').getdata()))\n";
    const std::string before = RunPython(alphas, in);
    const std::string after = RunPython(alphas, out);
    std::istringstream a(before), b(after);
    int count = 0, clear = 0;
    // The loop ends when either list runs out. A short or empty output from Python would therefore
    // pass unnoticed here, and the count of 24, six times four, is what catches it.
    for (int x, y; a >> x && b >> y; ++count) {
        if (x == 0) ++clear;
        EXPECT_EQ(x == 0, y == 0) << "pixel " << count;
        if (x != 0) {
            // The half clear pixels do not keep their 128: what was not fully clear comes back
            // opaque, because the saved image knows clear pixels but no steps in between.
            EXPECT_EQ(y, 255) << "pixel " << count;
        }
    }
    EXPECT_EQ(count, 24);
    EXPECT_EQ(clear, 8);
}

TEST_F(NewUserRoad, MissingFilesAndFoldersAreReportedByName) {
    Start();
    const std::string missing = dir.File("gone.png");
    // The folder bears the name of an image file, so its extension gives nothing away and the
    // program has to look at what the path really is.
    const std::string folder = dir.File("folder.png");
    std::filesystem::create_directories(folder);
    EXPECT_EQ(app->OpenDocumentFile(missing), nullptr);
    EXPECT_EQ(app->OpenDocumentFile(folder), nullptr);
    // The same missing path is sent by the way a second start uses. It must end in the same
    // message as the direct call, which the comparison of the third box with the first confirms.
    frame->OnCopyData({missing});  // handed over by a second start
    QApplication::processEvents();
    ASSERT_EQ(host.boxes.size(), 3u);
    // The system's reason, in the system's language.
    EXPECT_EQ(host.boxes[0].text, "ファイルが見つかりません。\n\n" + missing + "\n\n" + std::strerror(ENOENT));
    EXPECT_EQ(host.boxes[1].text, "フォルダは画像として開けません。\n\n" + folder);
    EXPECT_EQ(host.boxes[2].text, host.boxes[0].text);
    EXPECT_EQ(app->GetDocTemplate()->GetFrameCount(), 0);
    EXPECT_TRUE(frame->isVisible()) << "the program keeps running";
}

}  // namespace
