// The registered palettes end to end: a palette file added in the entry
// dialog (reached from File > New's palette list) is offered by the new-image
// dialog and gives the new image its colours; the list survives a restart.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "app/CDocTemplate.h"
#include "controls/CDragListBox2.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/CDocInitializeDlg.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CPaletteEntryDlg.h"

namespace {

using apptest::AppFrameTest;

// Drives the real frame with a fresh profile: a colour table goes to disk, the application starts,
// and one File > New command runs through two nested modal dialogs. Handlers for both dialogs are
// set up before the action that opens them, since the command does not return until its dialog
// closes. What the handlers see is kept in locals and checked afterwards, then the new document's
// palette and the stored list are read back.
constexpr int kFileNew = 57600;

// A 256-colour ACT table: red i, green 255 - i, blue i / 2.
std::vector<uint8_t> ActTable() {
    std::vector<uint8_t> bytes;
    // Three bytes per entry in red, green, blue order; entry 200 becomes 200, 55, 100.
    for (int i = 0; i < 256; ++i) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return bytes;
}

class PaletteEntryRoad : public AppFrameTest {};

TEST_F(PaletteEntryRoad, APaletteAddedInTheEntryDialogIsOfferedByFileNewAndGivesItsColours) {
    const std::string act = dir.File("ramp.act");
    WriteAllBytes(act, ActTable());
    Start();
    // Both start at -1, so a handler that never runs fails the checks below instead of passing
    // unnoticed.
    int offeredAt = -1;
    int entryItems = -1;
    OnModal<CDocInitializeDlg>([&](CDocInitializeDlg& dialog) {
        dialog.findChild<QComboBox*>("colorMode")->setCurrentIndex(2);  // 8 bits
        auto* palettes = dialog.findChild<QComboBox*>("palette");
        // Nested handler: it has to be in place before the last combo item is chosen, because that
        // choice opens the entry dialog.
        OnModal<CPaletteEntryDlg>([&](CPaletteEntryDlg& entries) {
            auto* list = static_cast<CDragListBox2*>(GetDlgItem(&entries, CPaletteEntryDlg::kList));
            // Counted before Add is pressed, so it holds the list without the new entry.
            entryItems = list->count();
            QTest::mouseClick(static_cast<QPushButton*>(GetDlgItem(&entries, CPaletteEntryDlg::kAdd)), Qt::LeftButton);
            auto* title = static_cast<QLineEdit*>(GetDlgItem(&entries, CPaletteEntryDlg::kTitle));
            auto* path = static_cast<QLineEdit*>(GetDlgItem(&entries, CPaletteEntryDlg::kPath));
            EXPECT_EQ(title->text(), QStringLiteral("無し"));
            title->selectAll();
            QTest::keyClicks(title, QStringLiteral("Ramp"));
            QTest::keyClicks(path, QString::fromStdString(act));
            EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Ramp"));
            QTest::mouseClick(entries.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        palettes->setCurrentIndex(palettes->count() - 1);  // "カスタマイズ..." opens the entry dialog
        // Looked up once the entry dialog has closed; seven built-in names take 0 to 6, which puts
        // the new one at 7.
        offeredAt = palettes->findText(QStringLiteral("Ramp"));
        palettes->setCurrentIndex(offeredAt);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->SendCommand(kFileNew));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetFrameCount() == 1; }));
    EXPECT_EQ(entryItems, 7) << "a fresh start lists the built-in palettes";
    EXPECT_EQ(offeredAt, 7) << "the added palette follows them";

    const CRuvo2Palette& palette = *frame->GetActiveFrame()->GetDocument().GetData().GetCurrentPalette();
    ASSERT_EQ(palette.GetColorCount(), 256);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* bgr = palette.GetColor(i);
        // The palette keeps blue first, so the file's red byte is found at index 2: entry 200
        // reads 100, 55, 200.
        ASSERT_EQ(bgr[2], i) << i;
        ASSERT_EQ(bgr[1], 255 - i) << i;
        ASSERT_EQ(bgr[0], i / 2) << i;
    }
    EXPECT_EQ(frame->GetPaletteEntries().GetCount(), 8);
    // A second manager loads the list from storage, which shows that OK wrote it and did not just
    // change the frame's copy.
    CPaletteEntryManager stored;
    stored.Load();
    ASSERT_EQ(stored.GetCount(), 8);
    EXPECT_EQ(stored.GetName(7), "Ramp");
    EXPECT_EQ(stored.GetPath(7), act);
}

}  // namespace
