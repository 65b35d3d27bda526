/*
 * Keeps the frames of one sequence and computes the rectangle they cover with the groups of the
 * current group data. A frame names its group by index, so group data matters only once GetBounds
 * runs. That walk also resolves each frame's position from the used frame before it, which makes
 * it a step WriteXml needs and not just a query. The rectangle is cached: code that changes frames
 * must set m_boundsDirty, while group changes are noticed through the host's counter.
 */
#include "capturegroup/CCaptureGroupSequenceData.h"

#include <strings.h>

#include "capture/CCaptureDataExportOption.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "core/CFileOperatorChunk.h"
#include "core/CXMLParser_.h"
#include "core/CXMLWriter.h"
#include "core/DelayUnit.h"

namespace {

// The numbers are stored in files and must keep their meaning. kTagExportPath is only read and
// kTagCount only written; the others go both ways.
enum : uint16_t {
    kTagDelayUnit = 1000,
    kTagExportPath = 1001,
    kTagExportOption = 1002,
    kTagPlayOrder = 1003,
    kTagCount = 2000,
    kTagFrame = 2001,
};

}  // namespace

CCaptureGroupSequenceData::CCaptureGroupSequenceData() : m_delayUnit(uint8_t(GetDefaultDelayUnit())) {}

CCaptureGroupSequenceData::~CCaptureGroupSequenceData() = default;

CCaptureGroupFrame* CCaptureGroupSequenceData::GetFrame(int index) const {
    return static_cast<CCaptureGroupFrame*>(m_frames.GetAt(index));
}

void CCaptureGroupSequenceData::AppendFrame(CCaptureGroupFrame* frame) {
    m_frames.InsertElement(m_frames.GetSize(), frame, true, true);
    m_boundsDirty = 1;
}

void CCaptureGroupSequenceData::SelectFirstFrame() { SelectOnly(m_frames, m_frames.GetSize() > 0 ? 0 : -1, false); }

int CCaptureGroupSequenceData::GetUsedFrameCount() const {
    int count = 0;
    for (int i = 0; i < m_frames.GetSize(); ++i) count += GetFrame(i)->m_use ? 1 : 0;
    return count;
}

void CCaptureGroupSequenceData::SetDelayUnit(int unit) {
    m_delayUnit = uint8_t(ClampRange(unit, 0, kDelayUnitCount - 1));
}

// An order out of range becomes the default, where SetDelayUnit goes to the nearest end: an order
// of 7 gives kDefaultPlayOrder, a unit of -1 gives 0.
void CCaptureGroupSequenceData::SetPlayOrder(int order) {
    m_playOrder = uint8_t(order >= 0 && order <= 2 ? order : int(kDefaultPlayOrder));
}

CRect CCaptureGroupSequenceData::GetBounds() {
    ICaptureGroupHost* host = GetCaptureGroupHost();
    // Without a host there are no groups to measure: positions are still resolved, but the
    // rectangle comes out empty.
    return host ? GetBounds(host->GetCurrentGroupData(), host->GetGroupChangeCounter()) : GetBounds(nullptr, 0);
}

CRect CCaptureGroupSequenceData::GetBounds(const CCaptureGroupGroupData* groups, uint32_t groupChangeStamp) {
    // The groups pointer is not compared, so a switch to other group data must change the stamp as
    // well; the group mode sees to that in OnCurrentChanged.
    if (!m_boundsDirty && m_groupChangeStamp == groupChangeStamp) return m_bounds;
    m_boundsDirty = 0;
    m_groupChangeStamp = groupChangeStamp;
    CRect bounds;
    int32_t x = 0, y = 0;
    for (int i = 0; i < m_frames.GetSize(); ++i) {
        CCaptureGroupFrame& frame = *GetFrame(i);
        if (!frame.m_use) {
            // Resolved for display only; the chain goes on from the used frame before.
            ResolveFramePosition(frame.m_x, x);
            ResolveFramePosition(frame.m_y, y);
            continue;
        }
        // Say a used frame lands on x 10 and an unused one after it resolves to 110: the next used
        // frame is still resolved against 10. This comes before the tests below, so a frame
        // without a group still moves the chain.
        x = ResolveFramePosition(frame.m_x, x);
        y = ResolveFramePosition(frame.m_y, y);
        const CCaptureGroupGroup* group = groups ? frame.GetGroup(*groups) : nullptr;
        if (!group) continue;
        CRect rect = group->GetBounds(groups->GetCoordinateSystem());
        if (rect.IsRectEmpty()) continue;
        rect.OffsetRect(x, y);
        bounds.UnionRect(bounds, rect);
    }
    m_bounds = bounds;
    return m_bounds;
}

std::string CCaptureGroupSequenceData::GetWrongFormatMessage() const {
    return "このファイルはRUVO2キャプチャグループ用シーケンスデータ形式ではありません。";
}

void CCaptureGroupSequenceData::ClearContent() {
    CCaptureBaseData::ClearContent();
    m_frames.DeleteAll();
    m_delayUnit = uint8_t(GetDefaultDelayUnit());
    m_playOrder = kDefaultPlayOrder;
    m_boundsDirty = 1;
    SetCompressionMode(kZlib);
}

void CCaptureGroupSequenceData::WriteBody(CFileOperatorChunk& writer) {
    writer.WriteChunkByte(kTagDelayUnit, m_delayUnit);
    writer.WriteChunkByte(kTagPlayOrder, m_playOrder);
    if (const CCaptureDataExportOption* option = FindExportOption()) {
        writer.BeginChunk(kTagExportOption);
        option->WriteChunks(writer);
        writer.EndChunk();
    }
    // ReadBody does not use the count; it makes one frame for each kTagFrame chunk.
    writer.WriteChunkWord(kTagCount, uint16_t(m_frames.GetSize()));
    for (int i = 0; i < m_frames.GetSize(); ++i) {
        writer.BeginChunk(kTagFrame);
        GetFrame(i)->WriteChunks(writer);
        writer.EndChunk();
    }
}

void CCaptureGroupSequenceData::ReadBody(CFileOperator& reader, uint32_t bodySize) {
    reader.ReadChunks(bodySize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagDelayUnit: SetDelayUnit(op.ReadByte()); break;
        case kTagPlayOrder: SetPlayOrder(op.ReadByte()); break;
        case kTagExportOption: ReadExportOption(op, size); break;
        // A bare path, taken as an XML export. WriteBody stores the export settings under
        // kTagExportOption instead.
        case kTagExportPath: {
            CCaptureDataExportOption& option = GetExportOption();
            op.ReadString(option.m_path, size);
            option.m_kind = CCaptureDataExportOption::kXml;
            break;
        }
        case kTagFrame: {
            auto* frame = new CCaptureGroupFrame;
            // Handed to the array before it is read, so the array already holds it if reading
            // stops midway.
            AppendFrame(frame);
            frame->ReadChunks(op, size);
            break;
        }
        default: break;
        }
    });
    m_boundsDirty = 1;
}

void CCaptureGroupSequenceData::WriteXml(CXMLWriter& writer) {
    // Forces the walk: with a valid cache GetBounds returns before resolving anything, and the
    // positions written below could be out of date.
    m_boundsDirty = 1;
    GetBounds();
    writer.BeginElement("CaptureGroupSequenceData");
    writer.WriteByte("DelayUnit", m_delayUnit);
    for (int i = 0; i < m_frames.GetSize(); ++i) {
        const CCaptureGroupFrame& frame = *GetFrame(i);
        writer.BeginElement("Frame");
        writer.WriteByte("Use", frame.m_use);
        writer.WriteInt("SrcGroup", frame.m_groupIndex);
        writer.WriteDestPos(frame.GetDestPos());
        // Converted from the raw delay to the unit written above, so the number means nothing
        // without DelayUnit.
        writer.WriteInt("Delay", ConvertDelayToUnit(frame.GetDelayRaw(), m_delayUnit));
        writer.WriteByte("AfterMode", frame.GetAfterMode());
        writer.EndElement();
    }
    writer.EndElement();
}

// Frames are added to those already there, so the caller passes a fresh document, as ImportXml
// does. A root without the element returns false with nothing changed; an element without frames
// gives a valid empty sequence.
bool CCaptureGroupSequenceData::ReadXml(const std::string&, const CXMLParser_& root) {
    const CXMLParser_* data = root.FindChild("CaptureGroupSequenceData");
    if (!data) return false;
    // Has to come before the frames, whose delays are given in this unit. A missing value keeps
    // the present one.
    SetDelayUnit(data->GetInt("DelayUnit", m_delayUnit));
    for (const auto& child : data->GetChildren()) {
        if (strcasecmp(child->GetName().c_str(), "Frame") != 0) continue;
        auto* frame = new CCaptureGroupFrame;
        AppendFrame(frame);
        // A missing value means used, but a number other than 1 means unused: 2 gives 0.
        frame->m_use = child->GetInt("Use", 1) == 1 ? 1 : 0;
        // Only a negative index is corrected here; GetBounds skips a frame whose group is not
        // found.
        frame->m_groupIndex = ClampRange(child->GetInt("SrcGroup", 0), 0, 0x7FFFFFFF);
        const CPoint dest = child->GetDestPos(CPoint());
        frame->m_x = CFrameInt(ClampRange(dest.x, -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
        frame->m_y = CFrameInt(ClampRange(dest.y, -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
        // Without the element the frame keeps the delay it was made with; the fallback 0 would
        // overwrite it.
        if (child->FindChild("Delay"))
            frame->SetDelay(ClampDelayInUnit(child->GetInt("Delay", 0), m_delayUnit), m_delayUnit);
        frame->SetAfterMode(ClampRange(child->GetInt("AfterMode", frame->GetAfterMode()), 0, kAfterModeCount - 1));
    }
    return true;
}
