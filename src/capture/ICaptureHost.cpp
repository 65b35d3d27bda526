/*
 * Keeps the one installed capture host, a pointer not owned here, and passes the current-document
 * question to it.
 */
#include "capture/ICaptureHost.h"

namespace {
ICaptureHost* g_host = nullptr;
}

ICaptureHost* GetCaptureHost() { return g_host; }

ICaptureHost* SetCaptureHost(ICaptureHost* host) {
    ICaptureHost* previous = g_host;
    g_host = host;
    return previous;
}

CCaptureData* GetCurrentCaptureData() { return g_host ? g_host->GetCurrentCaptureData() : nullptr; }
