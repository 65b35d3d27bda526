#pragma once
// The reading that the three capture-group pastes share: the block the lists
// copied under "Ruvo2CaptureGroupGroup", "Ruvo2CaptureGroupPart" or
// "Ruvo2CaptureGroupFrame" goes into a temporary receiver. A missing,
// foreign, damaged or empty block leaves the receiver empty and the reason
// in the capture error text.
class CCaptureGroupGroup;
class CCaptureGroupGroupData;
class CCaptureGroupSequenceData;

// Groups into an empty group data, parts into an empty group, frames into an
// empty sequence; false when nothing was received.
bool ReadCaptureGroupGroupsFromClipboard(CCaptureGroupGroupData& receiver);
bool ReadCaptureGroupPartsFromClipboard(CCaptureGroupGroup& receiver);
bool ReadCaptureGroupFramesFromClipboard(CCaptureGroupSequenceData& receiver);
