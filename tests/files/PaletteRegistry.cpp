// The palette formats as the main frame registers them: their order, what
// each reads and writes, and the format a path finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CSerializerList.h"
#include "files/ImageSerializers.h"
#include "palette/IPaletteFileReader.h"
#include "palette/IPaletteFileWriter.h"

namespace {

// Registers the palette serializers into an empty list and checks it in two ways: by walking it in
// order against a table, and by looking formats up by path and direction. Description turns both
// kinds of result into text, and a null format, which is what a failed lookup yields, becomes
// "(none)", so misses compare like hits.
std::string Description(const CSerializer* format) {
    std::string description, extensions;
    return format && format->GetFilter(0, description, extensions) ? description : "(none)";
}

TEST(PaletteRegistry, RegistersTheFiveFormatsInOrder) {
    CSerializerList list;
    RegisterPaletteSerializers(list);
    struct Expected {
        const char* description;
        // Bit 1 is expected exactly where the format also implements the reader interface. CPP has
        // 2, so it has no reader, while all five must be writers.
        int caps;
        unsigned saveFeatures;
    } expected[] = {
        {"PAL - RUVO2パレット形式", 3, 1},       {"TXT - テキスト形式（タブ区切り）", 3, 0},
        {"CSV - CSV形式（カンマ区切り）", 3, 0}, {"CPP - RGBQUAD初期化形式（C++向け）", 2, 0},
        {"ACT - Adobe Color Table", 3, 2},
    };
    ASSERT_EQ(list.GetCount(), int(std::size(expected)));
    for (int i = 0; i < list.GetCount(); ++i) {
        CSerializer* format = list.GetAt(i);
        SCOPED_TRACE(expected[i].description);
        EXPECT_EQ(Description(format), expected[i].description);
        EXPECT_EQ(format->GetCaps(), expected[i].caps);
        EXPECT_EQ(dynamic_cast<IPaletteFileReader*>(format) != nullptr, (expected[i].caps & 1) != 0);
        auto* writer = dynamic_cast<IPaletteFileWriter*>(format);
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->GetSaveFeatures(), expected[i].saveFeatures);
    }
    // The upper-case extension has to match too. Below, the same x.cpp misses for reading and hits
    // for writing, because the lookup filters by capability.
    EXPECT_EQ(Description(list.FindByPath("/a/Colours.PAL", CSerializer::kCapsRead)), "PAL - RUVO2パレット形式");
    EXPECT_EQ(Description(list.FindByPath("x.cpp", CSerializer::kCapsRead)), "(none)");
    EXPECT_EQ(Description(list.FindByPath("x.cpp", CSerializer::kCapsWrite)), "CPP - RGBQUAD初期化形式（C++向け）");
    EXPECT_EQ(Description(list.FindByPath("x.act", CSerializer::kCapsWrite)), "ACT - Adobe Color Table");
    EXPECT_EQ(Description(list.FindByPath("x", CSerializer::kCapsRead)), "(none)");
}

}  // namespace
