/*
 * Asks the frame's menu services which command a key press stands for and steps the window's zoom
 * for two of them.
 */
#include "view/ui/ZoomAccelerator.h"

#include <QKeyEvent>

#include "controls/FrameMenuServices.h"
#include "view/CGeneralImageWnd.h"

namespace {
constexpr int kZoomIn = 32771;
constexpr int kZoomOut = 32772;
}  // namespace

bool HandleZoomAccelerator(CGeneralImageWnd& window, const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress) return false;
    const IFrameMenuServices* services = GetFrameMenuServices();
    // Without services the command is 0, which matches neither constant.
    const int command = services ? services->CommandOfKey(event) : 0;
    if (command != kZoomIn && command != kZoomOut) return false;
    window.StepZoom(command == kZoomIn ? 1 : -1, nullptr, false, true);
    return true;
}
