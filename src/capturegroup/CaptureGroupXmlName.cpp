#include "capturegroup/CaptureGroupXmlName.h"

#include <filesystem>

#include "core/CIniFile.h"
#include "core/ReplaceText.h"
#include "files/CExportFileNamer.h"

namespace {
constexpr char kSettingsFile[] = "FloatWnd\\CaptureGroupFrame.ini";
constexpr char kSection[] = "XML";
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
    const std::string stem = std::filesystem::path(title).stem().string();
    return CExportFileNamer::ReplaceUnsafeCharacters(ReplaceAllText(pattern, "%1", stem));
}
