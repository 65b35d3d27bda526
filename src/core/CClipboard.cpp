/*
 * Exchanges data blocks with the platform clipboard, translating each numeric format to the name
 * under which the platform handles the bytes. Blocks handed back to callers are kept in m_held and
 * freed together on Close, so their handles end there. SetData and GetData succeed only between
 * Open and Close.
 */
#include "core/CClipboard.h"

#include <algorithm>
#include <string>

CClipboard::~CClipboard() { Close(); }

bool CClipboard::Open() {
    if (m_open) return true;
    m_open = m_clipboard.Open() ? 1 : 0;
    return m_open != 0;
}

void CClipboard::Empty() {
    if (m_open) m_clipboard.Empty();
}

void CClipboard::Close() {
    if (m_open) m_clipboard.Close();
    m_open = 0;
    FreeHeld();
}

HGLOBAL CClipboard::SetData(unsigned format, HGLOBAL block) {
    const std::string name = GetClipboardFormatName(format);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    const bool stored = m_open && block && !name.empty() && m_clipboard.SetData(name, data, GlobalSize(block));
    // Unlocked before the outcome is acted on, as a block that was not stored is freed next.
    GlobalUnlock(block);
    if (!stored) {
        GlobalFree(block);
        return nullptr;
    }
    m_held.push_back(block);
    return block;
}

HGLOBAL CClipboard::GetData(unsigned format) {
    const std::string name = GetClipboardFormatName(format);
    std::vector<uint8_t> bytes;
    if (!m_open || name.empty() || !m_clipboard.GetData(name, bytes)) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return nullptr;
    // Empty data still yields a block, just with nothing to copy.
    if (!bytes.empty()) {
        auto* data = static_cast<uint8_t*>(GlobalLock(block));
        std::copy(bytes.begin(), bytes.end(), data);
        GlobalUnlock(block);
    }
    m_held.push_back(block);
    return block;
}

bool CClipboard::IsFormatAvailable(unsigned format) const {
    const std::string name = GetClipboardFormatName(format);
    return !name.empty() && m_clipboard.IsFormatAvailable(name);
}

void CClipboard::FreeHeld() {
    for (HGLOBAL block : m_held) GlobalFree(block);
    m_held.clear();
}
