#pragma once
// One zlib stream (RFC 1950, default level) deflated on several threads and
// read like any other: the input is cut into blocks that deflate in parallel,
// each primed with the 32 KiB before it; every block but the last ends on a
// byte boundary (a full flush), so the blocks join into one stream, and its
// checksum is combined from theirs. At most two blocks per thread are in
// flight, so memory does not grow with the input. An input of one block or
// less never starts a thread and comes out as the plain single stream.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CFile;

class CParallelDeflate {
public:
    static constexpr size_t kBlockSize = size_t(1) << 20;
    // Receives the stream's bytes in order, on the writing thread; may throw
    // (the exception leaves Write or Finish with the threads stopped).
    using Sink = std::function<void(const uint8_t* data, size_t size)>;

    // threads 0: the default count.
    explicit CParallelDeflate(Sink sink, int threads = 0, size_t blockSize = kBlockSize);
    ~CParallelDeflate();
    CParallelDeflate(const CParallelDeflate&) = delete;
    CParallelDeflate& operator=(const CParallelDeflate&) = delete;

    // False, with the error text, once compression has failed.
    bool Write(const void* data, size_t size);
    // Ends the stream; nothing may be written after it.
    bool Finish();
    const std::string& GetErrorText() const;

    // Threads used where none is named: every core unless set (0 sets that
    // back).
    static void SetDefaultThreadCount(int threads);
    static int GetDefaultThreadCount();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// A memory block as one stream into a file, by the path above.
bool DeflateToFile(CFile& output, const void* data, size_t size, std::string* errorText);
