/*
 * Shares a buffer's pages between a warming thread and the reader through m_next, guarded by
 * m_mutex. Run takes up to 16 pages a turn, writes them with the lock released and then raises
 * m_ready. Reach claims pages by moving m_next past them and waits out a turn that overlaps them.
 * The destructor moves m_next to the end, so Run stops after its current turn.
 */
#include "files/CPageWarmer.h"

#include <algorithm>

#include <unistd.h>

namespace {
constexpr size_t kPagesPerTurn = 16;
}

CPageWarmer::CPageWarmer(uint8_t* buffer, size_t size) : m_buffer(buffer) {
    const long page = ::sysconf(_SC_PAGESIZE);
    m_pageSize = page > 0 ? size_t(page) : 4096;
    m_pages = buffer ? size / m_pageSize : 0;
    // Under 32 pages no thread starts, and m_ready already covers them all.
    if (m_pages < 2 * kPagesPerTurn) {
        m_ready = m_pages;
        return;
    }
    try {
        m_thread = std::thread(&CPageWarmer::Run, this);
    } catch (...) {
        m_ready = m_pages;  // no thread: the reader's writes fault the pages in
    }
}

CPageWarmer::~CPageWarmer() {
    {
        std::lock_guard lock(m_mutex);
        m_next = m_pages;
    }
    if (m_thread.joinable()) m_thread.join();
}

void CPageWarmer::Run() {
    std::unique_lock lock(m_mutex);
    while (m_next < m_pages) {
        const size_t begin = m_next;
        const size_t end = std::min(m_pages, begin + kPagesPerTurn);
        m_busyBegin = begin;
        m_next = end;
        m_busy = true;
        lock.unlock();
        for (size_t page = begin; page < end; ++page) {
            // volatile keeps the compiler from dropping the store.
            volatile uint8_t* byte = m_buffer + page * m_pageSize;
            *byte = 0;
        }
        lock.lock();
        m_busy = false;
        m_ready.store(end, std::memory_order_release);
        m_done.notify_all();
    }
}

void CPageWarmer::Reach(size_t offset) {
    // Rounded up, as a partly covered page counts: with 4096-byte pages, offset 4097 gives 2.
    const size_t page = (offset + m_pageSize - 1) / m_pageSize;
    if (page <= m_ready.load(std::memory_order_acquire)) return;
    std::unique_lock lock(m_mutex);
    // Pages not yet taken are the reader's own now.
    if (m_next < page) m_next = std::min(page, m_pages);
    m_done.wait(lock, [&] { return !m_busy || m_busyBegin >= page; });
}
