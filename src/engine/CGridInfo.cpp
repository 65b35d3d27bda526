/*
 * Compares, stores, loads and measures one grid's settings, leaving the line style to the nested
 * Line object. A new field has to be added to Equals, ExchangeIni, WriteChunks and ReadChunks
 * alike, or it is lost on one of these paths. GetSpacing takes the same two numbers as pixels or
 * as part counts, depending on Devide.
 */
#include "engine/CGridInfo.h"

#include "core/CFileOperatorChunk.h"
#include "core/CIniFile.h"

namespace {
enum : uint16_t { kTagSpacing = 1000, kTagVisible = 1001, kTagLimit = 1002, kTagLine = 1003, kTagDevide = 1004 };
}  // namespace

bool CGridInfo::Equals(const CGridInfo& other) const {
    return CXInt == other.CXInt && CYInt == other.CYInt && Visible == other.Visible && Limit == other.Limit &&
           Line.Equals(other.Line) && Devide == other.Devide;
}

void CGridInfo::ExchangeIni(bool save, std::string_view section, const CIniFile& ini) {
    // The locals start with the current values, so a save has them to write; after a load they
    // carry the values back to the fields.
    int cx = CXInt, cy = CYInt, limit = Limit;
    ini.ExchangeInt(save, section, "CXInt", cx);
    ini.ExchangeInt(save, section, "CYInt", cy);
    ini.ExchangeBool(save, section, "Visible", Visible);
    ini.ExchangeInt(save, section, "Limit", limit);
    ini.ExchangeBool(save, section, "Devide", Devide);
    CXInt = cx;
    CYInt = cy;
    Limit = limit;
    Line.ExchangeIni(save, section, ini);
}

namespace {
// parts is tested first because a remainder by 0 is undefined. A length of 64 in 4 parts gives 16,
// in 3 parts 0.
int DividedSpacing(int length, int parts) { return parts > 0 && length % parts == 0 ? length / parts : 0; }
}  // namespace

CSize CGridInfo::GetSpacing(int imageWidth, int imageHeight) const {
    if (!Devide) return {CXInt, CYInt};
    return {DividedSpacing(imageWidth, CXInt), DividedSpacing(imageHeight, CYInt)};
}

void CGridInfo::WriteChunks(CFileOperatorChunk& writer) const {
    const int32_t spacing[2] = {CXInt, CYInt};
    writer.WriteChunk8Bytes(kTagSpacing, spacing);
    writer.WriteChunkByte(kTagVisible, Visible ? 1 : 0);
    writer.WriteChunkDword(kTagLimit, uint32_t(Limit));
    writer.WriteChunkByte(kTagDevide, Devide ? 1 : 0);
    writer.BeginChunk(kTagLine);
    Line.WriteChunks(writer);
    writer.EndChunk();
}

void CGridInfo::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagSpacing:
            // The size test keeps a short chunk from being read past its end into the next one;
            // the fields then keep their earlier values.
            if (size >= 8) {
                CXInt = int32_t(op.ReadDword());
                CYInt = int32_t(op.ReadDword());
            }
            break;
        case kTagVisible:
            if (size >= 1) Visible = op.ReadByte() != 0;
            break;
        case kTagLimit:
            if (size >= 4) Limit = int32_t(op.ReadDword());
            break;
        case kTagDevide:
            if (size >= 1) Devide = op.ReadByte() != 0;
            break;
        case kTagLine: Line.ReadChunks(op, size); break;
        default: break;
        }
    });
}
