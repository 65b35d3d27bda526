/*
 * Builds the container a capability travels in: a 2-byte item type followed at once by the value,
 * in a movable global block. Alloc creates and locks the block, SetItemType stamps the type, and
 * SetValue and IsEqual then work through the locked pointer, so both return false while the block
 * is missing or unlocked.
 */
#include "files/CTwainCap.h"

#include <cstring>

size_t TwainItemSize(TW_UINT16 type) {
    switch (type) {
    case TWTY_INT8:
    case TWTY_UINT8: return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: return 2;
    case TWTY_INT32:
    case TWTY_UINT32:
    case TWTY_FIX32: return 4;
    case TWTY_FRAME: return 16;
    case TWTY_STR32: return 34;
    case TWTY_STR64: return 66;
    case TWTY_STR128: return 130;
    case TWTY_STR255: return 256;
    default: return 0;
    }
}

namespace {

template <typename T>
int CompareAs(const void* a, const void* b) {
    // A value sits 2 bytes into its container, so a 4-byte item may be misaligned; it is copied
    // out instead of read through a cast pointer.
    T x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x < y ? -1 : (y < x ? 1 : 0);
}

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

int TwainCompareItem(TW_UINT16 type, const void* a, const void* b) {
    switch (type) {
    case TWTY_INT8: return CompareAs<int8_t>(a, b);
    case TWTY_UINT8: return CompareAs<uint8_t>(a, b);
    case TWTY_INT16: return CompareAs<int16_t>(a, b);
    case TWTY_UINT16: return CompareAs<uint16_t>(a, b);
    case TWTY_INT32: return CompareAs<int32_t>(a, b);
    case TWTY_UINT32: return CompareAs<uint32_t>(a, b);
    case TWTY_BOOL: {
        TW_BOOL x, y;
        std::memcpy(&x, a, 2);
        std::memcpy(&y, b, 2);
        // Any non-zero value counts as true, so 1 and 5 compare equal.
        return int(x != 0) - int(y != 0);
    }
    case TWTY_FIX32: {
        TW_FIX32 x, y;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        // Whole 1 with Frac 32768 gives 98304, which is 1.5 times 65536. The 64-bit sum cannot
        // overflow.
        const int64_t u = int64_t(x.Whole) * 65536 + x.Frac, v = int64_t(y.Whole) * 65536 + y.Frac;
        return u < v ? -1 : (v < u ? 1 : 0);
    }
    case TWTY_FRAME: return Sign(std::memcmp(a, b, 16));
    case TWTY_STR32:
    case TWTY_STR64:
    case TWTY_STR128:
    case TWTY_STR255:
        return Sign(std::strncmp(static_cast<const char*>(a), static_cast<const char*>(b), TwainItemSize(type)));
    default: return 0;
    }
}

CTwainCap::CTwainCap(TW_UINT16 cap, TW_UINT16 conType) {
    m_capability.Cap = cap;
    m_capability.ConType = conType;
}

CTwainCap::~CTwainCap() { Free(); }

bool CTwainCap::Alloc(size_t bytes) {
    if (m_capability.hContainer) return false;
    m_capability.hContainer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!m_capability.hContainer) return false;
    return Lock();
}

bool CTwainCap::Lock() {
    if (!m_capability.hContainer) return false;
    // Locking happens at most once, so a single Unlock always balances it.
    if (!m_data) m_data = GlobalLock(m_capability.hContainer);
    return m_data != nullptr;
}

void CTwainCap::Unlock() {
    if (!m_data) return;
    GlobalUnlock(m_capability.hContainer);
    m_data = nullptr;
}

void CTwainCap::Free() {
    // The unlock needs the handle, so it comes before the free. Clearing the handle makes a second
    // Free harmless and lets Alloc run again.
    Unlock();
    if (m_capability.hContainer) GlobalFree(m_capability.hContainer);
    m_capability.hContainer = nullptr;
}

bool CTwainOnevalueCap::SetItemType(TW_UINT16 type) {
    const size_t size = TwainItemSize(type) + 2;
    // INT16 needs 2 + 2 = 4 bytes and is raised to 6, the room of a type and a 4-byte item. A
    // second call fails, because Alloc refuses while a block exists.
    if (!Alloc(size < 6 ? 6 : size)) return false;
    std::memcpy(Data(), &type, 2);
    return true;
}

bool CTwainOnevalueCap::SetValue(TW_UINT16 type, const void* value) {
    if (!Data()) return false;
    TW_UINT16 stored;
    std::memcpy(&stored, Data(), 2);
    if (stored != type) return false;
    std::memcpy(static_cast<uint8_t*>(Data()) + 2, value, TwainItemSize(type));
    return true;
}

bool CTwainOnevalueCap::IsEqual(TW_UINT16 type, const void* value) const {
    if (!Data()) return false;
    TW_UINT16 stored;
    std::memcpy(&stored, Data(), 2);
    return stored == type && TwainCompareItem(type, static_cast<const uint8_t*>(Data()) + 2, value) == 0;
}
