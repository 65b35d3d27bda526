#pragma once
// The main frame's zoom-in and zoom-out keys inside dialogs that hold an
// image pane: they step the pane's zoom instead of the view's.
class CGeneralImageWnd;
class QKeyEvent;

// True when the key was the frame's zoom in or zoom out and the pane stepped.
bool HandleZoomAccelerator(CGeneralImageWnd& window, const QKeyEvent& event);
