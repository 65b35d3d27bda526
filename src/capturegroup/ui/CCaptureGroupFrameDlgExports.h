#pragma once
// The capture-group window's exports: numbered images, sheet and animated GIF
// of the current sequence (34000-34002), XML of the current document (34003),
// the default XML names (34015) and the repeat of the last export (33999).
// The window hands them here from its command table; the view's menu reaches
// them through the capture export windows.
class CCaptureGroupFrameDlg;
class CCmdUI;

bool UpdateCaptureGroupExportCommand(CCaptureGroupFrameDlg& window, CCmdUI& ui);
// False for a command that is not one of these.
bool RunCaptureGroupExportCommand(CCaptureGroupFrameDlg& window, int id);

// Puts the window in front of the capture frame window as the view's capture
// export windows, and takes it away again.
void InstallCaptureGroupExports(CCaptureGroupFrameDlg& window);
void RemoveCaptureGroupExports(CCaptureGroupFrameDlg& window);
