#include "engine/RowBands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace RowBands {
namespace {

// More threads than this stop paying: the memory, not the cores, is then
// what a render waits for.
constexpr int kMaxThreads = 4;
// Below this a band's work is too short for a thread's wake-up.
constexpr size_t kBandBytes = 256 * 1024;
// A few bands a thread, so that one held up by other work is made up by the
// rest.
constexpr int kBandsPerThread = 2;
// How long a thread watches for the next job before it sleeps.
constexpr std::chrono::microseconds kWatch{200};

std::atomic<size_t> leastBandBytes{kBandBytes};

// Threads started at the first job and kept until the program ends. Bands
// are taken in order by whichever thread is free, the caller's included.
// Waking a sleeping thread takes tens of microseconds, as long as a band
// of a redraw, so a thread watches for the next job a while before it
// sleeps: the jobs of one redraw follow each other closely.
class BandPool {
public:
    BandPool() : m_threadCount(std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads)) {}
    ~BandPool() {
        {
            std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }

    int ThreadCount() const { return m_threadCount; }

    void Run(int rows, int bands, const Band& band) {
        bands = std::min({bands, rows, int(kFieldMask)});
        if (bands <= 1 || m_busy.exchange(true)) {
            band(0, rows);
            return;
        }
        StartThreads();
        m_band = &band;
        m_rows = rows;
        m_left = bands;
        m_ticket = uint64_t(JobOf(m_ticket) + 1) << 32 | uint64_t(bands) << kBandsShift;
        {
            std::lock_guard lock(m_lock);
            if (m_sleeping > 0) m_wake.notify_all();
        }
        TakeBands();
        // The last bands are in other threads' hands and end soon.
        for (int spins = 0; m_left > 0; ++spins) {
            if (spins < 4096)
                Relax();
            else
                std::this_thread::yield();
        }
        m_busy = false;
    }

private:
    // A job's ticket: its number, its bands and the next band to take, so
    // that a thread takes a band of the job it has seen or none.
    static constexpr uint64_t kFieldMask = 0xFFFF;
    static constexpr int kBandsShift = 16;
    static uint32_t JobOf(uint64_t ticket) { return uint32_t(ticket >> 32); }

    static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    void StartThreads() {
        // Without threads (none could be made) the caller takes every band.
        try {
            while (int(m_threads.size()) + 1 < m_threadCount)
                m_threads.emplace_back([this, seen = JobOf(m_ticket)] { Work(seen); });
        } catch (const std::system_error&) {
            m_threadCount = int(m_threads.size()) + 1;
        }
    }

    // A band taken keeps its job, and so m_band and m_rows, until it is done.
    void TakeBands() {
        uint64_t ticket = m_ticket;
        for (;;) {
            const int next = int(ticket & kFieldMask), bands = int(ticket >> kBandsShift & kFieldMask);
            if (next >= bands) return;
            if (!m_ticket.compare_exchange_weak(ticket, ticket + 1)) continue;
            (*m_band)(int(int64_t(m_rows) * next / bands), int(int64_t(m_rows) * (next + 1) / bands));
            --m_left;
            ticket = m_ticket;
        }
    }

    // seen: the last job before the thread was made.
    void Work(uint32_t seen) {
        for (;;) {
            const auto until = std::chrono::steady_clock::now() + kWatch;
            for (int spins = 0; JobOf(m_ticket) == seen; ++spins) {
                Relax();
                if (spins % 256 == 255 && std::chrono::steady_clock::now() > until) break;
            }
            {
                std::unique_lock lock(m_lock);
                if (!m_stop && JobOf(m_ticket) == seen) {
                    ++m_sleeping;
                    m_wake.wait(lock, [&] { return m_stop || JobOf(m_ticket) != seen; });
                    --m_sleeping;
                }
                if (m_stop) return;
            }
            seen = JobOf(m_ticket);
            TakeBands();
        }
    }

    std::atomic<int> m_threadCount;
    std::atomic<bool> m_busy{false};
    std::vector<std::thread> m_threads;  // only the caller holding m_busy changes it
    const Band* m_band = nullptr;
    int m_rows = 0;
    std::atomic<int> m_left{0};
    std::atomic<uint64_t> m_ticket{0};
    std::mutex m_lock;  // guards the sleeping count and the stop
    std::condition_variable m_wake;
    int m_sleeping = 0;
    bool m_stop = false;
};

BandPool& Pool() {
    static BandPool pool;
    return pool;
}

}  // namespace

int CountFor(size_t bytes) {
    const size_t most = size_t(Pool().ThreadCount() * kBandsPerThread);
    return int(std::clamp<size_t>(bytes / leastBandBytes, 1, most));
}

void SetLeastBandBytes(size_t bytes) { leastBandBytes = bytes > 0 ? bytes : kBandBytes; }

void Run(int rows, int bands, const Band& band) {
    if (rows <= 0) return;
    Pool().Run(rows, bands, band);
}

}  // namespace RowBands
