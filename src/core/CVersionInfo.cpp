/*
 * Answers with built-in strings when the path names the running program, and with "-" for other
 * files, without reading version data from the file. Before the first Read, and after Clear, the
 * fields are empty rather than "-".
 */
#include "core/CVersionInfo.h"

#include <filesystem>
#include <system_error>

#include "core/PathFunctions.h"
#include "core/Version.h"

namespace {

bool IsThisProgram(const std::string& path) {
    const std::string self = GetExePath();
    std::error_code ec;
    // Compares the files themselves, not the spelling, so a relative path matches too; an error
    // counts as no match.
    return !path.empty() && !self.empty() && std::filesystem::equivalent(path, self, ec) && !ec;
}

}  // namespace

void CVersionInfo::Clear() {
    for (auto& text : m_strings) text.clear();
}

void CVersionInfo::Read(const std::string& path) {
    Clear();
    // Fields not set below, such as CompanyName, keep this dash.
    for (auto& text : m_strings) text.assign(1, '-');
    if (!IsThisProgram(path)) return;
    m_strings[FileDescription] = kRuvo2ProductName;
    m_strings[FileVersion] = kRuvo2VersionText;
    m_strings[InternalName] = kRuvo2ProductName;
    m_strings[LegalCopyright] = kRuvo2Copyright;
    m_strings[OriginalFileName] = kRuvo2ProgramFileName;
    m_strings[ProductName] = kRuvo2ProductName;
    m_strings[ProductVersion] = kRuvo2VersionText;
}

void CVersionInfo::SetString(int index, const std::string& text) {
    if (index >= 0 && index < FieldCount) m_strings[size_t(index)] = text;
}

const std::string& CVersionInfo::GetString(int index) const {
    static const std::string none;
    return index >= 0 && index < FieldCount ? m_strings[size_t(index)] : none;
}
