#pragma once
// The commands on the parts of one frame of the edited capture document:
// cut, drag, paste, property change, remove and replicate. Each remembers
// the pattern and frame that were current when it was built and makes them
// current again before its undo and redo (the property change excepted).
#include <memory>
#include <vector>

#include "capture/CCaptureCommandBases.h"
#include "capture/CCaptureCommandSupport.h"
#include "capture/CCapturePart.h"

class CCaptureCommandPatternAdd;

class CCaptureCommandPartRemove : public CCaptureCommandPart {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "パーツの削除"; }
    // Relinks the parts of the pattern after an undo.
    void UpdateViews(uint8_t kind) override;
    void SetUpdateViews(bool update) { m_support.SetUpdateViews(update); }

private:
    CCaptureCommandSupportRemove m_support;
};

class CCaptureCommandPartCut : public CCaptureCommandPart {
public:
    bool Execute() override;
    void Undo() override { m_remove->Undo(); }
    void Redo() override { m_remove->Redo(); }
    int64_t GetSize() const override;
    std::string GetName() const override { return "パーツの切り取り"; }

private:
    std::unique_ptr<CCaptureCommandPartRemove> m_remove;
};

class CCaptureCommandPartDrag : public CCaptureCommandPart {
public:
    CCaptureCommandPartDrag(int stepCount, int grabbedIndex) : m_support(stepCount, grabbedIndex) {}
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize() + m_support.GetSize(); }
    std::string GetName() const override { return "パーツの移動"; }

private:
    CCaptureCommandSupportDrag m_support;
};

// Inserts the clipboard's parts at the current part; adds a pattern and an
// unnamed frame first when there is none.
class CCaptureCommandPartPaste : public CCaptureCommandPart {
public:
    CCaptureCommandPartPaste();
    ~CCaptureCommandPartPaste() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "パーツの貼り付け"; }

private:
    std::unique_ptr<CCaptureCommandPatternAdd> m_add;
    bool m_frameCreated = false;
    std::unique_ptr<CCaptureCommand> m_remove;  // a part remove, or a frame remove when a frame was made
};

// Kinds 0..18 (see GetName): each run exchanges the kind's values between
// the records and the parts, which are taken by index in the remembered
// pattern; the current pattern and frame are left alone.
class CCaptureCommandPartProperty : public CCaptureCommandPart {
public:
    struct CProperty {
        int partIndex = 0;
        int frameIndex = -1;  // -1: the command's own frame
        std::unique_ptr<CCapturePart> part;
    };

    explicit CCaptureCommandPartProperty(uint8_t kind) : m_kind(kind) {}
    void AddRecord(int partIndex, int frameIndex, std::unique_ptr<CCapturePart> values);
    bool HasRecords() const { return !m_records.empty(); }
    bool Execute() override;
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    int64_t GetSize() const override;
    std::string GetName() const override;
    // A frame property command holding this one refreshes instead.
    void SetUpdateViews(bool update) { m_updateViews = update; }

private:
    void Exchange();
    void ExchangeValues(CCapturePart& part, CCapturePart& record) const;

    uint8_t m_kind;
    std::vector<CProperty> m_records;
    bool m_updateViews = true;
};

class CCaptureCommandPartReplicate : public CCaptureCommandPart {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize(); }
    std::string GetName() const override { return "パーツの複製"; }

private:
    CCaptureCommandSupportReplicate m_support;
};
