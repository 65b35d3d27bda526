// The tool groups: cycling, remembering, direct choices, and the group file
// with its damaged and foreign forms.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "app/CToolGroup.h"
#include "platform/CCmdUI.h"

namespace {

// Each group has its own command id, counted up from kFirstCommand: kGroup1 drives GetGroup(0),
// kGroup2 GetGroup(1) and kGroup1 + 2 GetGroup(2).
constexpr int kGroup1 = CToolGroupManager::kFirstCommand;
constexpr int kGroup2 = kGroup1 + 1;

class CDummyMenuItem : public CCmdUI {
public:
    explicit CDummyMenuItem(int id) : CCmdUI(id, 0) {}
    void Enable(bool on) override { enabled = on; }
    void SetText(const std::string& value) override { text = value; }
    bool enabled = false;
    std::string text;
};

// A file that cannot be opened gives an empty vector, so comparing two files means something only
// once both are known to have been written.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the lowest bytes first, whatever the byte order of the machine: the value 1000 in 2 bytes
// becomes 0xE8, 0x03.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A chunk is a 2-byte tag, a 4-byte size and the payload. The size leaves out the six header
// bytes, and chunks nest by passing joined chunks as the payload.
std::vector<uint8_t> Chunk(uint16_t tag, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out;
    Put(out, tag, 2);
    Put(out, uint32_t(payload.size()), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Sixteen bytes: the trailing space belongs to the magic, and no terminating zero follows.
std::vector<uint8_t> Magic() {
    const std::string magic = "RUVO2 TOOLGROUP ";
    return {magic.begin(), magic.end()};
}

std::vector<uint8_t> Dword(int32_t value) {
    std::vector<uint8_t> out;
    Put(out, uint32_t(value), 4);
    return out;
}

class ToolGroupTest : public ::testing::Test {
protected:
    // Only the first group has tools at the start; a test that needs another group fills it
    // itself.
    ToolGroupTest() { manager.GetGroup(0).m_tools = {32889, 32886, 32890}; }
    // The tools each group command selects, in order.
    std::vector<int> Run(std::initializer_list<int> commands) {
        std::vector<int> chosen;
        // The callback runs only when a command selects a tool, so an empty group leaves no entry
        // in the result.
        for (int command : commands) manager.OnGroupCommand(command, [&](int tool) { chosen.push_back(tool); });
        return chosen;
    }

    CToolGroupManager manager;
    RecordingHost host;
    TempDir dir;
};

TEST_F(ToolGroupTest, OneCommandCyclesThroughItsGroup) {
    EXPECT_EQ(Run({kGroup1, kGroup1, kGroup1, kGroup1}), (std::vector<int>{32889, 32886, 32890, 32889}));
}

TEST_F(ToolGroupTest, AnotherGroupInBetweenKeepsOrResetsThePosition) {
    manager.GetGroup(1).m_tools = {32883};
    // The second kGroup1 moves to 32886. Coming back from the other group selects 32886 again
    // instead of moving on to 32890.
    EXPECT_EQ(Run({kGroup1, kGroup1, kGroup2, kGroup1}), (std::vector<int>{32889, 32886, 32883, 32886}));
    manager.m_rememberPosition = false;
    // The last command above was kGroup1, so kGroup2 is a change of group here, and returning to
    // the first group now starts over at 32889.
    EXPECT_EQ(Run({kGroup2, kGroup1}), (std::vector<int>{32883, 32889}));
}

TEST_F(ToolGroupTest, ADirectChoiceMakesTheNextCommandTakeTheCurrentTool) {
    Run({kGroup1, kGroup1});
    // Without this call the next kGroup1 would step on to 32890; with it the current tool 32886 is
    // chosen once more, and only the command after that advances.
    manager.ForgetLastGroup();
    EXPECT_EQ(Run({kGroup1, kGroup1}), (std::vector<int>{32886, 32890}));
}

TEST_F(ToolGroupTest, AnEmptyGroupSelectsNothingAndIsStillOffered) {
    EXPECT_TRUE(Run({kGroup1 + 2}).empty());
    CDummyMenuItem item(kGroup1 + 2);
    manager.UpdateGroupCommand(item, true);
    EXPECT_TRUE(item.enabled);
    EXPECT_EQ(item.text, "ツールグループ3(&3)");
    manager.UpdateGroupCommand(item, false);
    EXPECT_FALSE(item.enabled);
}

TEST_F(ToolGroupTest, PositionsOutsideTheListStartAtTheFirstTool) {
    // The list has three tools, so 3 is the first index past its end. ForgetLastGroup makes the
    // first command take the current tool instead of advancing, which shows where the position
    // really lies.
    for (int32_t position : {3, 400, -1, INT32_MIN}) {
        manager.GetGroup(0).m_position = position;
        manager.ForgetLastGroup();
        EXPECT_EQ(Run({kGroup1, kGroup1}), (std::vector<int>{32889, 32886})) << position;
    }
}

TEST_F(ToolGroupTest, WriteReadWriteGivesTheSameBytes) {
    manager.GetGroup(2).m_name = "塗り";
    manager.GetGroup(0).m_position = 2;
    manager.m_rememberPosition = false;
    const std::string path = dir.File("ImageTool/ToolGroup.dat");
    ASSERT_TRUE(manager.Save(path));
    CToolGroupManager read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.GetGroup(2).m_name, "塗り");
    EXPECT_EQ(read.GetGroup(0).m_tools, manager.GetGroup(0).m_tools);
    EXPECT_FALSE(read.m_rememberPosition);
    EXPECT_TRUE(read.GetGroup(1).m_tools.empty()) << "a group without tools has no list chunk";
    ASSERT_TRUE(read.Save(dir.File("again.dat")));
    // Catches what the checks above do not compare, such as the position 2 of the first group: a
    // value written but lost in reading would change the second file.
    EXPECT_EQ(ReadBytes(path), ReadBytes(dir.File("again.dat")));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ToolGroupTest, ForeignChunksEmptyListsAndOddBytesAreRead) {
    const auto group = [](const std::vector<uint8_t>& tools, int32_t position) {
        return Join({Chunk(1000, tools), Chunk(1002, Dword(position))});
    };
    // Groups are the chunks 2000 plus their index. The list chunk outside a group and the tag 7
    // must be skipped by their size. Tools are 2-byte values, so 0x8A, 0x80 is 0x808A, or 32906,
    // and position 5 in a list of one falls back to its only tool, 0x8083 or 32899.
    const std::vector<uint8_t> file =
        Join({Magic(), Chunk(1000, {1}), Chunk(2000, group({0x8A, 0x80, 0x77}, 0)), Chunk(7, {1, 2, 3}),
              Chunk(2001, Join({Chunk(1000, {}), Chunk(1001, {'A'})})), Chunk(2009, {9, 9}),
              Chunk(2004, group({0x83, 0x80}, 5))});
    CToolGroupManager read;
    ASSERT_TRUE(read.Parse(file));
    EXPECT_EQ(read.GetGroup(0).m_tools, std::vector<uint16_t>{32906}) << "the odd last byte belongs to no tool";
    EXPECT_TRUE(read.GetGroup(1).m_tools.empty());
    EXPECT_EQ(read.GetGroup(1).m_name, "A");
    EXPECT_EQ(read.GetGroup(4).GetCurrentTool(), 32899);
}

TEST_F(ToolGroupTest, AForeignOrTruncatedFileIsRefused) {
    std::vector<uint8_t> wrong = manager.Serialize();
    wrong[0] = 'X';
    CToolGroupManager read;
    EXPECT_FALSE(read.Parse(wrong));
    std::vector<uint8_t> cut = manager.Serialize();
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(read.Parse(cut));
    EXPECT_EQ(read.GetGroup(0).m_tools, manager.GetGroup(0).m_tools) << "groups read before the damage stay";

    const std::string path = dir.File("foreign.dat");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(path, std::ios::binary) << "not a tool group file";
    EXPECT_FALSE(read.Load(path));
    // The host counts boxes over the whole test, so this also shows that the two refused Parse
    // calls reported nothing; the message comes from Load.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("このファイルはRUVO2のツールグループファイルではありません。"),
              std::string::npos);
    EXPECT_FALSE(read.Load(dir.File("missing.dat")));
    EXPECT_EQ(host.boxes.size(), 1u) << "a missing file is no error";
}

}  // namespace
