#pragma once
// The move, remove and replicate logic of every list command of the capture
// and capture-group documents. A command owns one support object and passes
// itself in, so that the support works on the command's target array and
// selection snapshot and refreshes through the command. The group-aware
// moves are those of the array (CGroupArray).
//
// Without a target array (a frame command with no current pattern, a part
// command with no current frame) Execute refuses without a text.
#include <cstdint>
#include <memory>
#include <vector>

class CBaseData;
class CCaptureCommand;

class CCaptureCommandSupportDrag {
public:
    // stepCount: rows dragged, negative upwards (0 moves down without limit).
    CCaptureCommandSupportDrag(int stepCount, int grabbedIndex) : m_stepCount(stepCount), m_grabbed(grabbedIndex) {}

    bool Execute(CCaptureCommand& command);
    void Redo(CCaptureCommand& command);
    void Undo(CCaptureCommand& command);
    int64_t GetSize() const;
    // The selected (or current) elements on the grabbed element's level: the
    // members of its group, or the top-level elements.
    void CollectMovedIndices(CCaptureCommand& command);

private:
    int m_stepCount;
    int m_grabbed;
    std::vector<unsigned> m_moved;
    std::unique_ptr<std::vector<unsigned>> m_saved;  // positions before the last redo
};

class CCaptureCommandSupportRemove {
public:
    CCaptureCommandSupportRemove();
    ~CCaptureCommandSupportRemove();

    // Removes the command's selection snapshot (the selected elements and
    // the current one); "削除するデータがありません。" on an empty array.
    bool Execute(CCaptureCommand& command);
    void Redo(CCaptureCommand& command);
    void Undo(CCaptureCommand& command);

    // A command that runs a remove internally refreshes by itself.
    void SetUpdateViews(bool update) { m_updateViews = update; }
    const std::vector<std::unique_ptr<CBaseData>>& GetRemoved() const { return m_removed; }

private:
    std::vector<std::unique_ptr<CBaseData>> m_removed;  // in snapshot order while out of the array
    std::vector<bool> m_wasHead;
    bool m_updateViews = true;
};

class CCaptureCommandSupportReplicate {
public:
    // Puts an unselected copy after each element of the snapshot;
    // "複製するデータがありません。" on an empty array.
    bool Execute(CCaptureCommand& command);
    void Redo(CCaptureCommand& command);
    void Undo(CCaptureCommand& command);
};
