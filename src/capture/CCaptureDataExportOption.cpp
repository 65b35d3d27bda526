/*
 * Reads and writes the export settings as tagged chunks and maps the last export's kind to the
 * command that repeats it. Values that later code divides by or uses as sizes are clamped while
 * reading, so a damaged file cannot bring in a zero column count.
 */
#include "capture/CCaptureDataExportOption.h"

#include "capture/CaptureLimits.h"
#include "core/CFileOperatorChunk.h"
#include "files/ExportSettings.h"

namespace {
enum : uint16_t {
    kTagKind = 1000,
    kTagPath = 1001,
    kTagColumns = 1002,
    kTagLoop = 1003,
    kTagSameSize = 1004,
    kTagScale = 1005,
    kTagTrimming = 1006,
    kTagTrimRect = 1007,
};
}

void CCaptureDataExportOption::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkWord(kTagKind, m_kind);
    writer.WriteChunkString(kTagPath, m_path);
    writer.WriteChunkWord(kTagColumns, m_columns);
    writer.WriteChunkWord(kTagLoop, m_loopCount);
    writer.WriteChunkByte(kTagSameSize, m_sameSize);
    writer.WriteChunkWord(kTagScale, m_scale);
    writer.WriteChunkByte(kTagTrimming, m_trimming);
    writer.WriteChunkRect(kTagTrimRect, m_trimRect);
}

void CCaptureDataExportOption::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagKind: m_kind = op.ReadWord(); break;
        case kTagPath: op.ReadString(m_path, size); break;
        // A stored 0 becomes 1, because the sheet export divides by the column count.
        case kTagColumns: m_columns = uint16_t(ClampRange(op.ReadWord(), 1, 0xFFFF)); break;
        case kTagLoop: m_loopCount = op.ReadWord(); break;
        case kTagSameSize: m_sameSize = ToFlag(op.ReadByte()); break;
        // Clamped to the range: 0 reads as 1 and 20 as 8.
        case kTagScale: m_scale = uint16_t(ClampRange(op.ReadWord(), 1, 8)); break;
        case kTagTrimming: m_trimming = ToFlag(op.ReadByte()); break;
        case kTagTrimRect: m_trimRect = ClampCaptureRect(op.ReadRect()); break;
        default: break;
        }
    });
}

bool CCaptureDataExportOption::operator==(const CCaptureDataExportOption& o) const {
    return m_kind == o.m_kind && m_path == o.m_path && m_columns == o.m_columns && m_loopCount == o.m_loopCount &&
           m_sameSize == o.m_sameSize && m_trimming == o.m_trimming && m_trimRect == o.m_trimRect &&
           m_scale == o.m_scale;
}

void CCaptureDataExportOption::UpdateRepeatExportCmdUI(CCmdUI& ui) const {
    // Either window's table would do here, since both give a nonzero command for the same kinds;
    // only the test against 0 counts.
    ShowRepeatExportItem(GetRepeatCommand(false) != 0, m_path, ui);
}

// The kind's distance from kNumbered is the index into both tables: kGif is 102 - 100 = 2, giving
// 33726 or 34002. The kinds therefore have to stay consecutive and in table order, and a new one
// needs an entry in each table and a new upper bound.
int CCaptureDataExportOption::GetRepeatCommand(bool captureGroupWindow) const {
    static const int kCapture[] = {33724, 33725, 33726, 34017};
    static const int kCaptureGroup[] = {34000, 34001, 34002, 34003};
    if (m_kind < kNumbered || m_kind > kXml) return 0;
    return (captureGroupWindow ? kCaptureGroup : kCapture)[m_kind - kNumbered];
}
