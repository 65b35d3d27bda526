// The capture frame window's coupling with the animation player.
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrameDestImageWnd.h"
#include "capture/CCapturePattern.h"
#include "capture/CImageToolCaptureFrame.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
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
    if (m_followPending) {
        // A drop-down of the menu bar or a button closes without telling the window.
        if (QMenu* menu = OpenMenu())
            connect(menu, &QMenu::aboutToHide, this, &CCaptureFrameDlg::OnGestureEnded, Qt::UniqueConnection);
        return;
    }
    CCapturePattern* pattern = GetCurrentData().GetCurrentPattern();
    const int index = player->GetPlayer().GetCurrentFrame();
    if (!pattern || index == pattern->GetFrames().GetCurrentIndex()) return;
    ++m_playerSyncDepth;
    m_frameList->SetCurrentItem(index);
    --m_playerSyncDepth;
}

bool CCaptureFrameDlg::IsGestureOpen() const {
    // A menu's command acts on the rows shown when it opened.
    if (m_menuDepth > 0 || OpenMenu()) return true;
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

QMenu* CCaptureFrameDlg::OpenMenu() const {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QWidget* dest = CCaptureFrameDestDlg::GetInstance();
    for (const QWidget* owner = menu; owner; owner = owner->parentWidget())
        if (owner == this || owner == dest) return menu;
    return nullptr;
}

void CCaptureFrameDlg::TrackListMenu(int subMenu) {
    // The menu runs its own event loop, and the player ticks in it.
    struct Open {
        int& depth;
        explicit Open(int& d) : depth(d) { ++depth; }
        ~Open() { --depth; }
    };
    {
        Open open(m_menuDepth);
        TrackContextMenu(subMenu);
    }
    OnGestureEnded();
}

void CCaptureFrameDlg::OnGestureEnded() {
    // The action that ended the gesture (a step from the edited row, a press
    // on another cell, a menu's command) first completes on the rows the user
    // saw; the list catches up once it returned to the event loop.
    if (!m_followPending || m_catchUpQueued) return;
    m_catchUpQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_catchUpQueued = false;
        if (m_followPending) FollowPlayer();
    });
}
