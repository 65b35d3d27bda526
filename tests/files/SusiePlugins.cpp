/*
 * Drives the Susie plug-in format with a scripted plug-in, so no real plug-in is needed. The
 * fixture hands the plug-in to the manager, which indexes its file types; the format takes filters
 * and extension matches from that index and gets pictures as two memory blocks, a bitmap header
 * and the pixel bits. The tests change the script between reads to cover missing types, short
 * blocks and failure codes. The index must be rebuilt after each change to the listed types.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "files/CSerializerImageSPI.h"
#include "files/CSusiePluginManager.h"

namespace {

// An 8-bit 2 x 1 bitmap: header, two palette entries, one padded row.
std::vector<uint8_t> InfoBlock(uint32_t width) {
    // A 40-byte header followed by two palette entries of four bytes each.
    std::vector<uint8_t> info(40 + 8, 0);
    const auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&info[at], &v, 4); };
    put32(0, 40);
    put32(4, width);
    put32(8, 1);
    info[12] = 1;
    info[14] = 8;
    put32(32, 2);
    info[40 + 4 + 2] = 0xFF;  // entry 1 red
    return info;
}

// Answers information requests from a map and picture requests from two byte vectors, and records
// each path it is asked for. The members are public so that a test can alter the answers after the
// manager has taken ownership.
class ScriptedPlugin : public CSusiePlugin {
public:
    std::map<int, std::string> infos;
    std::vector<uint8_t> info, bits;
    int code = 0;
    mutable std::vector<std::string> asked;

protected:
    int GetPluginInfo(int number, std::string& text) const override {
        const auto it = infos.find(number);
        // Zero length means that the number has no text, which ends the list of file types.
        if (it == infos.end()) return 0;
        text = it->second;
        return int(text.size());
    }
    int GetPicture(const std::string& path, CGlobalMemory& infoOut, CGlobalMemory& bitsOut) const override {
        asked.push_back(path);
        // A failure code returns before either block is allocated.
        if (code) return code;
        for (auto [from, to] : {std::pair{&info, &infoOut}, std::pair{&bits, &bitsOut}}) {
            // An empty vector leaves its output block unallocated, so a call can succeed and still
            // lack a block.
            if (from->empty()) continue;
            to->Alloc(0, from->size());
            std::memcpy(to->Lock(), from->data(), from->size());
            to->Unlock();
        }
        return 0;
    }
};

struct PluginFixture : ::testing::Test {
    CSusiePluginManager manager;
    // Refers to the manager and is therefore declared after it: built later and destroyed first.
    CSerializerImageSPI format{manager};
    ScriptedPlugin* plugin = nullptr;

    void AddPlugin() {
        auto owned = std::make_unique<ScriptedPlugin>();
        // The raw pointer is taken before ownership moves to the manager.
        plugin = owned.get();
        // From 2 on the texts come in pairs: the patterns at an even number, the type's name at
        // the next odd one.
        plugin->infos = {{1, "test spi 1.0"}, {2, "*.mag;*.mki;"}, {3, "MAKI"}, {4, "*.pic"}, {5, "PIC"}};
        plugin->info = InfoBlock(2);
        // Two pixels with indices 0 and 1, padded to a row of four bytes.
        plugin->bits = {0, 1, 0, 0};
        manager.AddPlugin(std::move(owned));
        manager.BuildFilterIndex();
    }
};

TEST_F(PluginFixture, TheProgramLoadsNoneSoNothingIsOfferedOrRead) {
    manager.LoadPlugins();
    std::string description, extensions;
    EXPECT_FALSE(format.GetFilter(0, description, extensions));
    CRuvo2Data data;
    EXPECT_FALSE(format.Read("/tmp/a.mag", data, true));
    // No plug-in claims the file, so the read fails without an error text.
    EXPECT_TRUE(format.GetErrorText().empty());
    EXPECT_EQ(format.GetCaps(), CSerializer::kCapsRead);
    EXPECT_FALSE(format.Write("/tmp/a.mag", data));
}

TEST_F(PluginFixture, FileTypesAreListedWithThePrefixAndPlainExtensions) {
    AddPlugin();
    std::string description, extensions;
    ASSERT_TRUE(format.GetFilter(0, description, extensions));
    EXPECT_EQ(description, "[SPI] MAKI");
    // The wildcard, the dots and the trailing semicolon are removed and commas join the rest.
    EXPECT_EQ(extensions, "mag,mki");
    ASSERT_TRUE(format.GetFilter(1, description, extensions));
    EXPECT_EQ(extensions, "pic");
    EXPECT_FALSE(format.GetFilter(2, description, extensions));
    // Loading drops the plug-in added by hand, so its types disappear too.
    manager.LoadPlugins();
    EXPECT_FALSE(format.GetFilter(0, description, extensions));
}

TEST_F(PluginFixture, AnEmptyFirstTypeHidesTheLaterOnes) {
    AddPlugin();
    // Numbers 4 and 5 still answer, but the listing stops at the first pair without text.
    plugin->infos.erase(2);
    plugin->infos.erase(3);
    manager.BuildFilterIndex();
    std::string description, extensions;
    EXPECT_FALSE(format.GetFilter(0, description, extensions));
}

TEST_F(PluginFixture, OnlyClaimedExtensionsAreAskedAndReadThroughTheBitmapPath) {
    AddPlugin();
    CRuvo2Data data;
    // "pict" only begins with a claimed extension; the empty record below shows that the plug-in
    // was never called.
    EXPECT_FALSE(format.Read("/tmp/a.pict", data, true));
    EXPECT_TRUE(plugin->asked.empty());
    ASSERT_TRUE(format.Read("/tmp/a.PIC", data, true)) << format.GetErrorText();
    ASSERT_EQ(plugin->asked.size(), 1u);
    ASSERT_EQ(data.GetPageCount(), 1);
    const CLayer* layer = data.GetPage(0)->GetLayer(0);
    ASSERT_EQ(layer->GetWidth(), 2);
    EXPECT_EQ(layer->GetPixels()[0], 0);
    EXPECT_EQ(layer->GetPixels()[1], 1);
}

TEST_F(PluginFixture, ShortOrMissingBlocksAndFailureCodesAreRefusedWithText) {
    AddPlugin();
    CRuvo2Data data;
    // A row of 4000 pixels needs 4000 bytes, and the block has four.
    plugin->info = InfoBlock(4000);  // rows far longer than the bits block
    EXPECT_FALSE(format.Read("/tmp/a.mag", data, true));
    EXPECT_FALSE(format.GetErrorText().empty());
    plugin->info.resize(20);  // a header cut short
    EXPECT_FALSE(format.Read("/tmp/a.mag", data, true));
    EXPECT_FALSE(format.GetErrorText().empty());
    // The call itself still reports success, so the text has no code to give.
    plugin->bits.clear();
    EXPECT_FALSE(format.Read("/tmp/a.mag", data, true));
    EXPECT_EQ(format.GetErrorText(), "Susie Plug-inによる読み込みに失敗しました。");
    // A code adds its number and the plug-in's text 1 to the message.
    plugin->code = 2;
    EXPECT_FALSE(format.Read("/tmp/a.mag", data, true));
    EXPECT_EQ(format.GetErrorText(), "Susie Plug-inによる読み込みに失敗しました。\nCode : 2\nSPI : test spi 1.0");
}

}  // namespace
