/*
 * Keeps one unowned services pointer, null until installed and handed out unchecked.
 */
#include "controls/FrameMenuServices.h"

namespace {
IFrameMenuServices* g_services = nullptr;
}

void SetFrameMenuServices(IFrameMenuServices* services) { g_services = services; }
IFrameMenuServices* GetFrameMenuServices() { return g_services; }
