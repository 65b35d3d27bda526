/*
 * Deflates a stream whose writer goes back to patch earlier bytes, without buffering it whole. The
 * first pass notes each rewritten byte and the total length. The second pass takes these over at
 * construction, so the first must be complete by then. New bytes are patched ahead of time and
 * sent to the deflater, while rewrites are only compared with the notes. Any mismatch between the
 * passes that these checks notice throws std::logic_error.
 */
#include "core/CDeflatingChunkFile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

const char kPassesDiffer[] = "the chunk stream changed between its two passes";

// Nothing is written beyond the end: the bytes between would be unknown.
uint64_t SeekTarget(int64_t offset, CFile::SeekPosition from, uint64_t pos, uint64_t length) {
    const int64_t base = from == CFile::begin ? 0 : from == CFile::current ? int64_t(pos) : int64_t(length);
    // A target equal to the length is allowed, as that is where appending goes on.
    if (base + offset < 0 || uint64_t(base + offset) > length) throw CFileException(CFileException::badSeek, 0);
    return uint64_t(base + offset);
}

}  // namespace

uint32_t CChunkLayoutFile::Read(void*, uint32_t) { throw CFileException(CFileException::accessDenied, 0); }

void CChunkLayoutFile::SetLength(uint64_t) { throw CFileException(CFileException::accessDenied, 0); }

void CChunkLayoutFile::Write(const void* buffer, uint32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Only the overlap with existing bytes is noted. With length 100 and position 96, writing 8
    // bytes stores patches for 96 to 99 and the length becomes 104.
    for (uint64_t p = m_pos; p < std::min(m_length, m_pos + count); ++p) m_patches.emplace_back(p, bytes[p - m_pos]);
    m_pos += count;
    m_length = std::max(m_length, m_pos);
}

uint64_t CChunkLayoutFile::Seek(int64_t offset, SeekPosition from) {
    m_pos = SeekTarget(offset, from, m_pos, m_length);
    return m_pos;
}

std::vector<std::pair<uint64_t, uint8_t>> CChunkLayoutFile::TakePatches() {
    // The last write of a byte is its value.
    std::stable_sort(m_patches.begin(), m_patches.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<uint64_t, uint8_t>> last;
    for (const auto& patch : m_patches) {
        if (!last.empty() && last.back().first == patch.first)
            last.back() = patch;
        else
            last.push_back(patch);
    }
    m_patches.clear();
    return last;
}

// output is held by reference and must outlive this object. TakePatches empties the layout's list,
// so a layout serves one second pass.
CDeflatingChunkFile::CDeflatingChunkFile(CFile& output, CChunkLayoutFile& layout)
    : m_deflater([&output](const uint8_t* data, size_t size) { output.Write(data, uint32_t(size)); }),
      m_patches(layout.TakePatches()),
      m_expectedLength(layout.GetLength()) {}

uint32_t CDeflatingChunkFile::Read(void*, uint32_t) { throw CFileException(CFileException::accessDenied, 0); }

void CDeflatingChunkFile::SetLength(uint64_t) { throw CFileException(CFileException::accessDenied, 0); }

uint64_t CDeflatingChunkFile::Seek(int64_t offset, SeekPosition from) {
    m_pos = SeekTarget(offset, from, m_pos, m_length);
    return m_pos;
}

void CDeflatingChunkFile::Write(const void* buffer, uint32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Bytes already passed on can only be the patches the first pass wrote.
    const uint32_t behind = uint32_t(std::min<uint64_t>(count, m_length - m_pos));
    if (behind) CheckRewrite(bytes, behind);
    m_pos += behind;
    if (count > behind) Append(bytes + behind, count - behind);
}

void CDeflatingChunkFile::CheckRewrite(const uint8_t* bytes, uint32_t count) const {
    // A value of 0 sorts first among pairs of the same position, so the search lands on that
    // position's patch. Each rewritten byte must have a patch with the same value; a byte
    // rewritten several times must get its final value each time.
    auto it = std::lower_bound(m_patches.begin(), m_patches.end(), std::make_pair(m_pos, uint8_t(0)));
    for (uint32_t i = 0; i < count; ++i, ++it)
        if (it == m_patches.end() || it->first != m_pos + i || it->second != bytes[i])
            throw std::logic_error(kPassesDiffer);
}

void CDeflatingChunkFile::Append(const uint8_t* bytes, uint32_t count) {
    const uint64_t end = m_pos + count;
    if (end > m_expectedLength) throw std::logic_error(kPassesDiffer);
    // Patches come sorted and m_nextPatch moves past those used, so the next one is never before
    // m_pos. The bytes are copied only if a patch falls among them: with m_pos 96, a patch at 100
    // changes m_scratch[4].
    if (m_nextPatch < m_patches.size() && m_patches[m_nextPatch].first < end) {
        m_scratch.assign(bytes, bytes + count);
        for (; m_nextPatch < m_patches.size() && m_patches[m_nextPatch].first < end; ++m_nextPatch)
            m_scratch[size_t(m_patches[m_nextPatch].first - m_pos)] = m_patches[m_nextPatch].second;
        bytes = m_scratch.data();
    }
    // After a deflater failure positions still advance, so the writer can run to its end; Finish
    // then reports false.
    if (!m_failed && !m_deflater.Write(bytes, count)) m_failed = true;
    m_pos = m_length = end;
}

bool CDeflatingChunkFile::Finish() {
    if (m_failed) return false;
    // Catches a second pass that came out shorter; Append has already refused a longer one.
    if (m_length != m_expectedLength) throw std::logic_error(kPassesDiffer);
    return m_deflater.Finish();
}
