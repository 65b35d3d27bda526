// Qt's own buttons and its file dialog speak Japanese once the translation
// is installed, as at the program's start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/QtTranslation.h"

TEST(QtTranslation, StandardButtonsAndTheFileDialogReadJapanese) {
    // The translation has to be in place before a dialog is built, because the buttons take their
    // texts when they are made. Without it the checks below would read English.
    ASSERT_TRUE(InstallQtTranslation(*qApp)) << "Debian's qt6-translations-l10n is needed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("RUVO2"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("キャンセル")));

    QFileDialog open(nullptr, QStringLiteral("開く"));
    // A native dialog has no Qt child widgets to search, so Qt's own one is asked for before the
    // button box is looked up.
    open.setOption(QFileDialog::DontUseNativeDialog);
    QDialogButtonBox* buttons = open.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->text().startsWith(QStringLiteral("開く")));
    QFileDialog save(nullptr, QStringLiteral("名前を付けて保存"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    // A file dialog starts in open mode. Only the switch to save mode gives its button box the
    // Save button that is read next.
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_TRUE(
        save.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->text().startsWith(QStringLiteral("保存")));
}
