#pragma once
// One editing step of an image document. A command handler or a tool builds
// it and hands it to its view's undo manager (CUndoRedoList::Execute), which
// from then on owns it in every outcome: it runs it once, keeps it for undo
// and redo, and deletes it when it drops it.
//
// A command refuses by storing its message in LastError() and returning
// false from Execute; an empty message refuses silently. Command destructors
// never touch the view: the view deletes its engine before its undo manager.
//
// A command changes the document and says what it changed (GetChanges); the
// undo manager publishes that after every run, undo and redo, so a command
// never refreshes a panel itself.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "core/ChangeNotifications.h"
#include "platform/Geometry.h"

class CImageEditor;
class CLayer;
class CPage;
class CRuvo2Data;
class IUndoRedoView;

// What a run, an undo or a redo of a command changed. The undo manager
// publishes it in this order, then "document edited".
struct CommandChanges {
    std::optional<ChangeScope> layers;  // thumbnails of the edit layer, with the selected ones, or all
    std::optional<ChangeScope> pages;
    bool palettes = false;
    CRect pixels;  // of the edit page, image coordinates; empty for none
};

class CUndoRedoCommand {
public:
    // Without a view the registry's active view at construction.
    explicit CUndoRedoCommand(IUndoRedoView* view = nullptr);
    virtual ~CUndoRedoCommand();
    CUndoRedoCommand(const CUndoRedoCommand&) = delete;
    CUndoRedoCommand& operator=(const CUndoRedoCommand&) = delete;

    // Whether the view's tool finishes its pending operation first.
    virtual bool CancelsToolFirst() { return true; }
    // Whether the manager keeps the command after a successful first run.
    virtual bool IsRecorded() { return true; }
    // The first run; false refuses (message in LastError()).
    virtual bool Execute() { return true; }
    virtual void Undo() {}
    virtual void Redo() {}
    virtual std::string GetName() const { return "指定してください"; }
    // The bytes the command holds (its object and its snapshots); with
    // recompute the sum is counted afresh and cached.
    virtual int64_t GetSize(bool /*recompute*/) { return 32; }
    // What the last run, undo or redo changed.
    virtual CommandChanges GetChanges() const { return {}; }

    // The reason of the last refusal, one text for the process.
    static std::string& LastError();

    IUndoRedoView* GetView() const { return m_view; }
    // Local time of construction; 255 where it could not be had.
    uint8_t GetHour() const { return m_hour; }
    uint8_t GetMinute() const { return m_minute; }
    uint8_t GetSecond() const { return m_second; }
    // None until set; setting an empty text removes it.
    const std::string* GetComment() const { return m_comment.get(); }
    void SetComment(const std::string& comment);

    // Services read through the view.
    CRuvo2Data& GetData() const;
    CImageEditor* GetImageEditor() const;
    // None when the index is -1 or out of range.
    CPage* GetEditPage() const;
    CLayer* GetEditLayer() const;

    // Refusals with their messages.
    bool CheckEditLayerUnlocked() const;
    bool CheckSelectionExists() const;
    bool CheckSelectedPagesUnlocked() const;
    static bool CheckPageLayersUnlocked(const CPage& page);

    // Every selected page other than the edit page gets its composed image
    // rebuilt.
    void RebuildSelectedPageImages() const;

    // Hour, minute and second of a moment in local time, each 255 when its
    // conversion fails.
    static void LocalTimeFields(std::time_t now, uint8_t& hour, uint8_t& minute, uint8_t& second);

private:
    IUndoRedoView* m_view;
    std::unique_ptr<std::string> m_comment;
    uint8_t m_hour = 255;
    uint8_t m_minute = 255;
    uint8_t m_second = 255;
};
