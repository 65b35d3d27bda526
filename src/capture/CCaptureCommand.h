#pragma once
// Base of every change to a capture or capture-group document. A command is
// run once through its document's CCaptureCommandList, then undone and
// redone by it. It may keep a snapshot of the selection of the array it works
// on, so that undo and redo give the user back the selection they saw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaseDataPtrArray;
class CRuvo2View;

// The reason a refusing command leaves for its caller; the list clears it
// before every run.
std::string& CaptureErrorText();

class CCaptureCommand {
public:
    CCaptureCommand() = default;
    CCaptureCommand(const CCaptureCommand&) = delete;
    CCaptureCommand& operator=(const CCaptureCommand&) = delete;
    virtual ~CCaptureCommand() = default;

    // Performs the command the first time; false refuses it and leaves the
    // document unchanged.
    virtual bool Execute() { return false; }
    virtual void Undo() {}
    virtual void Redo() {}
    // Bytes held, charged to the memory budget.
    virtual int64_t GetSize() const { return 0; }
    virtual std::string GetName() const { return "指定してください"; }
    virtual CBaseDataPtrArray* GetTargetArray() { return nullptr; }
    // Refreshes the capture windows through the installed capture host.
    virtual void UpdateViews(uint8_t kind);
    // The view is closing: a command that holds it lets go of it.
    virtual void ForgetView(const CRuvo2View* /*view*/) {}

    void SaveSelection();
    void RestoreSelection(bool freeSnapshot);
    int64_t GetSelectionSize() const;
    bool HasSelection() const { return m_selection != nullptr; }
    // The snapshot's indices in array order; empty without one.
    const std::vector<unsigned>& GetSavedIndices() const;

private:
    struct Selection {
        std::vector<unsigned> indices;
        int current = -1;
    };
    std::unique_ptr<Selection> m_selection;
};
