#pragma once
// One grid of the editing view: its spacing (or, divided, its number of
// parts), whether it is shown, the lowest zoom it is drawn at and its line
// style.
#include <cstdint>
#include <string_view>

#include "engine/CImageLine.h"
#include "platform/Geometry.h"

class CFileOperator;
class CFileOperatorChunk;
class CIniFile;

class CGridInfo {
public:
    CGridInfo(int cx, int cy, bool visible, int limit, bool devide, const CImageLine& line)
        : CXInt(cx), CYInt(cy), Visible(visible), Limit(limit), Devide(devide), Line(line) {}

    CGridInfo Assign(const CGridInfo& other) {
        *this = other;
        return *this;
    }
    bool Equals(const CGridInfo& other) const;
    bool Differs(const CGridInfo& other) const { return !Equals(other); }
    // "CXInt", "CYInt", "Visible", "Limit", "Devide", then the line's keys.
    void ExchangeIni(bool save, std::string_view section, const CIniFile& ini);
    // Chunks 1000 CXInt and CYInt (8 bytes), 1001 Visible, 1002 Limit,
    // 1004 Devide, then 1003 enclosing the line's chunks.
    void WriteChunks(CFileOperatorChunk& writer) const;
    // Other tags and short chunks are skipped.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);
    // The spacing in image pixels; divided, the image length over the count
    // where it divides exactly, else 0 (no lines in that direction, also for
    // a count of 0).
    CSize GetSpacing(int imageWidth, int imageHeight) const;

    int32_t CXInt;
    int32_t CYInt;
    bool Visible;
    int32_t Limit;
    bool Devide;
    CImageLine Line;
};
