/*
 * Replaces text literally, holds the process-wide object that asks the user for the two texts, and
 * keeps recently used texts in an ini file. Add works on a list in memory alone, so a caller
 * loads, adds and then saves. The installed request is a plain pointer that is not owned or
 * deleted here.
 */
#include "core/ReplaceText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/CIniFile.h"
#include "core/CIniText.h"

namespace {

// Returned by reference so that SetReplaceTextRequest can assign through it; null until a request
// is installed.
IReplaceTextRequest*& InstalledRequest() {
    static IReplaceTextRequest* request = nullptr;
    return request;
}

constexpr const char* kFile = "Dialog\\ReplaceText.ini";

std::string KeyOf(int index) {
    char key[24];
    std::snprintf(key, sizeof(key), "Data%02d", index);
    return key;
}

}  // namespace

std::string ReplaceAllText(const std::string& text, const std::string& search, const std::string& replace) {
    // An empty search would be found at the same place again and again, and the loop would not
    // end.
    if (search.empty()) return text;
    std::string result;
    size_t from = 0;
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
        result.append(text, from, at - from);
        result += replace;
        from = at + search.size();
    }
    // With "aaa", "aa" and "b", the match at 0 sets from to 2 and this appends the last "a",
    // giving "ba".
    result.append(text, from, std::string::npos);
    return result;
}

IReplaceTextRequest* SetReplaceTextRequest(IReplaceTextRequest* request) {
    IReplaceTextRequest* previous = InstalledRequest();
    InstalledRequest() = request;
    return previous;
}

IReplaceTextRequest* GetReplaceTextRequest() { return InstalledRequest(); }

std::vector<std::string> CReplaceTextHistory::Load(const std::string& section) {
    // A key that is not there reads as this, which no stored text can be.
    static const std::string kMissing(1, '\0');
    const CIniFile ini(kFile);
    const int count = ini.GetInt(section, "Count", 0);
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        std::string entry = ini.GetString(section, KeyOf(i), kMissing);
        if (entry == kMissing) break;
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

void CReplaceTextHistory::Save(const std::string& section, const std::vector<std::string>& entries) {
    const CIniFile ini(kFile);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(ini.GetPath()).parent_path(), error);
    // Add lets the list grow, so the cut to kMaxEntries happens here.
    const int count = std::min(int(entries.size()), kMaxEntries);
    ini.WriteInt(section, "Count", count);
    for (int i = 0; i < count; ++i) ini.WriteString(section, KeyOf(i), entries[size_t(i)]);
}

void CReplaceTextHistory::Add(std::vector<std::string>& entries, const std::string& text) {
    if (text.empty()) return;
    // Removing before inserting keeps a text from standing twice: {"Sky", "Tree"} with "sky"
    // becomes {"sky", "Tree"}.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const std::string& entry) { return CIniText::EqualNoCase(entry, text); }),
                  entries.end());
    entries.insert(entries.begin(), text);
}
