/*
 * Gathers details of the machine as display texts. The functions ending in From, with the helpers
 * above them, only work on the strings they are given, and the Get functions read the system's
 * files or calls and pass the contents on. A source that cannot be read arrives as an empty
 * string, and the text functions turn that into the unknown mark or leave the piece out. The
 * monitor text is built directly from Qt's primary screen.
 */
#include "app/SystemInfo.h"

#include <sys/utsname.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "core/DpiInfo.h"

namespace {

constexpr const char* kUnknown = "不明";
// 2 to the power of 47 bytes, shown as 134217728 MB.
constexpr uint64_t kUserAddressSpace = uint64_t(1) << 47;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWholeFile(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value of "key=value" or "key: value" lines; empty when missing.
std::string FindValue(const std::string& text, const std::string& key, char separator) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The key must start the line and be followed directly by the separator, so "NAME" would
        // not match "PRETTY_NAME=". The length test comes first and keeps line[key.size()] inside
        // the line.
        if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != separator)
            continue;
        std::string value = line.substr(key.size() + 1);
        const size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
        // Strips one matching pair of quotes; the size test keeps a lone quote character from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// A "<n> kB" value in bytes; -1 when missing or unreadable.
int64_t KiloBytes(const std::string& text, const std::string& key) {
    const std::string value = FindValue(text, key, ':');
    // Lets through only digits, blanks and the unit. For "16384 kB", stoull stops at the blank and
    // the result is 16384 * 1024 = 16777216.
    if (value.empty() || value.find_first_not_of("0123456789 kB") != std::string::npos) return -1;
    // stoull throws when the value holds no digits, such as a bare "kB", or when the number is too
    // large.
    try {
        return int64_t(std::stoull(value)) * 1024;
    } catch (const std::exception&) {
        return -1;
    }
}

// Adding one less than a megabyte before the shift rounds up: 1 byte gives 1, and 1048576 bytes
// also give 1.
long long MegaBytes(uint64_t bytes) { return (long long)((bytes + 0xFFFFF) >> 20); }

}  // namespace

std::string OsDisplayNameFrom(const std::string& osRelease, const std::string& kernelRelease,
                              const std::string& machine) {
    const std::string name = FindValue(osRelease, "PRETTY_NAME", '=');
    if (name.empty()) return kUnknown;
    std::string text = name;
    if (!kernelRelease.empty()) text += " (build " + kernelRelease + ")";
    // "x86_64" and "aarch64" both contain "64"; the second test matches names such as "i386" and
    // "i686". Other machine names add nothing.
    if (machine.find("64") != std::string::npos)
        text += ", 64-bit";
    else if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")
        text += ", 32-bit";
    return text;
}

std::string GetOsDisplayName() {
    std::string osRelease = ReadWholeFile("/etc/os-release");
    // The second path is the fallback that os-release readers use when the one in /etc is absent.
    if (osRelease.empty()) osRelease = ReadWholeFile("/usr/lib/os-release");
    utsname names{};
    // Without uname the name is still shown, just without build and word size.
    if (uname(&names) != 0) return OsDisplayNameFrom(osRelease, {}, {});
    return OsDisplayNameFrom(osRelease, names.release, names.machine);
}

std::string MemoryTextFrom(const std::string& meminfo, const std::string& status) {
    const int64_t total = KiloBytes(meminfo, "MemTotal");
    if (total < 0) return kUnknown;
    // KiloBytes reports a missing value as -1. Only the total is indispensable, so the other two
    // count as 0 instead.
    const int64_t available = std::max<int64_t>(0, KiloBytes(meminfo, "MemAvailable"));
    const int64_t used = std::max<int64_t>(0, KiloBytes(status, "VmSize"));
    // The comparison keeps the unsigned subtraction from wrapping to a huge figure.
    const uint64_t virtualFree = uint64_t(used) < kUserAddressSpace ? kUserAddressSpace - uint64_t(used) : 0;
    char text[160];
    std::snprintf(text, sizeof text, "%lld / %lld MB （仮想 %lld / %lld MB）", MegaBytes(uint64_t(available)),
                  MegaBytes(uint64_t(total)), MegaBytes(virtualFree), MegaBytes(kUserAddressSpace));
    return text;
}

std::string GetMemoryText() {
    return MemoryTextFrom(ReadWholeFile("/proc/meminfo"), ReadWholeFile("/proc/self/status"));
}

QString GetMonitorText() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return kUnknown;
    // Qt gives the geometry in device-independent pixels, so 1280x720 at a ratio of 1.5 becomes
    // 1920x1080.
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    return QString::asprintf("%dx%d, %dBit, %ddpi", size.width(), size.height(), screen->depth(),
                             GetDpiInfo().screenDpi);
}

QString DisplayDriverTextFrom(const QString& platform, const QString& kernelDriver) {
    if (platform.isEmpty() && kernelDriver.isEmpty()) return kUnknown;
    if (kernelDriver.isEmpty()) return platform;
    if (platform.isEmpty()) return kernelDriver;
    return platform + " (" + kernelDriver + ")";
}

QString GetDisplayDriverName() {
    const QFileInfo driver("/sys/class/drm/card0/device/driver");
    // The sysfs entry is a link to the driver's directory, whose last path component is the
    // driver's name. If card0 or the link does not exist, the name stays empty and only Qt's
    // platform name is shown.
    const QString kernelDriver = driver.isSymLink() ? QFileInfo(driver.symLinkTarget()).fileName() : QString();
    return DisplayDriverTextFrom(QGuiApplication::platformName(), kernelDriver);
}
