#pragma once
// The system's standard clipboard formats that the editor exchanges, under
// the names the installed clipboard (IClipboard) receives them by. The Qt
// clipboard may translate these names into the desktop's own types.
#include <string>

constexpr char kClipboardDibName[] = "CF_DIB";
// Plain text, UTF-8 without a terminator.
constexpr char kClipboardTextName[] = "CF_TEXT";

// The number of the packed device-independent bitmap format (CF_DIB).
unsigned ClipboardFormatDib();

// Replaces the clipboard's contents by the text; false when the clipboard
// cannot be opened.
bool CopyTextToClipboard(const std::string& text);
