// The capture frame window's coupling with the animation player.
#include "capture/CCaptureData.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"

void CCaptureFrameDlg::SetPlayerSync(bool on) {
    m_playerSync = on;
    SyncPlayer(false);
}

void CCaptureFrameDlg::SyncPlayer(bool patternChanged) {
    if (!m_playerSync || m_playerSyncDepth != 0) return;
    // The player follows even while hidden, so it is built to follow.
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetInstance();
    if (!player) return;
    player->GetPlayer().Pause();
    player->GetPlayer().SelectSource(int(FrameSourceKind::capture));
    if (const CCapturePattern* pattern = GetCurrentData().GetCurrentPattern())
        player->GetPlayer().GoToFrame(pattern->GetFrames().GetCurrentIndex(), !patternChanged);
    player->UpdateToolBars(-1, false);
}

void CCaptureFrameDlg::RefreshSyncedPlayer() {
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetBuiltInstance();
    if (m_playerSync && player) player->RefreshCaptureSource();
}

void CCaptureFrameDlg::FollowPlayer() {
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetBuiltInstance();
    if (!m_playerSync || !player || player->GetPlayer().GetSourceKind() != int(FrameSourceKind::capture)) return;
    CCapturePattern* pattern = GetCurrentData().GetCurrentPattern();
    const int index = player->GetPlayer().GetCurrentFrame();
    if (!pattern || index == pattern->GetFrames().GetCurrentIndex()) return;
    ++m_playerSyncDepth;
    m_frameList->SetCurrentItem(index);
    --m_playerSyncDepth;
}
