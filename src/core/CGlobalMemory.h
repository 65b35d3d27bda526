#pragma once
// One movable memory block, owned (made here, freed here unless handed on)
// or borrowed (clipboard data being read, which is never freed here).
#include <cstddef>
#include <cstdint>

#include "platform/Clipboard.h"

class CGlobalMemory {
public:
    CGlobalMemory() = default;
    // Borrows the block.
    explicit CGlobalMemory(HGLOBAL borrowed) : m_handle(borrowed) {}
    // Unlocks, then frees an owned block.
    virtual ~CGlobalMemory();
    CGlobalMemory(const CGlobalMemory&) = delete;
    CGlobalMemory& operator=(const CGlobalMemory&) = delete;

    // Frees an owned block and owns a new one of the size; flags are not used.
    bool Alloc(unsigned flags, size_t size);
    // Null without a block or when locking fails.
    uint8_t* Lock();
    void Unlock();
    size_t GetSize() const { return GlobalSize(m_handle); }
    // Frees an owned block; a borrowed one is left alone.
    void Free();
    // Gives up an owned block (unlocked) for the clipboard; null for a
    // borrowed one, which stays as it is.
    HGLOBAL Detach();

    HGLOBAL GetHandle() const { return m_handle; }
    bool IsOwned() const { return m_owned != 0; }

private:
    HGLOBAL m_handle = nullptr;
    uint8_t m_locked = 0;
    uint8_t m_owned = 0;
};
