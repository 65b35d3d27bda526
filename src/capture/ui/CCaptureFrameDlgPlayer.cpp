// The capture frame window's coupling with the animation player.
#include <QApplication>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrameDestImageWnd.h"
#include "capture/CCapturePattern.h"
#include "capture/CImageToolCaptureFrame.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "view/CGeneralImageTool.h"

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
    m_followPending = IsGestureOpen();
    if (m_followPending) return;
    CCapturePattern* pattern = GetCurrentData().GetCurrentPattern();
    const int index = player->GetPlayer().GetCurrentFrame();
    if (!pattern || index == pattern->GetFrames().GetCurrentIndex()) return;
    ++m_playerSyncDepth;
    m_frameList->SetCurrentItem(index);
    --m_playerSyncDepth;
}

bool CCaptureFrameDlg::IsGestureOpen() const {
    for (const CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList})
        if (list->IsGestureOpen()) return true;
    const CCaptureFrameDestImageWnd* dest = CCaptureFrameDestImageWnd::GetInstance();
    if (dest && dest->GetTool() && dest->GetTool()->IsDragging()) return true;
    // A take-in rectangle drawn in an editing view goes after the frame current at its press.
    const CImageToolCaptureFrame* takeIn = CImageToolCaptureFrame::GetShowingInstance();
    if (takeIn && takeIn->IsDragging(CImageTool::kDragLeft)) return true;
    // A dialog works on the frame that was current when it opened.
    return QApplication::activeModalWidget() != nullptr;
}

void CCaptureFrameDlg::OnGestureEnded() {
    if (m_followPending) FollowPlayer();
}
