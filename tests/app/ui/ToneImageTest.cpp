// Reading the tone image: the built-in one, and a configured file that is
// missing, true-colour or of another size, each refused with its message
// and the built-in patterns kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "app/ToneImage.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "files/CSerializerImagePng.h"
#include "view/CImageTone.h"

namespace {

class ToneImageTest : public apptest::AppTest {
protected:
    // A fresh root folder holds no configured tone image, so LoadToneImage falls back on the
    // built-in one. The root is static and would carry over into later tests, hence the reset in
    // TearDown.
    void SetUp() override {
        std::filesystem::create_directories(dir.File("ini"));
        CIniFile::SetRootFolder(dir.File("ini"));
    }
    void TearDown() override { CIniFile::SetRootFolder({}); }
    std::string WritePng(const std::string& name, int width, int height, int depth) {
        CRuvo2Data data;
        // Depths up to 8 get a palette of 256 colours; a depth of 24 gets none.
        data.Create(width, height, depth, depth <= 8 ? 256 : 0, 0, true);
        const std::string path = dir.File(name);
        EXPECT_TRUE(CSerializerImagePng().Write(path, data));
        return path;
    }
};

TEST_F(ToneImageTest, BuiltInImageStartsAtAToneThatLetsEverythingThrough) {
    CImageTone tone;
    ASSERT_TRUE(LoadToneImage(tone));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(tone.GetCurrentTone(), 15);
    EXPECT_TRUE(tone.LetsEveryPixelThrough());
    EXPECT_EQ(tone.GetPatternKind(0), IScreenTone::kKindMixed);
}

TEST_F(ToneImageTest, BadFilesAreRefusedAndTheBuiltInImageIsUsed) {
    // Each bad file is wrong in one way only: the first has the right size but 24 bits, the second
    // the right depth but 127 rows in place of 128. So each message can be tied to its cause.
    const std::string trueColour = WritePng("rgb.png", 256, 128, 24);
    const std::string wrongSize = WritePng("small.png", 256, 127, 8);
    const std::string good = WritePng("good.png", 256, 128, 8);
    CImageTone tone;
    EXPECT_FALSE(LoadToneImageFile(tone, trueColour));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "トーンイメージの読み込みに失敗しました。\n\n" + trueColour);
    EXPECT_FALSE(LoadToneImageFile(tone, wrongSize));
    EXPECT_EQ(host.boxes.back().text, "トーンイメージのファイルサイズが異なります。\n\n" + wrongSize);
    const size_t boxes = host.boxes.size();
    ASSERT_TRUE(LoadToneImageFile(tone, good));
    EXPECT_EQ(host.boxes.size(), boxes);

    host.boxes.clear();
    CImageTone::WriteToneImagePath(trueColour);
    // Loading succeeds although the configured file is refused, as the built-in image takes its
    // place. Two boxes come up: the refusal of the file, then the hint to check the setting.
    ASSERT_TRUE(LoadToneImage(tone));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, "環境設定にて、「トーンとして使用する画像」の設定を確認してください。");
    EXPECT_EQ(tone.GetPatternKind(0), IScreenTone::kKindMixed);
}

}  // namespace
