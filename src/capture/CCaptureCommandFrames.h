#pragma once
// The commands on the frames of one pattern of the edited capture document:
// cut, drag, paste, property change, remove and replicate. Each remembers
// the pattern that was current when it was built and makes it current again
// before its undo and redo (the property change excepted).
#include <memory>
#include <vector>

#include "capture/CCaptureCommandBases.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureCommandSupport.h"
#include "capture/CCaptureFrame.h"

class CCaptureCommandPatternAdd;

class CCaptureCommandFrameRemove : public CCaptureCommandFrame {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "フレームの削除"; }
    // Relinks the parts of the pattern after an undo.
    void UpdateViews(uint8_t kind) override;
    void SetUpdateViews(bool update) { m_support.SetUpdateViews(update); }

private:
    CCaptureCommandSupportRemove m_support;
};

class CCaptureCommandFrameCut : public CCaptureCommandFrame {
public:
    bool Execute() override;
    void Undo() override { m_remove->Undo(); }
    void Redo() override { m_remove->Redo(); }
    int64_t GetSize() const override;
    std::string GetName() const override { return "フレームの切り取り"; }

private:
    std::unique_ptr<CCaptureCommandFrameRemove> m_remove;
};

class CCaptureCommandFrameDrag : public CCaptureCommandFrame {
public:
    CCaptureCommandFrameDrag(int stepCount, int grabbedIndex) : m_support(stepCount, grabbedIndex) {}
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize() + m_support.GetSize(); }
    std::string GetName() const override { return "フレームの移動"; }

private:
    CCaptureCommandSupportDrag m_support;
};

// Inserts the clipboard's frames at the current frame; adds a pattern first
// when the document has none.
class CCaptureCommandFramePaste : public CCaptureCommandFrame {
public:
    CCaptureCommandFramePaste();
    ~CCaptureCommandFramePaste() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "フレームの貼り付け"; }

private:
    std::unique_ptr<CCaptureCommandPatternAdd> m_add;
    std::unique_ptr<CCaptureCommandFrameRemove> m_remove;
};

// Kinds 0..7 (see GetName): each run exchanges the kind's values between
// the records and the frames of the remembered pattern, and runs the held
// part changes of the same dialog step.
class CCaptureCommandFrameProperty : public CCaptureCommandFrame {
public:
    struct CProperty {
        int index = 0;
        std::unique_ptr<CCaptureFrame> frame;
    };

    explicit CCaptureCommandFrameProperty(uint8_t kind);
    ~CCaptureCommandFrameProperty() override;
    void AddRecord(int index, std::unique_ptr<CCaptureFrame> values);
    // Taken only when it has records.
    void SetPartProperty(std::unique_ptr<CCaptureCommandPartProperty> command);
    bool Execute() override;
    void Undo() override { Apply(Step::undo); }
    void Redo() override { Apply(Step::redo); }
    int64_t GetSize() const override;
    std::string GetName() const override;

private:
    enum class Step { execute, undo, redo };
    void Apply(Step step);
    void ExchangeValues(CCaptureFrame& frame, CCaptureFrame& record) const;

    uint8_t m_kind;
    std::vector<CProperty> m_records;
    std::unique_ptr<CCaptureCommandPartProperty> m_partProperty;
};

class CCaptureCommandFrameReplicate : public CCaptureCommandFrame {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize(); }
    std::string GetName() const override { return "フレームの複製"; }

private:
    CCaptureCommandSupportReplicate m_support;
};
