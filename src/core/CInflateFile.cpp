/*
 * Inflates a zlib stream on demand and serves the result through Read and Seek. Read first copies
 * from the window of recent output; once its position reaches the end of what is inflated, Produce
 * runs zlib further and passes the output to Remember, which keeps the window ending at
 * m_produced. Seek only moves m_pos, and the next Read closes a gap ahead.
 */
#include "core/CInflateFile.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kInputStep = 102400;
}  // namespace

CInflateFile::CInflateFile(CFile& input, uint64_t length) : CStreamFile(length), m_input(input), m_in(kInputStep) {
    m_initialized = inflateInit(&m_stream) == Z_OK;
    m_window.reserve(2 * kWindow);
}

CInflateFile::~CInflateFile() {
    if (m_initialized) inflateEnd(&m_stream);
}

void CInflateFile::Write(const void*, uint32_t) { throw CFileException(CFileException::accessDenied, 0); }

void CInflateFile::SetLength(uint64_t) { throw CFileException(CFileException::accessDenied, 0); }

size_t CInflateFile::Produce(uint8_t* out, size_t count) {
    if (!m_initialized || m_ended || m_failed) return 0;
    // The cap keeps m_produced from passing m_length, so this subtraction cannot wrap; at the
    // declared end count becomes 0 and Read stops.
    count = size_t(std::min<uint64_t>(count, m_length - m_produced));
    size_t done = 0;
    uint8_t scratch[16 * 1024];
    while (done < count) {
        if (m_stream.avail_in == 0) {
            m_stream.next_in = m_in.data();
            m_stream.avail_in = m_input.Read(m_in.data(), uint32_t(m_in.size()));
            if (m_stream.avail_in == 0) {
                m_failed = true;  // the input ends inside the stream
                break;
            }
        }
        uint8_t* target = out ? out + done : scratch;
        const size_t room = std::min<size_t>(out ? count - done : std::min(count - done, sizeof scratch), 1u << 30);
        m_stream.next_out = target;
        m_stream.avail_out = uInt(room);
        const int ret = inflate(&m_stream, Z_NO_FLUSH);
        const size_t n = room - m_stream.avail_out;
        Remember(target, n, m_produced);
        m_produced += n;
        done += n;
        if (ret == Z_STREAM_END) {
            m_ended = true;
            break;
        }
        // Z_BUF_ERROR with no input left only asks for more input, so the loop goes round and
        // refills.
        if (ret != Z_OK && !(ret == Z_BUF_ERROR && m_stream.avail_in == 0)) {
            m_failed = true;
            break;
        }
    }
    return done;
}

void CInflateFile::Remember(const uint8_t* bytes, size_t count, uint64_t start) {
    if (count == 0) return;
    if (count >= kWindow) {
        m_window.assign(bytes + count - kWindow, bytes + count);
        m_windowStart = start + count - kWindow;
        return;
    }
    if (m_window.empty() || m_windowStart + m_window.size() != start) {
        m_window.clear();
        m_windowStart = start;
    } else if (m_window.size() + count > 2 * kWindow) {
        // With 100000 bytes held and 40000 coming, 74464 are dropped and 25536 stay, which makes
        // 65536 after the insert. Trimming only past twice kWindow saves moving the window on each
        // call.
        const size_t drop = m_window.size() + count - kWindow;
        m_window.erase(m_window.begin(), m_window.begin() + std::ptrdiff_t(drop));
        m_windowStart += drop;
    }
    m_window.insert(m_window.end(), bytes, bytes + count);
}

uint32_t CInflateFile::Read(void* buffer, uint32_t count) {
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t got = 0;
    while (got < count) {
        if (m_pos < m_produced) {
            if (m_pos < m_windowStart) CFileException::ThrowCorrupt();
            const size_t at = size_t(m_pos - m_windowStart);
            const size_t n = std::min<size_t>(count - got, m_window.size() - at);
            std::memcpy(out + got, m_window.data() + at, n);
            got += uint32_t(n);
            m_pos += n;
            continue;
        }
        size_t n;
        if (m_pos > m_produced) {
            // The skipped bytes go through the window in steps of at most kWindow; m_pos stays put
            // until m_produced has caught up with it.
            n = Produce(nullptr, size_t(std::min<uint64_t>(m_pos - m_produced, kWindow)));
        } else if (count - got >= kWindow) {
            // Large reads inflate straight into the caller's buffer.
            n = Produce(out + got, count - got);
            got += uint32_t(n);
            m_pos += n;
        } else {
            n = Produce(nullptr, kWindow);
        }
        if (n == 0) break;
    }
    return got;
}

uint64_t CInflateFile::Seek(int64_t offset, SeekPosition from) {
    const int64_t base = from == begin ? 0 : from == current ? int64_t(m_pos) : int64_t(m_length);
    const int64_t target = base + offset;
    // Positions before the window are gone, since the stream is never restarted.
    if (target < 0 || uint64_t(target) < m_windowStart) CFileException::ThrowCorrupt();
    // A seek ahead is taken up by the next read.
    m_pos = uint64_t(target);
    return m_pos;
}
