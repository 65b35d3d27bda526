#pragma once
// The selection mask to and from the clipboard ("Ruvo2ImageSelectionMask",
// rectangle and mask, no pixels) and from a selection file. Copy is not
// recorded; paste and read replace the selection through an inner
// CUndoRedoImageSelectionNew, so the mask comes back at its own coordinates.
#include <memory>
#include <string>
#include <vector>

#include "undo/CUndoRedoImageSelection.h"

// Chooses a selection file and reads it: the application answers with its
// file dialog (starting folder kept in "Dialog\File\ImageSelectionOpen.ini")
// and the selection-file reader; without one the read command is
// unavailable.
class ISelectionFileSource {
public:
    virtual ~ISelectionFileSource() = default;
    // False when the user cancelled.
    virtual bool ChooseFile(std::string& path) = 0;
    // The rectangle (right and bottom exclusive) and its mask; false with the
    // reader's message.
    virtual bool ReadFile(const std::string& path, CRect& rect, std::vector<uint8_t>& mask, std::string& error) = 0;
};

// Installs the source (null removes it); returns the previous one.
ISelectionFileSource* SetSelectionFileSource(ISelectionFileSource* source);
ISelectionFileSource* GetSelectionFileSource();

class CUndoRedoImageSelectionCopy : public CUndoRedoImageSelection {
public:
    using CUndoRedoImageSelection::CUndoRedoImageSelection;
    bool IsRecorded() override { return false; }
    bool Execute() override;
    std::string GetName() const override { return "選択範囲をクリップボードへコピー"; }
    int64_t GetSize(bool) override { return 32; }
    CommandChanges GetChanges() const override { return {}; }
};

// Shared by the commands that build a mask and hand it to one combining
// command (owned), whose undo data is the whole record.
class CUndoRedoImageSelectionInner : public CUndoRedoImageSelection {
public:
    using CUndoRedoImageSelection::CUndoRedoImageSelection;
    ~CUndoRedoImageSelectionInner() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

    // The combining operations: replace, add, subtract, intersect.
    enum Operation : int { kNew = 0, kAdd = 1, kTrim = 2, kIntersect = 3 };

protected:
    bool RunInner(std::vector<uint8_t> mask, const CRect& redraw, const CRect& rect) {
        return RunInner(kNew, std::move(mask), redraw, rect);
    }
    // False for an operation outside 0 to 3.
    bool RunInner(int operation, std::vector<uint8_t> mask, const CRect& redraw, const CRect& rect);

private:
    std::unique_ptr<CUndoRedoImageSelection> m_inner;
};

class CUndoRedoImageSelectionPaste : public CUndoRedoImageSelectionInner {
public:
    using CUndoRedoImageSelectionInner::CUndoRedoImageSelectionInner;
    bool Execute() override;
    std::string GetName() const override { return "選択範囲の貼り付け"; }
};

class CUndoRedoImageSelectionRead : public CUndoRedoImageSelectionInner {
public:
    using CUndoRedoImageSelectionInner::CUndoRedoImageSelectionInner;
    // Whether the command can run at all (a file source is installed).
    static bool IsAvailable() { return GetSelectionFileSource() != nullptr; }
    bool Execute() override;
    std::string GetName() const override { return "選択範囲の読み込み"; }
};
