/*
 * Keeps a global memory block together with its locked and owned flags; Free and Detach act only
 * on an owned block and unlock it before letting go of the handle.
 */
#include "core/CGlobalMemory.h"

CGlobalMemory::~CGlobalMemory() {
    // Needed for a borrowed block, since Free returns early when nothing is owned.
    Unlock();
    Free();
}

bool CGlobalMemory::Alloc(unsigned, size_t size) {
    Free();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block) return false;
    m_handle = block;
    m_owned = 1;
    return true;
}

uint8_t* CGlobalMemory::Lock() {
    if (!m_handle) return nullptr;
    auto* data = static_cast<uint8_t*>(GlobalLock(m_handle));
    if (data) m_locked = 1;
    return data;
}

void CGlobalMemory::Unlock() {
    if (!m_locked) return;
    GlobalUnlock(m_handle);
    m_locked = 0;
}

void CGlobalMemory::Free() {
    if (!m_owned) return;
    Unlock();
    GlobalFree(m_handle);
    m_handle = nullptr;
    m_owned = 0;
}

HGLOBAL CGlobalMemory::Detach() {
    if (!m_owned) return nullptr;
    Unlock();
    HGLOBAL block = m_handle;
    m_handle = nullptr;
    m_owned = 0;
    return block;
}
