// The export dialog, its page-information detail dialog and the trim dialog
// driven on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "LabelBuddies.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/CLinkButton.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CSerializerList.h"
#include "core/ui/DialogFunctions.h"
#include "files/ImageSerializers.h"
#include "files/ui/CExportCaptureFrameTrimDlg.h"
#include "files/ui/CExportPageDrawInfoDlg.h"
#include "files/ui/CImageExportDlg.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own settings root and a work folder holding one file, so nothing stored by
// one dialog test can reach the next. The destructor resets the root because CIniFile keeps it for
// the whole process.
class ExportDialogTest : public ::testing::Test {
protected:
    ExportDialogTest() {
        fs::create_directories(dir.File("ini/Dialog/File"));
        CIniFile::SetRootFolder(dir.File("ini") + "/");
        RegisterImageSerializers(formats, {});
        work = dir.File("work");
        fs::create_directories(work);
        // One byte is enough: the tests need the file to exist under this path, not to be a
        // readable image.
        std::ofstream(work + "/a.png") << "x";
    }
    ~ExportDialogTest() override { CIniFile::SetRootFolder({}); }

    // Runs the dialog modally and returns its result. DoModal blocks, so the body is queued first
    // and runs inside the modal loop, once the dialog reports that it has started. The timer's
    // lambda holds the body by reference, which works because DoModal ends before this method
    // does.
    int Run(CImageExportDlg& dialog, const std::function<void()>& body) {
        dialog.SetFormats(&formats);
        dialog.SetInitialFolder(CItemIDList(work));
        QTimer::singleShot(0, &dialog, [&] {
            if (QTest::qWaitFor([&] { return dialog.IsStarted(); }, 10000))
                body();
            else
                ADD_FAILURE() << "the dialog never started";
            // Closes a dialog the body left open, otherwise DoModal would never return. A failed
            // ASSERT leaves only the body, so this line is still reached.
            if (dialog.isVisible()) dialog.reject();
        });
        return dialog.DoModal();
    }
    // Gives null when the control is missing or has another class. Most callers use the pointer
    // without a check, so the id and the type must match.
    template <typename T>
    static T* Item(const QWidget& dialog, int id) {
        return qobject_cast<T*>(GetDlgItem(&dialog, id));
    }
    // Only the extension matters for the lookup; the "x" just completes a file name.
    static int TypeOf(const CRuvo2FileDialog& dialog, const std::string& extension) {
        return dialog.FindTypeOfExtension("x." + extension);
    }
    // Selecting everything first makes the keys replace the old text. Typed keys pass the field's
    // validator and emit textEdited, which setText does not do.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    TempDir dir;
    RecordingHost host;
    CSerializerList formats;
    CRuvo2Data data;
    std::string work;
};

TEST_F(ExportDialogTest, APageSheetAfterAnotherKindStartsOnTheDefaults) {
    CRuvo2DataExportOption& stored = data.GetExportOption();
    // The options are stored under kind 300 with values unlike the defaults, so a value carried
    // over into kind 301 would show.
    stored.m_kind = 300;
    stored.m_columns = 3;
    stored.m_zoom = 4;
    stored.m_loopCount = 7;
    stored.m_mergeKind = CRuvo2DataExportOption::kMergeAllLayers;
    stored.m_mergeLayers = 0;
    stored.m_writeXml = 1;
    CImageExportDlg sheet(data, 301, work + "/a.png", "a.png");
    // Nine columns of 10 pixels make only 90, so the width limit does not lower the default that
    // is checked below.
    sheet.SetCellSize(10, 10);
    sheet.SetFrameCount(20);
    Run(sheet, [&] {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("エクスポート - 各ページを1枚に並べて書き出す"));
        EXPECT_EQ(Item<QLineEdit>(sheet, CImageExportDlg::kColumns)->text(), QStringLiteral("9"));
        EXPECT_EQ(Item<QComboBox>(sheet, CImageExportDlg::kMergeKind)->currentText(),
                  QStringLiteral("可視レイヤを結合"));
        EXPECT_TRUE(Item<QCheckBox>(sheet, CImageExportDlg::kMergeLayers)->isChecked());
        EXPECT_FALSE(Item<QCheckBox>(sheet, CImageExportDlg::kWriteXml)->isChecked());
        EXPECT_FALSE(Item<QCheckBox>(sheet, CImageExportDlg::kDrawPageInfo)->isChecked());
        EXPECT_EQ(GetDlgItem(&sheet, CImageExportDlg::kZoom), nullptr) << "the page sheet has no zoom";
    });

    // A third kind: the zoom of 4 and the loop count of 7 stored under kind 300 must not appear
    // here either.
    CImageExportDlg gif(data, 302, work + "/a.png", "a.png");
    Run(gif, [&] {
        EXPECT_EQ(Item<QLineEdit>(gif, CImageExportDlg::kZoom)->text(), QStringLiteral("1"));
        EXPECT_EQ(Item<QLineEdit>(gif, CImageExportDlg::kLoopCount)->text(), QStringLiteral("0"));
        EXPECT_FALSE(Item<QCheckBox>(gif, CImageExportDlg::kMergeLayers)->isVisible());
    });
}

TEST_F(ExportDialogTest, ColumnsShowTheOutputSizeWithinTheLimit) {
    CImageExportDlg sheet(data, 301, {}, "a");
    sheet.SetCellSize(100, 50);
    // Four frames in three columns need two rows, giving 3 * 100 by 2 * 50. In four columns they
    // fit one row, giving 400 by 50.
    sheet.SetFrameCount(4);
    Run(sheet, [&] {
        auto* columns = Item<QLineEdit>(sheet, CImageExportDlg::kColumns);
        auto* size = Item<QLabel>(sheet, CImageExportDlg::kOutputSize);
        Type(columns, QStringLiteral("3"));
        EXPECT_EQ(size->text(), QStringLiteral("出力画像サイズ : 300 x 100"));
        Type(columns, QStringLiteral("4"));
        EXPECT_EQ(size->text(), QStringLiteral("出力画像サイズ : 400 x 50"));
    });

    CImageExportDlg wide(data, 202, {}, "a");
    // Two cells make 6000 pixels and are allowed; a third would make 9000 and is over the limit.
    // The default of 9 columns therefore has to come down to 2.
    wide.SetCellSize(3000, 10);
    wide.SetFrameCount(10);
    Run(wide, [&] {
        auto* columns = qobject_cast<CEditInt*>(GetDlgItem(&wide, CImageExportDlg::kColumns));
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->GetMaximum(), 2);
        EXPECT_EQ(columns->text(), QStringLiteral("2")) << "9 clamped to the limit";
    });
}

TEST_F(ExportDialogTest, TheFormatEnablesMergingAndTheLayerList) {
    CImageExportDlg dialog(data, 300, {}, "a");
    Run(dialog, [&] {
        auto* merge = Item<QCheckBox>(dialog, CImageExportDlg::kMergeLayers);
        auto* list = Item<QComboBox>(dialog, CImageExportDlg::kMergeKind);
        // For this format merging is a choice, so the list of merge kinds follows the check box.
        dialog.SelectType(TypeOf(dialog, "ruv"));
        EXPECT_TRUE(merge->isEnabled());
        EXPECT_TRUE(list->isEnabled()) << "merge is ticked";
        // Clicks near the left edge, on the box itself; the middle of a wide check box can lie
        // beyond its text, where a click does nothing.
        QTest::mouseClick(merge, Qt::LeftButton, {}, QPoint(5, merge->height() / 2));
        EXPECT_FALSE(merge->isChecked());
        EXPECT_FALSE(list->isEnabled());
        // The box is still unticked here, yet the list becomes usable: for this format the list no
        // longer depends on the tick, and the box itself is locked.
        dialog.SelectType(TypeOf(dialog, "png"));
        EXPECT_FALSE(merge->isEnabled());
        EXPECT_TRUE(list->isEnabled());
        EXPECT_TRUE(Item<QCheckBox>(dialog, CImageExportDlg::kTransparent)->isEnabled());
    });
}

TEST_F(ExportDialogTest, TheDetailDialogsValuesAreStoredWithTheCheckBoxsEnableFlag) {
    CImageExportDlg dialog(data, 300, {}, "a");
    const int result = Run(dialog, [&] {
        auto* draw = Item<QCheckBox>(dialog, CImageExportDlg::kDrawPageInfo);
        auto* detail = Item<CLinkButton>(dialog, CImageExportDlg::kDetail);
        // The link to the detail dialog is usable only while the page information box is ticked.
        EXPECT_FALSE(detail->isEnabled());
        QTest::mouseClick(draw, Qt::LeftButton, {}, QPoint(5, draw->height() / 2));
        ASSERT_TRUE(detail->isEnabled());
        // Clicking the link does not return until the detail dialog closes, so the steps inside it
        // must be queued beforehand.
        QTimer::singleShot(0, &dialog, [&] {
            // The timer can fire before the detail dialog has been made, so the pointer is tested
            // before its visibility.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return dialog.GetDetailDialog() && dialog.GetDetailDialog()->isVisible(); }));
            CExportPageDrawInfoDlg& info = *dialog.GetDetailDialog();
            auto* start = Item<QLineEdit>(info, CExportPageDrawInfoDlg::kStart);
            EXPECT_FALSE(start->isEnabled()) << "the page name needs no number";
            Item<QRadioButton>(info, CExportPageDrawInfoDlg::kNumber)->click();
            EXPECT_TRUE(start->isEnabled());
            Type(start, QStringLiteral("3"));
            info.accept();
        });
        QTest::mouseClick(detail, Qt::LeftButton);
        // Unticking after the detail dialog's OK must not discard what was entered there. The text
        // kind and the number 3 are still stored, and only the draw flag becomes 0.
        QTest::mouseClick(draw, Qt::LeftButton, {}, QPoint(5, draw->height() / 2));
        EXPECT_FALSE(draw->isChecked());
        dialog.SelectType(TypeOf(dialog, "png"));
        // Entered without an extension; the selected type adds it, so the stored path ends in
        // out.png.
        dialog.GetNameEdit()->setText(QStringLiteral("out"));
        // Accepting closes the dialog, so Run finds it hidden, does not reject it, and returns
        // IDOK.
        dialog.OnOK();
    });
    ASSERT_EQ(result, IDOK);
    const CRuvo2DataExportOption& option = data.GetExportOption();
    EXPECT_EQ(option.m_kind, 300);
    EXPECT_EQ(option.m_path, work + "/out.png");
    ASSERT_NE(option.GetPageDrawInfo(), nullptr);
    EXPECT_EQ(option.GetPageDrawInfo()->m_textKind, CExportPageDrawInfo::kTextNumber);
    EXPECT_EQ(option.GetPageDrawInfo()->m_firstNumber, 3);
    EXPECT_EQ(option.GetPageDrawInfo()->m_draw, 0);
}

// The detail dialog is kept and opened again: a cancelled opening's edits
// are gone the next time, and an OK then stores the kept values.
TEST_F(ExportDialogTest, TheDetailDialogOpensAgainOnItsKeptValuesAfterACancel) {
    CImageExportDlg dialog(data, 300, {}, "a");
    // Remembers the number shown at the first opening, so the test does not depend on what the
    // default is.
    QString firstStart;
    const int result = Run(dialog, [&] {
        auto* draw = Item<QCheckBox>(dialog, CImageExportDlg::kDrawPageInfo);
        auto* detail = Item<CLinkButton>(dialog, CImageExportDlg::kDetail);
        QTest::mouseClick(draw, Qt::LeftButton, {}, QPoint(5, draw->height() / 2));
        ASSERT_TRUE(detail->isEnabled());
        // Queues the steps and then clicks the link. It returns only when the detail dialog has
        // closed, so the two openings below run strictly one after the other.
        const auto whenShown = [&](std::function<void(CExportPageDrawInfoDlg&)> body) {
            QTimer::singleShot(0, &dialog, [&dialog, body] {
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return dialog.GetDetailDialog() && dialog.GetDetailDialog()->isVisible(); }));
                body(*dialog.GetDetailDialog());
            });
            QTest::mouseClick(detail, Qt::LeftButton);
        };
        // Changes both the text kind and the number before cancelling, so that either one
        // surviving would be noticed.
        whenShown([&](CExportPageDrawInfoDlg& info) {
            auto* start = Item<QLineEdit>(info, CExportPageDrawInfoDlg::kStart);
            firstStart = start->text();
            Item<QRadioButton>(info, CExportPageDrawInfoDlg::kNumber)->click();
            Type(start, QStringLiteral("5"));
            info.reject();
        });
        whenShown([&](CExportPageDrawInfoDlg& info) {
            auto* start = Item<QLineEdit>(info, CExportPageDrawInfoDlg::kStart);
            EXPECT_TRUE(Item<QRadioButton>(info, CExportPageDrawInfoDlg::kPageName)->isChecked());
            EXPECT_FALSE(Item<QRadioButton>(info, CExportPageDrawInfoDlg::kNumber)->isChecked());
            EXPECT_EQ(start->text(), firstStart);
            // The page name is selected again, and with it the number field is locked again.
            EXPECT_FALSE(start->isEnabled());
            info.accept();
        });
        dialog.SelectType(TypeOf(dialog, "png"));
        dialog.GetNameEdit()->setText(QStringLiteral("out"));
        dialog.OnOK();
    });
    ASSERT_EQ(result, IDOK);
    const CExportPageDrawInfo* info = data.GetExportOption().GetPageDrawInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_textKind, CExportPageDrawInfo::kTextPageName);
    EXPECT_EQ(QString::number(info->m_firstNumber), firstStart);
    // The check box stayed ticked this time, so the draw flag is 1.
    EXPECT_EQ(info->m_draw, 1);
}

TEST_F(ExportDialogTest, EveryLabelsMnemonicReachesItsField) {
    CImageExportDlg dialog(data, 300, {}, "a");
    // The outer braces matter: with round brackets this line would declare a function instead of
    // an object.
    CExportPageDrawInfoDlg detail{CExportPageDrawInfo()};
    // Comparing with an empty list, rather than checking a count, makes a failure print the labels
    // concerned.
    EXPECT_EQ(LabelsWithoutBuddy(dialog), std::vector<std::string>{});
    EXPECT_EQ(LabelsWithoutBuddy(detail), std::vector<std::string>{});
}

TEST_F(ExportDialogTest, TheWorkingFileOrALinkToItIsRefusedButAnotherCaseIsAnotherFile) {
    const std::string working = work + "/a.png";
    // Another name for the same file, so comparing the path text alone would let it through.
    fs::create_symlink(working, work + "/link.png");
    // Needs a file system that tells upper from lower case; elsewhere this would overwrite a.png
    // and be the same file.
    std::ofstream(work + "/A.png") << "y";
    CImageExportDlg dialog(data, 200, working, "a.png");
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        dialog.SelectType(TypeOf(dialog, "png"));
        for (const char* name : {"a.png", "link.png"}) {
            dialog.GetNameEdit()->setText(QString::fromUtf8(name));
            dialog.OnOK();
            // A refused name leaves the dialog open, which lets the loop try the next one in the
            // same run.
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_FALSE(host.boxes.empty());
            EXPECT_EQ(host.boxes.back().text, "作業ファイルへ上書きする事は出来ません。") << name;
            EXPECT_EQ(host.boxes.back().type & MB_ICONMASK, unsigned(MB_ICONERROR));
        }
        // The answer has to be ready before OnOK asks. No keeps the dialog open and the file
        // untouched.
        host.Answer(IDNO);
        dialog.GetNameEdit()->setText(QStringLiteral("A.png"));
        dialog.OnOK();
        // Getting the ordinary overwrite question instead of the refusal shows that A.png is not
        // taken for the working file.
        EXPECT_EQ(host.boxes.back().text, work + "/A.png は既に存在します。\n上書きしますか？");
        EXPECT_TRUE(dialog.isVisible());
    });
}

TEST(ExportCaptureFrameTrim, ShowsWidthAndHeightAndGivesTheRectangleBack) {
    // The edges are turned into sizes for display: 15 - (-5) = 20 wide and 12 - 2 = 10 high.
    CExportCaptureFrameTrimDlg dialog(CRect(-5, 2, 15, 12));
    const auto text = [&](int id) { return qobject_cast<QLineEdit*>(GetDlgItem(&dialog, id))->text(); };
    EXPECT_EQ(text(CExportCaptureFrameTrimDlg::kLeft), QStringLiteral("-5"));
    EXPECT_EQ(text(CExportCaptureFrameTrimDlg::kTop), QStringLiteral("2"));
    EXPECT_EQ(text(CExportCaptureFrameTrimDlg::kWidth), QStringLiteral("20"));
    EXPECT_EQ(text(CExportCaptureFrameTrimDlg::kHeight), QStringLiteral("10"));
    auto* width = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CExportCaptureFrameTrimDlg::kWidth));
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("7"));
    dialog.accept();
    // The left edge stays and the right one follows the new width: -5 + 7 = 2.
    EXPECT_EQ(dialog.GetRect(), CRect(-5, 2, 2, 12));
    // Each caption's letter leads to its own field.
    for (int id : {CExportCaptureFrameTrimDlg::kLeft, CExportCaptureFrameTrimDlg::kTop,
                   CExportCaptureFrameTrimDlg::kWidth, CExportCaptureFrameTrimDlg::kHeight}) {
        int captions = 0;
        // Adds one for each label tied to this field. None would leave the field without a letter,
        // and two would make it ambiguous.
        for (QLabel* label : dialog.findChildren<QLabel*>()) captions += label->buddy() == GetDlgItem(&dialog, id);
        EXPECT_EQ(captions, 1) << id;
    }
}

}  // namespace
