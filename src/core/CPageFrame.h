#pragma once
#include <cstdint>

#include "core/CFrame.h"
#include "core/CFrameInt.h"
#include "platform/Geometry.h"

class CLayerFrame;

class CPageFrame : public CFrame {
public:
    CFrameInt& GetDestX() { return m_destX; }
    CFrameInt& GetDestY() { return m_destY; }
    const CFrameInt& GetDestX() const { return m_destX; }
    const CFrameInt& GetDestY() const { return m_destY; }
    uint8_t GetUse() const { return m_use; }
    void SetUse(uint8_t use) { m_use = use; }

    // Resolved position of relative coordinates, value of absolute ones.
    CPoint GetDestPoint() const;
    // Used when layers become pages: destinations go back to absolute 0.
    void AssignFromLayerFrame(const CLayerFrame& frame);

    bool operator==(const CPageFrame& other) const;
    bool operator!=(const CPageFrame& other) const { return !(*this == other); }

private:
    CFrameInt m_destX;
    CFrameInt m_destY;
    uint8_t m_use = 1;
};
