#pragma once
// Sequence data: frames in play order, each showing a group of the current
// group data by its index. The union of the used frames' group rectangles is
// cached and recomputed when a frame command marks it out of date or the
// capture-group window's group-change counter moved on. Stored as "RUVO2CGS"
// files and exchanged as XML.
#include <cstdint>
#include <string>

#include "capture/CCaptureBaseData.h"
#include "core/CBaseDataPtrArray.h"
#include "platform/Geometry.h"

class CCaptureGroupFrame;
class CCaptureGroupGroupData;

class CCaptureGroupSequenceData : public CCaptureBaseData {
public:
    enum : uint8_t { kDefaultPlayOrder = 2 };

    CCaptureGroupSequenceData();
    ~CCaptureGroupSequenceData() override;

    CBaseDataPtrArray& GetFrames() { return m_frames; }
    const CBaseDataPtrArray& GetFrames() const { return m_frames; }
    int GetFrameCount() const { return m_frames.GetSize(); }
    CCaptureGroupFrame* GetFrame(int index) const;
    // Appends; the first frame becomes current.
    void AppendFrame(CCaptureGroupFrame* frame);
    void SelectFirstFrame();
    int GetUsedFrameCount() const;

    uint8_t GetDelayUnit() const { return m_delayUnit; }
    void SetDelayUnit(int unit);
    uint8_t GetPlayOrder() const { return m_playOrder; }
    void SetPlayOrder(int order);

    // Against the capture-group window's current group data and counter.
    CRect GetBounds();
    // The same against the given ones (none gives the empty rectangle; the
    // frames' relative positions are resolved all the same).
    CRect GetBounds(const CCaptureGroupGroupData* groups, uint32_t groupChangeStamp);
    void MarkBoundsDirty() { m_boundsDirty = 1; }

    void WriteBody(CFileOperatorChunk& writer) override;
    void ReadBody(CFileOperator& reader, uint32_t bodySize) override;
    std::string GetWrongFormatMessage() const override;
    std::string GetMagic() const override { return "RUVO2CGS"; }
    void WriteXml(CXMLWriter& writer) override;
    bool ReadXml(const std::string& path, const CXMLParser_& root) override;

protected:
    void ClearContent() override;

private:
    CBaseDataPtrArray m_frames;
    uint8_t m_delayUnit;
    CRect m_bounds;
    uint8_t m_boundsDirty = 1;
    uint32_t m_groupChangeStamp = 0;
    uint8_t m_playOrder = kDefaultPlayOrder;
};
