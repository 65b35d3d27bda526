/*
 * Packs bytes into two lists, literals and runs, where a run's position counts the literals that
 * come before it. Compress or Read fills the lists and Write stores them. Both Decompress forms
 * rebuild the bytes and then free the lists, so packed data can be unpacked once. Unpack checks
 * nothing itself and depends on IsConsistent having passed.
 */
#include "core/CRuvoCompData.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/CFileOperator.h"
#include "platform/Host.h"

namespace {

// Fewer equal bytes than this stay literals.
constexpr size_t kMinRun = 11;
// Two dwords and a byte without gaps; sizeof(Run) would count padding as well.
constexpr size_t kRunBytes = 9;

}  // namespace

CRuvoCompData::~CRuvoCompData() = default;

void CRuvoCompData::Free() {
    std::vector<Run>().swap(m_runs);
    std::vector<uint8_t>().swap(m_literals);
    m_unpackedLength = 0;
}

bool CRuvoCompData::Compress(const void* bytes, int64_t length) {
    if (length < 1 || length > INT_MAX) {
        AfxMessageBox("このサイズは圧縮出来ません。", MB_OK | MB_ICONWARNING);
        return false;
    }
    Free();
    m_elementSize = 1;
    m_unpackedLength = int32_t(length);
    const auto* in = static_cast<const uint8_t*>(bytes);
    const size_t n = size_t(length);
    std::vector<uint8_t> literals;
    literals.reserve(n);
    for (size_t k = 0; k < n;) {
        size_t end = k + 1;
        while (end < n && in[end] == in[k]) ++end;
        const size_t same = end - k;
        if (same >= kMinRun) {
            // For AB, twelve C and then D, the literals end up as ABD and the run as {2, 12, C}.
            m_runs.push_back({uint32_t(literals.size()), uint32_t(same), in[k]});
        } else {
            literals.insert(literals.end(), in + k, in + end);
        }
        k = end;
    }
    m_literals.assign(literals.begin(), literals.end());
    return true;
}

// The unpacked length is not written; the caller has to store it, since Read needs it as an
// argument.
void CRuvoCompData::Write(CFileOperator& op) const {
    std::vector<uint8_t> runs(4 + m_runs.size() * kRunBytes);
    const uint32_t count = uint32_t(m_runs.size());
    std::memcpy(runs.data(), &count, 4);
    uint8_t* p = runs.data() + 4;
    for (const Run& run : m_runs) {
        std::memcpy(p, &run.position, 4);
        std::memcpy(p + 4, &run.count, 4);
        p[8] = run.value;
        p += kRunBytes;
    }
    op.Write(runs.data(), runs.size());
    op.WriteDword(uint32_t(m_literals.size()));
    op.Write(m_literals.data(), m_literals.size());
}

void CRuvoCompData::Read(CFileOperator& op, int32_t unpackedLength) {
    Free();
    m_elementSize = 1;
    const std::string path = op.GetFile() ? op.GetFile()->GetFilePath() : std::string();
    if (unpackedLength < 0) CFileException::ThrowCorrupt(path);
    const uint32_t runCount = op.ReadDword();
    // Checked before the allocation, so that a corrupt count does not request a huge buffer. The
    // product is 64-bit because a dword times 9 can exceed 32 bits; the 4 covers the literal
    // length that follows.
    op.CheckAvailable(uint64_t(runCount) * kRunBytes + 4);
    std::vector<uint8_t> raw(size_t(runCount) * kRunBytes);
    op.Read(raw.data(), raw.size());
    std::vector<Run> runs(runCount);
    for (size_t i = 0; i < runs.size(); ++i) {
        const uint8_t* p = raw.data() + i * kRunBytes;
        std::memcpy(&runs[i].position, p, 4);
        std::memcpy(&runs[i].count, p + 4, 4);
        runs[i].value = p[8];
    }
    const uint32_t literalLength = op.ReadDword();
    op.CheckAvailable(literalLength);
    std::vector<uint8_t> literals(literalLength);
    op.Read(literals.data(), literals.size());
    // The members are set only once everything has been read; if a read throws, the object stays
    // empty.
    m_runs = std::move(runs);
    m_literals = std::move(literals);
    m_unpackedLength = unpackedLength;
    if (!IsConsistent()) {
        Free();
        CFileException::ThrowCorrupt(path);
    }
}

bool CRuvoCompData::IsConsistent() const {
    uint64_t total = m_literals.size();
    uint32_t previous = 0;
    for (const Run& run : m_runs) {
        // Equal positions are valid: two runs may touch with no literal between them. A position
        // equal to the literal count is a run after the last literal.
        if (run.position < previous || run.position > m_literals.size()) return false;
        previous = run.position;
        total += run.count;
    }
    return m_unpackedLength >= 0 && total >= uint64_t(m_unpackedLength);
}

void CRuvoCompData::Unpack(uint8_t* out) const {
    const size_t total = size_t(m_unpackedLength);
    size_t done = 0, literal = 0;
    auto copyLiterals = [&](size_t upTo) {
        // Needs ascending positions, as an upTo below literal would wrap around. The second bound
        // cuts off surplus data.
        const size_t n = std::min(upTo - literal, total - done);
        if (n) std::memcpy(out + done, m_literals.data() + literal, n);
        done += n;
        literal = upTo;
    };
    for (const Run& run : m_runs) {
        if (done == total) return;
        copyLiterals(run.position);
        const size_t n = std::min<size_t>(run.count, total - done);
        std::memset(out + done, run.value, n);
        done += n;
    }
    // With literals ABD, run {2, 12, C} and length 15 this adds the final D; with length 10 the
    // run is cut to eight C and D is dropped.
    if (done < total) copyLiterals(m_literals.size());
}

bool CRuvoCompData::Decompress(void* buffer, size_t bufferSize) {
    const bool ok = IsConsistent() && bufferSize == size_t(m_unpackedLength);
    if (ok && bufferSize) Unpack(static_cast<uint8_t*>(buffer));
    // Frees on failure too, so a call with the wrong size cannot be repeated with the right one.
    Free();
    return ok;
}

bool CRuvoCompData::Decompress(std::vector<uint8_t>& out) {
    if (!IsConsistent()) {
        Free();
        out.clear();
        return false;
    }
    if (m_runs.empty()) {
        // The literals are the whole output.
        out = std::move(m_literals);
        // Can only shorten: without runs, IsConsistent has ensured at least this many literals.
        out.resize(size_t(m_unpackedLength));
    } else {
        out.resize(size_t(m_unpackedLength));
        if (!out.empty()) Unpack(out.data());
    }
    Free();
    return true;
}
