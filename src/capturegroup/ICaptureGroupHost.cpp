/*
 * Keeps one process-wide pointer to the installed host without owning it, so whoever installs a
 * host must remove it before destroying it.
 */
#include "capturegroup/ICaptureGroupHost.h"

namespace {
ICaptureGroupHost* g_host = nullptr;
}

ICaptureGroupHost* GetCaptureGroupHost() { return g_host; }

ICaptureGroupHost* SetCaptureGroupHost(ICaptureGroupHost* host) {
    ICaptureGroupHost* previous = g_host;
    g_host = host;
    return previous;
}

CCaptureGroupGroupData* GetCurrentCaptureGroupData() { return g_host ? g_host->GetCurrentGroupData() : nullptr; }

CCaptureGroupSequenceData* GetCurrentCaptureGroupSequence() {
    return g_host ? g_host->GetCurrentSequenceData() : nullptr;
}
