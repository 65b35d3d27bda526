/*
 * Keeps one process-wide host pointer, null until set and never deleted here.
 */
#include "view/IToolHost.h"

namespace {
IToolHost* g_host = nullptr;
}

IToolHost* GetToolHost() { return g_host; }

IToolHost* SetToolHost(IToolHost* host) {
    IToolHost* previous = g_host;
    g_host = host;
    return previous;
}
