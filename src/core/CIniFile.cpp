/*
 * Stores typed settings as text under sections and keys of an ini file. The typed getters and
 * writers turn values into text and go through GetString and WriteString, which load the file, and
 * a write that changes something replaces it whole. While a CIniWriteBatch lives, the parsed files
 * stay in one shared map instead, and the end of the last batch writes the changed ones. The batch
 * mutex guards that map and also covers the load, change and replace of a single write. The
 * Exchange methods save or load one variable depending on their flag.
 */
#include "core/CIniFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <unistd.h>

#include "core/CIniText.h"
#include "core/CItemIDList.h"
#include "core/CPlusMinus.h"
#include "core/CUnicodeString.h"
#include "core/PathFunctions.h"
#include "platform/Host.h"

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kLineBreakToken = "___LF___";

std::string& RootOverride() {
    static std::string root;
    return root;
}

std::string_view SectionOrGeneral(std::string_view section) { return section.empty() ? kGeneral : section; }

// Inserted text is not searched again, because pos moves past each hit in the source. from must
// not be empty, or the search would stay at the same place for good.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hexadecimal digits at text[pos]; -1 when they are not.
int HexByte(std::string_view text, size_t pos) {
    // The index is not checked here: callers test the length of the text first, as GetColorRgba
    // does for its 8 characters.
    const int hi = HexDigit(text[pos]), lo = HexDigit(text[pos + 1]);
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

// The leading decimal integer, as the C runtime's atol reads it (0 when none).
long long LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // from_chars takes a minus sign but no plus, so a plus is stepped over here. " +12px" gives
    // 12, as reading stops at the first character that is not a digit.
    if (i < text.size() && text[i] == '+') ++i;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return (i < text.size() && text[i] == '-') ? INT32_MIN : INT32_MAX;
    return ec == std::errc() ? value : 0;
}

// atof without the locale: the decimal point is always '.'.
double LeadingDouble(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // from_chars also accepts words such as "inf" and "nan"; the finite test turns these into 0.
    return (ec == std::errc() && std::isfinite(value)) ? value : 0.0;
}

std::string FixedDecimals(double value) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the buffer holds any finite value.
    char buffer[512];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0.000000");
}

// Empty fields are kept, so the result has one field more than there are commas: "12," gives "12"
// and an empty one. The fields are views into text, which must outlive them; callers therefore
// hold the value in a local string.
std::vector<std::string_view> SplitComma(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(',', pos)) != std::string_view::npos; pos = hit + 1)
        fields.push_back(text.substr(pos, hit - pos));
    fields.push_back(text.substr(pos));
    return fields;
}

// Only the low 8 bits count, so callers can pass a shifted colour without masking it.
std::string Hex2(unsigned byte) {
    static const char digits[] = "0123456789abcdef";
    return {digits[(byte >> 4) & 15], digits[byte & 15]};
}

// The leading path that two backslash-separated names share, compared
// component by component without regard to case.
std::string_view CommonPathPrefix(std::string_view a, std::string_view b) {
    // "Tool\Pencil" and "Tool\Pen" share only "Tool", because their second components end at 11
    // and 8. "Tool\Pen\Size" and "Tool\Pen" share "Tool\Pen", which is how RemoveSections
    // recognises a subsection.
    size_t end = 0, pos = 0;
    while (true) {
        const size_t ea = std::min(a.find('\\', pos), a.size());
        const size_t eb = std::min(b.find('\\', pos), b.size());
        if (ea != eb || !CIniText::EqualNoCase(a.substr(pos, ea - pos), b.substr(pos, eb - pos))) break;
        end = ea;
        if (ea == a.size() || eb == b.size()) break;
        pos = ea + 1;
    }
    return a.substr(0, end);
}

// The files a live batch has read or written, as they will be stored.
struct BatchedFile {
    CIniText text;
    bool changed = false;
};
// depth counts the live CIniWriteBatch objects of all threads, and files is keyed by full path.
// Both may be touched only with the mutex held.
struct WriteBatchState {
    std::mutex mutex;
    int depth = 0;
    std::map<std::string, BatchedFile> files;
};
WriteBatchState& Batch() {
    static WriteBatchState state;
    return state;
}

// The batched file of path, read on first use; null when no batch lives or
// the file cannot be read. Called with the batch's mutex held.
BatchedFile* BatchedFileOf(const std::string& path) {
    WriteBatchState& batch = Batch();
    if (batch.depth == 0) return nullptr;
    const auto found = batch.files.find(path);
    if (found != batch.files.end()) return &found->second;
    BatchedFile file;
    if (!file.text.Load(path)) return nullptr;
    // A std::map does not move its elements, so the pointer survives later insertions. It ends
    // when RemoveFile erases the entry or Flush takes the map away, and as both need the mutex, a
    // caller must not keep the pointer beyond its own lock.
    return &batch.files.emplace(path, std::move(file)).first->second;
}

}  // namespace

CIniWriteBatch::CIniWriteBatch() {
    std::lock_guard lock(Batch().mutex);
    ++Batch().depth;
}

CIniWriteBatch::~CIniWriteBatch() {
    // The answer is carried out of the locked block because Flush locks the same mutex, which is
    // not recursive; calling it inside would deadlock. The end of a nested batch only lowers the
    // count.
    bool last;
    {
        std::lock_guard lock(Batch().mutex);
        last = --Batch().depth == 0;
    }
    if (last) Flush();
}

bool CIniWriteBatch::Flush() {
    std::map<std::string, BatchedFile> files;
    {
        std::lock_guard lock(Batch().mutex);
        // Taking the whole map lets the disk be written without holding the mutex. If a batch
        // still lives, it goes on with an empty map and loads each file again on its next use.
        files.swap(Batch().files);
    }
    bool ok = true;
    // Files that were only read are not written. One failure does not keep the others from being
    // written, but it makes the result false.
    for (const auto& [path, file] : files)
        if (file.changed && !CIniText::ReplaceFile(path, file.text.ToText())) ok = false;
    return ok;
}

CIniFile::CIniFile(std::string_view relativeName) { SetPath(relativeName); }

std::string CIniFile::GetSettingsFolder() {
    if (!RootOverride().empty()) return RootOverride();
    return GetIniFolder();
}

// SetPath joins folder and name by plain concatenation, so the slash at the end is required. An
// empty folder goes back to GetIniFolder. Objects constructed earlier keep the path they built
// then.
void CIniFile::SetRootFolder(const std::string& folder) {
    RootOverride() = folder;
    if (!folder.empty() && folder.back() != '/') RootOverride() += '/';
}

void CIniFile::SetPath(std::string_view relativeName) {
    std::string name(relativeName);
    for (char& c : name)
        if (c == '\\') c = '/';
    m_path = GetSettingsFolder() + name;
}

bool CIniFile::Exists() const {
    {
        std::lock_guard lock(Batch().mutex);
        const auto found = Batch().files.find(m_path);
        // A changed file of a batch may not be on disk yet but counts as existing. An entry that
        // was only read proves nothing, so the disk is asked.
        if (found != Batch().files.end() && found->second.changed) return true;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(m_path, ec);
}

bool CIniFile::RemoveFile() const {
    {
        // The batched copy has to go as well, or the next Flush could write the removed file back.
        std::lock_guard lock(Batch().mutex);
        Batch().files.erase(m_path);
    }
    return ::unlink(m_path.c_str()) == 0;
}

// A missing file has nothing to delete and counts as success; the user sees a message only when
// the removal itself fails.
bool CIniFile::DeleteSections(std::string_view section, bool withSubsections) const {
    if (!Exists()) return true;
    if (RemoveSections(SectionOrGeneral(section), withSubsections)) return true;
    AfxMessageBox("iniファイルのセクション削除に失敗しました。");
    return false;
}

bool CIniFile::RemoveSections(std::string_view section, bool withSubsections) const {
    std::lock_guard lock(Batch().mutex);
    BatchedFile* batched = BatchedFileOf(m_path);
    CIniText loaded;
    if (!batched && !loaded.Load(m_path)) return false;
    const CIniText& text = batched ? batched->text : loaded;
    std::string kept;
    // The flag holds from one section header to the next, so the keys under a dropped header go
    // with it, while lines before the first header stay. Removing "Tool" with subsections also
    // drops "Tool\Pen", but not "Toolbar". Blank lines are left out of the result in any case.
    bool dropping = false;
    for (const auto& line : text.Lines()) {
        if (line.empty()) continue;
        if (const auto name = CIniText::SectionName(line)) {
            dropping = CIniText::EqualNoCase(withSubsections ? CommonPathPrefix(*name, section) : *name, section);
            if (dropping) continue;
        }
        if (!dropping) kept += line + "\n";
    }
    if (!batched) return CIniText::ReplaceFile(m_path, kept);
    // The lines were read from this same text, so the result is collected in kept and parsed only
    // after the loop has ended.
    batched->text.Parse(kept);
    batched->changed = true;
    return true;
}

std::string CIniFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                                bool lineBreaks) const {
    std::optional<std::string> value;
    bool batched = false;
    {
        std::lock_guard lock(Batch().mutex);
        if (const BatchedFile* file = BatchedFileOf(m_path)) {
            batched = true;
            value = file->text.Get(SectionOrGeneral(section), key);
        }
    }
    // Outside a batch the file is loaded afresh for each call, after the mutex has been released.
    // A batched value was already copied out under the lock.
    CIniText text;
    if (!batched && text.Load(m_path)) value = text.Get(SectionOrGeneral(section), key);
    // A value that was found wins over def even when it is empty. The line break tokens are
    // replaced in either of them.
    std::string result = value ? std::move(*value) : std::string(def);
    return lineBreaks ? ReplaceAll(result, kLineBreakToken, "\r\n") : result;
}

bool CIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                           bool lineBreaks) const {
    section = SectionOrGeneral(section);
    std::string stored(value);
    // Pairs are reduced to a single "\n" first so that each break gives one token: "a\r\nb" is
    // stored as "a___LF___b". GetString turns the token into "\r\n", so a lone "\n" comes back as
    // a pair.
    if (lineBreaks) stored = ReplaceAll(ReplaceAll(stored, "\r\n", "\n"), "\n", kLineBreakToken);
    // A line break or NUL would end the line and corrupt the keys after it.
    if (stored.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
    if (!CIniText::IsValidName(section, true) || !CIniText::IsValidName(key, false)) return false;
    // The lock is held until the file is replaced. Otherwise two threads could load the same old
    // text, and the later one would wipe out the key written by the other.
    std::lock_guard lock(Batch().mutex);
    BatchedFile* batched = BatchedFileOf(m_path);
    CIniText loaded;
    if (!batched && !loaded.Load(m_path)) return false;
    CIniText& text = batched ? batched->text : loaded;
    // Settings are written back whole on every close of their owner, mostly
    // unchanged: a file that already says so is left alone.
    const std::optional<std::string> old = text.Get(section, key);
    if (old && *old == stored) return true;
    text.Set(section, key, stored);
    if (batched) return batched->changed = true;
    return CIniText::ReplaceFile(m_path, text.ToText());
}

// Only the first character decides: "1" and "10" are true, while "true" is false. A missing or
// empty value gives def.
bool CIniFile::GetBool(std::string_view section, std::string_view key, bool def) const {
    const std::string value = GetString(section, key);
    return value.empty() ? def : value[0] == '1';
}

bool CIniFile::WriteBool(std::string_view section, std::string_view key, bool value) const {
    return WriteString(section, key, value ? "1" : "0");
}

// def stands in only for a missing or empty value; text without a leading number, such as "abc",
// gives 0.
int CIniFile::GetInt(std::string_view section, std::string_view key, int def) const {
    const std::string value = GetString(section, key);
    return value.empty() ? def : int(LeadingInteger(value));
}

bool CIniFile::WriteInt(std::string_view section, std::string_view key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

double CIniFile::GetDouble(std::string_view section, std::string_view key, double def) const {
    const std::string value = GetString(section, key);
    return value.empty() ? def : LeadingDouble(value);
}

bool CIniFile::WriteDouble(std::string_view section, std::string_view key, double value) const {
    return WriteString(section, key, FixedDecimals(value));
}

bool CIniFile::GetStruct(std::string_view section, std::string_view key, void* buffer, size_t size) const {
    const std::string value = GetString(section, key);
    // The text needs two digits a byte and two for the checksum, so 3 bytes take 8 characters. The
    // first test bounds size by the length of the text, which keeps size * 2 + 2 from wrapping.
    if (size > (value.size() / 2) || value.size() != size * 2 + 2) return false;
    // Decoding goes into a separate vector, so a bad digit or a wrong checksum leaves the caller's
    // buffer as it was.
    std::vector<uint8_t> bytes(size);
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i) {
        const int byte = HexByte(value, i * 2);
        if (byte < 0) return false;
        bytes[i] = uint8_t(byte);
        sum += unsigned(byte);
    }
    if (HexByte(value, size * 2) != int(sum & 0xFF)) return false;
    if (size) std::memcpy(buffer, bytes.data(), size);
    return true;
}

bool CIniFile::WriteStruct(std::string_view section, std::string_view key, const void* bytes, size_t size) const {
    static const char digits[] = "0123456789ABCDEF";
    const auto* p = static_cast<const uint8_t*>(bytes);
    std::string value;
    value.reserve(size * 2 + 2);
    unsigned sum = 0;
    // The extra round at i == size appends the checksum, the low 8 bits of the byte sum. The bytes
    // 01 FF add up to 100 in hexadecimal, so "01FF00" is stored.
    for (size_t i = 0; i <= size; ++i) {
        const unsigned byte = i < size ? p[i] : (sum & 0xFF);
        value += digits[byte >> 4];
        value += digits[byte & 15];
        sum += byte;
    }
    return WriteString(section, key, value);
}

// The text runs red, green, blue, alpha, but the number has alpha on top: "11223344" gives
// 0x44112233. A wrong length or a bad digit gives def.
uint32_t CIniFile::GetColorRgba(std::string_view section, std::string_view key, uint32_t def) const {
    const std::string value = GetString(section, key);
    if (value.size() != 8) return def;
    int b[4];
    for (int i = 0; i < 4; ++i)
        if ((b[i] = HexByte(value, size_t(i) * 2)) < 0) return def;
    return uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | uint32_t(b[2]) | uint32_t(b[3]) << 24;
}

bool CIniFile::WriteColorRgba(std::string_view section, std::string_view key, uint32_t color) const {
    return WriteString(section, key, Hex2(color >> 16) + Hex2(color >> 8) + Hex2(color) + Hex2(color >> 24));
}

// Blue is the low byte here and red the third: "ff8000" gives 0x00FF8000. The top byte of the
// result is 0 even when def comes back.
uint32_t CIniFile::GetBGColor(std::string_view section, uint32_t def) const {
    uint8_t bgr[3] = {uint8_t(def), uint8_t(def >> 8), uint8_t(def >> 16)};
    ExchangeColor(false, section, "BGColor", bgr);
    return uint32_t(bgr[0]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16;
}

bool CIniFile::WriteBGColor(std::string_view section, uint32_t color) const {
    return WriteString(section, "BGColor", Hex2(color >> 16) + Hex2(color >> 8) + Hex2(color));
}

// On loading, the current value serves as the default, so a missing key leaves it unchanged. The
// integer forms below work the same way.
void CIniFile::ExchangeBool(bool save, std::string_view section, std::string_view key, bool& value) const {
    if (save)
        WriteBool(section, key, value);
    else
        value = GetBool(section, key, value);
}

void CIniFile::ExchangeInt(bool save, std::string_view section, std::string_view key, int& value) const {
    if (save)
        WriteInt(section, key, value);
    else
        value = GetInt(section, key, value);
}

// The stored number is cut to its low 8 bits on loading, so 300 becomes 44.
void CIniFile::ExchangeByte(bool save, std::string_view section, std::string_view key, uint8_t& value) const {
    if (save)
        WriteInt(section, key, value);
    else
        value = uint8_t(GetInt(section, key, value));
}

void CIniFile::ExchangeWord(bool save, std::string_view section, std::string_view key, uint16_t& value) const {
    if (save)
        WriteInt(section, key, value);
    else
        value = uint16_t(GetInt(section, key, value));
}

void CIniFile::ExchangeShort(bool save, std::string_view key, int16_t& value) const {
    if (save)
        WriteInt(kGeneral, key, value);
    else
        value = int16_t(GetInt(kGeneral, key, value));
}

// The character is stored as its number, so 'A' is written as 65.
void CIniFile::ExchangeChar(bool save, std::string_view key, char& value) const {
    if (save)
        WriteInt(kGeneral, key, value);
    else
        value = char(GetInt(kGeneral, key, value));
}

// Saving keeps six decimals, so anything smaller than half a millionth comes back as 0. On
// loading, a missing or empty value leaves the variable alone.
void CIniFile::ExchangeFloat(bool save, std::string_view section, std::string_view key, float& value) const {
    if (save) {
        WriteString(section, key, FixedDecimals(value));
        return;
    }
    const std::string text = GetString(section, key);
    if (!text.empty()) value = float(LeadingDouble(text));
}

void CIniFile::ExchangeString(bool save, std::string_view section, std::string_view key, std::string& value,
                              bool lineBreaks) const {
    if (save)
        WriteString(section, key, value, lineBreaks);
    else
        value = GetString(section, key, value, lineBreaks);
}

// The array holds blue first and the text red first: the bytes 00 80 FF are stored as "ff8000". On
// loading, all three pairs are decoded before the first assignment, so damaged text cannot leave a
// half-changed colour.
void CIniFile::ExchangeColor(bool save, std::string_view section, std::string_view key, uint8_t* bgr) const {
    if (save) {
        WriteString(section, key, Hex2(bgr[2]) + Hex2(bgr[1]) + Hex2(bgr[0]));
        return;
    }
    const std::string value = GetString(section, key);
    if (value.size() != 6) return;
    const int r = HexByte(value, 0), g = HexByte(value, 2), b = HexByte(value, 4);
    if (r < 0 || g < 0 || b < 0) return;
    bgr[0] = uint8_t(b);
    bgr[1] = uint8_t(g);
    bgr[2] = uint8_t(r);
}

// Exactly two fields are needed, otherwise point keeps its old value. A field without a number
// counts as 0, so "12," gives (12, 0).
bool CIniFile::GetPoint(std::string_view section, std::string_view key, POINT& point) const {
    const std::string value = GetString(section, key);
    const auto fields = SplitComma(value);
    if (fields.size() != 2) return false;
    point.x = int32_t(LeadingInteger(fields[0]));
    point.y = int32_t(LeadingInteger(fields[1]));
    return true;
}

bool CIniFile::WritePoint(std::string_view section, std::string_view key, const POINT& point) const {
    return WriteString(section, key, std::to_string(point.x) + "," + std::to_string(point.y));
}

void CIniFile::ExchangeOffset(bool save, std::string_view section, CPoint& point) const {
    if (save)
        WritePoint(section, "Offset", point);
    else
        GetPoint(section, "Offset", point);
}

void CIniFile::ExchangeFixedSize(bool save, CSize& size) const {
    POINT p{size.cx, size.cy};
    if (save) {
        WritePoint(kGeneral, "FixedSize", p);
    } else if (GetPoint(kGeneral, "FixedSize", p)) {
        size.cx = p.x;
        size.cy = p.y;
    }
}

void CIniFile::ExchangeRect(bool save, std::string_view key, CRect& rect) const {
    if (save) {
        WriteString(kGeneral, key,
                    std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
                        "," + std::to_string(rect.bottom));
        return;
    }
    const std::string value = GetString(kGeneral, key);
    const auto fields = SplitComma(value);
    // The fields are left, top, right and bottom; with any other count the rectangle stays as it
    // is.
    if (fields.size() != 4) return;
    rect.SetRect(int32_t(LeadingInteger(fields[0])), int32_t(LeadingInteger(fields[1])),
                 int32_t(LeadingInteger(fields[2])), int32_t(LeadingInteger(fields[3])));
}

void CIniFile::ExchangeCheck(bool save, std::string_view key, int& checkState) const {
    if (save) {
        WriteInt(kGeneral, key, checkState);
        return;
    }
    // -1 marks a missing key, so a stored -1 leaves the state unchanged as well.
    const int stored = GetInt(kGeneral, key, -1);
    if (stored != -1) checkState = stored;
}

// The path as readable text with its byte length as the size. Files of
// earlier versions hold the hexadecimal byte block (with its checksum byte),
// which is still read; so is a path that the text form cannot hold (a line
// break in a folder name), written in that form.
CItemIDList CIniFile::GetItemIDList(std::string_view section, std::string_view sizeKey,
                                    std::string_view dataKey) const {
    const int size = GetInt(section, sizeKey, 0);
    if (size <= 0) return {};
    const std::string value = GetString(section, dataKey);
    // The length alone tells the two forms apart: a path of 5 bytes is 5 characters as text and 12
    // as a byte block. For a positive size the two can never be equal.
    if (value.size() == size_t(size)) return CItemIDList(value);
    // The block's text must hold exactly that many bytes before anything is allocated.
    if (value.size() != size_t(size) * 2 + 2) return {};
    std::string path(size_t(size), '\0');
    if (!GetStruct(section, dataKey, path.data(), path.size())) return {};
    return CItemIDList(path);
}

bool CIniFile::WriteItemIDList(std::string_view section, std::string_view sizeKey, std::string_view dataKey,
                               const CItemIDList& list) const {
    const std::string& path = list.GetPath();
    // The limit keeps the length of the byte block, twice the size and 2, within an int:
    // 1073741822 bytes give 2147483646 characters.
    if (path.size() > size_t(std::numeric_limits<int>::max() / 2 - 1)) return false;
    if (!WriteInt(section, sizeKey, int(path.size()))) return false;
    if (path.find_first_of("\r\n") == std::string::npos) return WriteString(section, dataKey, path);
    return WriteStruct(section, dataKey, path.data(), path.size());
}

// The plus value is stored first and the minus value second. If the key is missing or lacks two
// fields, the range is not touched.
void CIniFile::ExchangeRandom(bool save, std::string_view key, CPlusMinus& range) const {
    POINT p{range.GetPlus(), range.GetMinus()};
    if (save)
        WritePoint("Random", key, p);
    else if (GetPoint("Random", key, p))
        range.Set(p.x, p.y);
}

void CIniFile::ExchangeUnicodeString(bool save, CUnicodeString& text) const {
    if (save) {
        // Each unit is stored low byte first whatever the machine's byte order: "A" becomes the
        // bytes 41 00 and, with the checksum, the text "410041". The length key counts 16-bit
        // units, not bytes.
        const std::u16string& units = text.Str();
        std::vector<uint8_t> bytes;
        bytes.reserve(units.size() * 2);
        for (char16_t u : units) {
            bytes.push_back(uint8_t(u));
            bytes.push_back(uint8_t(u >> 8));
        }
        if (WriteInt(kGeneral, "UnicodeStrByte", int(units.size())))
            WriteStruct(kGeneral, "UnicodeStr", bytes.data(), bytes.size());
        return;
    }
    const int length = GetInt(kGeneral, "UnicodeStrByte", -1);
    // A stored 0 empties the text, while a missing key gives -1 and leaves it alone.
    if (length == 0) {
        text.Empty();
        return;
    }
    // A unit takes four digits and the checksum two, so 3 units need 14 characters. The test comes
    // before the allocation, so a damaged length cannot ask for a huge buffer.
    if (length < 0 || GetString(kGeneral, "UnicodeStr").size() != size_t(length) * 4 + 2) return;
    std::vector<uint8_t> bytes(size_t(length) * 2);
    if (!GetStruct(kGeneral, "UnicodeStr", bytes.data(), bytes.size())) return;
    std::u16string units(size_t(length), u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(bytes[i * 2] | bytes[i * 2 + 1] << 8);
    text.Assign(units.c_str(), length);
}

// Tries the folder by creating a one-byte file and deleting it again. The message appears only
// when the file cannot be opened; a failed write or close just returns false.
bool TestSettingsFolderWritable(const std::string& path, const std::string& appTitle) {
    const std::string file = path + (path.empty() || path.back() == '/' ? "" : "/") + "Test.dat";
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        AfxMessageBox("データの書き込みテストに失敗しました。\n" + appTitle +
                          " は書き込み可能なフォルダへ配置してください。\n（Program "
                          "Files以下などは書き込みが制限されています。）",
                      MB_OK);
        return false;
    }
    const bool written = std::fputc(0, f) != EOF;
    // fputc may only fill the stream's buffer, so a full disk can first show when fclose writes it
    // out; both results count.
    const bool closed = std::fclose(f) == 0;
    std::remove(file.c_str());
    return written && closed;
}
