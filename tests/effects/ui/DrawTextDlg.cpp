// The text drawing dialog with its pages and presets on a fresh settings
// folder, and the text tool's shared state it hands its result to.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "../../view/ViewHarness.h"
#include "CommandImagesGuard.h"
#include "core/ui/CPresetComboBox.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CChooseColorFromDesktopDlg.h"
#include "controls/ColorPickers.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/IResourceProvider.h"
#include "core/ui/CQtResourceProvider.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "effects/CDrawTextShareInfo.h"
#include "effects/ITextRasterizer.h"
#include "effects/RenderGradation.h"
#include "effects/ui/CDrawTextDlg.h"
#include "effects/ui/CQtTextRasterizer.h"
#include "engine/CDibSection.h"

namespace {

class FakeTimer : public IGradationRefreshTimer {
public:
    void Start(int ms) override { active = true, delay = ms; }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    bool active = false;
    int delay = 0;
};

const std::string kSys = "Preset\\___SECST___SYS___SECED___ ";

class DrawTextDlgTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "ini" / "Dialog");
        previousResources = SetResourceProvider(&resources);
        previousRasterizer = SetTextRasterizer(&rasterizer);
    }
    void TearDown() override {
        dialog.reset();
        SetTextRasterizer(previousRasterizer);
        SetResourceProvider(previousResources);
        ViewTest::TearDown();
    }
    CDrawTextDlg& OpenDialog(const CTextRendererStyle& style = CTextRendererStyle()) {
        dialog = std::make_unique<CDrawTextDlg>(style, "", CUnicodeString(u"abc"));
        auto fake = std::make_unique<FakeTimer>();
        timer = fake.get();
        dialog->SetPreviewTimer(std::move(fake));
        dialog->show();
        return *dialog;
    }
    void ChoosePreset(const QString& name) {
        CPresetComboBox& combo = dialog->Presets();
        const int row = combo.findText(name);
        ASSERT_GE(row, 0) << name.toStdString();
        combo.setCurrentIndex(row);
        emit combo.activated(row);
    }
    CIniFile Ini() const { return CIniFile(CDrawTextDlg::kIniName); }

    CQtResourceProvider resources{QString::fromStdString(SourceResourcesDir())};
    IResourceProvider* previousResources = nullptr;
    CQtTextRasterizer rasterizer;
    ITextRasterizer* previousRasterizer = nullptr;
    std::unique_ptr<CDrawTextDlg> dialog;
    FakeTimer* timer = nullptr;
};

TEST_F(DrawTextDlgTest, FreshFolderGetsTheEightBuiltInPresets) {
    OpenDialog();
    EXPECT_EQ(ReadAllBytes(Ini().GetPath()), ReadAllBytes(SourceResourcesDir() + "/INI/398"));
    const char* names[] = {"[SYS] デフォルト", "[SYS] ネオン", "[SYS] 縁 + 影", "[SYS] 縁のみ",
                           "[SYS] 赤字",       "[SYS] 窓",     "[SYS] 鉄 - 青", "[SYS] 虹"};
    EXPECT_EQ(Ini().GetInt("PresetList", "Count", 0), 8);
    for (int i = 0; i < 8; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "Data%03d", i);
        EXPECT_EQ(Ini().GetString("PresetList", key), names[i]);
        EXPECT_GE(dialog->Presets().findText(names[i]), 0) << names[i];
    }
}

TEST_F(DrawTextDlgTest, PresetsLoadOverTheDefaults) {
    CDrawTextDlg& dlg = OpenDialog();
    ASSERT_EQ(dlg.GetStyle().antialias, 1);
    ChoosePreset("[SYS] デフォルト");
    EXPECT_EQ(dlg.GetStyle().antialias, 0);
    EXPECT_EQ(static_cast<QComboBox*>(GetDlgItem(&dlg.Page(0), 1159))->currentText(), "無し");
    EXPECT_EQ(dlg.GetStyle().colorMode, 2);

    ChoosePreset("[SYS] 虹");
    ASSERT_NE(dlg.GetStyle().gradation, nullptr);
    EXPECT_EQ(dlg.GetStyle().gradation->GetRgbGradation().GetStopCount(), 7);
    EXPECT_EQ(dlg.GetStyle().height, 45);
    EXPECT_EQ(static_cast<CEditInt*>(GetDlgItem(&dlg.Page(0), 1004))->m_value, 45);
}

TEST_F(DrawTextDlgTest, DeletingAPresetRemovesItsGradationSection) {
    CDrawTextDlg& dlg = OpenDialog();
    ASSERT_FALSE(Ini().GetString(kSys + "虹\\Text\\Grad", "GradData").empty());
    dlg.Presets().setEditText("[SYS] 虹");
    QTest::mouseClick(GetDlgItem(&dlg, 1064), Qt::LeftButton);
    EXPECT_EQ(dlg.Presets().findText("[SYS] 虹"), -1);
    EXPECT_TRUE(Ini().GetString(kSys + "虹\\Text\\Grad", "GradData").empty());
    EXPECT_TRUE(Ini().GetString(kSys + "虹\\Text", "FontName").empty());
    EXPECT_EQ(Ini().GetInt("PresetList", "Count", 0), 7);

    // Saved under a new name, the style comes back from the file.
    dlg.GetStyle().height = 77;
    dlg.Presets().setEditText("mine");
    QTest::mouseClick(GetDlgItem(&dlg, 1063), Qt::LeftButton);
    dlg.GetStyle().height = 10;
    ChoosePreset("mine");
    EXPECT_EQ(dlg.GetStyle().height, 77);
}

TEST_F(DrawTextDlgTest, WithoutAutomaticPreviewOnlyTheButtonRenders) {
    Ini().WriteBool("General", "AutoPreview", false);
    CDrawTextDlg& dlg = OpenDialog();
    const int renders = dlg.PreviewRenders();
    QTest::keyClicks(&dlg.TextEdit(), "xyz");
    EXPECT_EQ(dlg.PreviewRenders(), renders);
    EXPECT_FALSE(timer->active);
    QTest::mouseClick(GetDlgItem(&dlg, 1119), Qt::LeftButton);
    EXPECT_EQ(dlg.PreviewRenders(), renders + 1);
    ASSERT_NE(dlg.Renderer(), nullptr);
    EXPECT_GT(dlg.Renderer()->GetSize().cx, 0);
}

TEST_F(DrawTextDlgTest, TenKeystrokesRenderOnce) {
    CDrawTextDlg& dlg = OpenDialog();
    const int renders = dlg.PreviewRenders();
    QTest::keyClicks(&dlg.TextEdit(), "0123456789");
    EXPECT_EQ(dlg.PreviewRenders(), renders);
    EXPECT_TRUE(timer->active);
    EXPECT_EQ(timer->delay, 300);
    dlg.OnPreviewTimer();
    EXPECT_EQ(dlg.PreviewRenders(), renders + 1);
    EXPECT_FALSE(timer->active);

    // A preview draws the text on the chequered background.
    CDibSection& preview = dlg.Preview().Section();
    bool dark = false;
    for (int y = 0; y < preview.GetHeight() && !dark; ++y)
        for (int x = 0; x < preview.GetWidth() && !dark; ++x) dark = preview.GetRow(y)[3 * x] < 100;
    EXPECT_TRUE(dark);
}

TEST_F(DrawTextDlgTest, SameOffsetsFollowX) {
    CDrawTextDlg& dlg = OpenDialog();
    dlg.SelectPage(3);
    QWidget& shadow = dlg.Page(3);
    QTest::mouseClick(GetDlgItem(&shadow, 1060), Qt::LeftButton, {}, QPoint(6, 8));
    ASSERT_TRUE(dlg.GetStyle().shadowEnable);
    QTest::mouseClick(GetDlgItem(&shadow, 1153), Qt::LeftButton, {}, QPoint(6, 8));
    auto* x = static_cast<CEditInt*>(GetDlgItem(&shadow, 1135));
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "5");
    EXPECT_EQ(dlg.GetStyle().shadowOffset.x, 5);
    EXPECT_EQ(dlg.GetStyle().shadowOffset.y, 5);
    EXPECT_EQ(static_cast<CEditInt*>(GetDlgItem(&shadow, 1136))->m_value, 5);
    QTest::mouseClick(GetDlgItem(&dlg, 2), Qt::LeftButton);
    EXPECT_TRUE(Ini().GetBool("General", "ShadowSameXYOffset", false));
    EXPECT_EQ(Ini().GetInt("General", "Tab", 0), 3);
}

TEST_F(DrawTextDlgTest, EnterOnAPageIsOk) {
    CDrawTextDlg& dlg = OpenDialog();
    auto* height = static_cast<CEditInt*>(GetDlgItem(&dlg.Page(0), 1004));
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, "24");
    QTest::keyClick(height, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetStyle().height, 24);
    EXPECT_EQ(dlg.GetTextW().Str(), u"abc");
}

TEST_F(DrawTextDlgTest, StoredPageIsClampedToTheFivePages) {
    for (auto [stored, expected] : {std::pair{9, 4}, std::pair{-3, 0}, std::pair{2, 2}}) {
        Ini().WriteInt("General", "Tab", stored);
        EXPECT_EQ(OpenDialog().Tabs().currentIndex(), expected) << stored;
        dialog.reset();
    }
}

TEST_F(DrawTextDlgTest, OkHandsStyleAndTextToTheSharedStateWhichKeepsThem) {
    {
        CDrawTextShareInfo info;
        EXPECT_EQ(info.text, "あいうえお");
        CDrawTextDlg dlg(info.style, info.text, info.textW);
        dlg.show();
        dlg.TextEdit().selectAll();
        QTest::keyClicks(&dlg.TextEdit(), "Hi");
        dlg.GetStyle().height = 40;
        QTest::mouseClick(GetDlgItem(&dlg, 1), Qt::LeftButton);
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(dlg.GetText().empty());
        info.style = dlg.GetStyle();
        info.textW = dlg.GetTextW();
        info.text = dlg.GetText();
        info.Render();
        EXPECT_TRUE(info.IsRendered());
        EXPECT_FALSE(info.IsTextEmpty());
        EXPECT_FALSE(info.GetOutline().IsEmpty());
        info.ClearRendering();
        EXPECT_TRUE(info.IsTextEmpty());
    }
    CDrawTextShareInfo again;
    EXPECT_EQ(again.textW.Str(), u"Hi");
    EXPECT_EQ(again.style.height, 40);
}

TEST(FillCheckerboard, SixteenPixelSquares) {
    CDibSection dib;
    ASSERT_TRUE(dib.CreateEx(40, 40, 24, 0));
    FillCheckerboard(dib, false);
    auto red = [&](int x, int y) { return dib.GetRow(y)[3 * x + 2]; };
    auto blue = [&](int x, int y) { return dib.GetRow(y)[3 * x]; };
    EXPECT_EQ(red(0, 0), 255);
    EXPECT_EQ(red(15, 15), 255);
    EXPECT_EQ(red(16, 0), 240);
    EXPECT_EQ(blue(16, 0), 235);
    EXPECT_EQ(red(0, 16), 240);
    EXPECT_EQ(red(16, 16), 255);
    FillCheckerboard(dib, true);
    EXPECT_EQ(red(0, 0), 0);
    EXPECT_EQ(red(16, 0), 15);
    EXPECT_EQ(blue(16, 0), 20);
}

}  // namespace

TEST_F(DrawTextDlgTest, ShadowPagesWindowButtonIsHiddenAndDoesNothing) {
    CDrawTextDlg& dlg = OpenDialog();
    dlg.SelectPage(3);
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(&dlg.Page(3), 1077));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisibleTo(&dlg.Page(3)));
    const CTextRendererStyle before = dlg.GetStyle();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* picker = qobject_cast<CChooseColorFromDesktopDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            picker->reject();
        }
    });
    button->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(dlg.GetStyle().shadowColor.red, before.shadowColor.red);
    EXPECT_EQ(dlg.GetStyle().shadowEnable, before.shadowEnable);
}

namespace {

struct OfferedPickers : IColorPickers {
    bool IsAvailable() const override { return true; }
    bool PickFromImage(QWidget*, const ColorPickRequest&, PickedColor& picked) override {
        picked.color.red = 201;
        return true;
    }
    bool PickFromPalette(QWidget*, const ColorPickRequest&, PickedColor& picked) override {
        picked.color = CRgb{4, 5, 6};
        return true;
    }
};

}  // namespace

TEST_F(DrawTextDlgTest, SurfacePageShowsOnlyTheControlsOfTheColourMode) {
    OfferedPickers pickers;
    SetColorPickers(&pickers);
    CTextRendererStyle style;
    style.colorMode = CTextRendererStyle::kGradation;
    style.gradation = std::make_unique<CImageGradationData>();
    CDrawTextDlg& dlg = OpenDialog(style);
    dlg.SelectPage(1);
    QWidget& surface = dlg.Page(1);
    QLabel* caption = nullptr;
    for (QLabel* label : surface.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("色 :")) caption = label;
    ASSERT_NE(caption, nullptr);
    auto* mode = static_cast<QComboBox*>(GetDlgItem(&surface, 1062));
    const struct {
        int key;
        int mode;
        bool singleColour, gradation;
    } steps[] = {{0, 1, false, true}, {Qt::Key_Down, 2, false, false}, {Qt::Key_Home, 0, true, false}};
    for (const auto& step : steps) {
        if (step.key) QTest::keyClick(mode, Qt::Key(step.key));
        ASSERT_EQ(dlg.GetStyle().colorMode, step.mode);
        for (int id : {1074, 1075, 1076, 1155})
            EXPECT_EQ(GetDlgItem(&surface, id)->isVisibleTo(&surface), step.singleColour) << step.mode << " " << id;
        EXPECT_EQ(caption->isVisibleTo(&surface), step.singleColour) << step.mode;
        EXPECT_EQ(GetDlgItem(&surface, 1157)->isVisibleTo(&surface), step.gradation) << step.mode;
    }
    QTest::mouseClick(GetDlgItem(&surface, 1075), Qt::LeftButton);
    EXPECT_EQ(dlg.GetStyle().simpleColor.red, 201) << "shown again, the picker works";
    SetColorPickers(nullptr);
}

namespace {

// A left-to-right gradation of two colours of its own.
std::unique_ptr<CImageGradationData> TwoColourGradation(const CRgb& from, const CRgb& to) {
    auto gradation = std::make_unique<CImageGradationData>();
    gradation->Kind = CImageGradationData::kLinear;
    gradation->UseColorMode = CImageGradationData::kCustomRgb;
    gradation->AngleLineShape = 0;
    CRgbGradationData& stops = gradation->GetRgbGradation();
    stops.Clear();
    stops.AddStop(0, from);
    stops.AddStop(100, to);
    return gradation;
}

// What the swatch should show: the gradation over its whole area.
QImage Rendered(const CImageGradationData& gradation, QSize size) {
    CDibSection strip;
    EXPECT_TRUE(RenderGradation(nullptr, strip, CSize(size.width(), size.height()), gradation, nullptr, false,
                                CPoint(0, 0)));
    return DibSectionToImage(strip).convertToFormat(QImage::Format_RGB32);
}

// The first pixel where the two differ, or nothing.
std::string FirstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size())
        return "size " + std::to_string(shown.width()) + "x" + std::to_string(shown.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return QString::asprintf("(%d, %d): %08x for %08x", x, y, shown.pixel(x, y), expected.pixel(x, y))
                    .toStdString();
    return {};
}

}  // namespace

TEST_F(DrawTextDlgTest, TheGradationSwatchShowsTheGradationSet) {
    CTextRendererStyle style;
    style.colorMode = CTextRendererStyle::kGradation;
    style.gradation = TwoColourGradation(CRgb{0, 0, 255}, CRgb{255, 0, 0});
    CDrawTextDlg& dlg = OpenDialog(style);
    dlg.SelectPage(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QWidget* swatch = static_cast<CDrawTextDlgTextColor&>(dlg.Page(1)).GradationPreview();
    ASSERT_TRUE(swatch && swatch->isVisible());
    const auto shown = [&] { return swatch->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage expected = Rendered(*dlg.GetStyle().gradation, swatch->size());
    ASSERT_NE(expected.pixel(0, 0), expected.pixel(expected.width() - 1, 0)) << "a gradation, not one colour";
    EXPECT_EQ(FirstDifference(shown(), expected), "") << "at first";

    // The gradation dialog's OK hands over another one.
    *dlg.GetStyle().gradation = *TwoColourGradation(CRgb{0, 255, 0}, CRgb{255, 255, 0});
    bool accepted = false;
    QTimer::singleShot(0, [&] {
        if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            accepted = true;
            editor->accept();
        }
    });
    QTest::mouseClick(static_cast<QAbstractButton*>(GetDlgItem(&dlg.Page(1), 1157)), Qt::LeftButton);
    ASSERT_TRUE(accepted);
    expected = Rendered(*dlg.GetStyle().gradation, swatch->size());
    EXPECT_EQ(qGreen(expected.pixel(0, 0)), 255);
    EXPECT_EQ(FirstDifference(shown(), expected), "") << "after the gradation dialog's OK";
}

TEST_F(DrawTextDlgTest, FlatButtonsShowTheirIconsAndKeepTheirTips) {
    OfferedPickers pickers;
    SetColorPickers(&pickers);
    CommandImagesGuard images;
    CDrawTextDlg& dlg = OpenDialog();
    const struct {
        QWidget* owner;
        int id, image;
    } buttons[] = {{&dlg, 1063, 2},           {&dlg, 1064, 50},          {&dlg.Page(0), 1087, 263},
                   {&dlg.Page(0), 1090, 266}, {&dlg.Page(0), 1143, 260}, {&dlg.Page(0), 1086, 262},
                   {&dlg.Page(0), 1094, 269}, {&dlg.Page(1), 1074, 9},   {&dlg.Page(1), 1075, 36},
                   {&dlg.Page(1), 1076, 37},  {&dlg.Page(2), 1074, 9},   {&dlg.Page(3), 1076, 37}};
    for (const auto& b : buttons) {
        auto* button = qobject_cast<CButtonFlat*>(GetDlgItem(b.owner, b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->GetImageIndex(), b.image) << b.id;
        EXPECT_FALSE(button->toolTip().isEmpty()) << b.id;
    }
    SetColorPickers(nullptr);
}

TEST_F(DrawTextDlgTest, EveryNumberFieldHasItsUpDownAndSlider) {
    CTextRendererStyle start;
    start.height = 20, start.width = 10, start.lineSpace = 0, start.charSpace = 0, start.alpha = 50;
    start.borderEnable = true, start.borderSize = 3, start.borderAlpha = 50;
    start.shadowEnable = true, start.shadowBlur = 2, start.shadowOffset = CPoint(0, 0), start.shadowAlpha = 50;
    CDrawTextDlg& dlg = OpenDialog(start);
    using Get = int (*)(const CTextRendererStyle&);
    const struct {
        int page, edit, upDown, slider, sliderMin, sliderMax;
        bool zeroTick;
        Get get;
    } fields[] = {
        {0, 1004, 1005, 1141, 1, 128, false, [](const CTextRendererStyle& s) { return s.height; }},
        {0, 1002, 1003, 1137, 0, 128, false, [](const CTextRendererStyle& s) { return s.width; }},
        {0, 1006, 1007, 1138, -32, 32, true, [](const CTextRendererStyle& s) { return s.lineSpace; }},
        {0, 1008, 1009, 1139, -32, 32, true, [](const CTextRendererStyle& s) { return s.charSpace; }},
        {1, 1046, 1132, 1142, 0, 100, false, [](const CTextRendererStyle& s) { return int(s.alpha); }},
        {2, 1160, 1161, 1162, 1, 32, false, [](const CTextRendererStyle& s) { return s.borderSize; }},
        {2, 1046, 1132, 1142, 0, 100, false, [](const CTextRendererStyle& s) { return int(s.borderAlpha); }},
        {3, 1134, 1040, 1138, 0, 20, false, [](const CTextRendererStyle& s) { return s.shadowBlur; }},
        {3, 1135, 1041, 1154, -32, 32, true, [](const CTextRendererStyle& s) { return int(s.shadowOffset.x); }},
        {3, 1136, 1042, 1139, -32, 32, true, [](const CTextRendererStyle& s) { return int(s.shadowOffset.y); }},
        {3, 1046, 1132, 1142, 0, 100, false, [](const CTextRendererStyle& s) { return int(s.shadowAlpha); }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(testing::Message() << "page " << f.page << " field " << f.edit);
        dlg.SelectPage(f.page);
        QWidget& page = dlg.Page(f.page);
        auto* edit = static_cast<CEditInt*>(GetDlgItem(&page, f.edit));
        QWidget* upDown = GetDlgItem(&page, f.upDown);
        auto* slider = qobject_cast<QSlider*>(GetDlgItem(&page, f.slider));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(upDown, nullptr);
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(upDown->isVisible());
        const QRect field = edit->geometry(), arrows = upDown->geometry();
        EXPECT_GE(arrows.left(), field.right()) << "the arrows sit beside the field, not over it";
        EXPECT_EQ(arrows.center().y(), field.center().y());
        EXPECT_EQ(slider->minimum(), f.sliderMin);
        EXPECT_EQ(slider->maximum(), f.sliderMax);
        EXPECT_EQ(slider->tickPosition() != QSlider::NoTicks, f.zeroTick);

        const int value = f.get(dlg.GetStyle());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_EQ(f.get(dlg.GetStyle()), value + 1);
        EXPECT_EQ(edit->text(), QString::number(value + 1));
        EXPECT_EQ(slider->value(), value + 1);
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Down);
        EXPECT_EQ(f.get(dlg.GetStyle()), value - 1);
        QToolButton* up = nullptr;
        for (auto* button : upDown->findChildren<QToolButton*>())
            if (button->arrowType() == Qt::UpArrow) up = button;
        ASSERT_NE(up, nullptr);
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        EXPECT_EQ(f.get(dlg.GetStyle()), value + 1);
        QTest::mouseDClick(edit, Qt::RightButton);
        EXPECT_EQ(f.get(dlg.GetStyle()), value) << "a right double-click brings back the opening value";
    }
}
