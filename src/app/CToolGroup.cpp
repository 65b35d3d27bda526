/*
 * Cycles through the tools of a group and stores all groups in one small binary file.
 * OnGroupCommand decides between stepping on and starting a group, and GetCurrentTool turns the
 * stored position into a command for the caller's selector. The file is a fixed signature followed
 * by chunks of tag, length and payload; each group is a chunk whose payload holds chunks of its
 * own. Serialize and Parse are the two halves of that format and have to change together. Load and
 * Save wrap them with file access and messages.
 */
#include "app/CToolGroup.h"

#include <cstring>
#include <filesystem>

#include "core/CIniFile.h"
#include "core/MessageFunctions.h"
#include "files/SerializerFunctions.h"
#include "platform/CCmdUI.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

constexpr char kMagic[] = "RUVO2 TOOLGROUP ";
// The sixteen characters of the signature, including its last space but not the terminating zero
// that the array also holds.
constexpr size_t kMagicSize = 16;
constexpr uint16_t kFlagTag = 1000;
// Group g is stored under 2000 + g, so five groups take the tags 2000 to 2004.
constexpr uint16_t kFirstGroupTag = 2000;
// The same number as kFlagTag, without conflict: that one stands at the top level of the file,
// this one inside a group's chunk.
constexpr uint16_t kToolsTag = 1000;
constexpr uint16_t kNameTag = 1001;
constexpr uint16_t kPositionTag = 1002;
// Two bytes of tag and four of length; the length counts the payload without this header.
constexpr size_t kChunkHeader = 6;

// Writes the lowest byte first whatever the machine's own order. The tool 33732, hex 83C4, becomes
// the bytes C4 83, and Get puts them together again.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t Get(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t(at[i]) << (8 * i);
    return value;
}

void PutChunk(std::vector<uint8_t>& out, uint16_t tag, const std::vector<uint8_t>& payload) {
    Put(out, tag, 2);
    Put(out, uint32_t(payload.size()), 4);
    out.insert(out.end(), payload.begin(), payload.end());
}

// Calls read(tag, payload, size) for each chunk of the block; false when a
// chunk runs past the block's end.
template <class Fn>
bool ReadChunks(const uint8_t* data, size_t size, Fn&& read) {
    size_t at = 0;
    while (at < size) {
        // Inside the loop at is below size, so the subtraction cannot wrap. A rest too short for a
        // header means a cut-off file.
        if (size - at < kChunkHeader) return false;
        const uint16_t tag = uint16_t(Get(data + at, 2));
        const uint32_t length = Get(data + at + 2, 4);
        at += kChunkHeader;
        // Compared with what is left instead of adding length to at, so that a huge length from a
        // damaged file cannot overflow the sum.
        if (length > size - at) return false;
        // A false from the callback ends the walk. Damage inside a group's inner chunks thus
        // reaches the caller of the outer call.
        if (!read(tag, data + at, size_t(length))) return false;
        at += length;
    }
    return true;
}

std::string FilePath() { return CIniFile::GetSettingsFolder() + "ImageTool/ToolGroup.dat"; }

}  // namespace

int CToolGroup::GetCurrentTool() {
    if (m_tools.empty()) {
        m_position = 0;
        return -1;
    }
    // Position and tool list can disagree after a load or after the list was shortened. The
    // position is repaired here, at the moment of use, and the correction is kept.
    if (m_position < 0 || size_t(m_position) >= m_tools.size()) m_position = 0;
    return m_tools[size_t(m_position)];
}

void CToolGroup::Advance() {
    // Wraps at the end: with three tools, position 2 goes to 3 % 3 = 0. The sum is taken in 64
    // bits because a position read from a file may be the largest 32-bit value. A negative one may
    // stay negative after the remainder, as -5 gives -4 % 3 = -1, and the next line sets it to 0.
    m_position = m_tools.empty() ? 0 : int32_t((int64_t(m_position) + 1) % int64_t(m_tools.size()));
    if (m_position < 0) m_position = 0;
}

CToolGroupManager::CToolGroupManager() {
    for (int i = 0; i < kGroupCount; ++i) m_groups[size_t(i)].m_name = "ツールグループ" + std::to_string(i + 1);
}

std::vector<uint8_t> CToolGroupManager::Serialize() const {
    std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
    PutChunk(out, kFlagTag, {uint8_t(m_rememberPosition ? 1 : 0)});
    for (int g = 0; g < kGroupCount; ++g) {
        const CToolGroup& group = m_groups[size_t(g)];
        std::vector<uint8_t> block;
        if (!group.m_tools.empty()) {
            std::vector<uint8_t> tools;
            for (uint16_t tool : group.m_tools) Put(tools, tool, 2);
            PutChunk(block, kToolsTag, tools);
        }
        // Names are UTF-8 in memory and code page 932 in the file; Parse converts them back.
        const std::string name = Utf8ToCp932(group.m_name);
        PutChunk(block, kNameTag, std::vector<uint8_t>(name.begin(), name.end()));
        std::vector<uint8_t> position;
        Put(position, uint32_t(group.m_position), 4);
        PutChunk(block, kPositionTag, position);
        PutChunk(out, uint16_t(kFirstGroupTag + g), block);
    }
    return out;
}

bool CToolGroupManager::Parse(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) return false;
    return ReadChunks(bytes.data() + kMagicSize, bytes.size() - kMagicSize,
                      [this](uint16_t tag, const uint8_t* payload, size_t size) {
                          // The flag does not return here; its tag lies below the group range, so
                          // the next line ends the call. Other unknown tags leave the same way and
                          // are skipped without an error.
                          if (tag == kFlagTag && size >= 1) m_rememberPosition = payload[0] != 0;
                          if (tag < kFirstGroupTag || tag >= kFirstGroupTag + kGroupCount) return true;
                          CToolGroup& group = m_groups[size_t(tag - kFirstGroupTag)];
                          return ReadChunks(payload, size, [&group](uint16_t inner, const uint8_t* data, size_t n) {
                              if (inner == kToolsTag) {
                                  // An odd last byte belongs to no tool.
                                  group.m_tools.clear();
                                  for (size_t i = 0; i + 1 < n; i += 2)
                                      group.m_tools.push_back(uint16_t(Get(data + i, 2)));
                              } else if (inner == kNameTag) {
                                  // The payload has no terminating zero, so the string is built
                                  // from the chunk's length.
                                  group.m_name = Cp932ToUtf8(std::string(data, data + n));
                              } else if (inner == kPositionTag && n >= 4) {
                                  // Taken over unchecked; GetCurrentTool deals with a value
                                  // outside the list.
                                  group.m_position = int32_t(Get(data, 4));
                              }
                              return true;
                          });
                      });
}

bool CToolGroupManager::Load() { return Load(FilePath()); }

bool CToolGroupManager::Save() const { return Save(FilePath()); }

bool CToolGroupManager::Load(const std::string& path) {
    CFile file;
    std::vector<uint8_t> bytes;
    std::string errorText;
    if (!OpenFileForReading(file, path)) return false;
    if (!ReadWholeFile(file, bytes, errorText)) {
        ShowErrorWithPath("ファイルを読み込めませんでした。", path);
        return false;
    }
    // Parse makes the same test, but doing it here first lets a foreign file and a damaged one get
    // different messages.
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        ShowErrorWithPath("このファイルはRUVO2のツールグループファイルではありません。", path);
        return false;
    }
    if (Parse(bytes)) return true;
    ShowErrorWithPath("ファイルが壊れています。", path);
    return false;
}

bool CToolGroupManager::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = Serialize();
    std::error_code error;
    // The error code form does not throw. A folder that could not be made shows up as a failed
    // save below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const SafeSaveResult result = SaveFileSafely(path, [&bytes](CFile& file) {
        file.Write(bytes.data(), uint32_t(bytes.size()));
        return true;
    });
    if (result == SafeSaveResult::ok) return true;
    ShowErrorWithPath("ファイルを開けませんでした。", path);
    return false;
}

void CToolGroupManager::OnGroupCommand(int command, const ToolSelector& select) {
    const int g = command - kFirstCommand;
    if (g < 0 || g >= kGroupCount) return;
    CToolGroup& group = m_groups[size_t(g)];
    // With tools A, B, C and positions not remembered, the first command gives A, repeating it
    // gives B, then C, then A. A command of another group in between, or ForgetLastGroup, leads to
    // the other branch, which does not step on.
    if (g == m_lastGroup) {
        group.Advance();
    } else {
        m_lastGroup = g;
        if (!m_rememberPosition) group.m_position = 0;
    }
    const int tool = group.GetCurrentTool();
    // An empty group selects nothing, yet it has become the last group.
    if (tool < 0) return;
    select(tool);
}

void CToolGroupManager::UpdateGroupCommand(CCmdUI& ui, bool viewOpen) const {
    const int g = ui.m_nID - kFirstCommand;
    if (g < 0 || g >= kGroupCount) return;
    ui.Enable(viewOpen);
    // Shown as the name followed by "(&1)" to "(&5)", where the ampersand makes the digit the
    // menu's access key.
    ui.SetText(m_groups[size_t(g)].m_name + "(&" + std::to_string(g + 1) + ")");
}
