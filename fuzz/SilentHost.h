#pragma once
// The host of the fuzz targets: answers every message box with its default
// button and shows nothing, so a refused input costs no more than its parse.
#include <string>

#include "platform/Host.h"

class SilentHost : public IHost {
public:
    int MessageBox(const std::string&, unsigned type, const std::string&) override { return DefaultAnswer(type); }
    void SetStatusText(const std::string&) override {}
    void BeginProgress(int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
};

// Installs one SilentHost for the whole run; later calls change nothing.
inline void InstallSilentHost() {
    static SilentHost host;
    static IHost* previous = SetHost(&host);
    (void)previous;
}
