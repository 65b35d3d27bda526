/*
 * Changes the reference mode by swapping: after each Exchange m_mode holds the mode that was
 * replaced, so running it again restores that one.
 */
#include "capturegroup/CCaptureGroupCommandChangeDestPositionBase.h"

#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/ICaptureGroupHost.h"

bool CCaptureGroupCommandChangeDestPositionBase::Execute() {
    const CCaptureGroupGroupData* data = GetGroupData();
    if (!data) return false;
    if (data->GetCoordinateSystem().GetMode() == m_mode) {
        CaptureErrorText() = "基準は変更されません。";
        return false;
    }
    Exchange();
    return true;
}

void CCaptureGroupCommandChangeDestPositionBase::Exchange() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) return;
    const uint8_t previous = data->GetCoordinateSystem().GetMode();
    data->GetCoordinateSystem().SetMode(m_mode);
    m_mode = previous;
    // Thumbnails are marked before the host redraws; UpdateViews is bypassed, so the lists are not
    // updated.
    data->MarkThumbnailsDirty();
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) {
        host->AddGroupChange();
        host->RedrawDestination();
    }
}
