/*
 * Saves and loads a document as a small header plus one body, and tracks whether the document is
 * modified. A derived class supplies the magic, the version and the body through virtual methods;
 * the body passes through memory in both directions, so compression stays out of the derived
 * classes. Path, name and change state are altered through WatchTitle, which tells the windows
 * when the visible title or the path has changed. Failures to save or load are shown to the user
 * here, and the caller gets only false.
 */
#include "capture/CCaptureBaseData.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureDataExportOption.h"
#include "core/CCompressStream.h"
#include "core/CFileOperatorChunk.h"
#include "core/CSerializer.h"
#include "core/CXMLWriter.h"
#include "core/ChangeNotifications.h"
#include "core/MessageFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
const char kReplaceFailed[] = "ファイルの移動に失敗しました。";
const char kNewerVersion[] =
    "ファイルバージョンが、現在のRUVO2よりも高いです。\n正確に読み込めない可能性があります。\n\n"
    "最新版のRUVO2の使用をお勧めします。";
const char kUnknownCompression[] = "この圧縮モードには対応していません。";
// The fixed part after the magic takes 7 bytes: version at offset 0, compression byte at 2, body
// length at 3.
constexpr size_t kHeaderTail = 2 + 1 + 4;

void Fail(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

}  // namespace

CCaptureBaseData::CCaptureBaseData() : m_commandList(std::make_unique<CCaptureCommandList>()) {}

CCaptureBaseData::~CCaptureBaseData() = default;

bool CCaptureBaseData::SaveFile(const std::string& path) {
    // The whole body is built in memory before the target is touched, so an exception from
    // WriteBody ends the save with the file on disk unchanged. It also gives the length that the
    // header needs ahead of the body.
    CMemFile body;
    try {
        CFileOperatorChunk writer(&body);
        WriteBody(writer);
    } catch (const std::exception& e) {
        Fail(GetExceptionMessage(e));
        return false;
    }
    const std::vector<uint8_t>& bytes = body.Data();
    // The header holds the length in 32 bits; a larger body would be cut to a wrong length there.
    if (bytes.size() > 0xFFFFFFFFu) {
        Fail(CFileException::Describe(CFileException::genericException, 0, path));
        return false;
    }
    // Only the two known modes are written; any other value is written as zlib.
    const uint8_t mode = m_compression == kStored ? kStored : kZlib;
    std::string compressError;
    std::string fileError;
    const SafeSaveResult result = SaveFileSafely(
        path,
        [&](CFile& file) {
            const std::string magic = GetMagic();
            file.Write(magic.data(), uint32_t(magic.size()));
            uint8_t header[kHeaderTail];
            const uint16_t version = uint16_t(GetVersion());
            const uint32_t length = uint32_t(bytes.size());
            std::memcpy(header, &version, 2);
            header[2] = mode;
            std::memcpy(header + 3, &length, 4);
            file.Write(header, sizeof header);
            if (mode == kStored) {
                if (!bytes.empty()) file.Write(bytes.data(), uint32_t(bytes.size()));
                return true;
            }
            CCompressStream stream;
            if (stream.Deflate(&file, bytes.data(), bytes.size())) return true;
            compressError = stream.GetErrorText();
            return false;
        },
        &fileError);
    switch (result) {
    case SafeSaveResult::ok: return true;
    case SafeSaveResult::openFailed: Fail(kOpenFailed); break;
    case SafeSaveResult::replaceFailed: Fail(kReplaceFailed); break;
    // A compression error is set only when Deflate itself failed; otherwise the text comes from
    // the file layer.
    case SafeSaveResult::writeFailed: Fail(!compressError.empty() ? compressError : fileError); break;
    }
    return false;
}

bool CCaptureBaseData::LoadFile(const std::string& path) {
    try {
        // A false return has already shown its message, so only exceptions are reported below. A
        // file exception keeps its own text, and any other exception is reported as a corrupt
        // file. Both ways then reach ClearContent.
        if (ReadContainer(path)) return true;
    } catch (const std::exception& e) {
        const auto* fileError = dynamic_cast<const CFileException*>(&e);
        Fail(fileError ? AppendPathUnlessPresent(GetExceptionMessage(e), path)
                       : CFileException::Describe(CFileException::genericException, ERROR_FILE_CORRUPT, path));
    }
    ClearContent();
    return false;
}

bool CCaptureBaseData::ReadContainer(const std::string& path) {
    std::error_code ec;
    CFile file;
    // Every refusal names the file, as the image readers' messages do.
    const auto failReading = [&path](const std::string& text) { Fail(AppendPathUnlessPresent(text, path)); };
    if (!std::filesystem::is_regular_file(path, ec) || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        failReading(kOpenFailed);
        return false;
    }
    CFileOperator reader(&file);
    const std::string magic = GetMagic();
    std::string read(magic.size(), '\0');
    reader.Read(read.data(), read.size());
    if (read != magic) {
        failReading(GetWrongFormatMessage());
        return false;
    }
    const int16_t version = int16_t(reader.ReadWord());
    // A newer version only warns; loading goes on with whatever ReadBody makes of the body.
    if (version > GetVersion()) AfxMessageBox(kNewerVersion, MB_OK | MB_ICONWARNING);
    m_compression = reader.ReadByte();
    const uint32_t length = reader.ReadDword();
    // Counted after the header, so this is the number of bytes the body can occupy in the file.
    const uint64_t left = file.GetLength() - file.GetPosition();
    std::vector<uint8_t> body;
    if (m_compression == kStored) {
        if (length > left) CFileException::ThrowCorrupt(path);
        body.resize(length);
        reader.Read(body.data(), length);
    } else if (m_compression == kZlib) {
        // The declared length is tested before the buffer is sized, so a damaged header cannot
        // demand a huge allocation. With 100 bytes left, up to 103,200 are accepted. The product
        // is computed in 64 bits and does not wrap for large files.
        if (length > left * kMaxInflateRatio) CFileException::ThrowCorrupt(path);
        body.resize(length);
        CCompressStream stream;
        if (!stream.Inflate(body.data(), body.size(), &file)) {
            failReading(stream.GetErrorText());
            return false;
        }
    } else {
        failReading(kUnknownCompression);
        return false;
    }
    CMemFile memory(std::move(body));
    CFileOperator bodyReader(&memory);
    // ReadBody receives the uncompressed length, whichever mode the file used.
    ReadBody(bodyReader, length);
    return true;
}

// Path, name and change state stay as they are; only the export option and the commands go.
void CCaptureBaseData::ClearContent() {
    m_exportOption.reset();
    m_commandList->Clear();
}

void CCaptureBaseData::ReadExportOption(CFileOperator& reader, uint32_t size) {
    GetExportOption().ReadChunks(reader, size);
}

bool CCaptureBaseData::ExportXml(const std::string& path) {
    CXMLWriter writer;
    if (!writer.Open(path)) return false;
    WriteXml(writer);
    return writer.Close();
}

// Title and path are copied before the change, because the comparison needs the old values. The
// title is taken with its mark, so going from "a" to "a *" counts as a change, while a second edit
// of an already modified document publishes nothing.
void CCaptureBaseData::WatchTitle(const std::function<void()>& change) {
    const std::string title = GetTitle(true), path = m_path;
    change();
    if (GetTitle(true) == title && m_path == path) return;
    ChangeEvent event;
    event.kind = ChangeKind::documentTitle;
    event.scope = ChangeScope::all;
    PublishChange(event);
}

void CCaptureBaseData::SetPath(std::string path) {
    WatchTitle([&] { m_path = std::move(path); });
}

void CCaptureBaseData::SetName(std::string name) {
    WatchTitle([&] { m_name = std::move(name); });
}

void CCaptureBaseData::MarkUnsavedChange() {
    WatchTitle([&] { m_unsavedChange = true; });
}

std::string CCaptureBaseData::GetTitle(bool withModifiedMark) const {
    return withModifiedMark && IsModified() ? m_name + " *" : m_name;
}

// Three independent sources count: undoing back to a count of 0 does not make the document
// unmodified while the flag is set or the command list is damaged.
bool CCaptureBaseData::IsModified() const {
    return m_changeCount != 0 || m_unsavedChange || m_commandList->IsDamaged();
}

// The count may go below 0, as when a saved document is undone, and then also means modified. From
// 0, a delta of 1 returns true; from 1 to 2 it returns false.
bool CCaptureBaseData::AddChange(int delta) {
    const bool before = IsModified();
    WatchTitle([&] { m_changeCount += delta; });
    return before != IsModified();
}

void CCaptureBaseData::ClearModified() {
    WatchTitle([&] {
        m_changeCount = 0;
        m_unsavedChange = false;
        m_commandList->ClearDamaged();
    });
}

// Created on first use; FindExportOption returns null until then.
CCaptureDataExportOption& CCaptureBaseData::GetExportOption() {
    if (!m_exportOption) m_exportOption = std::make_unique<CCaptureDataExportOption>();
    return *m_exportOption;
}
