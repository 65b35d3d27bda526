/*
 * Cuts the input into blocks, deflates them on worker threads and passes the results to the sink
 * in input order. Write gathers bytes in the current job; Submit queues a full one for the workers
 * and starts the next, and EmitOldest waits for the front job and sends its output on. Finish
 * either drains the jobs or, if no block was ever submitted, deflates the single block on the
 * calling thread. The sink, the running checksum and the job lists belong to the calling thread;
 * workers meet it only through the pending queue and the flags under the mutex.
 */
#include "core/CParallelDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/CFile.h"

namespace {

constexpr size_t kDictionary = 32 * 1024;
constexpr int kMaxThreads = 64;
const char kDeflateError[] = "データ圧縮中にエラーが発生しました。";

std::atomic<int> g_defaultThreads{0};

// Room for a block's deflated bytes: the bound of a whole stream plus the
// empty stored block of the flush.
size_t OutputRoom(z_stream& z, size_t size) { return size_t(deflateBound(&z, uLong(size))) + 64; }

// Deflates in into out with the given flush, growing out as needed (never
// shrinking it: a buffer used again is not cleared again); returns the bytes
// made, or -1.
ptrdiff_t DeflateAll(z_stream& z, const uint8_t* in, size_t size, int flush, std::vector<uint8_t>& out) {
    out.resize(std::max(out.size(), OutputRoom(z, size)));
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(size);
    size_t used = 0;
    for (;;) {
        // Set again in each round, because the resize below may have moved the buffer.
        z.next_out = out.data() + used;
        z.avail_out = uInt(out.size() - used);
        const int ret = deflate(&z, flush);
        used = out.size() - z.avail_out;
        // With Z_FINISH only Z_STREAM_END means the end. With a flush, Z_OK counts only if room is
        // left over: a full buffer may mean that more output is waiting.
        if (ret == Z_STREAM_END || (ret == Z_OK && flush != Z_FINISH && z.avail_out != 0)) return ptrdiff_t(used);
        // Z_BUF_ERROR only says that no progress was possible in the room given, so it leads to a
        // larger buffer and not to a failure.
        if (ret != Z_OK && ret != Z_BUF_ERROR) return -1;
        out.resize(out.size() * 2);
    }
}

// One block on its way from the calling thread to a worker and back. The worker no longer touches
// it once done is set, so it can then be read and used again.
struct Job {
    std::vector<uint8_t> input;  // the dictionary, then the block
    size_t dictionary = 0;
    std::vector<uint8_t> output;
    // The bytes of output that count; the vector may be longer, as it keeps its size from earlier
    // blocks.
    size_t outputSize = 0;
    uLong adler = 1;
    bool last = false;
    bool done = false;
    bool failed = false;

    size_t BlockSize() const { return input.size() - dictionary; }
};

}  // namespace

struct CParallelDeflate::Impl {
    Sink sink;
    int threadCount;
    size_t blockSize;
    std::string errorText;
    bool failed = false;
    bool finished = false;
    bool headerWritten = false;
    // 1 is the Adler-32 of no bytes, so combining the first block into it gives that block's own
    // checksum.
    uLong adler = 1;

    std::unique_ptr<Job> current = std::make_unique<Job>();
    std::deque<std::unique_ptr<Job>> inFlight;  // in stream order
    std::vector<std::unique_ptr<Job>> spare;

    std::vector<std::thread> threads;
    // Guards pending, stop, and the done and failed flags of jobs handed to the workers.
    std::mutex mutex;
    std::condition_variable workReady, jobDone;
    std::deque<Job*> pending;
    bool stop = false;

    // Runs before the members are destroyed: a worker may still be reading a job in inFlight, and
    // destroying a thread that was not joined ends the program.
    ~Impl() { StopThreads(); }

    void StopThreads() {
        {
            // Setting stop under the mutex keeps a worker from missing the wake-up between testing
            // its condition and going to sleep.
            std::lock_guard lock(mutex);
            stop = true;
        }
        workReady.notify_all();
        for (std::thread& t : threads) t.join();
        threads.clear();
    }

    bool Fail() {
        failed = true;
        errorText = kDeflateError;
        return false;
    }

    void Work() {
        z_stream z{};
        // Negative window bits give raw deflate data without header or checksum; EmitOldest writes
        // those once for the whole stream.
        const bool ready =
            deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        for (;;) {
            Job* job;
            {
                std::unique_lock lock(mutex);
                workReady.wait(lock, [&] { return stop || !pending.empty(); });
                // Stop goes before queued jobs, which are then left undone. After a successful
                // Finish there are none, as Submit(true) has emitted them all.
                if (stop) break;
                job = pending.front();
                pending.pop_front();
            }
            // A worker whose stream could not be set up still takes jobs and marks them failed;
            // otherwise EmitOldest would wait for them for ever.
            const bool ok = ready && Compress(z, *job);
            {
                std::lock_guard lock(mutex);
                job->failed = !ok;
                job->done = true;
            }
            jobDone.notify_all();
        }
        if (ready) deflateEnd(&z);
    }

    static bool Compress(z_stream& z, Job& job) {
        if (deflateReset(&z) != Z_OK) return false;
        // Must follow the reset and come before any input. Matches may then reach back into the
        // previous block, whose bytes a reader has already unpacked by that point.
        if (job.dictionary && deflateSetDictionary(&z, job.input.data(), uInt(job.dictionary)) != Z_OK) return false;
        const uint8_t* block = job.input.data() + job.dictionary;
        // Covers the block alone; the dictionary's bytes were already counted in the job before.
        job.adler = adler32(adler32(0, nullptr, 0), block, uInt(job.BlockSize()));
        // Only the last block may carry the end mark of the deflate data, or a reader would stop
        // at the first block.
        const ptrdiff_t made = DeflateAll(z, block, job.BlockSize(), job.last ? Z_FINISH : Z_FULL_FLUSH, job.output);
        job.outputSize = size_t(std::max<ptrdiff_t>(made, 0));
        return made >= 0;
    }

    std::unique_ptr<Job> NewJob() {
        std::unique_ptr<Job> job;
        if (spare.empty()) {
            job = std::make_unique<Job>();
            job->input.reserve(kDictionary + blockSize);
        } else {
            // A used job keeps the memory of both its buffers, so a long stream soon stops
            // allocating.
            job = std::move(spare.back());
            spare.pop_back();
        }
        job->input.clear();
        job->dictionary = 0;
        job->last = job->done = job->failed = false;
        return job;
    }

    // Hands the current block to the threads and starts the next one behind
    // its last 32 KiB.
    bool Submit(bool last) {
        // The threads start with the first submitted block, which lets Finish tell from an empty
        // list that everything is still in current.
        if (threads.empty()) {
            for (int i = 0; i < threadCount; ++i) threads.emplace_back([this] { Work(); });
        }
        std::unique_ptr<Job> job = std::move(current);
        job->last = last;
        if (!last) {
            current = NewJob();
            // Counts only the block's own bytes: a 1 MiB block passes on its last 32768, a block
            // of 1000 bytes just those 1000.
            const size_t keep = std::min(kDictionary, job->BlockSize());
            current->input.insert(current->input.end(), job->input.end() - std::ptrdiff_t(keep), job->input.end());
            current->dictionary = keep;
        }
        {
            std::lock_guard lock(mutex);
            pending.push_back(job.get());
        }
        workReady.notify_one();
        // Moving the pointer leaves the job at its address, so the raw pointer queued for the
        // workers stays valid.
        inFlight.push_back(std::move(job));
        // With 4 threads up to 8 jobs stay in flight, and the ninth makes the caller wait for the
        // oldest. The last block brings the limit to 0 and so drains them all.
        const size_t limit = last ? 0 : size_t(2 * threadCount);
        while (inFlight.size() > limit)
            if (!EmitOldest()) return false;
        return true;
    }

    bool EmitOldest() {
        std::unique_ptr<Job> job = std::move(inFlight.front());
        inFlight.pop_front();
        {
            std::unique_lock lock(mutex);
            // Waits for the front job even if later ones are ready, since the blocks must join in
            // input order.
            jobDone.wait(lock, [&] { return job->done; });
        }
        if (job->failed) return Fail();
        if (!headerWritten) {
            const uint8_t header[2] = {0x78, 0x9C};  // deflate, 32 KiB window, default level
            sink(header, sizeof header);
            headerWritten = true;
        }
        sink(job->output.data(), job->outputSize);
        // Combining needs the length of the block being appended, without its dictionary.
        adler = adler32_combine(adler, job->adler, z_off_t(job->BlockSize()));
        if (job->last) {
            // The zlib format stores the checksum with its highest byte first.
            const uint8_t trailer[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8),
                                        uint8_t(adler)};
            sink(trailer, sizeof trailer);
        }
        spare.push_back(std::move(job));
        return true;
    }

    // A stream of one block: deflated here, as one plain stream.
    bool DeflatePlain() {
        // Unlike the workers' streams, this one writes the zlib header and checksum itself. As
        // nothing was submitted, current has no dictionary and its whole input is the block.
        z_stream z{};
        if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return Fail();
        std::vector<uint8_t> out;
        const ptrdiff_t made = DeflateAll(z, current->input.data(), current->input.size(), Z_FINISH, out);
        deflateEnd(&z);
        if (made < 0) return Fail();
        sink(out.data(), size_t(made));
        return true;
    }
};

CParallelDeflate::CParallelDeflate(Sink sink, int threads, size_t blockSize) : m(std::make_unique<Impl>()) {
    m->sink = std::move(sink);
    m->threadCount = std::clamp(threads > 0 ? threads : GetDefaultThreadCount(), 1, kMaxThreads);
    // With a block size of 0, Write would submit empty blocks for ever without taking a byte.
    m->blockSize = std::max<size_t>(blockSize, 1);
    m->current->input.reserve(kDictionary + m->blockSize);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
CParallelDeflate::~CParallelDeflate() = default;

// At the default size, exactly 1 MiB of input starts no thread; one byte more submits that block.
// Finish therefore has an empty last block only if nothing was written.
bool CParallelDeflate::Write(const void* data, size_t size) {
    if (m->failed || m->finished) return false;
    const auto* in = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // A full block leaves only once more input shows it is not the last.
        if (m->current->BlockSize() == m->blockSize && !m->Submit(false)) return false;
        const size_t n = std::min(size, m->blockSize - m->current->BlockSize());
        m->current->input.insert(m->current->input.end(), in, in + n);
        in += n;
        size -= n;
    }
    return true;
}

bool CParallelDeflate::Finish() {
    // A repeated call does no work and only tells whether compression has failed.
    if (m->failed || m->finished) return !m->failed;
    m->finished = true;
    const bool ok = m->threads.empty() ? m->DeflatePlain() : m->Submit(true);
    m->StopThreads();
    return ok;
}

const std::string& CParallelDeflate::GetErrorText() const { return m->errorText; }

void CParallelDeflate::SetDefaultThreadCount(int threads) { g_defaultThreads = std::max(threads, 0); }

int CParallelDeflate::GetDefaultThreadCount() {
    const int set = g_defaultThreads;
    if (set > 0) return set;
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

bool DeflateToFile(CFile& output, const void* data, size_t size, std::string* errorText) {
    // The sink receives one block's output at a time, far below the 32-bit write limit.
    CParallelDeflate deflater([&](const uint8_t* bytes, size_t n) { output.Write(bytes, uint32_t(n)); });
    if (deflater.Write(data, size) && deflater.Finish()) return true;
    if (errorText) *errorText = deflater.GetErrorText();
    return false;
}
