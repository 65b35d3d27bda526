/*
 * Runs one zlib stream at a time through a single z_stream member, moving data in fixed steps
 * between files and memory. Each transfer first goes through Start, which takes over a stream
 * begun just before or opens a new one. m_mode records which zlib end function is due, and End,
 * reached from failures, restarts and the destructor, relies on it. Large memory blocks bypass
 * this stream and go to the parallel deflater.
 */
#include "core/CCompressStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "core/CParallelDeflate.h"
#include "platform/CFile.h"

namespace {

constexpr size_t kMemoryStep = 10240;
constexpr size_t kFileStep = 102400;
// zlib counts in 32 bits; larger blocks go in in pieces.
constexpr size_t kMaxInput = size_t(1) << 30;

const char kDeflateError[] = "データ圧縮中にエラーが発生しました。";
const char kInflateError[] = "圧縮データ展開中にエラーが発生しました。";

}  // namespace

// Null allocator fields make zlib use its default allocators; they must be set before either init
// call.
CCompressStream::CCompressStream() { std::memset(&m_stream, 0, sizeof m_stream); }

CCompressStream::~CCompressStream() { End(); }

// Can be called at any time and repeatedly, since idle skips both zlib calls. Zeroing the stream
// prepares it for the next init.
void CCompressStream::End() {
    if (m_mode == deflating)
        deflateEnd(&m_stream);
    else if (m_mode == inflating)
        inflateEnd(&m_stream);
    m_mode = idle;
    m_fresh = false;
    std::memset(&m_stream, 0, sizeof m_stream);
}

// The text survives End, so GetErrorText still works after the stream is gone.
bool CCompressStream::Fail(const char* text) {
    m_errorText = text;
    End();
    return false;
}

bool CCompressStream::BeginDeflate() { return Begin(deflating); }

bool CCompressStream::BeginInflate() { return Begin(inflating); }

bool CCompressStream::Begin(Mode mode) {
    End();
    const int ret = mode == deflating ? deflateInit(&m_stream, Z_DEFAULT_COMPRESSION) : inflateInit(&m_stream);
    if (ret != Z_OK) {
        // m_mode is still idle here, so no end function will run on a stream that was never set
        // up.
        std::memset(&m_stream, 0, sizeof m_stream);
        m_errorText = "ライブラリの初期化に失敗しました。";
        return false;
    }
    m_mode = mode;
    m_fresh = true;
    return true;
}

bool CCompressStream::Start(Mode mode) {
    const bool ok = (m_mode == mode && m_fresh) || Begin(mode);
    // Freshness is spent by the first transfer; a second one in the same mode starts a new stream
    // rather than continuing a used one.
    m_fresh = false;
    return ok;
}

bool CCompressStream::Deflate(CFile* output, const void* data, size_t size) {
    // Large blocks deflate on every core.
    if (size > CParallelDeflate::kBlockSize) {
        // The parallel path doesn't use m_stream, so a stream begun earlier is dropped unused.
        End();
        return DeflateToFile(*output, data, size, &m_errorText);
    }
    const auto* in = static_cast<const uint8_t*>(data);
    return DeflateFrom(output, size, kMemoryStep, [&](uint64_t left) {
        const size_t piece = size_t(std::min<uint64_t>(left, kMaxInput));
        m_stream.next_in = const_cast<Bytef*>(in);
        m_stream.avail_in = uInt(piece);
        in += piece;
    });
}

bool CCompressStream::DeflateFile(CFile* output, CFile* input) {
    input->SeekToBegin();
    std::vector<uint8_t> in(kFileStep);
    return DeflateFrom(output, input->GetLength(), kFileStep, [&](uint64_t left) {
        const uint32_t want = uint32_t(std::min<uint64_t>(left, kFileStep));
        // The loop in DeflateFrom counts on the length taken at the start, so a short read can't
        // be made good. The throw leaves the stream open until the next Begin, End or the
        // destructor closes it.
        if (input->Read(in.data(), want) != want) CFileException::ThrowCorrupt(input->GetFilePath());
        m_stream.next_in = in.data();
        m_stream.avail_in = want;
    });
}

bool CCompressStream::DeflateFrom(CFile* output, uint64_t size, size_t step,
                                  const std::function<void(uint64_t left)>& refill) {
    if (!Start(deflating)) return false;
    std::vector<uint8_t> out(step);
    uint64_t left = size;
    for (;;) {
        if (m_stream.avail_in == 0 && left > 0) {
            refill(left);
            // left drops to 0 as the last piece is handed over, so Z_FINISH starts with that
            // piece. A file of 250000 bytes goes in as 102400, 102400 and 45200. With size 0,
            // refill is never called and an empty but complete stream is written.
            left -= m_stream.avail_in;
        }
        m_stream.next_out = out.data();
        m_stream.avail_out = uInt(out.size());
        const int ret = deflate(&m_stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) return Fail(kDeflateError);
        // Z_OK under Z_FINISH means the step buffer was too small for the rest, so the loop writes
        // it and goes round again.
        output->Write(out.data(), uint32_t(out.size() - m_stream.avail_out));
        if (ret == Z_STREAM_END) return true;
    }
}

bool CCompressStream::Inflate(void* output, size_t size, CFile* input) {
    if (!Start(inflating)) return false;
    if (size > UINT_MAX) return Fail(kInflateError);
    std::vector<uint8_t> in(kMemoryStep);
    uint8_t none;
    m_stream.next_out = output ? static_cast<Bytef*>(output) : &none;
    m_stream.avail_out = uInt(size);
    for (;;) {
        if (m_stream.avail_in == 0) {
            m_stream.next_in = in.data();
            // At the end of the file this reads 0 bytes; inflate then can't progress and returns
            // Z_BUF_ERROR, so a truncated stream fails below instead of looping. A stream longer
            // than the buffer ends the same way.
            m_stream.avail_in = input->Read(in.data(), uint32_t(in.size()));
        }
        const int ret = inflate(&m_stream, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            if (m_stream.avail_out != 0) return Fail(kInflateError);
            // Give back what was read beyond the stream.
            if (m_stream.avail_in) input->Seek(-int64_t(m_stream.avail_in), CFile::current);
            m_stream.avail_in = 0;
            return true;
        }
        if (ret != Z_OK) return Fail(kInflateError);
    }
}

bool CCompressStream::InflateFile(CFile* output, CFile* input, uint64_t maxLength) {
    if (!Start(inflating)) return false;
    std::vector<uint8_t> in(kFileStep), out(kFileStep);
    uint64_t left = maxLength;
    for (;;) {
        // Reaching the limit counts as success even if the stream goes on. The input then stays
        // where the last read ended; only the exit at the stream's end seeks back over surplus
        // bytes.
        if (left == 0) return true;
        if (m_stream.avail_in == 0) {
            m_stream.next_in = in.data();
            m_stream.avail_in = input->Read(in.data(), uint32_t(in.size()));
        }
        // Capping the room keeps the output within maxLength: a limit of 150000 gives steps of at
        // most 102400 and then 47600 when the first fills up.
        const uint32_t room = uint32_t(std::min<uint64_t>(left, out.size()));
        m_stream.next_out = out.data();
        m_stream.avail_out = room;
        const int ret = inflate(&m_stream, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) return Fail(kInflateError);
        const uint32_t produced = room - m_stream.avail_out;
        output->Write(out.data(), produced);
        left -= produced;
        if (ret == Z_STREAM_END) {
            if (m_stream.avail_in) input->Seek(-int64_t(m_stream.avail_in), CFile::current);
            m_stream.avail_in = 0;
            return true;
        }
    }
}
