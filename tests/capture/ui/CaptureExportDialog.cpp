// The capture export dialog on the offscreen platform: the sheet's column
// range and size preview, the trimming controls, the starting values after
// another kind of export, what OK stores, and the refusal of the document's
// own file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/ui/CCaptureDataExportDlg.h"
#include "capture/ui/CaptureExportSupport.h"
#include "controls/CLinkButton.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CSerializerList.h"
#include "core/ui/DialogFunctions.h"
#include "files/ImageSerializers.h"
#include "files/ui/CExportCaptureFrameTrimDlg.h"

namespace fs = std::filesystem;

namespace {

using Dlg = CCaptureDataExportDlg;

// Each test drives a real modal dialog on files in a temporary folder. DoModal blocks, so a test's
// steps are handed to Run as a function that executes inside the dialog's own event loop, and what
// OK stored is read from data after Run returns.
class CaptureExportDialogTest : public ::testing::Test {
protected:
    CaptureExportDialogTest() {
        fs::create_directories(dir.File("ini/Dialog/File"));
        CIniFile::SetRootFolder(dir.File("ini") + "/");
        RegisterImageSerializers(formats, {});
        work = dir.File("work");
        fs::create_directories(work);
        // The dialog proposes a file name from this title with the format's extension: the GIF
        // test expects walk.gif.
        data.SetName("walk.anm");
    }
    // The root folder is static state shared by the whole test program, so it is cleared here or
    // later tests would inherit this test's folder.
    ~CaptureExportDialogTest() override { CIniFile::SetRootFolder({}); }

    // Returns the result of DoModal. The formats and the start folder are set before the dialog
    // opens, and a null types falls back to the fixture's image formats. The captured references
    // stay valid because DoModal does not return before the dialog has closed.
    int Run(Dlg& dialog, const std::function<void()>& body, const CSerializerList* types = nullptr) {
        dialog.SetFormats(types ? types : &formats);
        dialog.SetInitialFolder(CItemIDList(work));
        // Queued before DoModal, since nothing after that call runs until the dialog closes; the
        // timer fires once the modal loop is turning.
        QTimer::singleShot(0, &dialog, [&] {
            // Waits up to ten seconds while still processing events. A timeout is only recorded,
            // so control goes on to the reject below and DoModal can still return.
            if (QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000))
                body();
            else
                ADD_FAILURE() << "the dialog never started";
            // A body that did not save, or left early through a failed ASSERT, leaves the dialog
            // open; without this the test would hang. After a successful save the dialog is
            // already hidden and its IDOK result stays untouched.
            if (dialog.isVisible()) dialog.reject();
        });
        return dialog.DoModal();
    }
    template <typename T>
    static T* Item(const QWidget& dialog, int id) {
        // Gives null both when the dialog has no such item and when the item is of another type,
        // so check the result where either is possible.
        return qobject_cast<T*>(GetDlgItem(&dialog, id));
    }
    static void Type(QLineEdit* edit, const QString& text) {
        // With the old text selected, the first key replaces it. Real key clicks are used because
        // QLineEdit does not emit textEdited for setText.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Opens the trim dialog over dialog, types left 2 and width 10 and closes
    // it with OK or Cancel.
    static void EditTrim(Dlg& dialog, bool ok) {
        // Queued first because ShowTrimDialog blocks in turn; the lambda then runs inside the
        // nested dialog. EditTrim returns after that dialog has closed, so callers can read the
        // trim text at once.
        QTimer::singleShot(0, &dialog, [&dialog, ok] {
            CExportCaptureFrameTrimDlg* trim = dialog.GetTrimDialog();
            ASSERT_NE(trim, nullptr);
            Type(Item<QLineEdit>(*trim, CExportCaptureFrameTrimDlg::kLeft), QStringLiteral("2"));
            Type(Item<QLineEdit>(*trim, CExportCaptureFrameTrimDlg::kWidth), QStringLiteral("10"));
            ok ? trim->accept() : trim->reject();
        });
        dialog.ShowTrimDialog();
    }
    // Types the name and presses the save button.
    static void Save(Dlg& dialog, const QString& name) {
        Type(dialog.GetNameEdit(), name);
        // Return in the name edit sets off the save. If the save is refused the dialog stays open,
        // and the same edit can be typed into again.
        QTest::keyClick(dialog.GetNameEdit(), Qt::Key_Return);
    }

    // Declared first and so destroyed last: the folder object outlives the other members.
    TempDir dir;
    RecordingHost host;
    CSerializerList formats;
    CCaptureData data;
    std::string work;
};

TEST_F(CaptureExportDialogTest, SheetColumnsStayWithinTheWidthLimitAndShowTheSize) {
    struct Case {
        int cellWidth, frames, maximum, start;
    };
    // A cell wider than the limit still allows one column.
    for (const Case& c : {Case{100, 20, 20, 9}, Case{1000, 20, 8, 8}, Case{9000, 20, 1, 1}}) {
        Dlg sheet(data, 101, Dlg::kTemplateSheet);
        sheet.SetCellSize(c.cellWidth, 32);
        sheet.SetFrameCount(c.frames);
        // The body never saves, so Run cancels the dialog after the checks.
        Run(sheet, [&] {
            auto* columns = Item<CEditInt>(sheet, Dlg::kColumns);
            ASSERT_NE(columns, nullptr);
            EXPECT_EQ(columns->GetMinimum(), 1) << c.cellWidth;
            // Eight columns of 1000 pixels fit and a ninth does not, while at 100 pixels the 20
            // frames are the bound. The start value is 9 columns, cut down to the maximum where
            // that is smaller, as with 8 and 1.
            EXPECT_EQ(columns->GetMaximum(), c.maximum) << c.cellWidth;
            EXPECT_EQ(columns->text(), QString::number(c.start)) << c.cellWidth;
        });
    }

    Dlg sheet(data, 101, Dlg::kTemplateSheet);
    sheet.SetCellSize(32, 32);
    sheet.SetFrameCount(20);
    Run(sheet, [&] {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("エクスポート - 各フレームを1枚に並べて書き出す"));
        auto* size = Item<QLabel>(sheet, Dlg::kOutputSize);
        // The starting 9 columns give 9 x 32 = 288 pixels of width, and 20 frames then need 3
        // rows, the last one partly filled: 3 x 32 = 96.
        EXPECT_EQ(size->text(), QStringLiteral("出力画像サイズ : 288 x 96"));
        Type(Item<QLineEdit>(sheet, Dlg::kColumns), QStringLiteral("20"));
        // The preview follows the typing without leaving the field: 20 columns make one row, 20 x
        // 32 = 640 by 32.
        EXPECT_EQ(size->text(), QStringLiteral("出力画像サイズ : 640 x 32"));
        EXPECT_EQ(GetDlgItem(&sheet, Dlg::kLoopCount), nullptr) << "the sheet has no loop count";
    });
}

TEST_F(CaptureExportDialogTest, TrimmingFollowsTheSameSizeCheck) {
    Dlg numbered(data, 100, Dlg::kTemplateNumbered);
    Run(numbered, [&] {
        auto* sameSize = Item<QCheckBox>(numbered, Dlg::kSameSize);
        auto* trimming = Item<QCheckBox>(numbered, Dlg::kTrimming);
        auto* link = Item<CLinkButton>(numbered, Dlg::kTrimDetail);
        auto* text = Item<QLabel>(numbered, Dlg::kTrimText);
        ASSERT_TRUE(sameSize && trimming && link && text);
        EXPECT_TRUE(sameSize->isChecked());
        EXPECT_TRUE(trimming->isEnabled());
        EXPECT_FALSE(link->isEnabled()) << "trimming starts off";
        // isVisible is true only while the parents are shown as well, so this check means
        // something only inside the running dialog.
        EXPECT_FALSE(text->isVisible());

        QTest::mouseClick(trimming, Qt::LeftButton);
        EXPECT_TRUE(link->isEnabled());
        EXPECT_TRUE(text->isVisible());
        // The text gives the left and top edges and then width x height, so the untouched
        // rectangle runs from -16 to 16 on both axes.
        EXPECT_EQ(text->text(), QStringLiteral("(-16,-16) [32x32]"));

        // Only the same-size box is clicked here. The link and the text depend on both boxes, so
        // they go although trimming was switched on a moment ago.
        QTest::mouseClick(sameSize, Qt::LeftButton);
        EXPECT_FALSE(trimming->isEnabled());
        EXPECT_FALSE(link->isEnabled());
        EXPECT_FALSE(text->isVisible());
    });
}

TEST_F(CaptureExportDialogTest, TheTrimRectangleAndOptionsAreStoredOnOkWithoutAChange) {
    Dlg numbered(data, 100, Dlg::kTemplateNumbered);
    const int result = Run(numbered, [&] {
        QTest::mouseClick(Item<QCheckBox>(numbered, Dlg::kTrimming), Qt::LeftButton);
        EditTrim(numbered, true);
        EXPECT_EQ(Item<QLabel>(numbered, Dlg::kTrimText)->text(), QStringLiteral("(2,-16) [10x32]"));
        Save(numbered, QStringLiteral("walk.png"));
    });
    ASSERT_EQ(result, IDOK);
    const CCaptureDataExportOption& option = data.GetExportOption();
    EXPECT_EQ(option.m_kind, 100);
    EXPECT_EQ(fs::path(option.m_path), fs::path(work) / "walk.png");
    EXPECT_EQ(option.m_trimming, 1);
    // The stored rectangle holds edges, not a size: right is 2 + 10 = 12 and bottom is -16 + 32 =
    // 16.
    EXPECT_EQ(option.m_trimRect, CRect(2, -16, 12, 16));
    EXPECT_FALSE(data.IsModified()) << "the export settings reach the file with the next save";
}

// The trim dialog is kept and opened again: a cancelled opening's edits are
// gone the next time, and its OK then keeps the rectangle.
TEST_F(CaptureExportDialogTest, TheTrimDialogOpensAgainOnTheKeptRectangleAfterACancel) {
    Dlg numbered(data, 100, Dlg::kTemplateNumbered);
    const int result = Run(numbered, [&] {
        QTest::mouseClick(Item<QCheckBox>(numbered, Dlg::kTrimming), Qt::LeftButton);
        EditTrim(numbered, false);
        // EditTrim typed 2 and 10 before cancelling, and neither may reach the text.
        EXPECT_EQ(Item<QLabel>(numbered, Dlg::kTrimText)->text(), QStringLiteral("(-16,-16) [32x32]"));
        // This opening types nothing, so the fields show what the dialog loaded by itself, and its
        // OK must write the same rectangle back.
        QTimer::singleShot(0, &numbered, [&] {
            CExportCaptureFrameTrimDlg& trim = *numbered.GetTrimDialog();
            EXPECT_EQ(Item<QLineEdit>(trim, CExportCaptureFrameTrimDlg::kLeft)->text(), QStringLiteral("-16"));
            EXPECT_EQ(Item<QLineEdit>(trim, CExportCaptureFrameTrimDlg::kWidth)->text(), QStringLiteral("32"));
            trim.accept();
        });
        numbered.ShowTrimDialog();
        EXPECT_EQ(Item<QLabel>(numbered, Dlg::kTrimText)->text(), QStringLiteral("(-16,-16) [32x32]"));
        Save(numbered, QStringLiteral("walk.png"));
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(data.GetExportOption().m_trimRect, CRect(-16, -16, 16, 16));
}

TEST_F(CaptureExportDialogTest, AnotherKindStartsOnTheDefaultsAndKeepsTheStoredColumns) {
    // A reference to the data's own option, so the checks after each Run see what OK stored.
    CCaptureDataExportOption& option = data.GetExportOption();
    option.m_kind = 101;
    option.m_path = work + "/sheet.png";
    option.m_columns = 4;
    option.m_loopCount = 3;
    option.m_scale = 5;

    Dlg gif(data, 102, Dlg::kTemplateGif);
    const int result = Run(
        gif,
        [&] {
            // The stored kind is 101 and this dialog is 102, so the stored loop count 3 and scale
            // 5 are ignored in favour of 0 and 1.
            EXPECT_EQ(Item<QLineEdit>(gif, Dlg::kLoopCount)->text(), QStringLiteral("0"));
            EXPECT_EQ(Item<QLineEdit>(gif, Dlg::kScale)->text(), QStringLiteral("1"));
            EXPECT_EQ(gif.GetNameEdit()->text(), QStringLiteral("walk.gif")) << "the title, not the last file";
            Type(Item<QLineEdit>(gif, Dlg::kLoopCount), QStringLiteral("1"));
            // Typed without an extension; the stored path ends in anim.gif.
            Save(gif, QStringLiteral("anim"));
        },
        &GetCaptureGifFormats());
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(option.m_kind, 102);
    EXPECT_EQ(fs::path(option.m_path), fs::path(work) / "anim.gif");
    EXPECT_EQ(option.m_loopCount, 1);
    EXPECT_EQ(option.m_scale, 1);
    EXPECT_EQ(option.m_columns, 4) << "only a sheet dialog stores the columns";

    // The same kind again starts on the stored values and the last file.
    Dlg again(data, 102, Dlg::kTemplateGif);
    Run(
        again,
        [&] {
            // The first OK set the kind to 102, which now matches, so the loop count 1 typed there
            // comes back.
            EXPECT_EQ(Item<QLineEdit>(again, Dlg::kLoopCount)->text(), QStringLiteral("1"));
            EXPECT_EQ(again.GetNameEdit()->text(), QStringLiteral("anim.gif"));
        },
        &GetCaptureGifFormats());
}

TEST_F(CaptureExportDialogTest, TheDocumentsOwnFileIsRefusedAlsoThroughALink) {
    const std::string own = work + "/walk.xml";
    // The file has to exist on disk, so that the link leads to a real file.
    std::ofstream(own) << "<x/>";
    fs::create_symlink(own, work + "/link.xml");
    data.SetPath(own);
    Dlg xml(data, 103, Dlg::kTemplateXml);
    const int result = Run(
        xml,
        [&] {
            EXPECT_EQ(xml.GetNameEdit()->text(), QStringLiteral("walk.xml")) << "the document's own path first";
            for (const QString& name : {QStringLiteral("walk.xml"), QStringLiteral("link.xml")}) {
                // Cleared for each name, so the count below covers this attempt alone. Exactly one
                // box means the refusal comes in place of the overwrite question, although both
                // names exist.
                host.boxes.clear();
                Save(xml, name);
                ASSERT_EQ(host.boxes.size(), 1u) << name.toStdString();
                EXPECT_EQ(host.boxes[0].text, "作業ファイルへ上書きする事は出来ません。");
                EXPECT_TRUE(xml.isVisible()) << "the dialog stays open";
            }
            // Another spelling of a different file is not the working file.
            std::ofstream(work + "/WALK.xml") << "<y/>";
            // WALK.xml was just created as a second file, which needs a file system that tells
            // upper from lower case; otherwise the write would have landed in walk.xml.
            host.boxes.clear();
            // The answer is set before saving, because the overwrite question comes up during the
            // Save call.
            host.Answer(IDYES);
            Save(xml, QStringLiteral("WALK.xml"));
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_NE(host.boxes[0].text.find("上書きしますか"), std::string::npos);
        },
        &GetCaptureXmlFormats());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(fs::path(data.GetExportOption().m_path), fs::path(work) / "WALK.xml");
}

}  // namespace
