/*
 * Undoable switch of the document's frame coordinate mode. The command holds the mode that is not
 * in force, and one exchange with the document serves for execute, undo and redo alike. After the
 * exchange it recomputes what depends on the mode, unless an owning command has turned the refresh
 * off.
 */
#include "layers/CUndoRedoChangeDestPositionBase.h"

#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/COnionskinPageList.h"
#include "layers/CPageDestImageWnd.h"

CUndoRedoChangeDestPositionBase::CUndoRedoChangeDestPositionBase(int mode, IUndoRedoView* view)
    : CUndoRedoCommand(view), m_mode(mode) {}

bool CUndoRedoChangeDestPositionBase::Execute() {
    if (!GetView()) return false;
    // Refused because exchanging equal modes would leave an undo step that does nothing.
    if (m_mode == GetData().GetFrameCoordinateSystem().GetMode()) {
        LastError() = "基準は変更されません。";
        return false;
    }
    Swap();
    return true;
}

void CUndoRedoChangeDestPositionBase::Swap() {
    if (!GetView()) return;
    CRuvo2Data& data = GetData();
    COnionskin* onionskin = GetImageEditor() ? GetImageEditor()->GetOnionskin() : nullptr;
    COnionskinPageList before;
    // The pages must be collected before the mode changes, as this is the state compared with
    // afterwards.
    if (onionskin) onionskin->CollectPages(before);
    const int old = data.GetFrameCoordinateSystem().GetMode();
    data.GetFrameCoordinateSystem().SetMode(m_mode);
    // Going from mode 0 to 1, m_mode is 1 before and 0 after the first call, so the next call goes
    // back to 0.
    m_mode = old;
    if (!m_refresh) return;
    data.ComputeFrameBounds();
    RefreshPageDestWindow(GetView());
    if (!onionskin || !onionskin->IsPageMode()) return;
    COnionskinPageList after;
    onionskin->CollectPages(after);
    // The rebuild is skipped when the new mode gives the onionskin the same page list.
    if (after.Differs(before)) onionskin->Rebuild(true);
}
