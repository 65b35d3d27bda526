#pragma once
// The export settings of one capture, group-data or sequence-data document:
// the kind and file of its last export and the options of each kind. Stored
// in the document's file as a block of chunks.
#include <cstdint>
#include <string>

#include "platform/Geometry.h"

class CCmdUI;
class CFileOperator;
class CFileOperatorChunk;

class CCaptureDataExportOption {
public:
    enum : uint16_t { kNone = 0, kNumbered = 100, kSheet = 101, kGif = 102, kXml = 103 };

    void WriteChunks(CFileOperatorChunk& writer) const;
    // Unknown tags are skipped, missing ones keep the defaults; values are
    // brought into their ranges.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    // The repeat item (33777, 33999): enabled with the last file's name after
    // an export, disabled with the plain text before the first.
    void UpdateRepeatExportCmdUI(CCmdUI& ui) const;
    // The export command the repeat posts: the capture window's (33724-33726,
    // 34017) or the capture-group window's (34000-34003); 0 before the first
    // export.
    int GetRepeatCommand(bool captureGroupWindow) const;

    bool operator==(const CCaptureDataExportOption& other) const;

    uint16_t m_kind = kNone;
    std::string m_path;
    uint16_t m_columns = 9;    // never 0
    uint16_t m_loopCount = 0;  // 0: endless
    uint8_t m_sameSize = 1;
    uint8_t m_trimming = 0;
    CRect m_trimRect{-16, -16, 16, 16};
    uint16_t m_scale = 1;  // 1 to 8
};
