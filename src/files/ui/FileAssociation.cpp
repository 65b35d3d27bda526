/*
 * Makes the program the default application for file extensions by editing the user's freedesktop
 * files. An extension is first turned into a MIME type, which then names both the line in
 * mimeapps.list and the settings section that keeps the earlier default. AssociateExtension
 * records that default and writes our entry; RemoveExtensionAssociation reads it back and drops
 * the record. Both load the whole list, change one entry and save it again. RegisterDocumentType
 * writes the desktop entry that those lines refer to, so an association needs it under the same
 * identifier.
 */
#include "files/ui/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "core/CIniFile.h"
#include "platform/CFile.h"
#include "platform/SafeSave.h"

namespace {

constexpr char kSettings[] = "Config\\Association.ini";
constexpr char kPreviousKey[] = "PreviousForRuvo2";
constexpr char kDefaultsSection[] = "[Default Applications]";

std::string XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // A value that is not an absolute path counts as unset, and the folder below HOME is used.
    if (value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/" + fallback;
}

std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string MimeAppsPath() { return XdgFolder("XDG_CONFIG_HOME", ".config") + "/mimeapps.list"; }
std::string DesktopId(const std::string& identifier) { return identifier + ".desktop"; }

// Changes ASCII letters alone, whatever the locale, so the names built from an extension stay
// stable.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string WithoutDot(const std::string& extension) {
    return Lower(!extension.empty() && extension[0] == '.' ? extension.substr(1) : extension);
}

// The settings section of a MIME type ("image/png" is kept as "image\png").
std::string SettingsSection(std::string mimeType) {
    for (char& c : mimeType)
        if (c == '/') c = '\\';
    return mimeType;
}

std::string OwnMimeType(const std::string& extension) { return "application/x-mk-ruvo2-" + WithoutDot(extension); }

bool ReadText(const std::string& path, std::string& text) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    text = file.readAll().toStdString();
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    // The folder may not exist yet; if it cannot be made, the save fails and false is returned.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    return SaveFileSafely(path, [&](CFile& file) {
               file.Write(text.data(), uint32_t(text.size()));
               return true;
           }) == SafeSaveResult::ok;
}

void RunTool(const char* program, const std::string& folder) {
    // Waits for the tool to finish. Its exit code is dropped, so a system without the tool still
    // counts as registered.
    QProcess::execute(QString::fromLatin1(program), {QString::fromStdString(folder)});
}

// The program as the Exec value of a desktop entry: quoted only when it
// holds a reserved character, since some readers take the first word as is.
std::string QuotedExec(const std::string& path) {
    if (path.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos) return path;
    std::string quoted = "\"";
    // Two layers of escaping apply: quoting puts one backslash before the character, and the
    // entry's string format doubles that backslash. So $ becomes \\$ and a single backslash
    // becomes four. A percent sign is doubled because it starts a field code such as %f.
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
        if (c == '\\') quoted += "\\\\\\";
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// mimeapps.list as its lines, with the default entry of one MIME type found
// in the defaults section.
struct MimeApps {
    std::vector<std::string> lines;
    bool endsWithNewline = true;
    // -1 until found, as for entry; Load keeps the first match of both.
    int section = -1;  // line of "[Default Applications]"
    int entry = -1;    // line of "type=..." in that section

    // Meant for a fresh object: lines are appended and the indexes are not reset. A missing file
    // leaves the object empty, and Save then creates one.
    void Load(const std::string& mimeType) {
        std::string text;
        if (!ReadText(MimeAppsPath(), text)) return;
        endsWithNewline = text.empty() || text.back() == '\n';
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        bool inDefaults = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // The "=" is part of the comparison below, so image/x does not match a line for
            // image/xyz.
            if (!line.empty() && line[0] == '[') {
                inDefaults = line == kDefaultsSection;
                if (inDefaults && section < 0) section = int(i);
            } else if (inDefaults && entry < 0 && line.compare(0, mimeType.size() + 1, mimeType + "=") == 0) {
                entry = int(i);
            }
        }
    }
    std::string Value(const std::string& mimeType) const {
        return entry < 0 ? std::string() : lines[size_t(entry)].substr(mimeType.size() + 1);
    }
    bool Save() const {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
            // Keeps a file without a final newline as it was.
            if (i + 1 < lines.size() || endsWithNewline) text += '\n';
        }
        return WriteText(MimeAppsPath(), text);
    }
};

// The first desktop file of a default value ("a.desktop;b.desktop;").
std::string FirstDesktop(const std::string& value) { return value.substr(0, value.find(';')); }

// The value without our desktop file.
std::string WithoutOurs(const std::string& value, const std::string& ours) {
    std::string rest;
    size_t start = 0;
    // "a.desktop;ours.desktop;b.desktop" without ours.desktop becomes "a.desktop;b.desktop;".
    // Empty items are dropped, and the last item needs no semicolon.
    while (start < value.size()) {
        size_t end = value.find(';', start);
        if (end == std::string::npos) end = value.size();
        const std::string item = value.substr(start, end - start);
        if (!item.empty() && item != ours) rest += item + ";";
        start = end + 1;
    }
    return rest;
}

bool RegisterOwnMimeType(const std::string& extension) {
    const std::string type = OwnMimeType(extension);
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        type +
        "\">\n"
        "    <comment>" +
        WithoutDot(extension) +
        "</comment>\n"
        "    <glob pattern=\"*." +
        WithoutDot(extension) +
        "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const std::string folder = DataHome() + "/mime";
    const std::string path = folder + "/packages/mk-ruvo2-" + WithoutDot(extension) + ".xml";
    std::string old;
    // An identical file needs no rewrite and no rebuild of the MIME cache.
    if (ReadText(path, old) && old == text) return true;
    if (!WriteText(path, text)) return false;
    RunTool("update-mime-database", folder);
    return true;
}

}  // namespace

std::string MimeTypeOfExtension(const std::string& extension) {
    // Matching goes by name alone, so the made-up file "a.png" need not exist.
    const QMimeDatabase database;
    const auto types =
        database.mimeTypesForFileName(QStringLiteral("a.") + QString::fromStdString(WithoutDot(extension)));
    // The default type stands for unknown content and would tie the association to unrelated
    // files.
    for (const QMimeType& type : types)
        if (!type.isDefault()) return type.name().toStdString();
    return OwnMimeType(extension);
}

bool RegisterDocumentType(const std::string& identifier, const std::string& programPath, const std::string& typeName) {
    const std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" +
        typeName +
        "\n"
        "Exec=" +
        QuotedExec(programPath) +
        " %f\n"
        "Icon=image-x-generic\n"
        "Terminal=false\n"
        "NoDisplay=true\n";
    const std::string folder = DataHome() + "/applications";
    const std::string path = folder + "/" + DesktopId(identifier);
    std::string old;
    if (ReadText(path, old) && old == text) return true;
    if (!WriteText(path, text)) return false;
    RunTool("update-desktop-database", folder);
    return true;
}

bool AssociateExtension(const std::string& extension, const std::string& identifier) {
    std::string mimeType = MimeTypeOfExtension(extension);
    // Also true once our type is installed and found by the database; registering again then
    // changes nothing if the file is the same.
    if (mimeType == OwnMimeType(extension) && !RegisterOwnMimeType(extension)) return false;
    MimeApps apps;
    apps.Load(mimeType);
    const std::string ours = DesktopId(identifier);
    const std::string previous = apps.Value(mimeType);
    QDir().mkpath(QString::fromStdString(CIniFile::GetSettingsFolder() + "Config"));
    const CIniFile ini(kSettings);
    // Our own entry is not recorded, and an existing record is not replaced. With a.desktop as
    // default, then ours, then b.desktop, then ours again, a.desktop stays the one to restore.
    if (!previous.empty() && FirstDesktop(previous) != ours &&
        ini.GetString(SettingsSection(mimeType), kPreviousKey).empty())
        ini.WriteString(SettingsSection(mimeType), kPreviousKey, previous);
    const std::string line = mimeType + "=" + ours + ";";
    if (apps.entry >= 0) {
        apps.lines[size_t(apps.entry)] = line;
    } else if (apps.section >= 0) {
        // Right below the header: for a header at index 3 the line goes in at 4, which is inside
        // the section however long it is.
        apps.lines.insert(apps.lines.begin() + apps.section + 1, line);
    } else {
        if (!apps.lines.empty() && !apps.lines.back().empty()) apps.lines.push_back("");
        apps.lines.push_back(kDefaultsSection);
        apps.lines.push_back(line);
        apps.endsWithNewline = true;
    }
    return apps.Save();
}

bool RemoveExtensionAssociation(const std::string& extension, const std::string& identifier) {
    const std::string mimeType = MimeTypeOfExtension(extension);
    MimeApps apps;
    apps.Load(mimeType);
    const CIniFile ini(kSettings);
    const std::string previous = ini.GetString(SettingsSection(mimeType), kPreviousKey);
    if (apps.entry >= 0) {
        std::string& line = apps.lines[size_t(apps.entry)];
        const std::string rest = WithoutOurs(apps.Value(mimeType), DesktopId(identifier));
        // A kept default is restored whole. Otherwise "ours.desktop;b.desktop;" becomes
        // "b.desktop;", and a value with nothing but ours loses its line. The erase invalidates
        // the reference line, which is not used afterwards.
        if (!previous.empty())
            line = mimeType + "=" + previous;
        else if (!rest.empty())
            line = mimeType + "=" + rest;
        else
            apps.lines.erase(apps.lines.begin() + apps.entry);
        if (!apps.Save()) return false;
    }
    // Dropped after the save, so a failed save keeps the record for another attempt.
    if (!previous.empty()) ini.DeleteSection(SettingsSection(mimeType));
    return true;
}

bool IsExtensionAssociated(const std::string& extension, const std::string& identifier) {
    const std::string mimeType = MimeTypeOfExtension(extension);
    MimeApps apps;
    apps.Load(mimeType);
    // Other programs may follow in the value; the first one is the default.
    return apps.entry >= 0 && FirstDesktop(apps.Value(mimeType)) == DesktopId(identifier);
}

void NotifyAssociationChanged() {
    RunTool("update-desktop-database", DataHome() + "/applications");
    RunTool("update-mime-database", DataHome() + "/mime");
}
