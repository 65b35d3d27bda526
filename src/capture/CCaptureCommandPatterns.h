#pragma once
// The commands on the pattern array of the edited capture document: add,
// cut, drag, paste, property change, remove and replicate.
#include <memory>
#include <vector>

#include "capture/CCaptureCommandBases.h"
#include "capture/CCaptureCommandSupport.h"
#include "capture/CCapturePattern.h"

class CCaptureCommandPatternRemove;

// Appends "Pattern%02d" of the next number and makes it the only selected
// one; undo takes it away and gives the number back.
class CCaptureCommandPatternAdd : public CCaptureCommandPattern {
public:
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this); }
    std::string GetName() const override { return "パターンの追加"; }
    // Cleared by the commands that hold an add and refresh by themselves.
    void SetUpdateViews(bool update) { m_updateViews = update; }

private:
    int m_added = -1;
    bool m_updateViews = true;
};

class CCaptureCommandPatternRemove : public CCaptureCommandPattern {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override;
    std::string GetName() const override { return "パターンの削除"; }
    // Relinks the parts that came back by an undo.
    void UpdateViews(uint8_t kind) override;
    void SetUpdateViews(bool update) { m_support.SetUpdateViews(update); }

private:
    CCaptureCommandSupportRemove m_support;
};

// Removes the selected patterns; the list has copied them first.
class CCaptureCommandPatternCut : public CCaptureCommandPattern {
public:
    bool Execute() override;
    void Undo() override { m_remove->Undo(); }
    void Redo() override { m_remove->Redo(); }
    int64_t GetSize() const override;
    std::string GetName() const override { return "パターンの切り取り"; }

private:
    std::unique_ptr<CCaptureCommandPatternRemove> m_remove;
};

class CCaptureCommandPatternDrag : public CCaptureCommandPattern {
public:
    CCaptureCommandPatternDrag(int stepCount, int grabbedIndex) : m_support(stepCount, grabbedIndex) {}
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize() + m_support.GetSize(); }
    std::string GetName() const override { return "パターンの移動"; }

private:
    CCaptureCommandSupportDrag m_support;
};

// Inserts the clipboard's patterns at the current one.
class CCaptureCommandPatternPaste : public CCaptureCommandPattern {
public:
    CCaptureCommandPatternPaste();
    ~CCaptureCommandPatternPaste() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "パターンの貼り付け"; }

private:
    std::unique_ptr<CCaptureCommandPatternRemove> m_remove;
};

// Kind 0 (property dialogs) and 1 (renaming in the list) both change only
// the name; each run exchanges the records' names with the patterns'.
class CCaptureCommandPatternProperty : public CCaptureCommandPattern {
public:
    struct CProperty {
        int index = 0;
        std::unique_ptr<CCapturePattern> pattern;
    };

    explicit CCaptureCommandPatternProperty(uint8_t kind) : m_kind(kind) {}
    void AddRecord(int index, std::unique_ptr<CCapturePattern> values);
    bool Execute() override;
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    int64_t GetSize() const override;
    std::string GetName() const override;

private:
    void Exchange();

    uint8_t m_kind;
    std::vector<CProperty> m_records;
};

class CCaptureCommandPatternReplicate : public CCaptureCommandPattern {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize(); }
    std::string GetName() const override { return "パターンの複製"; }

private:
    CCaptureCommandSupportReplicate m_support;
};
