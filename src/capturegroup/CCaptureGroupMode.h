#pragma once
// The open documents of one kind in the capture-group window: the group mode
// holds group data, the sequence mode sequence data. A mode names new
// documents, opens, imports and closes them, keeps which one is current and
// always holds at least one after a close.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCaptureBaseData;
class CCaptureCommand;
class CCaptureGroupGroupData;
class CCaptureGroupSequenceData;
class CXMLParser_;

// The open files of a mode, for the window's list of open documents.
struct CaptureGroupPathList {
    std::vector<std::string> paths;
    int current = -1;  // position of the current document in paths
};

class CCaptureGroupMode {
public:
    CCaptureGroupMode();
    CCaptureGroupMode(const CCaptureGroupMode&) = delete;
    CCaptureGroupMode& operator=(const CCaptureGroupMode&) = delete;
    virtual ~CCaptureGroupMode();

    virtual std::string GetFilterDescription() const { return {}; }
    virtual std::string GetExtension() const { return {}; }
    virtual std::unique_ptr<CCaptureBaseData> CreateDocument() const { return nullptr; }
    // The command of "データの追加(&I)" (33922); none for any other id.
    virtual std::unique_ptr<CCaptureCommand> CreateAddCommand(int /*commandId*/) const { return nullptr; }
    virtual void RefreshThumbnails() {}
    virtual void OnCurrentChanged() {}
    // False when the user declines to save.
    virtual bool CanSave() { return true; }

    // "Ruvo%d%s" of the incremented counter and the extension.
    std::string MakeUntitledName();
    void NewDocument(bool activate);
    void SelectDocument(int index, bool force);
    bool OpenDocument(const std::string& path);
    bool ImportXml(const std::string& path, const CXMLParser_& root);
    void CloseCurrentDocument();
    void MoveDocument(int from, int to);
    void CollectPaths(CaptureGroupPathList& list) const;

    int GetDocumentCount() const { return int(m_documents.size()); }
    CCaptureBaseData* GetDocument(int index) const;
    int GetCurrentIndex() const { return m_current; }
    CCaptureBaseData* GetCurrentDocument() const;

private:
    void Append(std::unique_ptr<CCaptureBaseData> document);
    // An only document that is untitled and never ran a command goes.
    void DropUntouchedUntitled();

    std::vector<std::unique_ptr<CCaptureBaseData>> m_documents;
    int32_t m_untitledCounter = 0;
    int32_t m_current = 0;
};

class CCaptureGroupModeGroup : public CCaptureGroupMode {
public:
    std::string GetFilterDescription() const override;
    std::string GetExtension() const override { return ".cgg"; }
    std::unique_ptr<CCaptureBaseData> CreateDocument() const override;
    // A group add for "データの追加(&I)" (33922).
    std::unique_ptr<CCaptureCommand> CreateAddCommand(int commandId) const override;
    void RefreshThumbnails() override;
    void OnCurrentChanged() override;
    // Asks before a save that cannot record the source image's path.
    bool CanSave() override;
    CCaptureGroupGroupData* GetCurrentGroupData() const;
};

class CCaptureGroupModeSequence : public CCaptureGroupMode {
public:
    std::string GetFilterDescription() const override;
    std::string GetExtension() const override { return ".cgs"; }
    std::unique_ptr<CCaptureBaseData> CreateDocument() const override;
    // A frame add for "データの追加(&I)" (33922).
    std::unique_ptr<CCaptureCommand> CreateAddCommand(int commandId) const override;
    void RefreshThumbnails() override;
    void OnCurrentChanged() override;
    CCaptureGroupSequenceData* GetCurrentSequenceData() const;
};
