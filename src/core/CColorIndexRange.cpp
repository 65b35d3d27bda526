/*
 * Copies, inverts, saves and loads a named set of 256 entry marks. Loading starts from defaults
 * and lets each tagged chunk overwrite its part, so a missing chunk leaves the default marks or
 * name.
 */
#include "core/CColorIndexRange.h"

#include <algorithm>

#include "core/CFileOperatorChunk.h"

namespace {
enum : uint16_t { kTagName = 1000, kTagNumber = 1001, kTagMarks = 1002 };
}  // namespace

CBaseData* CColorIndexRange::Clone() const {
    auto* copy = new CColorIndexRange(*this);
    copy->CopyFrom(*this);
    return copy;
}

bool CColorIndexRange::Init(int number) {
    m_marks.fill(1);
    m_name = std::to_string(number);
    return true;
}

bool CColorIndexRange::CopyFrom(const CColorIndexRange& other) {
    Init(other.GetNumber());
    m_marks = other.m_marks;
    m_name = other.m_name;
    return true;
}

void CColorIndexRange::InvertMarks() {
    // Tests for zero or non-zero, so a loaded 255 turns into 0 and then back into 1.
    for (uint8_t& mark : m_marks) mark = mark == 0 ? 1 : 0;
}

void CColorIndexRange::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagName, m_name);
    writer.WriteChunkDword(kTagNumber, m_number);
    writer.WriteChunk(kTagMarks, kMarkCount, m_marks.data());
}

void CColorIndexRange::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    Init(0);
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagName: op.ReadString(m_name, size); break;
        case kTagNumber:
            if (size >= 4) m_number = op.ReadDword();
            break;
        // Capped at 256 so that a longer chunk cannot overrun the array; after a shorter one the
        // remaining entries stay 1, usable.
        case kTagMarks: op.Read(m_marks.data(), std::min<uint32_t>(size, kMarkCount)); break;
        default: break;
        }
    });
}
