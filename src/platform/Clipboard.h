#pragma once
// The system clipboard as the editor uses it: private formats registered by
// name once per process, movable memory blocks that carry the data, and the
// clipboard itself behind IClipboard. The Qt side installs its implementation
// (QClipboard, one MIME type per registered name); until then, and in tests
// without a display, an in-process clipboard serves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The same name always gives the same number (from 0xC000 up, as the
// platform numbers registered formats); an empty name gives 0.
unsigned RegisterClipboardFormat(const std::string& name);
// The name a number was registered with; empty for any other number.
std::string GetClipboardFormatName(unsigned format);

// A movable memory block. A handle stays valid until GlobalFree.
enum : unsigned { GMEM_FIXED = 0x0, GMEM_MOVEABLE = 0x2, GMEM_ZEROINIT = 0x40, GMEM_DDESHARE = 0x2000 };
struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

// A zero-filled block; null when the memory cannot be had.
HGLOBAL GlobalAlloc(unsigned flags, size_t size);
// Null for a null handle. Locks nest; the address never moves.
void* GlobalLock(HGLOBAL block);
// True while the block is still locked afterwards.
bool GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success (the platform's convention).
HGLOBAL GlobalFree(HGLOBAL block);

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Opens the clipboard for this process; false while it is already open.
    virtual bool Open() = 0;
    // Publishes what was put on it since it was opened, then closes.
    virtual void Close() = 0;
    // Removes every format; only while open.
    virtual bool Empty() = 0;
    // Stores a copy of the bytes under the format name; only while open.
    virtual bool SetData(const std::string& format, const uint8_t* data, size_t size) = 0;
    // The bytes under the format name; false when there are none or the
    // clipboard is not open.
    virtual bool GetData(const std::string& format, std::vector<uint8_t>& bytes) = 0;
    // Whether data of the format is there; needs no opening.
    virtual bool IsFormatAvailable(const std::string& format) = 0;
    // How many formats, of any program, the clipboard holds; needs no opening.
    virtual int CountFormats() = 0;
};

// The installed clipboard; an in-process one until another is installed.
IClipboard& Clipboard();
// Installs a clipboard (nullptr restores the in-process one); returns the
// previous one (nullptr for the in-process one).
IClipboard* SetClipboard(IClipboard* clipboard);
