/*
 * Saves and loads a work group as a fixed magic followed by tagged chunks. Write hands its work to
 * SaveFileSafely as a callback; Read checks the magic and passes each chunk, by its tag, to an
 * entry, a list or the thumbnail. File errors travel as exceptions inside both and end as one
 * message through Fail. The thumbnail is optional: one that cannot be compressed or does not fit
 * its stored size is left out, and the group is still written or read.
 */
#include "files/CFileGroup.h"

#include <cstring>
#include <new>

#include "core/CCompData.h"
#include "core/CFileOperator.h"
#include "core/CFileOperatorChunk.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

// Exactly 16 bytes with no terminator, so sizeof is the length to write and to compare.
constexpr char kMagic[16] = {'R', 'U', 'V', 'O', '2', ' ', 'G', 'R', 'O', 'U', 'P', ' ', ' ', ' ', ' ', ' '};
// kTagLists is the first of three consecutive tags, 1001 to 1003 for the lists in order. A fourth
// list would collide with kTagThumbnail.
enum : uint16_t { kTagEntry = 1000, kTagLists = 1001, kTagThumbnail = 1004 };

const char kCreateFailed[] = "ファイルを開けませんでした。\n\n";
const char kUnknown[] = "原因不明のエラーが発生しました。\n処理を中止します。";
const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
const char kNotGroup[] = "このファイルはRUVO2の作業グループファイルではありません。";
const char kDamaged[] = "ファイルが壊れているか、読み込めない形式です。";

// Returns false in both cases, so that callers can return its result directly.
bool Fail(std::string* errorText, const std::string& text, unsigned icon) {
    if (errorText)
        *errorText = text;
    else
        AfxMessageBox(text, MB_OK | icon);
    return false;
}

}  // namespace

// WriteThumbnail copies three bytes per pixel, so only 24-bit sections may be kept. If the section
// for the conversion cannot be created, the group ends up without a thumbnail.
void CFileGroup::SetThumbnail(std::unique_ptr<CDibSection> thumbnail) {
    if (thumbnail && thumbnail->GetBits() != 24) {
        auto converted = std::make_unique<CDibSection>();
        if (!converted->CreateEx(thumbnail->GetWidth(), thumbnail->GetHeight(), 24)) return m_thumbnail.reset();
        converted->CopyFrom(*thumbnail);
        thumbnail = std::move(converted);
    }
    m_thumbnail = std::move(thumbnail);
}

void CFileGroup::Clear() {
    m_entries.clear();
    for (CFileGroupAnimation& list : m_lists) list = CFileGroupAnimation();
    m_thumbnail.reset();
}

bool CFileGroup::Write(const std::string& path, std::string* errorText) const {
    std::string reason;
    bool unexpected = false;
    const SafeSaveResult result = SaveFileSafely(
        path,
        [&](CFile& file) {
            // Exceptions stop here, so SaveFileSafely sees a plain false. What happened is kept in
            // reason or unexpected for the message below.
            try {
                CFileOperatorChunk writer(&file);
                writer.Write(kMagic, sizeof kMagic);
                for (const auto& entry : m_entries) {
                    writer.BeginChunk(kTagEntry);
                    entry->WriteChunks(writer);
                    writer.EndChunk();
                }
                for (int i = 0; i < kListCount; ++i) {
                    writer.BeginChunk(uint16_t(kTagLists + i));
                    m_lists[i].WriteChunks(writer);
                    writer.EndChunk();
                }
                WriteThumbnail(writer);
                return true;
            } catch (const CFileException& e) {
                reason = e.what();
            } catch (const std::exception&) {
                unexpected = true;
            }
            return false;
        },
        &reason);
    if (result == SafeSaveResult::ok) return true;
    if (result == SafeSaveResult::openFailed) return Fail(errorText, kCreateFailed + path, MB_ICONERROR);
    // The general text stands in when the exception was not a file error or no reason was given.
    return Fail(errorText, unexpected || reason.empty() ? std::string(kUnknown) : reason, MB_ICONERROR);
}

void CFileGroup::WriteThumbnail(CFileOperatorChunk& writer) const {
    if (!m_thumbnail || !m_thumbnail->IsCreated()) return;
    const int width = m_thumbnail->GetWidth(), height = m_thumbnail->GetHeight();
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) return;
    // Rows in a 24-bit section are padded to four bytes, those in the file are not: a width of 5
    // takes 15 bytes here instead of 16. That is why the rows are copied one by one.
    const size_t rowBytes = size_t(width) * 3;
    std::vector<uint8_t> rows(rowBytes * size_t(height));
    for (int y = 0; y < height; ++y) std::memcpy(&rows[rowBytes * size_t(y)], m_thumbnail->GetRow(y), rowBytes);
    // Compressed before the chunk is begun, so that a failure leaves no unfinished chunk in the
    // file.
    CCompData block;
    if (!block.Compress(rows.data(), rows.size())) return;
    writer.BeginChunk(kTagThumbnail);
    writer.WriteWord(uint16_t(width));
    writer.WriteWord(uint16_t(height));
    block.Write(writer);
    writer.EndChunk();
}

// Each early return leaves the group without a thumbnail and may leave part of the chunk unread,
// so the caller's chunk loop has to find the next chunk by the size and not by where this stopped.
void CFileGroup::ReadThumbnail(CFileOperator& reader, uint32_t size) {
    m_thumbnail.reset();
    if (size < 4) return;
    const int width = reader.ReadWord(), height = reader.ReadWord();
    CCompData block;
    block.Read(reader);
    // The stored size must be exactly the picture's, and the picture a
    // canvas we accept, before anything is inflated.
    if (!CheckCanvasSize(width, height, nullptr) || int64_t(width) * height * 3 != int64_t(block.GetUncompressedSize()))
        return;
    std::vector<uint8_t> rows;
    // The size announced by the block was tested above; this tests what really came out, because
    // the copy below reads exactly height rows of width * 3 bytes.
    if (!block.Decompress(rows, true) || rows.size() != size_t(width) * size_t(height) * 3) return;
    auto section = std::make_unique<CDibSection>();
    if (!section->CreateEx(width, height, 24)) return;
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y) std::memcpy(section->GetRow(y), &rows[rowBytes * size_t(y)], rowBytes);
    m_thumbnail = std::move(section);
}

bool CFileGroup::Read(CFileGroup& group, const std::string& path, std::string* errorText) {
    group.Clear();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return Fail(errorText, std::string(kOpenFailed) + "\n\n" + path, MB_ICONERROR);
    try {
        char magic[sizeof kMagic] = {};
        if (file.Read(magic, sizeof magic) != sizeof magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
            return Fail(errorText, std::string(kNotGroup) + "\n\n" + path, MB_ICONERROR);
        // Cannot wrap, since the whole magic has just been read. ReadChunks takes a 32-bit size,
        // so a longer file counts as damaged.
        const uint64_t rest = file.GetLength() - sizeof kMagic;
        if (rest > UINT32_MAX) CFileException::ThrowCorrupt(path);
        CFileOperator reader(&file);
        reader.ReadChunks(uint32_t(rest), [&group](CFileOperator& op, uint16_t tag, uint32_t size) {
            if (tag == kTagEntry) {
                // The entry joins the group before its chunks are read. If reading throws, the
                // half-filled entry goes with the rest in Clear below.
                group.m_entries.push_back(std::make_unique<CFileGroupData>());
                group.m_entries.back()->ReadChunks(op, size);
            } else if (tag >= kTagLists && tag < kTagLists + int(kListCount)) {
                group.m_lists[tag - kTagLists].ReadChunks(op, size);
            } else if (tag == kTagThumbnail) {
                group.ReadThumbnail(op, size);
            }
        });
        return true;
    } catch (const CFileException&) {
    } catch (const std::bad_alloc&) {}
    // Reached only after an exception: the entries and lists read so far are dropped, so that the
    // caller never gets part of a group.
    group.Clear();
    return Fail(errorText, std::string(kDamaged) + "\n\n" + path, MB_ICONERROR);
}
