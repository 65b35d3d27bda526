#pragma once
// Changes of the edit palette's colour selection as undo steps: a new
// selection from a flag table (and the rule-based select commands that build
// one), cancelling it, and replicating the selected colours beneath it.
#include <memory>
#include <string>

#include "core/CColorCompData.h"
#include "core/CColorSelection.h"
#include "palette/CUndoRedoColor.h"

class CUndoRedoColorSelection : public CUndoRedoColor {
public:
    using CUndoRedoColor::CUndoRedoColor;

protected:
    // Stores the current selection in kept and puts the previously kept one back.
    void ExchangeSelection(std::unique_ptr<CColorSelectionCompData>& kept);
    void RedrawSelection() const;
};

// The new selection is made before the old one is dropped: when it cannot be
// made the old flags and colours beneath stay.
class CUndoRedoColorSelectionNew : public CUndoRedoColorSelection {
public:
    CUndoRedoColorSelectionNew(std::unique_ptr<CColorSelection::Flags> flags, IUndoRedoView* view = nullptr)
        : CUndoRedoColorSelection(view), m_flags(std::move(flags)) {}
    bool Execute() override;
    void Undo() override { ExchangeSelection(m_kept); }
    void Redo() override { ExchangeSelection(m_kept); }
    std::string GetName() const override { return "パレットの色を新規選択"; }
    int64_t GetSize(bool) override { return 40 + (m_kept ? int64_t(m_kept->GetMemorySize(true)) : 0); }

private:
    std::unique_ptr<CColorSelection::Flags> m_flags;
    std::unique_ptr<CColorSelectionCompData> m_kept;
};

class CUndoRedoColorSelectionCancel : public CUndoRedoColorSelection {
public:
    using CUndoRedoColorSelection::CUndoRedoColorSelection;
    bool Execute() override;
    void Undo() override { ExchangeSelection(m_kept); }
    void Redo() override { ExchangeSelection(m_kept); }
    std::string GetName() const override { return "パレットの色範囲を解除"; }
    int64_t GetSize(bool) override { return 40 + (m_kept ? int64_t(m_kept->GetMemorySize(true)) : 0); }

private:
    std::unique_ptr<CColorSelectionCompData> m_kept;
};

// The select commands build a flag table over the entries below the colour
// count and run an inner New.
class CUndoRedoColorSelectionRule : public CUndoRedoColorSelection {
public:
    using CUndoRedoColorSelection::CUndoRedoColorSelection;
    bool Execute() override;
    void Undo() override {
        if (m_inner) m_inner->Undo();
    }
    void Redo() override {
        if (m_inner) m_inner->Redo();
    }
    int64_t GetSize(bool recompute) override { return 40 + (m_inner ? m_inner->GetSize(recompute) : 0); }

protected:
    // False refuses (message in LastError()).
    virtual bool BuildFlags(CColorSelection::Flags& flags) = 0;

private:
    std::unique_ptr<CUndoRedoColorSelectionNew> m_inner;
};

class CUndoRedoColorSelectionSelectAll : public CUndoRedoColorSelectionRule {
public:
    using CUndoRedoColorSelectionRule::CUndoRedoColorSelectionRule;
    std::string GetName() const override { return "パレットの色を全て選択"; }

protected:
    bool BuildFlags(CColorSelection::Flags& flags) override;
};

// Refuses without a selection; inverting a full selection leaves none.
class CUndoRedoColorSelectionInvert : public CUndoRedoColorSelectionRule {
public:
    using CUndoRedoColorSelectionRule::CUndoRedoColorSelectionRule;
    std::string GetName() const override { return "パレットの色範囲を反転"; }

protected:
    bool BuildFlags(CColorSelection::Flags& flags) override;
};

// Entries whose colour another entry shares (alpha too in alpha mode).
class CUndoRedoColorSelectionSelectOverlapColor : public CUndoRedoColorSelectionRule {
public:
    using CUndoRedoColorSelectionRule::CUndoRedoColorSelectionRule;
    std::string GetName() const override { return "パレットの重複色の選択"; }

protected:
    bool BuildFlags(CColorSelection::Flags& flags) override;
};

class CUndoRedoColorSelectionSelectSameAsDraw : public CUndoRedoColorSelectionRule {
public:
    using CUndoRedoColorSelectionRule::CUndoRedoColorSelectionRule;
    std::string GetName() const override { return "パレットの描画色と同色を選択"; }

protected:
    bool BuildFlags(CColorSelection::Flags& flags) override;
};

// The colours beneath become copies of the selected colours, so a later move
// leaves them in place as well.
class CUndoRedoColorReplicate : public CUndoRedoColorSelection {
public:
    using CUndoRedoColorSelection::CUndoRedoColorSelection;
    bool Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    std::string GetName() const override { return "パレット色の複製"; }
    int64_t GetSize(bool) override { return 40 + int64_t(m_beneath.GetMemorySize(false)); }

private:
    CColorCompData m_beneath;
};
