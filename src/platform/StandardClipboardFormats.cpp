#include "platform/StandardClipboardFormats.h"

#include "platform/Clipboard.h"

unsigned ClipboardFormatDib() { return RegisterClipboardFormat(kClipboardDibName); }
