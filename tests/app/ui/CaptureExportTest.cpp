// The capture exports on the real frame: the repeat item of both windows and
// of the editing view's menu, an animated GIF of the capture frame window and
// a sheet of the capture-group window written through the export dialog and
// read back by Pillow, the repeat opening the last kind again, the XML export
// with its default name, and the default-name dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "AppFixture.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureDataExportDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupXMLConfigDlg.h"
#include "core/CIniFile.h"
#include "core/ui/DialogFunctions.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// Exports captures through the real windows and dialog, then has Python's Pillow read the images
// back, so the files are judged by a separate reader. A test takes part of the sample document in
// by dragging, arms a handler for the modal dialog and only then sends the export command, which
// returns once the dialog has closed. Values seen inside the dialog come back through shared
// pointers. The repeat item depends on the export before it, so the steps within a test cannot be
// reordered.
constexpr char kPython[] = "/usr/bin/python3";
// The item's bare text, shown while there is nothing to repeat; after an export " - " and the
// file's name follow it.
constexpr char kRepeatText[] = "前回の書き出しを再実行(&R)...";

// Runs the script on the file; its output, empty when it failed.
std::string RunPython(const std::string& script, const std::string& file) {
    std::string output;
    // The shell sees the script in double quotes and the path in single quotes, so a script must
    // do without double quotes and a path without single ones.
    std::FILE* pipe = ::popen((std::string(kPython) + " -c \"" + script + "\" '" + file + "'").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    // Reads until the child closes its output, so it cannot stall on a full pipe before pclose
    // waits for it.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // A non-zero exit status discards even partial output, so a script that breaks off cannot
    // match an expected text.
    return ::pclose(pipe) == 0 ? output : std::string();
}

// Keeps what a command update sets, so that a test can read an item's state and text without
// opening a menu.
struct TextCmdUI : CCmdUI {
    explicit TextCmdUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetText(const std::string& value) override { text = value; }
    // Starts out true: an update that never calls Enable counts as leaving the item enabled.
    bool enabled = true;
    std::string text;
};

class CaptureExport : public AppFrameTest {
protected:
    // Drags the take-in tool over (2, 3) - (9, 7) of the active image.
    void DragTakeIn(int command, CFloatingWnd& window) {
        CRuvo2ViewWnd* view = ActiveWindow();
        // The drag at the end needs the view on screen, and the floating window is likewise waited
        // for before it gets its command.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        frame->SendCommand(window.GetViewCommandId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsOnScreen(); }));
        window.OnCommand(command);
        // Both end cells are included, so the area is 9 - 2 + 1 = 8 wide and 7 - 3 + 1 = 5 high.
        DragCells(*view, {2, 3}, {9, 7});
    }
    // The item as the editing view's menu shows it.
    TextCmdUI ViewItem(int id) {
        TextCmdUI ui(id);
        ActiveWindow()->GetView().OnUpdateCommand(ui);
        return ui;
    }
    // Saves to the path in the export dialog that opens next; its caption.
    std::shared_ptr<QString> SaveInExportDialog(const std::string& path) {
        // Shared because the handler runs after this function has returned; a reference to a local
        // would dangle by then. The caller may read the caption once the export command is back.
        auto caption = std::make_shared<QString>();
        OnModal<CCaptureDataExportDlg>([path, caption](CCaptureDataExportDlg& dialog) {
            // The name field is touched only after the dialog reports that it has started, with up
            // to ten seconds allowed.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
            *caption = dialog.windowTitle();
            dialog.GetNameEdit()->setText(QString::fromStdString(path));
            dialog.OnOK();
        });
        return caption;
    }
    // The colour Pillow reads at (x, y) of the first frame, and the frame count.
    static std::string PillowPixel(const std::string& path, int x, int y) {
        // Prints frame count, size and colour, as in "1 (8, 5) (88, 79, 176)". Formats without
        // n_frames count as one frame, and the conversion to RGB turns palette indices into
        // colours.
        return RunPython(
            "from PIL import Image; import sys; im = Image.open(sys.argv[1]); "
            "print(getattr(im, 'n_frames', 1), im.size, im.convert('RGB').getpixel((" +
                std::to_string(x) + ", " + std::to_string(y) + ")))",
            path);
    }
    // The sample document's colour of pixel (x, y) as Pillow prints it.
    static std::string SampleColour(int x, int y) {
        // Rows are 24 pixels wide and the colours repeat every 16. For (2, 3) the index is (72 + 2
        // + 1) % 16 = 11, giving (88, 79, 176); for (9, 7) it is (168 + 9 + 1) % 16 = 2, giving
        // (16, 223, 32).
        const int index = (y * 24 + x + 1) % 16;
        return "(" + std::to_string(index * 8) + ", " + std::to_string(255 - index * 16) + ", " +
               std::to_string(index * 16) + ")";
    }
};

TEST_F(CaptureExport, AGifOfTheCaptureWindowIsWrittenAndRepeatedFromTheViewMenu) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg& window = *frame->GetCaptureFrameDlg();
    DragTakeIn(CCaptureFrameDlg::ID_TAKE_IN, window);
    CCaptureData& data = window.GetCurrentData();
    ASSERT_EQ(data.GetCurrentPattern()->GetUsedFrameCount(), 1);

    TextCmdUI never = ViewItem(CCaptureFrameDlg::ID_REPEAT_EXPORT);
    EXPECT_FALSE(never.enabled);
    EXPECT_EQ(never.text, kRepeatText);
    EXPECT_TRUE(ViewItem(33726).enabled);

    const std::string gif = dir.File("anim.gif");
    // Arms the handler only; the dialog opens with the command on the next line.
    std::shared_ptr<QString> caption = SaveInExportDialog(gif);
    ActiveWindow()->GetView().OnCommand(33726);
    EXPECT_EQ(*caption, QStringLiteral("エクスポート - アニメーションGIFで書き出す"));
    ASSERT_TRUE(std::filesystem::exists(gif));
    // The image's corners must be the corners of the dragged area: (0, 0) comes from (2, 3), and
    // (7, 4) below from (9, 7).
    EXPECT_EQ(PillowPixel(gif, 0, 0), "1 (8, 5) " + SampleColour(2, 3) + "\n");
    EXPECT_EQ(PillowPixel(gif, 7, 4), "1 (8, 5) " + SampleColour(9, 7) + "\n");
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), "書き出しました - " + gif);

    TextCmdUI after = ViewItem(CCaptureFrameDlg::ID_REPEAT_EXPORT);
    EXPECT_TRUE(after.enabled);
    EXPECT_EQ(after.text, std::string(kRepeatText) + " - anim.gif");
    // The capture window answers for the same item on its own and must agree with the view.
    TextCmdUI own(CCaptureFrameDlg::ID_REPEAT_EXPORT);
    window.UpdateCommandUI(own);
    EXPECT_EQ(own.text, after.text);

    // The repeat opens the GIF dialog again on the last file.
    std::filesystem::remove(gif);
    // Taken after the first export, so the comparison at the end covers the repeat.
    const int changes = data.GetChangeCount();
    auto offered = std::make_shared<QString>();
    OnModal<CCaptureDataExportDlg>([offered](CCaptureDataExportDlg& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
        *offered = dialog.GetNameEdit()->text();
        // Accepted with the name as offered. The field shows just "anim.gif", yet the file has to
        // reappear at its full path, from which it was removed above.
        dialog.OnOK();
    });
    window.OnCommand(CCaptureFrameDlg::ID_REPEAT_EXPORT);
    EXPECT_EQ(*offered, QStringLiteral("anim.gif"));
    EXPECT_EQ(data.GetExportOption().m_kind, CCaptureDataExportOption::kGif);
    EXPECT_TRUE(std::filesystem::exists(gif));
    EXPECT_EQ(data.GetChangeCount(), changes) << "an export is no change of the document";
}

TEST_F(CaptureExport, AnEmptyPatternIsNotExported) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg& window = *frame->GetCaptureFrameDlg();
    window.OnCommand(33725);
    // The message box takes the place of the export dialog, for which no handler is armed here.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "保存するフレームが存在しません。");
}

TEST_F(CaptureExport, ASequenceSheetAndXmlOfTheCaptureGroupWindow) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& window = *CCaptureGroupFrameDlg::GetInstance();
    DragTakeIn(CCaptureGroupFrameDlg::ID_TAKE_IN, window);
    ASSERT_EQ(window.GetDocuments().GetCurrentGroupData()->GetGroupCount(), 1);

    // Group mode offers only the XML export and its names.
    EXPECT_FALSE(ViewItem(34001).enabled);
    EXPECT_TRUE(ViewItem(34003).enabled);
    EXPECT_TRUE(ViewItem(34015).enabled);
    TextCmdUI never = ViewItem(33999);
    EXPECT_FALSE(never.enabled);
    EXPECT_EQ(never.text, kRepeatText);

    // Switches from group mode to sequence mode, where the sheet export becomes available once
    // there are frames.
    window.SetMode(true);
    window.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    window.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    CCaptureGroupSequenceData& sequence = *window.GetDocuments().GetCurrentSequenceData();
    // The two added frames name groups 0 and 1, but the drag made only group 0. The first export
    // below relies on that mismatch.
    ASSERT_EQ(sequence.GetUsedFrameCount(), 2);
    EXPECT_TRUE(ViewItem(34001).enabled);

    const std::string sheet = dir.File("sheet.png");
    auto offeredColumns = std::make_shared<QString>();
    OnModal<CCaptureDataExportDlg>([sheet, offeredColumns](CCaptureDataExportDlg& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
        *offeredColumns = qobject_cast<QLabel*>(GetDlgItem(&dialog, CCaptureDataExportDlg::kOutputSize))->text();
        dialog.GetNameEdit()->setText(QString::fromStdString(sheet));
        dialog.OnOK();
    });
    ActiveWindow()->GetView().OnCommand(34001);
    EXPECT_EQ(*offeredColumns, QStringLiteral("出力画像サイズ : 16 x 5")) << "two 8 x 5 frames on one row";
    // The dialog opened and showed its size, but confirming it is refused because of the second
    // frame's group, and no file is left behind.
    ASSERT_FALSE(std::filesystem::exists(sheet));
    ASSERT_EQ(host.boxes.size(), 1u);
    // rfind with position 0 tests for a prefix, since more text may follow the sentence.
    EXPECT_EQ(host.boxes[0].text.rfind("存在しないグループを使用しているフレームがあります。", 0), 0u)
        << "the second frame names group 1, which is not there: " << host.boxes[0].text;

    // Both frames on group 0; the repeat opens the sheet dialog again.
    sequence.GetFrame(1)->m_groupIndex = 0;
    // No name is typed this time: the refused attempt still left its kind and path for the repeat,
    // and the file must appear at that path.
    OnModal<CCaptureDataExportDlg>([](CCaptureDataExportDlg& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
        dialog.OnOK();
    });
    ActiveWindow()->GetView().OnCommand(33999);
    ASSERT_TRUE(std::filesystem::exists(sheet));
    // Column 8 is where the second 8-pixel frame begins. Both frames now show group 0, so its
    // first pixel is again the one from (2, 3).
    EXPECT_EQ(PillowPixel(sheet, 8, 0), "1 (16, 5) " + SampleColour(2, 3) + "\n");
    EXPECT_EQ(ViewItem(33999).text, std::string(kRepeatText) + " - sheet.png");

    // XML: the sequence pattern gives the name offered.
    sequence.SetName("anim.cgs");
    auto offeredName = std::make_shared<QString>();
    const std::string xml = dir.File("out.xml");
    OnModal<CCaptureDataExportDlg>([offeredName, xml](CCaptureDataExportDlg& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000));
        *offeredName = dialog.GetNameEdit()->text();
        dialog.GetNameEdit()->setText(QString::fromStdString(xml));
        dialog.OnOK();
    });
    window.OnCommand(34003);
    EXPECT_EQ(*offeredName, QStringLiteral("anim_seq.xml"));
    ASSERT_TRUE(std::filesystem::exists(xml));
    EXPECT_EQ(sequence.GetExportOption().m_kind, CCaptureDataExportOption::kXml);
}

TEST_F(CaptureExport, TheDefaultNameDialogKeepsItsPatternsOnOkOnly) {
    Start();
    CCaptureGroupFrameDlg& window = *CCaptureGroupFrameDlg::GetInstance();
    OnModal<CCaptureGroupXMLConfigDlg>([](CCaptureGroupXMLConfigDlg& dialog) {
        auto* group = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CCaptureGroupXMLConfigDlg::kGroup));
        auto* sequence = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CCaptureGroupXMLConfigDlg::kSequence));
        ASSERT_TRUE(group && sequence);
        EXPECT_EQ(group->text(), QStringLiteral("%1_grp"));
        EXPECT_EQ(sequence->text(), QStringLiteral("%1_seq"));
        group->setText(QStringLiteral("g_%1"));
        dialog.accept();
    });
    window.OnCommand(34015);
    // Read through a new CIniFile object, so the pattern must have reached the settings file and
    // not just the dialog.
    EXPECT_EQ(CIniFile("FloatWnd\\CaptureGroupFrame.ini").GetString("XML", "Group", ""), "g_%1");

    // The second opening must start from the saved pattern; the text typed over it is then
    // cancelled, and the file has to keep "g_%1".
    OnModal<CCaptureGroupXMLConfigDlg>([](CCaptureGroupXMLConfigDlg& dialog) {
        auto* group = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CCaptureGroupXMLConfigDlg::kGroup));
        EXPECT_EQ(group->text(), QStringLiteral("g_%1"));
        group->setText(QStringLiteral("dropped"));
        dialog.reject();
    });
    window.OnCommand(34015);
    EXPECT_EQ(CIniFile("FloatWnd\\CaptureGroupFrame.ini").GetString("XML", "Group", ""), "g_%1");
}

}  // namespace
