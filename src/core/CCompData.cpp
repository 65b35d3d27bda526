/*
 * Packs a memory block into one zlib stream and unpacks it again, and carries that stream to and
 * from a file. Each call sets up its own zlib state, runs the whole stream and tears the state
 * down, so nothing but the bytes and the two sizes lives between calls. The recorded uncompressed
 * size is the yardstick for a later unpack, whose buffer must match it. Zlib errors end in a
 * message box and a false result, whereas a stored header with impossible sizes throws.
 */
#include "core/CCompData.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <zlib.h>

#include "core/CFileOperator.h"
#include "platform/Host.h"

namespace {

// One deflate length/distance pair (at least two bits) yields at most 258
// bytes, so no zlib stream inflates to more than 1032 times its length.
constexpr uint64_t kMaxInflateRatio = 1032;

void Report(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONWARNING); }

const char kCompressError[] = "圧縮中にエラーが発生しました。\n処理を中断します。";
const char kDataError[] = "データ解析中にエラーが発生しました。\n今後の動作が不安定になる可能性があります。";
const char kOverflowError[] = "データ解析中にエラーが発生しました(2)。\n今後の動作が不安定になる可能性があります。";

}  // namespace

CCompData::~CCompData() = default;

// Swapping with a temporary gives the memory back; clear() would keep the capacity allocated.
void CCompData::Free() { std::vector<uint8_t>().swap(m_data); }

bool CCompData::Compress(const void* source, size_t size) {
    Free();
    m_compressedSize = 0;
    // Both sizes are held as int32_t, and Read refuses anything above INT_MAX.
    if (size > size_t(INT_MAX)) {
        m_uncompressedSize = 0;
        Report(kCompressError);
        return false;
    }
    m_uncompressedSize = int32_t(size);
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
        Report("ZLIBの初期化に失敗しました。");
        return false;
    }
    // deflateBound lets one call finish the stream; pages of the work buffer
    // that deflate never reaches are never touched.
    const uLong bound = deflateBound(&zs, uLong(size));
    // With nothrow, a failed allocation leaves ret at Z_MEM_ERROR and takes the same path as a
    // deflate error, after deflateEnd has run.
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bound]);
    int ret = Z_MEM_ERROR;
    if (out) {
        zs.next_in = static_cast<Bytef*>(const_cast<void*>(source));
        zs.avail_in = uInt(size);
        zs.next_out = out.get();
        zs.avail_out = uInt(bound);
        ret = deflate(&zs, Z_FINISH);
    }
    const uLong produced = zs.total_out;
    deflateEnd(&zs);
    if (ret != Z_STREAM_END) {
        Report(kCompressError);
        return false;
    }
    // Copies just the bytes produced, so the slack of the deflateBound buffer goes away with out.
    m_data.assign(out.get(), out.get() + produced);
    m_compressedSize = int32_t(produced);
    return true;
}

bool CCompData::Decompress(void* buffer, size_t bufferSize, bool freeCompressed) {
    bool ok = false;
    z_stream zs{};
    if (m_data.empty() || bufferSize > UINT_MAX) {
        Report(kDataError);
    } else if (inflateInit(&zs) != Z_OK) {
        Report("ライブラリの初期化に失敗しました。");
    } else {
        zs.next_in = m_data.data();
        zs.avail_in = uInt(m_data.size());
        uint8_t none;  // zlib wants an output pointer even for no room
        zs.next_out = buffer ? static_cast<Bytef*>(buffer) : &none;
        zs.avail_out = uInt(bufferSize);
        // Z_NO_FLUSH until no progress is possible (one Z_FINISH call measured
        // a fifth slower); no progress with no room left means the stream
        // holds more than the buffer.
        int ret;
        do ret = inflate(&zs, Z_NO_FLUSH);
        while (ret == Z_OK);
        // A full buffer is not enough: its size must also be the recorded one. For a 100-byte
        // block, a buffer of 120 ends with 20 bytes of room left (data error), and one of 80 runs
        // out of room before the stream ends (overflow error).
        if (ret == Z_STREAM_END && zs.avail_out == 0 && bufferSize == size_t(m_uncompressedSize)) {
            ok = true;
        } else if (ret == Z_BUF_ERROR && zs.avail_out == 0) {
            Report(kOverflowError);
        } else {
            Report(kDataError);
        }
        if (inflateEnd(&zs) != Z_OK) {
            Report("ライブラリの後始末に失敗");
            ok = false;
        }
    }
    // Runs after a failure too, so a caller that asks for freeing can't try again.
    if (freeCompressed) Free();
    return ok;
}

bool CCompData::Decompress(std::vector<uint8_t>& out, bool freeCompressed) {
    out.clear();
    if (m_data.empty()) return Decompress(nullptr, 0, freeCompressed);  // reports
    out.assign(size_t(m_uncompressedSize), 0);
    const bool ok = Decompress(out.data(), out.size(), freeCompressed);
    if (!ok) out.clear();
    return ok;
}

size_t CCompData::GetMemorySize(bool withObject) const {
    return size_t(m_compressedSize) + (withObject ? kObjectSize : 0);
}

void CCompData::Write(CFileOperator& op) const {
    // The count comes from m_data itself and so matches the bytes that follow it.
    uint32_t header[2] = {uint32_t(m_data.size()), uint32_t(m_uncompressedSize)};
    op.Write(header, sizeof header);
    op.Write(m_data.data(), m_data.size());
}

void CCompData::Read(CFileOperator& op) {
    Free();
    m_compressedSize = m_uncompressedSize = 0;
    const uint32_t compressed = op.ReadDword();
    const uint32_t uncompressed = op.ReadDword();
    // Checked before anything is allocated. The product is 64-bit: 10 compressed bytes allow up to
    // 10320, and 0 allow only 0.
    if (compressed > uint32_t(INT_MAX) || uncompressed > uint32_t(INT_MAX) ||
        uncompressed > compressed * kMaxInflateRatio) {
        CFileException::ThrowCorrupt(op.GetFile()->GetFilePath());
    }
    op.CheckAvailable(compressed);
    // Reading into a local vector keeps the object empty, with both sizes 0, if the read throws.
    std::vector<uint8_t> data(compressed);
    op.Read(data.data(), data.size());
    m_data = std::move(data);
    m_compressedSize = int32_t(compressed);
    m_uncompressedSize = int32_t(uncompressed);
}
