#pragma once
// Group data: named groups of parts, all cut from one source image, and the
// coordinate rule of the parts' destinations. The source image is a pair:
// the open view the parts are cut from, or, while that image is not open,
// its path; binding a view empties the path. Stored as "RUVO2CGG" files and
// exchanged as XML.
#include <cstdint>
#include <string>

#include "capture/CCaptureBaseData.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CFrameCoordinateSystem.h"

class CCaptureGroupGroup;
class CRuvo2View;

class CCaptureGroupGroupData : public CCaptureBaseData {
public:
    CCaptureGroupGroupData();
    ~CCaptureGroupGroupData() override;

    CBaseDataPtrArray& GetGroups() { return m_groups; }
    const CBaseDataPtrArray& GetGroups() const { return m_groups; }
    int GetGroupCount() const { return m_groups.GetSize(); }
    CCaptureGroupGroup* GetGroup(int index) const;
    // Appends "Group%02d" of the counter before it grows (the first is
    // Group00); the group becomes current only when it is the first.
    int AddGroup();
    void AppendGroup(CCaptureGroupGroup* group);
    void SelectGroup(int index, bool onlyIfChanged);
    CCaptureGroupGroup* GetCurrentGroup() const;
    int32_t GetGroupNameCounter() const { return m_groupNameCounter; }
    // An undone add gives its number back.
    void SetGroupNameCounter(int32_t value) { m_groupNameCounter = value; }

    CFrameCoordinateSystem& GetCoordinateSystem() { return m_coordinates; }
    const CFrameCoordinateSystem& GetCoordinateSystem() const { return m_coordinates; }

    CRuvo2View* GetSourceView() const { return m_view; }
    // The stored path (empty while bound).
    const std::string& GetSourcePath() const { return m_sourcePath; }
    // Binding a view empties the path; none keeps it.
    void SetSource(CRuvo2View* view, std::string path);
    // The path files record: the bound image's document path (empty for an
    // image never saved), else the stored path.
    std::string GetWrittenSourcePath() const;
    // Binds the stored path's open (or opened) image; failing that, the file
    // of that name in the folder of filePath.
    void BindSourceImage(const std::string& filePath);
    // A closing view: keep its path, unbind.
    void ReleaseView(CRuvo2View* view);
    // An opening view whose document is the stored path: bind it.
    void BindViewIfSamePath(CRuvo2View* view);
    void MarkThumbnailsDirty();

    bool LoadFile(const std::string& path) override;
    void WriteBody(CFileOperatorChunk& writer) override;
    void ReadBody(CFileOperator& reader, uint32_t bodySize) override;
    std::string GetWrongFormatMessage() const override;
    std::string GetMagic() const override { return "RUVO2CGG"; }
    void WriteXml(CXMLWriter& writer) override;
    bool ReadXml(const std::string& path, const CXMLParser_& root) override;

protected:
    void ClearContent() override;

private:
    CBaseDataPtrArray m_groups;
    int32_t m_groupNameCounter = 0;
    CRuvo2View* m_view = nullptr;
    std::string m_sourcePath;
    CFrameCoordinateSystem m_coordinates;
};
