/*
 * Keeps the shortcut keys of a window and turns key messages into commands. Bindings are held
 * twice, by command in m_commands and by key in m_keys, and every method that changes them has to
 * update both. LoadOrDefault fills them from the key file or, failing that, from the default
 * table. The Translate methods look a message up and pass the command to the window. Serialize and
 * LoadKeyFile are two sides of one file layout and must change together.
 */
#include "controls/CAccelerator.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/CFileOperator.h"
#include "core/CommandState.h"
#include "core/MessageFunctions.h"
#include "platform/CommandTarget.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

constexpr const char* kReadFailed = "ショートカットキー設定ファイルの読み込みに失敗しました。";
constexpr const char* kNotKeyFile = "このファイルはショートカットキー設定ファイルではありません。";
constexpr const char* kWriteFailed = "キー設定をファイルに書き出せませんでした。";
// The magic, a 16-bit version and a 32-bit binding count.
constexpr size_t kHeaderSize = CAccelerator::kMagicLength + 2 + 4;
// Two bytes of command, one of key, one of modifiers.
constexpr size_t kBindingSize = 4;
// Far more than the keys and modifier combinations there are; a larger count
// is damage.
constexpr uint32_t kMaxBindings = 65536;
// 65536 bindings of 4 bytes come to 262144 bytes, plus the header.
constexpr uintmax_t kMaxFileSize = kHeaderSize + uintmax_t(kMaxBindings) * kBindingSize;

enum : uint8_t {
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_DELETE = 0x2E,
    VK_INSERT = 0x2D,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
};
constexpr uint8_t C = kAccelCtrl, S = kAccelShift, A = kAccelAlt;

// Lets GetBindings return a reference even for a command without keys.
const std::vector<CAccelerator::Binding> kNoBindings;

struct KeyName {
    uint8_t key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {0x08, "BS"},     {0x09, "Tab"},     {0x0C, "Clear"},    {0x0D, "Enter"},    {0x10, "Shift"},  {0x11, "Ctrl"},
    {0x12, "Alt"},    {0x13, "Pause"},   {0x14, "Caps"},     {0x15, "Kana"},     {0x19, "Xfer"},   {0x1B, "Esc"},
    {0x1D, "Nfer"},   {0x20, "Space"},   {0x21, "PageUp"},   {0x22, "PageDown"}, {0x23, "End"},    {0x24, "Home"},
    {0x25, "←"},      {0x26, "↑"},       {0x27, "→"},        {0x28, "↓"},        {0x2D, "Ins"},    {0x2E, "Del"},
    {0x2F, "Help"},   {0x5B, "WinLeft"}, {0x5C, "WinRight"}, {0x5D, "PopMenu"},  {0x6A, "Num'*'"}, {0x6B, "Num'+'"},
    {0x6C, "Num','"}, {0x6D, "Num'-'"},  {0x6E, "Num'.'"},   {0x6F, "Num'/'"},   {0x92, "Num'='"}, {0xBA, "':'"},
    {0xBB, "';'"},    {0xBC, "','"},     {0xBD, "'-'"},      {0xBE, "'.'"},      {0xBF, "'/'"},    {0xC0, "'@'"},
    {0xDB, "'['"},    {0xDC, "'\\'"},    {0xDD, "']'"},      {0xDE, "'^'"},      {0xDF, "'_'"},
};

// Low byte first, whatever the machine's byte order: 57600, which is 0xE100, is written as 00 E1,
// and GetWord puts it together again.
void PutWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

uint16_t GetWord(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t GetDword(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// The row with command 0 ends the table; AddDefaults has no other way to know where to stop.
// Letters are given as capitals, whose character codes equal their virtual-key codes, and function
// keys as offsets from F1, so VK_F1 + 11 is F12.
const AcceleratorRow kMainFrameAccelerators[] = {
    {57600, 'N', C},        {57601, 'O', C},       {57603, 'S', C},       {57604, 'S', C | S},   {57607, 'P', C},
    {32982, VK_F1 + 11, 0}, {57643, 'Z', C},       {57644, 'Y', C},       {57635, 'X', C},       {57634, 'C', C},
    {33214, 'C', C | S},    {57637, 'V', C},       {33218, 'V', C | S},   {33220, VK_DELETE, 0}, {33221, VK_INSERT, 0},
    {32955, VK_TAB, 0},     {33243, 'H', C},       {33547, 'T', C | S},   {32978, 'A', C},       {33090, VK_DIVIDE, 0},
    {33092, 'D', C},        {33093, 'D', S},       {33095, 'I', C | S},   {33096, VK_UP, 0},     {33097, VK_DOWN, 0},
    {33098, VK_LEFT, 0},    {33099, VK_RIGHT, 0},  {33101, VK_UP, S},     {33102, VK_DOWN, S},   {33103, VK_LEFT, S},
    {33100, VK_RIGHT, S},   {33104, 'D', C | A},   {32784, 'C', 0},       {32771, 'Z', 0},       {32772, 'X', 0},
    {33562, VK_RETURN, 0},  {33329, VK_F1 + 3, 0}, {32873, VK_F1 + 2, 0}, {32874, VK_F1 + 1, 0}, {32940, VK_F1, 0},
    {33374, VK_NEXT, 0},    {33373, VK_PRIOR, 0},  {33058, VK_END, 0},    {33057, VK_HOME, 0},   {0, 0, 0},
};

CAccelerator& CAccelerator::operator=(const CAccelerator& other) {
    if (this == &other) return *this;
    m_defaults = other.m_defaults;
    m_path = other.m_path;
    m_customized = other.m_customized;
    m_commands = other.m_commands;
    m_keys = other.m_keys;
    return *this;
}

// An empty path or a missing file leads quietly to the defaults, while a file that exists but
// cannot be loaded is first reported by LoadKeyFile. A valid file with no bindings counts as
// loaded, so the user may have no shortcuts at all.
void CAccelerator::LoadOrDefault(const AcceleratorRow* defaults, const std::string& path) {
    m_defaults = defaults;
    m_path = path;
    RemoveAll();
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(path, error) && LoadKeyFile()) {
        m_customized = true;
        return;
    }
    m_customized = false;
    RemoveAll();
    AddDefaults();
}

void CAccelerator::AddBinding(int command, unsigned key, uint8_t modifiers) {
    // Commands have 16 bits and keys 8, both in the file and in the lookup tables; anything
    // outside is ignored without a message.
    if (command < 0 || command > 0xFFFF || key > 0xFF) return;
    modifiers &= kAccelModifierMask;
    // Nothing looks for an equal binding first: adding the same one twice stores it twice, and in
    // both tables.
    m_commands[uint16_t(command)].push_back({uint8_t(key), modifiers});
    m_keys[key].push_back({modifiers, uint16_t(command)});
}

// Takes out one binding from both tables; an unknown one changes nothing. The modifiers are
// compared exactly as passed, so give them in the masked form in which they are stored.
void CAccelerator::RemoveBinding(int command, unsigned key, uint8_t modifiers) {
    if (command < 0 || command > 0xFFFF || key > 0xFF) return;
    const auto found = m_commands.find(uint16_t(command));
    if (found == m_commands.end()) return;
    auto& bindings = found->second;
    const auto binding = std::find_if(bindings.begin(), bindings.end(),
                                      [&](const Binding& b) { return b.key == key && b.modifiers == modifiers; });
    if (binding == bindings.end()) return;
    bindings.erase(binding);
    // A command without bindings must not keep an empty entry, since GetCommands lists every
    // command in the map. The local reference is dead after this line.
    if (bindings.empty()) m_commands.erase(found);
    auto& entries = m_keys[key];
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const KeyEntry& e) {
        return e.command == command && e.modifiers == modifiers;
    });
    if (entry != entries.end()) entries.erase(entry);
}

void CAccelerator::RemoveCommand(int command) {
    if (command < 0 || command > 0xFFFF) return;
    const auto found = m_commands.find(uint16_t(command));
    if (found == m_commands.end()) return;
    for (const Binding& binding : found->second) {
        auto& entries = m_keys[binding.key];
        // Clears all entries of the command on this key at once, so a key bound again with other
        // modifiers finds nothing left on the next round.
        std::erase_if(entries, [&](const KeyEntry& e) { return e.command == command; });
    }
    m_commands.erase(found);
}

void CAccelerator::RemoveAll() {
    m_commands.clear();
    for (auto& entries : m_keys) entries.clear();
}

// Changes only what is in memory; the key file stays until DeleteKeyFile or SaveKeyFile is called.
void CAccelerator::ResetToDefaults() {
    RemoveAll();
    m_customized = false;
    AddDefaults();
}

void CAccelerator::AddDefaults() {
    if (!m_defaults) return;
    for (const AcceleratorRow* row = m_defaults; row->command != 0; ++row)
        AddBinding(row->command, row->key, row->modifiers);
}

// The modifiers must match exactly. If two commands share a combination, the one added first wins;
// -1 means no command.
int CAccelerator::FindCommand(unsigned key, uint8_t modifiers) const {
    if (key > 0xFF) return -1;
    for (const KeyEntry& entry : m_keys[key])
        if (entry.modifiers == modifiers) return entry.command;
    return -1;
}

// Ignores the modifiers and returns the command that was bound to this key earliest.
int CAccelerator::GetFirstCommandOfKey(unsigned key) const {
    if (key > 0xFF || m_keys[key].empty()) return -1;
    return m_keys[key].front().command;
}

bool CAccelerator::IsCommandKeyDown(int command, const IKeyboardState& keyboard) const {
    // The held modifiers must equal those of the binding: with Ctrl down, a plain key binding does
    // not count as pressed.
    const uint8_t held = keyboard.GetModifiers() & kAccelModifierMask;
    for (const Binding& binding : GetBindings(command))
        if (keyboard.IsKeyDown(binding.key) && binding.modifiers == held) return true;
    return false;
}

// Returns 0 for "no command", where FindCommand uses -1. Keys are ignored while the mouse is
// captured or the window is minimised, and a modifier key pressed by itself never triggers
// anything.
int CAccelerator::CommandFromKeyMessage(const KeyMessage& message) const {
    if (message.mouseCaptured || message.windowMinimised) return 0;
    // Windows reports keys pressed with Alt as system key messages, so both kinds are needed for
    // Alt combinations.
    if (message.type != KeyMessage::KeyDown && message.type != KeyMessage::SysKeyDown) return 0;
    const unsigned key = message.key;
    if (key > 0xFF || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return 0;
    const int command = FindCommand(key, message.modifiers & kAccelModifierMask);
    return command < 0 ? 0 : command;
}

// Sends the command without asking whether it is enabled. True means that the key has been used
// up.
bool CAccelerator::TranslateKeyMessage(ICommandTarget& window, const KeyMessage& message) const {
    const int command = CommandFromKeyMessage(message);
    if (command == 0) return false;
    window.OnCommand(command);
    return true;
}

bool CAccelerator::TranslateEnabledKeyMessage(ICommandTarget& window, const KeyMessage& message,
                                              CUpdateCommandUI& target) const {
    const int command = CommandFromKeyMessage(message);
    if (command == 0) return false;
    // A disabled command does not run, yet the key still counts as used and true is returned.
    if (IsCommandEnabled(target, command)) window.OnCommand(command);
    return true;
}

bool CAccelerator::TranslateKeyMessageIfEnabled(ICommandTarget& window, const KeyMessage& message,
                                                CUpdateCommandUI& target) const {
    const int command = CommandFromKeyMessage(message);
    // Here a disabled command leaves the key unused, so the caller can pass the message on.
    if (command == 0 || !IsCommandEnabled(target, command)) return false;
    window.OnCommand(command);
    return true;
}

std::string CAccelerator::GetCommandKeyText(int command, bool firstOnly) const {
    std::string text;
    for (const Binding& binding : GetBindings(command)) {
        if (!text.empty()) text += ", ";
        text += FormatKey(binding.key, binding.modifiers);
        if (firstOnly) break;
    }
    return text;
}

// The modifiers come in the fixed order Ctrl, Alt, Shift: S with Ctrl and Shift reads
// "Ctrl+Shift+S".
std::string CAccelerator::FormatKey(unsigned key, uint8_t modifiers) {
    std::string text;
    if (modifiers & kAccelCtrl) text += "Ctrl+";
    if (modifiers & kAccelAlt) text += "Alt+";
    if (modifiers & kAccelShift) text += "Shift+";
    return text + GetVirtualKeyName(key);
}

// Digits and letters are their own character codes. Number pad and function keys are calculated,
// so 0x65 gives "Num5" and 0x7B gives "F12"; the rest come from the table, and a key without a
// name shows its number, such as "[255]".
std::string CAccelerator::GetVirtualKeyName(unsigned key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
    std::string name;
    if (key >= 0x60 && key <= 0x69) return name.append("Num").append(std::to_string(key - 0x60));
    if (key >= VK_F1 && key <= 0x7E) return name.append("F").append(std::to_string(key - VK_F1 + 1));
    for (const KeyName& known : kKeyNames)
        if (known.key == key) return known.name;
    return name.append("[").append(std::to_string(key)).append("]");
}

std::vector<uint8_t> CAccelerator::Serialize() const {
    std::vector<uint8_t> out(kMagic, kMagic + kMagicLength);
    PutWord(out, 0);
    const uint32_t count = uint32_t(GetBindingCount());
    // The 32-bit count goes out as two words, low word first, which is the order GetDword reads.
    PutWord(out, uint16_t(count));
    PutWord(out, uint16_t(count >> 16));
    for (const auto& [command, bindings] : m_commands)
        for (const Binding& binding : bindings) {
            PutWord(out, command);
            out.push_back(binding.key);
            out.push_back(binding.modifiers);
        }
    return out;
}

bool CAccelerator::SaveKeyFile() const {
    const std::vector<uint8_t> bytes = Serialize();
    std::string error;
    const SafeSaveResult result = SaveFileSafely(
        m_path,
        [&](CFile& file) {
            file.Write(bytes.data(), uint32_t(bytes.size()));
            return true;
        },
        &error);
    if (result == SafeSaveResult::ok) return true;
    // The specific error text is shown only if the save got past opening and supplied one;
    // otherwise the general message appears.
    AfxMessageBox(result == SafeSaveResult::openFailed || error.empty() ? kWriteFailed : error, MB_OK);
    return false;
}

// Empties the bindings first and adds new ones only after all checks have passed, so a failed load
// leaves none behind, not half a set.
bool CAccelerator::LoadKeyFile() {
    RemoveAll();
    std::vector<uint8_t> bytes;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(m_path, error);
    CFile file;
    if (error || !file.Open(m_path, CFile::modeRead | CFile::shareDenyWrite)) {
        ShowErrorWithPath(kReadFailed, m_path);
        return false;
    }
    // Only as much as a key file can be: the magic decides first.
    bytes.resize(size_t(std::min<uintmax_t>(size, kMaxFileSize + 1)));
    try {
        // Shrinks the buffer to what was really read, so the checks below never count bytes that
        // did not come from the file.
        bytes.resize(file.Read(bytes.data(), uint32_t(bytes.size())));
    } catch (const CFileException&) {
        ShowErrorWithPath(kReadFailed, m_path);
        return false;
    }
    if (bytes.size() < kMagicLength || std::memcmp(bytes.data(), kMagic, kMagicLength) != 0) {
        ShowErrorWithPath(kNotKeyFile, m_path);
        return false;
    }
    // The version is not examined.
    const uint32_t count = bytes.size() >= kHeaderSize ? GetDword(bytes.data() + kMagicLength + 2) : 0;
    // The order matters: the size test guards the subtraction, which would wrap for a short file,
    // and the limit on count comes before the multiplication. Bytes after the last binding are
    // ignored.
    if (bytes.size() < kHeaderSize || count > kMaxBindings ||
        bytes.size() - kHeaderSize < size_t(count) * kBindingSize) {
        ShowErrorWithPath(kReadFailed, m_path);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + kHeaderSize + size_t(i) * kBindingSize;
        AddBinding(GetWord(p), p[2], p[3]);
    }
    return true;
}

// The error_code overload does not throw, and its result is dropped, so a missing file is no
// problem. The bindings in memory stay.
void CAccelerator::DeleteKeyFile() const {
    std::error_code error;
    std::filesystem::remove(m_path, error);
}

int CAccelerator::GetBindingCount() const {
    size_t count = 0;
    for (const auto& [command, bindings] : m_commands) count += bindings.size();
    return int(count);
}

// The reference points into the map, or to the shared empty list. Do not hold it across a call
// that adds or removes bindings.
const std::vector<CAccelerator::Binding>& CAccelerator::GetBindings(int command) const {
    if (command < 0 || command > 0xFFFF) return kNoBindings;
    const auto found = m_commands.find(uint16_t(command));
    return found == m_commands.end() ? kNoBindings : found->second;
}

// Each command appears once, however many keys it has, and commands without keys are absent.
std::vector<int> CAccelerator::GetCommands() const {
    std::vector<int> commands;
    for (const auto& [command, bindings] : m_commands) commands.push_back(command);
    return commands;
}
