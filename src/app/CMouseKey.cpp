/*
 * Keeps a table of key and modifier bindings for a fixed set of mouse actions, tells whether an
 * action's binding is held right now, and stores the table in a small binary file. kActions holds
 * the fixed facts of an action and m_bindings, by the same index, its current assignment. OnKey
 * feeds m_down, which IsActive compares with the binding. Load sets the defaults first and lets
 * ReadFile and Parse overwrite them through SetBinding; Serialize and WriteFile go the other way,
 * using the path that Load remembered.
 */
#include "app/CMouseKey.h"

#include <cstring>
#include <filesystem>

#include "controls/CAccelerator.h"
#include "core/MessageFunctions.h"
#include "core/PathFunctions.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

// One row per action index. The id is what the file stores and is not the index: row 8 has id 11.
// Kind 1 compares the modifiers as well as the key, kind 2 is a lone key that can be suppressed.
// contexts has four places, with 'o' where the action applies, for SharesContext to compare.
struct Action {
    uint16_t id;
    const char* name;
    int kind;
    const char* contexts;
    uint8_t key;
    uint8_t modifiers;
};

constexpr Action kActions[kMouseKeyActionCount] = {
    {1, "スクロール", 1, "o___", 0x20, 0},
    {2, "範囲移動", 1, "_o_o", 0x20, 0},
    {3, "範囲追加", 1, "oo__", 0, 0x04},
    {4, "範囲削除", 1, "oo__", 0, 0x10},
    {5, "範囲交差", 1, "oo__", 0, 0x14},
    {6, "範囲枠移動", 1, "oo__", 0, 0x08},
    {7, "図形・位置補正", 2, "__o_", 0x10, 0},
    {8, "編集単位1", 2, "__o_", 0x11, 0},
    {11, "編集単位2", 2, "__o_", 0x12, 0},
    {9, "編集レイヤの色を拾う", 1, "___o", 0, 0x04},
    {10, "色の描かれたレイヤを編集レイヤに", 1, "___o", 0, 0x08},
    {12, "左クリックで色を拾う", 1, "___o", 0, 0x10},
};

constexpr char kMagic[] = "RUVO2MOUSEKEY";
constexpr size_t kMagicSize = 13;
constexpr size_t kHeaderSize = kMagicSize + 4;
constexpr const char* kReadFailed = "マウス補助キー設定ファイルの読み込みに失敗しました。";

bool IsValid(int action) { return action >= 0 && action < kMouseKeyActionCount; }

uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

void PutU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

}  // namespace

CMouseKey::CMouseKey() { SetDefaults(); }

void CMouseKey::SetDefaults() {
    for (int i = 0; i < kMouseKeyActionCount; ++i) m_bindings[size_t(i)] = {kActions[i].key, kActions[i].modifiers, 0};
}

void CMouseKey::Load() { Load(GetIniFolder() + "MouseKey.dat"); }

void CMouseKey::Load(const std::string& path) {
    // Kept even when there is no file yet, because WriteFile later saves to this path.
    m_path = path;
    SetDefaults();
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(path, error)) ReadFile();
}

int CMouseKey::GetKind(int action) { return IsValid(action) ? kActions[action].kind : 0; }
const char* CMouseKey::GetName(int action) { return IsValid(action) ? kActions[action].name : ""; }

bool CMouseKey::IsActive(int action) {
    if (!IsValid(action) || !IsAssigned(action)) return false;
    Binding& b = m_bindings[size_t(action)];
    if (kActions[action].kind == 2) {
        // After SuppressHeldKeys(true) the action stays off until its key is seen up once. The
        // call that sees the release clears the flag but still answers false, so the action can
        // start with the next press.
        if (!b.suppressed) return IsKeyDown(b.key);
        if (!IsKeyDown(b.key)) b.suppressed = 0;
        return false;
    }
    if (b.key && !IsKeyDown(b.key)) return false;
    const uint8_t held =
        uint8_t((IsKeyDown(0x10) ? 0x04 : 0) | (IsKeyDown(0x11) ? 0x08 : 0) | (IsKeyDown(0x12) ? 0x10 : 0));
    // The modifiers must match exactly, not just be contained: key 0x20 with modifiers 0 is off
    // while Shift is down, since held is then 0x04. The mask 0x1C limits the comparison to the
    // three known bits.
    return held == (b.modifiers & 0x1C);
}

void CMouseKey::SuppressHeldKeys(bool on) {
    for (int i = 0; i < kMouseKeyActionCount; ++i)
        if (kActions[i].kind == 2) m_bindings[size_t(i)].suppressed = on;
}

void CMouseKey::OnKey(unsigned key, bool down) {
    // The bitset's operator[] has no range check, so key codes of 256 and up are dropped here.
    if (key < m_down.size()) m_down[key] = down;
}

void CMouseKey::ReleaseAllKeys() { m_down.reset(); }

std::string CMouseKey::FormatBinding(int action) const {
    if (!IsValid(action) || !IsAssigned(action)) return {};
    const Binding& b = m_bindings[size_t(action)];
    if (kActions[action].kind == 2) return CAccelerator::GetVirtualKeyName(b.key);
    std::string text;
    if (b.modifiers & 0x08) text += "Ctrl+";
    if (b.modifiers & 0x10) text += "Alt+";
    if (b.modifiers & 0x04) text += "Shift+";
    if (b.key) text += CAccelerator::GetVirtualKeyName(b.key);
    // Without a key the text ends in a joining plus: modifiers 0x0C give "Ctrl+Shift+", returned
    // as "Ctrl+Shift".
    if (text.size() >= 2 && text.back() == '+') text.pop_back();
    return text;
}

void CMouseKey::SetBinding(int action, uint8_t key, uint8_t modifiers) {
    if (!IsValid(action)) return;
    m_bindings[size_t(action)].key = key;
    m_bindings[size_t(action)].modifiers = modifiers;
}

bool CMouseKey::IsAssigned(int action) const {
    return IsValid(action) && (m_bindings[size_t(action)].key || m_bindings[size_t(action)].modifiers);
}

bool CMouseKey::SharesContext(int action, int other) const {
    if (action == other || !IsValid(action) || !IsValid(other)) return false;
    // "o___" of row 0 and "oo__" of row 2 meet in the first place, so those two share a context;
    // row 0 and "_o_o" of row 1 do not.
    for (const char *a = kActions[action].contexts, *b = kActions[other].contexts; *a && *b; ++a, ++b)
        if (*a == 'o' && *b == 'o') return true;
    return false;
}

bool CMouseKey::IsDefault() const {
    for (int i = 0; i < kMouseKeyActionCount; ++i)
        if (m_bindings[size_t(i)].key != kActions[i].key || m_bindings[size_t(i)].modifiers != kActions[i].modifiers)
            return false;
    return true;
}

// ---- The file ----

std::vector<uint8_t> CMouseKey::Serialize() const {
    std::vector<uint8_t> bytes(kMagic, kMagic + kMagicSize);
    PutU16(bytes, 1);
    // The count of four-byte records that follow (two for the id, low byte first, then key and
    // modifiers). With twelve actions the file has 17 + 48 = 65 bytes.
    PutU16(bytes, kMouseKeyActionCount);
    for (int i = 0; i < kMouseKeyActionCount; ++i) {
        PutU16(bytes, kActions[i].id);
        bytes.push_back(m_bindings[size_t(i)].key);
        bytes.push_back(m_bindings[size_t(i)].modifiers);
    }
    return bytes;
}

// A file cut short is refused whole: half of it would mix stored and default keys.
bool CMouseKey::Parse(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        ShowErrorWithPath("このファイルはマウス補助キー設定ファイルではありません。", m_path);
        return false;
    }
    const auto cutShort = [this] {
        SetDefaults();
        ShowErrorWithPath(kReadFailed, m_path);
        return false;
    };
    if (bytes.size() < kHeaderSize) return cutShort();
    const uint16_t version = U16(bytes, kMagicSize), count = U16(bytes, kMagicSize + 2);
    if (version == 1) {
        // The header length was checked above, so this subtraction cannot wrap around.
        if (bytes.size() - kHeaderSize < size_t(count) * 4) return cutShort();
        for (size_t r = 0; r < count; ++r) {
            const size_t at = kHeaderSize + r * 4;
            // Records are matched by id, not by position, so rows of kActions can be reordered
            // without spoiling saved files. A record with an unknown id is ignored, and an action
            // without a record keeps its present binding.
            for (int i = 0; i < kMouseKeyActionCount; ++i)
                if (kActions[i].id == U16(bytes, at)) SetBinding(i, bytes[at + 2], bytes[at + 3]);
        }
    } else if (version == 0 && count == 10) {
        // This layout carries no ids: ten pairs of key and modifiers, 20 bytes, follow the header.
        if (bytes.size() - kHeaderSize < 20) return cutShort();
        // Pairs 0-6 are actions 0-6, pair 7 had no action any more, 8 and 9 are the edit units.
        constexpr int kTargets[10] = {0, 1, 2, 3, 4, 5, 6, -1, 7, 8};
        for (int p = 0; p < 10; ++p)
            if (kTargets[p] >= 0) SetBinding(kTargets[p], bytes[kHeaderSize + p * 2], bytes[kHeaderSize + p * 2 + 1]);
    }
    return true;
}

bool CMouseKey::ReadFile() {
    std::vector<uint8_t> bytes;
    std::string errorText;
    CFile file;
    if (!OpenFileForReading(file, m_path) || !ReadWholeFile(file, bytes, errorText)) {
        ShowErrorWithPath(kReadFailed, m_path);
        return false;
    }
    return Parse(bytes);
}

bool CMouseKey::WriteFile() const {
    const std::vector<uint8_t> bytes = Serialize();
    const SafeSaveResult result = SaveFileSafely(m_path, [&bytes](CFile& file) {
        file.Write(bytes.data(), uint32_t(bytes.size()));
        return true;
    });
    if (result == SafeSaveResult::ok) return true;
    AfxMessageBox("マウス補助キー設定をファイルに書き出せませんでした。", MB_OK);
    return false;
}

void CMouseKey::DeleteKeyFile() const {
    // With the error_code overload a failed removal does not throw.
    std::error_code error;
    std::filesystem::remove(m_path, error);
}

std::string MouseKeyAttributeText(int action) {
    if (action < 0 || action >= kMouseKeyActionCount) return {};
    std::string text = kActions[action].contexts;
    // Row 2, "oo__" of kind 1, becomes "++-- M"; row 6, "__o_" of kind 2, becomes "--+- S".
    for (char& c : text) c = c == 'o' ? '+' : '-';
    return text + (kActions[action].kind == 1 ? " M" : " S");
}
