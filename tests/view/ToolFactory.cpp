// Tool commands, the tool factory and the tool choice kept between runs.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "view/CImageToolNone.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolRoupe.h"
#include "view/ImageToolFactory.h"

namespace {

struct CommandCase {
    int command;
    int index;
};

class ToolCommandTest : public ::testing::TestWithParam<CommandCase> {};

// Each pair is checked in both directions, so the two functions have to stay each other's inverse.
// A new tool needs a row here as well as in both conversions.
TEST_P(ToolCommandTest, MapsBothWays) {
    EXPECT_EQ(ToolIndexFromCommand(GetParam().command), GetParam().index);
    EXPECT_EQ(CommandFromToolIndex(GetParam().index), GetParam().command);
}

// The commands do not run in index order: 32889 is tool 2 while 32886 is tool 3. The index
// therefore can't be had by subtracting a base. Index 26 has no row, as the table steps from 25 to
// 27.
INSTANTIATE_TEST_SUITE_P(Table, ToolCommandTest,
                         ::testing::Values(CommandCase{32883, 0}, CommandCase{32884, 1}, CommandCase{32889, 2},
                                           CommandCase{32886, 3}, CommandCase{32890, 4}, CommandCase{32891, 5},
                                           CommandCase{32892, 6}, CommandCase{32893, 7}, CommandCase{32887, 8},
                                           CommandCase{32888, 9}, CommandCase{32894, 10}, CommandCase{32895, 11},
                                           CommandCase{32896, 12}, CommandCase{32897, 13}, CommandCase{32898, 14},
                                           CommandCase{32899, 15}, CommandCase{32900, 16}, CommandCase{32901, 17},
                                           CommandCase{32902, 18}, CommandCase{32903, 19}, CommandCase{32904, 20},
                                           CommandCase{32905, 21}, CommandCase{32949, 22}, CommandCase{33231, 23},
                                           CommandCase{33800, 24}, CommandCase{33925, 25}, CommandCase{34116, 27}));

TEST(ToolFactory, OtherCommandsAreNoTool) {
    // Most of these sit right beside a mapped command: 32882 is just below the first, 32885 lies
    // in the gap between 32884 and 32886, and 33232 and 34117 follow 33231 and 34116. A range
    // check in place of an exact match would let some of them through.
    for (int command : {0, 32885, 32882, 33232, -1, 34117}) EXPECT_EQ(ToolIndexFromCommand(command), kToolNone);
    EXPECT_EQ(CommandFromToolIndex(kToolNone), 0);
    EXPECT_EQ(CommandFromToolIndex(28), 0);
}

TEST(ToolFactory, TemporaryFlagOnlyForTheTemporaryTools) {
    // The range runs one past the known indices at both ends, so indices without a tool are
    // covered too.
    for (int index = -1; index <= 28; ++index) {
        bool temporary = false;
        CreateImageTool(index, temporary);
        EXPECT_EQ(temporary, index >= 22 && index <= 25) << index;
        // Left untouched for the others.
        temporary = true;
        // Starting from true shows that the factory may set the flag but not clear it. A caller
        // that reuses one variable has to reset it to false before each call.
        CreateImageTool(index, temporary);
        EXPECT_TRUE(temporary) << index;
    }
}

TEST(ToolFactory, BuildsPrototypesWithoutView) {
    bool temporary = false;
    for (int index : {kToolRoupe, kToolPalm, kToolDrawFreeCurve, kToolDrawLine}) {
        std::unique_ptr<CImageTool> tool = CreateImageTool(index, temporary);
        ASSERT_TRUE(tool) << index;
        EXPECT_EQ(tool->GetToolIndex(), index);
        // A prototype belongs to no view, so code in a tool has to cope with a null view and null
        // data until CloneForView binds a copy.
        EXPECT_EQ(tool->GetView(), nullptr);
        EXPECT_EQ(tool->GetData(), nullptr);
    }
    // The class for "no tool" exists and reports kToolNone, yet the factory returns null for that
    // index instead of building it.
    EXPECT_FALSE(CreateImageTool(kToolNone, temporary));
    EXPECT_FALSE(CreateImageTool(28, temporary));
    EXPECT_FALSE(CreateImageTool(-1, temporary));
    EXPECT_EQ(CImageToolNone().GetToolIndex(), kToolNone);
}

// Command registration asks without making tools, whose destructors store
// their settings: the answer must be the factory's own.
TEST(ToolFactory, HasImageToolAnswersWhatCreateImageToolMakes) {
    // Runs before and after a registration, because both functions have to follow the registered
    // makers and not just a fixed list.
    const auto agree = [] {
        for (int index = -1; index <= 28; ++index) {
            bool temporary = false;
            EXPECT_EQ(HasImageTool(index), CreateImageTool(index, temporary) != nullptr) << index;
        }
    };
    agree();
    EXPECT_FALSE(HasImageTool(kToolCaptureFrame));
    // The inner conversion gives the lambda the base pointer as its return type. Which tool it
    // makes is irrelevant here, since only a non-null result counts.
    RegisterImageTool(kToolCaptureFrame, [] { return std::unique_ptr<CImageTool>(std::make_unique<CImageToolNone>()); });
    EXPECT_TRUE(HasImageTool(kToolCaptureFrame));
    agree();
    // The registration would outlive this test, so a null maker takes it away again for the tests
    // that follow.
    RegisterImageTool(kToolCaptureFrame, nullptr);
    EXPECT_FALSE(HasImageTool(kToolCaptureFrame));
}

class ToolChoiceTest : public ViewTest {
protected:
    // Call this before the registry is made, since the saved choice is read by the time a new
    // registry can be asked for its prototype.
    void Store(const std::string& text) {
        WriteAllBytes(dir.File("ini/ImageTool/ImageTool.ini"), std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(ToolChoiceTest, SavedToolComesBackForTheFirstView) {
    Store("[General]\nSaveTool=1\nToolID=1\n");
    HarnessView& v = Open();
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolPalm);
    EXPECT_EQ(manager->GetPrototype()->GetToolIndex(), kToolPalm);
    // The first view takes the parked tool over, so nothing stays parked while a view is open.
    EXPECT_EQ(manager->GetParkedPrototype(), nullptr);
}

TEST_F(ToolChoiceTest, WithoutSaveToolTheLoupeComes) {
    Store("[General]\nSaveTool=0\nToolID=1\n");
    EXPECT_EQ(Open().Tool().GetToolIndex(), kToolRoupe);
}

TEST_F(ToolChoiceTest, AnUnbuildableOrTemporaryToolLeavesTheLoupe) {
    // 23 is one of the temporary tools 22 to 25, 26 has no row in the command table, 99 and -4 are
    // out of range, and x is no number.
    for (const char* id : {"23", "26", "99", "-4", "x"}) {
        Store(std::string("[General]\nSaveTool=1\nToolID=") + id + "\n");
        CRuvo2ViewManager registry(shell);
        ASSERT_TRUE(registry.GetParkedPrototype()) << id;
        EXPECT_EQ(registry.GetParkedPrototype()->GetToolIndex(), kToolRoupe) << id;
    }
}

TEST_F(ToolChoiceTest, ShutDownWritesTheParkedTool) {
    StartRegistry();
    manager->SetSaveTool(true);
    HarnessView& v = Open();
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolPalm);
    views.clear();  // the last view parks the hand tool
    // The choice reaches the file when the registry is destroyed, so the file is opened only after
    // this.
    manager.reset();
    const CIniFile ini("ImageTool\\ImageTool.ini");
    EXPECT_TRUE(ini.GetBool({}, "SaveTool", false));
    EXPECT_EQ(ini.GetInt({}, "ToolID", -1), kToolPalm);
    // And the next run starts with it.
    StartRegistry();
    EXPECT_EQ(Open().Tool().GetToolIndex(), kToolPalm);
}

TEST_F(ToolChoiceTest, ToolSettingsRoundTripAndRepairZeroUnits) {
    Store("[General]\nEditUnitCX=0\nEditUnitCY=-3\nEditUnit2CX=5\nWheelMode=3\nMClickMode=2\nUseEditUnit=1\n");
    ExchangeImageToolSettings(false);
    const ImageToolSettings& s = GetImageToolSettings();
    // Zero and negative units both become 1. The second unit has only its CX stored, so CY keeps
    // its default of 8.
    EXPECT_EQ(s.editUnit, CSize(1, 1));
    EXPECT_EQ(s.editUnit2, CSize(5, 8));
    EXPECT_EQ(s.wheelMode, 3);
    EXPECT_EQ(s.middleClickMode, 2);
    EXPECT_TRUE(s.useEditUnit);
    EXPECT_TRUE(s.noDrawToHiddenLayer);  // missing keys keep their defaults
    GetImageToolSettings().dragLength = 7;
    GetImageToolSettings().wheelMode = 0;
    ExchangeImageToolSettings(true);
    // Back to the defaults first, so that the 7 found below can only have come from the file.
    GetImageToolSettings() = ImageToolSettings();
    ExchangeImageToolSettings(false);
    EXPECT_EQ(GetImageToolSettings().dragLength, 7);
    // Read-only keys are not written back.
    EXPECT_EQ(GetImageToolSettings().wheelMode, 3);
}

}  // namespace
