#pragma once
// The system's standard clipboard formats that the editor exchanges, under
// the names the installed clipboard (IClipboard) receives them by. The Qt
// clipboard may translate these names into the desktop's own types.
constexpr char kClipboardDibName[] = "CF_DIB";

// The number of the packed device-independent bitmap format (CF_DIB).
unsigned ClipboardFormatDib();
