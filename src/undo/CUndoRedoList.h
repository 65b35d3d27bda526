#pragma once
// The undo manager of one editing view: runs every editing command, keeps the
// executed ones (oldest first) and the undone ones (most recently undone
// last) within the memory budget "UndoRedoBuffer", and keeps the history
// window and the document's change count in step. After every run, undo and
// redo it publishes what the command says it changed, then "document edited"
// (core/ChangeNotifications.h; the event's view is the view object's own
// address, dynamic_cast<const void*>), so panels and thumbnails follow.
//
// Invariant: the total size is the sum of every kept command's size as last
// counted; the step counter moves +1 per recorded run and redo, -1 per undo
// and cancelled merge. A command that throws in Undo or Redo is reported with
// its name and deleted, and the list it would have joined is cleared (its
// steps no longer fit the state); the history window drops the same rows.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class CUndoRedoCommand;
class IUndoRedoView;
struct CommandChanges;

// "Config\General.ini", section "General".
struct UndoSettings {
    int undoRedoBuffer = 10;        // "UndoRedoBuffer", megabytes, 1 to 1024
    bool optChangeEditObj = false;  // "Opt_ChangeEditObj"
};

// The one shared copy.
UndoSettings& GetUndoSettings();
// Reads (save false; a value out of range is clamped) or writes the settings.
void ExchangeUndoSettings(bool save);

class CUndoRedoList {
public:
    enum class Which { undo, redo };

    explicit CUndoRedoList(IUndoRedoView* view = nullptr);
    virtual ~CUndoRedoList();
    CUndoRedoList(const CUndoRedoList&) = delete;
    CUndoRedoList& operator=(const CUndoRedoList&) = delete;

    void SetView(IUndoRedoView* view) { m_view = view; }
    IUndoRedoView* GetView() const { return m_view; }

    // Runs the command (which the list owns from here on); true when it ran,
    // recorded or not; false when it was refused or threw.
    bool Execute(std::unique_ptr<CUndoRedoCommand> command, bool showError);
    // True when the step moved; false when there was none or it threw.
    bool Undo();
    bool Redo();
    // "元に戻す(&U)" / "やり直す(&R)", with " - " and the next step's name.
    std::string GetUndoMenuText() const;
    std::string GetRedoMenuText() const;
    void DeleteAll(Which which);

    int GetUndoCount() const { return int(m_undo.size()); }
    int GetRedoCount() const { return int(m_redo.size()); }
    // The n-th newest (0 the newest); none out of range.
    CUndoRedoCommand* GetUndoCommand(int n = 0) const;
    CUndoRedoCommand* GetRedoCommand(int n = 0) const;
    int64_t GetTotalSize() const { return m_totalSize; }
    int32_t GetStepCount() const { return m_stepCount; }
    // Names the document's state in the history: every newly executed (or
    // merged) command takes a new serial number, undo returns to the serial
    // before the step and redo to the step's own, so equal positions mean
    // equal pixels where the step counter cannot tell (undo, then another
    // command, counts the same steps).
    int32_t GetHistoryPosition() const { return m_position; }
    // A change the history keeps no step of: the state gets a new position.
    void NameStateOutsideSteps() { NextPosition(); }

    // While one lives, the document holds what no history position names: a
    // command under way (its option dialog's preview in the layers or the
    // palette) or a preview written outside any command (a blinking colour).
    // Readers that keep what they read, as a backup does, wait until none is
    // left. Safe to outlive the list.
    class Interim {
    public:
        explicit Interim(CUndoRedoList& list) : m_count(list.m_interims) { ++*m_count; }
        ~Interim() { --*m_count; }
        Interim(const Interim&) = delete;
        Interim& operator=(const Interim&) = delete;

    private:
        std::shared_ptr<int> m_count;
    };
    bool IsInterim() const { return *m_interims > 0; }
    // The one hold every live writer (a drag, a key repeat, a timer, a preview
    // written outside any command) keeps on the history: taken at its first
    // write, given back with its step (Record) or at its cancel (Release, once
    // the document is restored), and given back when the writer goes.
    class HeldInterim {
    public:
        void Hold(CUndoRedoList* list) {
            if (list && !m_held) m_held = std::make_unique<Interim>(*list);
        }
        void Release() { m_held.reset(); }
        bool IsHeld() const { return m_held != nullptr; }
        // Runs the writer's step on the list and gives the hold back, whether
        // the step ran or not; as Execute.
        bool Record(CUndoRedoList& list, std::unique_ptr<CUndoRedoCommand> command, bool showError);
        // The write stays with no step (a colour mask, an index range): the
        // state takes a history position of its own, so a backup follows it.
        void Keep(CUndoRedoList& list) {
            list.NameStateOutsideSteps();
            Release();
        }

    private:
        std::unique_ptr<Interim> m_held;
    };

private:
    // A kept command with the size it was last counted with, so that the
    // total always takes back exactly what it added.
    struct Entry {
        std::unique_ptr<CUndoRedoCommand> command;
        int64_t size = 0;
        int32_t before = 0;  // history positions around the step
        int32_t after = 0;
    };
    using Commands = std::deque<Entry>;

    void Append(Commands& list, std::unique_ptr<CUndoRedoCommand> command);
    // With "Opt_ChangeEditObj" on, asks a merging command about the newest
    // one and acts on the answer; true when the command is not to be kept.
    bool Merge(CUndoRedoCommand& command);
    // The newest command changed in place: its size is counted again and
    // its history row redrawn.
    void OnLastUndoCommandChanged();
    // The newest command goes, the document counts one step back and its
    // history row goes.
    void CancelLastUndoCommand();
    int32_t NextPosition() { return m_position = ++m_serial; }
    // Publishes the changes, then "document edited".
    void Notify(const CommandChanges& changes);
    // Every undone command goes, and its history row with it.
    void DropRedoList();
    void TrimToBudget();
    // Takes the newest command of one list, runs its Undo (or Redo) and
    // appends it to the other list; false when it threw (then it is deleted
    // and the other list cleared).
    bool Move(Commands& from, Commands& to, bool undo, std::string& name);
    void DropHistoryAfterFailure(bool undo, size_t clearedRows);

    IUndoRedoView* m_view;
    Commands m_undo;
    Commands m_redo;
    int64_t m_totalSize = 0;
    int32_t m_stepCount = 0;
    int32_t m_position = 0;
    int32_t m_serial = 0;
    std::shared_ptr<int> m_interims = std::make_shared<int>(0);
};
