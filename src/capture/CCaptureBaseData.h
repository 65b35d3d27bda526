#pragma once
// Base of the documents that live beside the image documents (capture data,
// capture-group group data and sequence data): path, display name, undo
// history, change counter, compression mode and export options, and, once
// for all kinds, the file container and the frame of the XML export.
//
// Container: the magic, u16 version, the compression byte (0 stored, 1 zlib),
// u32 body length and the body, a sequence of chunks. Saving never writes
// over the old file before the new one is complete; a load that fails
// leaves the document empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCaptureCommandList;
class CCaptureDataExportOption;
class CFileOperator;
class CFileOperatorChunk;
class CXMLParser_;
class CXMLWriter;

class CCaptureBaseData {
public:
    enum : uint8_t { kStored = 0, kZlib = 1 };
    // A zlib stream deflates at most about 1032 to 1; a longer declared body
    // cannot come from the bytes there.
    static constexpr uint64_t kMaxInflateRatio = 1032;

    CCaptureBaseData();
    CCaptureBaseData(const CCaptureBaseData&) = delete;
    CCaptureBaseData& operator=(const CCaptureBaseData&) = delete;
    virtual ~CCaptureBaseData();

    virtual bool SaveFile(const std::string& path);
    virtual void WriteBody(CFileOperatorChunk& /*writer*/) {}
    virtual bool LoadFile(const std::string& path);
    virtual void ReadBody(CFileOperator& /*reader*/, uint32_t /*bodySize*/) {}
    virtual std::string GetWrongFormatMessage() const { return {}; }
    virtual std::string GetMagic() const { return {}; }
    virtual int GetVersion() const { return 0; }
    bool ExportXml(const std::string& path);
    virtual void WriteXml(CXMLWriter& /*writer*/) {}
    virtual bool ReadXml(const std::string& /*path*/, const CXMLParser_& /*root*/) { return false; }

    std::string GetTitle(bool withModifiedMark) const;
    // A change of the title with its mark, or of the path, is published
    // (ChangeKind::documentTitle), whoever made it: the windows' tabs and
    // titles follow a save from anywhere.
    // True when the document went between saved and modified.
    bool AddChange(int delta);
    void ClearModified();
    // A change kept in the file that no command records (the delay unit):
    // the document stays modified until it is saved.
    void MarkUnsavedChange();
    bool IsModified() const;
    int GetChangeCount() const { return m_changeCount; }

    CCaptureDataExportOption& GetExportOption();
    CCaptureDataExportOption* FindExportOption() const { return m_exportOption.get(); }

    const std::string& GetPath() const { return m_path; }
    void SetPath(std::string path);
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    CCaptureCommandList& GetCommandList() const { return *m_commandList; }
    uint8_t GetCompressionMode() const { return m_compression; }
    void SetCompressionMode(uint8_t mode) { m_compression = mode; }

protected:
    // Reads the container; exceptions of a damaged file leave it.
    bool ReadContainer(const std::string& path);
    // Drops what a failed load had read.
    virtual void ClearContent();
    // Creates the export option and lets it read its block.
    void ReadExportOption(CFileOperator& reader, uint32_t size);

private:
    // Runs change; publishes when the marked title or the path differ after it.
    void WatchTitle(const std::function<void()>& change);

    std::string m_path;
    std::string m_name;
    std::unique_ptr<CCaptureCommandList> m_commandList;
    int32_t m_changeCount = 0;
    bool m_unsavedChange = false;
    uint8_t m_compression = kZlib;
    std::unique_ptr<CCaptureDataExportOption> m_exportOption;
};
