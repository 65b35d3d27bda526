#pragma once
// A capture-group sequence as image files, composed like a capture pattern
// (the same three exports and steps): each used frame shows the used parts
// of the group it names in the group data, all cut from that group data's
// one source image. The group data is the capture-group window's current
// one unless given.
#include "capture/CCaptureDataExporter.h"

class CCaptureGroupGroupData;
class CCaptureGroupSequenceData;

class CCaptureGroupSequenceDataExporter : public CCaptureDataExporter {
public:
    explicit CCaptureGroupSequenceDataExporter(const CSerializerList& formats) : CCaptureDataExporter(formats) {}

    bool ExportNumberedImages(CCaptureGroupSequenceData& data);
    bool ExportSheet(CCaptureGroupSequenceData& data);
    bool ExportAnimatedGif(CCaptureGroupSequenceData& data);

    bool ExportNumberedImages(CCaptureGroupSequenceData& data, CCaptureGroupGroupData* groups);
    bool ExportSheet(CCaptureGroupSequenceData& data, CCaptureGroupGroupData* groups);
    bool ExportAnimatedGif(CCaptureGroupSequenceData& data, CCaptureGroupGroupData* groups);

private:
    enum class Kind { numbered, sheet, gif };
    // The checks every export starts with and the animation they read; false
    // with the refusal (shown for the numbered export).
    bool Gather(CCaptureGroupSequenceData& data, CCaptureGroupGroupData* groups, Kind kind,
                CaptureExportAnimation& animation);
};
