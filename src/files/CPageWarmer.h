#pragma once
// A fresh buffer's pages cost most at their first write, where a virtual
// machine's host backs them one by one. A reader that fills a buffer in
// order lets this thread write each page first, ahead of it, so that cost
// runs beside the decoding instead of inside it. It writes a zero into each
// page, so only a buffer the reader overwrites whole may be given.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

class CPageWarmer {
public:
    // buffer must stay allocated until this is gone.
    CPageWarmer(uint8_t* buffer, size_t size);
    ~CPageWarmer();
    CPageWarmer(const CPageWarmer&) = delete;
    CPageWarmer& operator=(const CPageWarmer&) = delete;

    // Before the reader writes below offset: the thread keeps off there
    // from now on, and a page it is writing there is finished first.
    void Reach(size_t offset);

private:
    void Run();

    uint8_t* m_buffer;
    size_t m_pages;
    size_t m_pageSize;
    std::atomic<size_t> m_ready{0};  // every page below is free for the reader
    std::mutex m_mutex;
    std::condition_variable m_done;
    size_t m_next = 0;                // first page nobody has taken
    size_t m_busyBegin = 0;           // first of the pages the thread is writing
    bool m_busy = false;
    std::thread m_thread;
};
