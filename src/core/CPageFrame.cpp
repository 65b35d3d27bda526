/*
 * Reads a page frame's destination, fills the frame from a layer's frame when layers become pages,
 * and compares two page frames.
 */
#include "core/CPageFrame.h"

#include "core/CLayerFrame.h"

namespace {
int32_t DestCoordinate(const CFrameInt& value) { return value.IsRelative() ? value.GetResolved() : value.GetValue(); }
}  // namespace

CPoint CPageFrame::GetDestPoint() const { return {DestCoordinate(m_destX), DestCoordinate(m_destY)}; }

void CPageFrame::AssignFromLayerFrame(const CLayerFrame& frame) {
    // Copies only the CFrame part; the use flag and the destinations belong to this class and are
    // set separately.
    static_cast<CFrame&>(*this) = frame;
    m_use = frame.GetUse();
    for (CFrameInt* dest : {&m_destX, &m_destY}) {
        dest->SetValue(0);
        dest->SetRelative(false);
    }
}

bool CPageFrame::operator==(const CPageFrame& other) const {
    return SameAttributes(other) && m_destX.IsEqual(other.m_destX) && m_destY.IsEqual(other.m_destY) &&
           m_use == other.m_use;
}
