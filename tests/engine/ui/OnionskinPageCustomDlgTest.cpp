/*
 * Drives the dialog as a user would, with typed keys and mouse clicks, then reads its fields or
 * the settings it hands back. Widgets are looked up by object name, so renaming one in the dialog
 * breaks these tests. Each test shows the dialog and waits until its window is exposed before it
 * sends input.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "NumberFieldRoad.h"
#include "core/ui/CNumericEdit.h"
#include "engine/ui/COnionskinPageCustomDlg.h"

namespace {
// findChild needs both the type and the object name to match and gives null otherwise.
CEditInt* Field(COnionskinPageCustomDlg& dlg, const char* name) { return dlg.findChild<CEditInt*>(name); }

QPushButton* Button(COnionskinPageCustomDlg& dlg, QDialogButtonBox::StandardButton which) {
    return dlg.findChild<QDialogButtonBox*>()->button(which);
}

// Replaces a field's text by typing, as the user does.
void TypeInto(CEditInt* field, const char* text) {
    field->setFocus();
    // With the old text selected the first key replaces it; otherwise the digits would be inserted
    // into what is there.
    field->selectAll();
    QTest::keyClicks(field, text);
}
}  // namespace

TEST(COnionskinPageCustomDlg, StartsFromTheSettingsAndEnablesTheEdgeWithFading) {
    OnionskinSettings settings;
    settings.pageCustomBefore = 4;
    settings.pageCustomAfter = 1;
    settings.pageCustomAlphaFade = false;
    settings.pageCustomAlphaMin = 35;
    COnionskinPageCustomDlg dlg(settings);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("オニオンスキン　ページカスタム設定"));
    EXPECT_EQ(Field(dlg, "before")->m_value, 4);
    EXPECT_EQ(Field(dlg, "after")->m_value, 1);
    EXPECT_EQ(Field(dlg, "edge")->m_value, 35);
    EXPECT_EQ(Button(dlg, QDialogButtonBox::Cancel)->text(), QString::fromUtf8("キャンセル"));
    QCheckBox* fade = dlg.findChild<QCheckBox*>("fade");
    EXPECT_FALSE(fade->isChecked());
    EXPECT_FALSE(Field(dlg, "edge")->isEnabled());
    EXPECT_FALSE(dlg.findChild<QLabel*>("edgeLabel")->isEnabled());
    EXPECT_FALSE(dlg.findChild<QLabel*>("edgeUnit")->isEnabled());
    // One click turns fading on, and the edge field and its unit follow at once, while the dialog
    // is still open.
    QTest::mouseClick(fade, Qt::LeftButton);
    EXPECT_TRUE(Field(dlg, "edge")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QLabel*>("edgeUnit")->isEnabled());
}

TEST(COnionskinPageCustomDlg, OkTakesTheValuesWithinTheirRanges) {
    OnionskinSettings settings;
    settings.alpha = 70;
    COnionskinPageCustomDlg dlg(settings);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    TypeInto(Field(dlg, "before"), "7");
    TypeInto(Field(dlg, "after"), "25");  // at most 10
    // Typed before the click below switches fading off, because a disabled field takes no keys.
    TypeInto(Field(dlg, "edge"), "0");    // at least 1
    QTest::mouseClick(dlg.findChild<QCheckBox*>("fade"), Qt::LeftButton);
    QTest::mouseClick(Button(dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const OnionskinSettings& s = dlg.GetSettings();
    EXPECT_EQ(s.pageCustomBefore, 7);
    EXPECT_EQ(s.pageCustomAfter, 10);    // clamped to the maximum
    EXPECT_EQ(s.pageCustomAlphaMin, 1);  // clamped to the minimum
    EXPECT_FALSE(s.pageCustomAlphaFade);
    EXPECT_EQ(s.alpha, 70);  // not the dialog's
}

TEST(COnionskinPageCustomDlg, CancelKeepsTheSettings) {
    OnionskinSettings settings;
    COnionskinPageCustomDlg dlg(settings);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    TypeInto(Field(dlg, "before"), "9");
    QTest::mouseClick(Button(dlg, QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // 3 is the default in OnionskinSettings, so the typed 9 was dropped.
    EXPECT_EQ(dlg.GetSettings().pageCustomBefore, 3);
}

TEST(COnionskinPageCustomDlg, FieldsAreTheProgramsNumericEdits) {
    OnionskinSettings settings;
    settings.pageCustomBefore = 4;
    settings.pageCustomAfter = 1;
    settings.pageCustomAlphaFade = true;
    settings.pageCustomAlphaMin = 35;
    COnionskinPageCustomDlg dlg(settings);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The digits are full-width, as a Japanese input method can produce them, and must arrive as
    // plain numbers: ６４ as 64. initial is the value the settings above put into the field.
    const struct {
        const char* name;
        const char* typed;
        int value, initial;
    } fields[] = {{"before", "５", 5, 4}, {"after", "８", 8, 1}, {"edge", "６４", 64, 35}};
    for (const auto& f : fields) {
        QWidget* field = dlg.findChild<QWidget*>(f.name);
        ASSERT_NE(field, nullptr) << f.name;
        ExpectProgramsNumericEdit(field, f.typed, f.value, f.initial);
        // The arrows are named after their field with UpDown added, so edge belongs to edgeUpDown.
        ExpectUpDownBeside(field, dlg.findChild<QWidget*>(QString(f.name) + "UpDown"));
    }
    // Fading started switched on here, so this click turns it off.
    QTest::mouseClick(dlg.findChild<QCheckBox*>("fade"), Qt::LeftButton);
    EXPECT_FALSE(dlg.findChild<QWidget*>("edgeUpDown")->isEnabled()) << "the arrows follow the edge field";
}
