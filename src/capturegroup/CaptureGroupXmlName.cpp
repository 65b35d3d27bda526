/*
 * Builds default export names from patterns kept in an ini file. MakeXmlDefaultName reloads the
 * patterns on each call, so a saved change applies to the next name.
 */
#include "capturegroup/CaptureGroupXmlName.h"

#include <cstdint>
#include <filesystem>

#include "core/CIniFile.h"
#include "core/ReplaceText.h"
#include "files/CExportFileNamer.h"

namespace {
constexpr char kSettingsFile[] = "FloatWnd\\CaptureGroupFrame.ini";
constexpr char kSection[] = "XML";
// One file-name component holds 255 bytes, and the dialog adds ".xml".
constexpr size_t kMaxNameBytes = 255 - 4;

// Cut at the last UTF-8 character that ends within the limit.
std::string FitComponent(std::string name) {
    if (name.size() <= kMaxNameBytes) return name;
    // Starts at the first byte to be cut and steps back over continuation bytes. If a three-byte
    // character fills bytes 250 to 252, end moves from 251 to 250 and the whole character goes.
    size_t end = kMaxNameBytes;
    while (end > 0 && (uint8_t(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}
}  // namespace

CaptureGroupXmlNames LoadCaptureGroupXmlNames() {
    const CIniFile ini(kSettingsFile);
    CaptureGroupXmlNames names;
    names.group = ini.GetString(kSection, "Group", names.group);
    names.sequence = ini.GetString(kSection, "Sequence", names.sequence);
    return names;
}

void SaveCaptureGroupXmlNames(const CaptureGroupXmlNames& names) {
    const CIniFile ini(kSettingsFile);
    ini.WriteString(kSection, "Group", names.group);
    ini.WriteString(kSection, "Sequence", names.sequence);
}

std::string MakeXmlDefaultName(int kind, const std::string& title) {
    const CaptureGroupXmlNames names = LoadCaptureGroupXmlNames();
    const std::string& pattern = kind == 0 ? names.group : names.sequence;
    // For the title "art/hero.png" the pattern "%1_grp" gives "hero_grp". Substitution precedes
    // the clean-up so that the title's characters are covered too, and the cut comes last.
    const std::string stem = std::filesystem::path(title).stem().string();
    return FitComponent(CExportFileNamer::ReplaceUnsafeCharacters(ReplaceAllText(pattern, "%1", stem)));
}
