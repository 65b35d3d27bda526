// The type column of the file list: names from the desktop's MIME database in
// Japanese, the program's own types by their own names, and sorting by type
// follows the names, not the extensions.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QTreeView>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "files/CFileObject.h"
#include "files/ui/CFileListCtrl.h"
#include "files/ui/FileTypeNames.h"

namespace {

// The default locale and the name lookup are global to the process, so each test sets them up and
// takes them down again.
class FileTypeNamesTest : public ::testing::Test {
protected:
    // The locale is set first, so that it is already Japanese when the names are installed.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        InstallFileTypeNames();
    }
    // Clears the lookup, without which type names are made from the extension, and sets the C
    // locale rather than whichever one was there before.
    void TearDown() override {
        SetFileTypeNameLookup(nullptr);
        QLocale::setDefault(QLocale::c());
    }
};

// The lookup ignores the case of the extension, as "GIF" and "RUV" show. For an unknown one it
// returns an empty string, and GetFileTypeName then falls back to the extension in capitals.
TEST_F(FileTypeNamesTest, LookupNamesInJapaneseAndLeavesUnknownExtensions) {
    EXPECT_EQ(LookUpFileTypeName("png"), "PNG 画像");
    EXPECT_EQ(LookUpFileTypeName("GIF"), "GIF 画像");
    EXPECT_EQ(LookUpFileTypeName("bmp"), "Windows BMP 画像");
    EXPECT_EQ(LookUpFileTypeName("RUV"), "RUVO2独自形式");
    EXPECT_EQ(LookUpFileTypeName("cgs"), "キャプチャグループ用シーケンスデータファイル");
    EXPECT_EQ(LookUpFileTypeName("zzqx"), "");
    EXPECT_EQ(GetFileTypeName("/d/a.zzqx", false), "ZZQX ファイル");
    EXPECT_EQ(GetFileTypeName("/d/a.png", false), "PNG 画像");
}

TEST_F(FileTypeNamesTest, TheDetailsViewShowsAndSortsByTheNames) {
    TempDir dir;
    RecordingHost host;
    // The names a to e fix the initial order, so the type column starts out in neither type name
    // nor extension order.
    for (const char* name : {"a.png", "b.gif", "c.bmp", "d.ruv", "e.zzqx"}) WriteAllBytes(dir.File(name), {1});
    CFileListCtrl list;
    list.resize(640, 480);
    list.show();
    list.SetExtensionFilter("png,gif,bmp,ruv,zzqx");
    list.SetViewMode(CFileListCtrl::kDetails);
    list.Visit(CItemIDList(dir.Path().string()), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetState() == CFileListCtrl::kFinished; }, 10000));
    ASSERT_EQ(list.GetRowCount(), 5);
    QAbstractItemModel* model = list.GetView()->model();
    // Reads the column from the model in row order, so one comparison checks both names and
    // sorting.
    auto types = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < list.GetRowCount(); ++row)
            shown.push_back(model->data(model->index(row, CFileListCtrl::kColumnType)).toString().toStdString());
        return shown;
    };
    EXPECT_EQ(types(), (std::vector<std::string>{"PNG 画像", "GIF 画像", "Windows BMP 画像", "RUVO2独自形式",
                                                 "ZZQX ファイル"}));

    QHeaderView* header = list.GetDetailsView()->header();
    // Ten pixels inside the section, clear of the edge that resizes it.
    const QPoint typeHeader(header->sectionViewportPosition(CFileListCtrl::kColumnType) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, typeHeader);
    // By the names' bytes: "G", "P", "R", "W", "Z" (not by the extensions).
    EXPECT_EQ(types(), (std::vector<std::string>{"GIF 画像", "PNG 画像", "RUVO2独自形式", "Windows BMP 画像",
                                                 "ZZQX ファイル"}));
}

}  // namespace
