#pragma once
// Switches what a page's frame destination names, the frame's top-left
// corner or its centre. No page's X or Y changes: every frame moves by half
// its size on the animation canvas.
#include "undo/CUndoRedoCommand.h"

class CUndoRedoChangeDestPositionBase : public CUndoRedoCommand {
public:
    explicit CUndoRedoChangeDestPositionBase(int mode, IUndoRedoView* view = nullptr);

    // A page property command that holds this one refreshes once itself.
    void SetRefresh(bool refresh) { m_refresh = refresh; }

    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override { return "フレーム表示先座標の基準変更"; }
    int64_t GetSize(bool) override { return 40; }

private:
    void Swap();

    int m_mode;
    bool m_refresh = true;
};
