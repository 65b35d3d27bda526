/*
 * Implements the buffered disk file and its in-memory counterpart. The disk file keeps its own
 * position in m_pos and passes an explicit offset to each system read or write, so seeking is
 * plain arithmetic. At most one of the two buffers holds bytes at a time: reading first writes out
 * what is pending, and writing drops what was read ahead. Errors leave as CFileException, except
 * from Open and Abort.
 */
#include "platform/CFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

CFile::CFile() = default;

CFile::CFile(const std::string& path, unsigned flags) {
    CFileException error(CFileException::none, 0);
    if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

bool CFile::Open(const std::string& path, unsigned flags, CFileException* error) {
    Abort();
    int oflags = O_CLOEXEC;
    // Of the flags, only the two access bits, modeCreate and modeNoTruncate have an effect here.
    switch (flags & 3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
    }
    if (flags & modeCreate) oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
    const int fd = ::open(path.c_str(), oflags, 0666);
    if (fd < 0) {
        const int err = errno;
        if (error) {
            try {
                // ThrowErrno holds the mapping from errno to cause, so it is called and caught
                // just to fill the caller's object.
                CFileException::ThrowErrno(err, path);
            } catch (const CFileException& e) {
                *error = e;
            }
        }
        return false;
    }
    struct stat st {};
    // A directory can be opened read-only without an error, so it is turned away here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) *error = CFileException(CFileException::accessDenied, EISDIR, path);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_pos = 0;
    m_length = uint64_t(st.st_size);
    m_wLen = 0;
    m_rLen = 0;
    return true;
}

void CFile::ThrowIfClosed() const {
    if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
}

void CFile::WriteAt(const uint8_t* data, size_t count, uint64_t offset) {
    size_t done = 0;
    while (done < count) {
        // One call may write less than asked; the loop goes on from offset + done until all count
        // bytes are out.
        const ssize_t n = ::pwrite(m_fd, data + done, count - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            CFileException::ThrowErrno(errno, m_path);
        }
        done += size_t(n);
    }
    // Reached only when everything was written. Overwriting inside the file leaves the length
    // alone.
    m_length = std::max(m_length, offset + count);
}

void CFile::FlushWrite() {
    if (!m_wLen) return;
    const size_t n = m_wLen;
    m_wLen = 0;  // dropped on failure too: only Close reports it
    WriteAt(m_wbuf.get(), n, m_wStart);
}

uint32_t CFile::Read(void* buffer, uint32_t count) {
    ThrowIfClosed();
    // Pending bytes must be on disk first, or the reads below would return the old contents.
    FlushWrite();
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t got = 0;
    while (got < count) {
        // Serves what the buffer covers, then loops for the rest. With 4 buffered bytes left and
        // 10 wanted, the first pass copies 4, the next refills the buffer at the new m_pos, and
        // the third copies the remaining 6.
        if (m_rLen && m_pos >= m_rStart && m_pos < m_rStart + m_rLen) {
            const size_t at = size_t(m_pos - m_rStart);
            const size_t n = std::min<size_t>(m_rLen - at, count - got);
            std::memcpy(out + got, m_rbuf.get() + at, n);
            got += uint32_t(n);
            m_pos += n;
            continue;
        }
        // A remainder of 64 KB or more is read straight into the caller's memory, saving a copy;
        // the read buffer is left as it is.
        const bool direct = count - got >= kBufferSize;
        uint8_t* dst = out + got;
        size_t want = count - got;
        if (!direct) {
            if (!m_rbuf) m_rbuf.reset(new uint8_t[kBufferSize]);
            dst = m_rbuf.get();
            want = kBufferSize;
        }
        ssize_t n;
        do {
            n = ::pread(m_fd, dst, want, off_t(m_pos));
        } while (n < 0 && errno == EINTR);
        if (n < 0) CFileException::ThrowErrno(errno, m_path);
        if (n == 0) break;
        if (direct) {
            got += uint32_t(n);
            m_pos += uint64_t(n);
        } else {
            // m_pos does not move on a refill; the copy at the top of the loop advances it.
            m_rStart = m_pos;
            m_rLen = size_t(n);
        }
    }
    return got;
}

void CFile::Write(const void* buffer, uint32_t count) {
    ThrowIfClosed();
    if (!count) return;
    // The read buffer may cover the bytes about to change.
    m_rLen = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    // Inside the pending bytes or right after them: into the buffer.
    if (m_wLen && m_pos >= m_wStart && m_pos <= m_wStart + m_wLen && m_pos - m_wStart + count <= kWriteBufferSize) {
        const size_t at = size_t(m_pos - m_wStart);
        std::memcpy(m_wbuf.get() + at, in, count);
        // With 20 bytes pending from offset 100, a write of 4 at 104 keeps the length at 20, while
        // 8 bytes at 120 extend it to 28.
        m_wLen = std::max(m_wLen, at + count);
        m_pos += count;
        return;
    }
    if (m_wLen && m_pos + count <= m_wStart && count < kWriteBufferSize) {
        // A small write behind the pending bytes (a size field patched after
        // its chunk's payload) goes straight to the file and keeps the buffer
        // where the appending goes on.
        WriteAt(in, count, m_pos);
    } else {
        // The buffer can describe only one unbroken range. A write that partly overlaps its start
        // also comes here, so the older pending bytes reach the file before the newer ones and
        // cannot overwrite them later.
        FlushWrite();
        if (count >= kWriteBufferSize) {
            WriteAt(in, count, m_pos);
        } else {
            if (!m_wbuf) m_wbuf.reset(new uint8_t[kWriteBufferSize]);
            std::memcpy(m_wbuf.get(), in, count);
            m_wStart = m_pos;
            m_wLen = count;
        }
    }
    m_pos += count;
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
    ThrowIfClosed();
    int64_t base = 0;
    if (from == current)
        base = int64_t(m_pos);
    else if (from == end)
        base = int64_t(GetLength());
    const int64_t target = base + offset;
    // Only positions before the start are refused, and m_pos is then unchanged; a position past
    // the end is accepted.
    if (target < 0) throw CFileException(CFileException::badSeek, EINVAL, m_path);
    m_pos = uint64_t(target);
    return m_pos;
}

uint64_t CFile::GetPosition() const {
    ThrowIfClosed();
    return m_pos;
}

uint64_t CFile::GetLength() const {
    ThrowIfClosed();
    // Counts pending bytes past the end on disk: 100 bytes on disk and 30 pending from offset 90
    // give 120.
    return m_wLen ? std::max(m_length, m_wStart + m_wLen) : m_length;
}

void CFile::SetLength(uint64_t length) {
    ThrowIfClosed();
    // Pending bytes written after the cut could lengthen the file again, and buffered reads could
    // return bytes that were cut off. The position stays where it was.
    FlushWrite();
    m_rLen = 0;
    if (::ftruncate(m_fd, off_t(length)) != 0) CFileException::ThrowErrno(errno, m_path);
    m_length = length;
}

void CFile::Flush() {
    ThrowIfClosed();
    FlushWrite();
}

void CFile::Close() {
    if (m_fd < 0) return;
    try {
        FlushWrite();
    } catch (...) {
        // FlushWrite has already emptied the pending range, so Abort only closes the descriptor
        // and does not retry the write.
        Abort();
        throw;
    }
    const int fd = m_fd;
    // Cleared before closing, so that a failed close is not repeated by the destructor.
    m_fd = -1;
    if (::close(fd) != 0) CFileException::ThrowErrno(errno, m_path);
}

void CFile::Abort() {
    if (m_fd >= 0) {
        try {
            FlushWrite();
        } catch (const CFileException&) { /* only Close reports */
        }
        ::close(m_fd);
    }
    m_fd = -1;
    m_wLen = 0;
    m_rLen = 0;
}

CMemFile::CMemFile(const void* data, size_t size)
    : m_data(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

uint32_t CMemFile::Read(void* buffer, uint32_t count) {
    // The position may lie past the end after a seek or a shrink; that reads as end of file.
    if (!count || m_pos >= m_data.size()) return 0;
    const size_t n = std::min<uint64_t>(count, m_data.size() - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return uint32_t(n);
}

void CMemFile::Write(const void* buffer, uint32_t count) {
    if (!count) return;
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (m_pos == m_data.size()) {
        m_data.insert(m_data.end(), in, in + count);  // appending: no zero fill first
    } else {
        // Writing past the end fills the gap with zeros: 3 bytes at position 6 of a 4-byte file
        // make it 9 long, with bytes 4 and 5 zero.
        if (m_pos + count > m_data.size()) m_data.resize(size_t(m_pos + count));
        std::memcpy(m_data.data() + m_pos, in, count);
    }
    m_pos += count;
}

uint64_t CMemFile::Seek(int64_t offset, SeekPosition from) {
    int64_t base = from == current ? int64_t(m_pos) : from == end ? int64_t(m_data.size()) : 0;
    if (base + offset < 0) throw CFileException(CFileException::badSeek, EINVAL);
    m_pos = uint64_t(base + offset);
    return m_pos;
}

void CMemFile::SetLength(uint64_t length) { m_data.resize(size_t(length)); }

std::vector<uint8_t> CMemFile::Detach() {
    m_pos = 0;
    return std::exchange(m_data, {});
}
