/*
 * Walks a source's current frame through its used frames and holds the shared play order and the
 * installed factory. The walk goes through the virtual frame methods, and IsFrameUsed speaks of
 * the current frame only, so an index has to be selected before it can be examined.
 */
#include "view/CFrameSource.h"

#include <algorithm>

#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "view/CRuvo2View.h"

namespace {
FrameSourceFactory g_factory = nullptr;
}  // namespace

uint8_t CFrameSource::GetPlayOrder() const { return GlobalPlayOrder(); }
void CFrameSource::SetPlayOrder(uint8_t order) { GlobalPlayOrder() = order; }

bool CFrameSource::IsCurrentFrameValid() const {
    const int current = GetCurrentFrame();
    return current >= 0 && current < GetFrameCount();
}

// The count is tested first because clamp needs an upper bound not below 0.
void CFrameSource::ClampCurrentFrame() {
    const int count = GetFrameCount();
    SetCurrentFrame(count <= 0 ? 0 : std::clamp(GetCurrentFrame(), 0, count - 1));
}

// An invalid current frame is only clamped into range, and that counts as the step, without asking
// whether the frame is used.
bool CFrameSource::Step(bool forward, bool wrap) {
    const int count = GetFrameCount();
    if (count <= 0) {
        SetCurrentFrame(0);
        return false;
    }
    if (!IsCurrentFrameValid()) {
        ClampCurrentFrame();
        return true;
    }
    const int start = GetCurrentFrame();
    int index = start;
    for (;;) {
        index += forward ? 1 : -1;
        if (index >= count || index < 0) {
            if (!wrap) return false;
            // With 4 frames, a forward step from 3 wraps to 0, a backward step from 0 to 3.
            index = forward ? 0 : count - 1;
        }
        SetCurrentFrame(index);
        if (IsFrameUsed()) return true;
        // Tested after IsFrameUsed, so a lone used start frame is found again and gives true. With
        // no used frame, this ends the wrapping loop after one round.
        if (index == start) return false;
    }
}

bool CFrameSource::GoToFirstUsedFrame() {
    SetCurrentFrame(0);
    if (!IsCurrentFrameValid()) return false;
    if (IsFrameUsed()) return true;
    if (Step(true, false)) return true;
    // The failed step left the current frame on the last index.
    SetCurrentFrame(0);
    return false;
}

bool CFrameSource::GoToLastUsedFrame() {
    // Without frames this sets -1, which the check below turns into 0.
    SetCurrentFrame(GetFrameCount() - 1);
    if (!IsCurrentFrameValid()) {
        SetCurrentFrame(0);
        return false;
    }
    if (IsFrameUsed()) return true;
    if (Step(false, false)) return true;
    SetCurrentFrame(0);
    return false;
}

uint8_t& GlobalPlayOrder() {
    static uint8_t order = kPlayRepeat;
    return order;
}

void LoadSavePlayOrder(bool save) {
    const CIniFile ini("FloatWnd\\AnimationPlayer.ini");
    if (save) {
        ini.WriteInt({}, "PlayOrder", GlobalPlayOrder());
        return;
    }
    // The present order is the default, and a stored value outside the known orders is ignored, so
    // it stays in both cases.
    const int order = ini.GetInt({}, "PlayOrder", GlobalPlayOrder());
    if (order >= kPlayFirstToLast && order <= kPlayRepeat) GlobalPlayOrder() = uint8_t(order);
}

void SetFrameSourceFactory(FrameSourceFactory factory) { g_factory = factory; }
FrameSourceFactory GetFrameSourceFactory() { return g_factory; }

// The const_cast only reaches GetData; the view's data is just read here.
FrameSourceKind ChooseAutomaticFrameSourceKind(const CRuvo2View& view) {
    const CRuvo2Data& data = const_cast<CRuvo2View&>(view).GetData();
    if (data.GetPageCount() > 1) return FrameSourceKind::page;
    if (data.GetPaletteCount() >= 2) return FrameSourceKind::palette;
    const CPage* page = data.GetCurrentPage();
    if (page && page->GetLayerCount() >= 2) return FrameSourceKind::layer;
    return FrameSourceKind::page;
}
