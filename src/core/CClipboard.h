#pragma once
// One opening of the clipboard, for one copy or paste. Opening twice through
// the same object is harmless; the clipboard is closed at the latest when the
// object goes.
//
// Blocks put on the clipboard belong to it: SetData takes the block over.
// Blocks read from it are borrowed: they stay valid until Close and must not
// be freed by the reader.
#include <cstdint>
#include <vector>

#include "platform/Clipboard.h"

class CClipboard {
public:
    explicit CClipboard(IClipboard& clipboard = Clipboard()) : m_clipboard(clipboard) {}
    virtual ~CClipboard();
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    bool Open();
    void Empty();
    void Close();
    bool IsOpen() const { return m_open != 0; }
    // While open: takes the block over and returns it (valid until Close);
    // null otherwise, and the block is freed.
    HGLOBAL SetData(unsigned format, HGLOBAL block);
    // While open: the format's data as a borrowed block; null otherwise.
    HGLOBAL GetData(unsigned format);
    bool IsFormatAvailable(unsigned format) const;

private:
    void FreeHeld();

    IClipboard& m_clipboard;
    uint8_t m_open = 0;
    std::vector<HGLOBAL> m_held;
};
