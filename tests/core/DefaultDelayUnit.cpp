// The default delay unit is read from "Frame.ini" once per process, so this
// file holds one test that sees the first read.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/DelayUnit.h"

TEST(DefaultDelayUnit, ReadOnceClampedThenWrittenBack) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.Path().string());
    const CIniFile ini("Frame.ini");
    ASSERT_TRUE(ini.WriteInt("General", "DelayUnitDef", 9));

    EXPECT_EQ(GetDefaultDelayUnit(), 7);
    ASSERT_TRUE(ini.WriteInt("General", "DelayUnitDef", 2));
    EXPECT_EQ(GetDefaultDelayUnit(), 7);  // cached

    SetDefaultDelayUnit(4);
    EXPECT_EQ(GetDefaultDelayUnit(), 4);
    EXPECT_EQ(ini.GetInt("General", "DelayUnitDef", -1), 4);

    SetDefaultDelayUnit(-3);
    EXPECT_EQ(GetDefaultDelayUnit(), 0);
    EXPECT_EQ(ini.GetInt("General", "DelayUnitDef", -1), 0);
    CIniFile::SetRootFolder({});
}
