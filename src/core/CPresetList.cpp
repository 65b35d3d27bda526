/*
 * Keeps a dialog's preset names in memory and moves them to and from its settings file. AddPreset
 * and DeletePreset change only the list in memory and hand back the escaped section name; the file
 * changes through SaveList and DeletePresetSection. When they refuse a name, section is left as it
 * was.
 */
#include "core/CPresetList.h"

#include <algorithm>
#include <cstdio>

#include "core/CIniFile.h"
#include "core/CIniText.h"
#include "platform/Host.h"

namespace {

const char kListSection[] = "PresetList";

std::string DataKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, "Data%03d", index);
    return key;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

void CPresetList::LoadList(const CIniFile& ini) {
    m_names.clear();
    const int count = std::clamp(ini.GetInt(kListSection, "Count", 0), 0, kMaxCount);
    // A "Count" larger than the keys present ends at the first missing one.
    for (int i = 0; i < count; ++i) {
        std::string name = ini.GetString(kListSection, DataKey(i));
        if (name.empty()) break;
        m_names.push_back(std::move(name));
    }
}

bool CPresetList::SaveList(const CIniFile& ini) const {
    // Keys of a formerly longer list stay in the file; LoadList stops at the count and does not
    // read them.
    bool ok = ini.WriteInt(kListSection, "Count", int(m_names.size()));
    // The write stands before "&& ok" so that the remaining names are still written after one
    // fails.
    for (size_t i = 0; i < m_names.size(); ++i) ok = ini.WriteString(kListSection, DataKey(int(i)), m_names[i]) && ok;
    return ok;
}

bool CPresetList::AddPreset(const std::string& name, std::string& section) {
    if (name.empty()) {
        AfxMessageBox("プリセット名を入力してください。", MB_OK | MB_ICONWARNING);
        return false;
    }
    // A name differing only in case adds no entry and leaves the stored spelling, while section
    // follows the spelling given.
    if (Find(name) == m_names.end()) m_names.push_back(name);
    section = EscapeSectionName(name);
    return true;
}

bool CPresetList::DeletePreset(const std::string& name, std::string& section) {
    if (name.empty()) {
        AfxMessageBox("プリセット名を入力してください。", MB_OK | MB_ICONWARNING);
        return false;
    }
    const auto it = Find(name);
    if (it == m_names.end()) {
        AfxMessageBox("プリセットが見つかりませんでした。", MB_OK | MB_ICONWARNING);
        return false;
    }
    m_names.erase(it);
    section = EscapeSectionName(name);
    return true;
}

std::vector<std::string>::iterator CPresetList::Find(const std::string& name) {
    return std::find_if(m_names.begin(), m_names.end(),
                        [&](const std::string& item) { return CIniText::EqualNoCase(item, name); });
}

bool CPresetList::DeletePresetSection(const CIniFile& ini, const std::string& section) {
    // Expects the name already escaped and without the "Preset\" prefix, as DeletePreset gives it.
    return ini.DeleteOwnSection("Preset\\" + section);
}

std::string CPresetList::EscapeSectionName(const std::string& name) {
    // "a[1]" becomes "a___SECST___1___SECED___".
    return ReplaceAll(ReplaceAll(name, "[", "___SECST___"), "]", "___SECED___");
}

std::string CPresetList::PresetSection(const std::string& name) { return "Preset\\" + EscapeSectionName(name); }
