#pragma once
// The machine's details that the bug report and the display benchmark show:
// the system's name, the memory, the screen and the display driver. Each
// missing piece reads "不明".
#include <QString>
#include <string>

// PRETTY_NAME of os-release, " (build <kernel release>)" and ", 64-bit" or
// ", 32-bit" by the machine name; "不明" without a name.
std::string OsDisplayNameFrom(const std::string& osRelease, const std::string& kernelRelease,
                              const std::string& machine);
std::string GetOsDisplayName();

// "avail / total MB （仮想 avail / total MB）" from /proc/meminfo and the
// process's VmSize (/proc/self/status) against the 47-bit user address space;
// each figure rounded up to whole megabytes. "不明" without MemTotal.
std::string MemoryTextFrom(const std::string& meminfo, const std::string& status);
std::string GetMemoryText();

// "<w>x<h>, <depth>Bit, <dpi>dpi" of the primary screen.
QString GetMonitorText();

// Qt's platform name with the kernel's display driver in brackets; "不明"
// when both are unknown.
QString DisplayDriverTextFrom(const QString& platform, const QString& kernelDriver);
QString GetDisplayDriverName();
