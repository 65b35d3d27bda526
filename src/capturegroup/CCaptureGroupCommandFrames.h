/*
 * Declares one class for each way of changing the current sequence's frames. Remove, drag and
 * replicate hand themselves to a shared support object that does the work, cut and paste own an
 * inner remove command, and add and property do theirs directly. Execute comes first, as it sets
 * up the state that Undo and Redo work from. Where a command holds more than its own members,
 * GetSize adds an estimate of that.
 */
#pragma once
// The commands on the frame array of the current sequence data.
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/CCaptureCommandSupport.h"
#include "capturegroup/CCaptureGroupCommand.h"

class CCaptureGroupFrame;

// A frame after the current one showing the group after the current frame's
// group (index 0 and group 0 in an empty sequence); it becomes the current
// and only selected frame.
class CCaptureGroupCommandFrameAdd : public CCaptureGroupCommandFrame {
public:
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override { return sizeof(*this); }
    std::string GetName() const override { return "フレームの追加"; }

private:
    // Set by Execute and then left alone, so each Redo puts the frame back in the same place.
    int m_index = 0;
    int32_t m_groupIndex = 0;
};

class CCaptureGroupCommandFrameRemove : public CCaptureGroupCommandFrame {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override;
    std::string GetName() const override { return "フレームの削除"; }
    // Turned off when another command runs this one as a part of itself and does the refresh.
    void SetUpdateViews(bool update) { m_support.SetUpdateViews(update); }

private:
    CCaptureCommandSupportRemove m_support;
};

class CCaptureGroupCommandFrameCut : public CCaptureGroupCommandFrame {
public:
    bool Execute() override;
    // Valid only after Execute has made m_remove; the same holds for Redo.
    void Undo() override { m_remove->Undo(); }
    void Redo() override { m_remove->Redo(); }
    int64_t GetSize() const override { return sizeof(*this) + (m_remove ? m_remove->GetSize() : 0); }
    std::string GetName() const override { return "フレームの切り取り"; }

private:
    std::unique_ptr<CCaptureGroupCommandFrameRemove> m_remove;
};

class CCaptureGroupCommandFrameDrag : public CCaptureGroupCommandFrame {
public:
    CCaptureGroupCommandFrameDrag(int stepCount, int grabbedIndex) : m_support(stepCount, grabbedIndex) {}
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize() + m_support.GetSize(); }
    std::string GetName() const override { return "フレームの移動"; }

private:
    CCaptureCommandSupportDrag m_support;
};

class CCaptureGroupCommandFrameReplicate : public CCaptureGroupCommandFrame {
public:
    bool Execute() override { return m_support.Execute(*this); }
    void Undo() override { m_support.Undo(*this); }
    void Redo() override { m_support.Redo(*this); }
    int64_t GetSize() const override { return sizeof(*this) + GetSelectionSize(); }
    std::string GetName() const override { return "フレームの複製"; }

private:
    CCaptureCommandSupportReplicate m_support;
};

class CCaptureGroupCommandFramePaste : public CCaptureGroupCommandFrame {
public:
    CCaptureGroupCommandFramePaste();
    ~CCaptureGroupCommandFramePaste() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    int64_t GetSize() const override;
    std::string GetName() const override { return "フレームの貼り付け"; }

private:
    // Null until the first Undo; afterwards it keeps the pasted frames while they are out of the
    // sequence.
    std::unique_ptr<CCaptureGroupCommandFrameRemove> m_remove;
};

// Kinds 0 to 7 (see GetName); one record per changed frame.
class CCaptureGroupCommandFrameProperty : public CCaptureGroupCommandFrame {
public:
    explicit CCaptureGroupCommandFrameProperty(uint8_t kind);
    ~CCaptureGroupCommandFrameProperty() override;
    // Takes over values, which hold the new settings for the frame at index. Records have to be
    // added before Execute, which refuses an empty list.
    void AddRecord(int index, std::unique_ptr<CCaptureGroupFrame> values);

    bool Execute() override;
    // Undo and redo are the same swap, so they must alternate: two undos in a row would apply the
    // change again.
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    int64_t GetSize() const override;
    std::string GetName() const override;

private:
    struct CProperty {
        int index;
        // Holds the new values before Execute and after an undo, and the replaced ones while the
        // change is in force.
        std::unique_ptr<CCaptureGroupFrame> frame;
    };
    void Exchange();

    uint8_t m_kind;
    std::vector<CProperty> m_records;
};
