/*
 * Registers the bitmap format by name and puts text on the clipboard in one open, empty, store and
 * close sequence, closing even when storing fails.
 */
#include "platform/StandardClipboardFormats.h"

#include "platform/Clipboard.h"

unsigned ClipboardFormatDib() { return RegisterClipboardFormat(kClipboardDibName); }

bool CopyTextToClipboard(const std::string& text) {
    IClipboard& clipboard = Clipboard();
    if (!clipboard.Open()) return false;
    clipboard.Empty();
    const bool stored =
        clipboard.SetData(kClipboardTextName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    clipboard.Close();
    return stored;
}
