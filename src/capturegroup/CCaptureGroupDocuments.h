#pragma once
// The documents of the capture-group window: the group mode and the sequence
// mode with their open documents, which mode is shown, the group-change
// counter, undo and redo, the files (open, save, close, recent files, XML
// import, work groups), the group search and the part flips and turns. It is
// the capture-group host the documents and commands reach; the window hands
// in how a change is shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureCommand.h"
#include "capturegroup/CCaptureGroupMode.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "files/CFileHistory.h"

class CCaptureBaseData;
class CCaptureCommand;
class CRuvo2Data;
class CRuvo2View;
class ICaptureFileDialogs;

class CCaptureGroupDocuments : public ICaptureGroupHost {
public:
    enum : int { ID_FLIP_H = 33993, ID_FLIP_V = 33994, ID_TURN_LEFT = 33995, ID_TURN_RIGHT = 33996 };

    // Installs itself as the capture-group host and gives each mode one
    // untitled document.
    CCaptureGroupDocuments();
    ~CCaptureGroupDocuments() override;
    CCaptureGroupDocuments(const CCaptureGroupDocuments&) = delete;
    CCaptureGroupDocuments& operator=(const CCaptureGroupDocuments&) = delete;

    // What the window redraws: everything after a change of documents,
    // tabs or mode, and the status summary. With showCurrent (the refresh of
    // a command that added, removed or moved elements) every list scrolls its
    // current row into view; otherwise a list keeps where the user scrolled
    // it unless its current element moved.
    void SetRefresh(std::function<void(bool showCurrent)> refresh) { m_refresh = std::move(refresh); }
    void SetSummaryChanged(std::function<void()> changed) { m_summaryChanged = std::move(changed); }
    // What the window does when another mode is shown, before the refresh.
    void SetModeShown(std::function<void(bool sequence)> shown) { m_modeShown = std::move(shown); }
    // Save all hands the keyboard to the window before each document it saves.
    void SetTakeFocus(std::function<void()> take) { m_takeFocus = std::move(take); }
    void SetFileDialogs(ICaptureFileDialogs* dialogs) { m_dialogs = dialogs; }

    bool IsSequenceShown() const { return m_sequenceShown; }
    // Shows a mode; unless forced, nothing when it is shown already.
    void SetMode(bool sequence, bool force = false);
    CCaptureGroupModeGroup& GetGroupMode() { return m_groupMode; }
    CCaptureGroupModeSequence& GetSequenceMode() { return m_sequenceMode; }
    CCaptureGroupMode& GetActiveMode();
    CCaptureBaseData& GetCurrentDocument();
    // Shows that mode and makes the document current.
    void ShowDocument(bool sequence, int index);

    void NewDocument();
    // Runs a command on the current document and counts its change; false
    // when it was refused (its reason shown with showError).
    bool ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError);
    bool Undo();
    bool Redo();
    // A new delay unit of the current sequence: kept in the file, so it
    // marks the sequence modified until it is saved. False when unchanged.
    bool SetDelayUnit(int unit);

    // ---- files ----
    CFileHistory& GetRecentFiles() { return m_recentFiles; }
    // A ".cgg" or ".cgs" file into its mode: an open one (the same file once
    // both paths are made absolute and normalised) is only shown.
    bool OpenFile(const std::string& path);
    void OpenFilesFromDialog();
    bool ImportXmlFile(const std::string& path);
    void ImportXmlFromDialog();
    bool SaveDocument();
    bool SaveDocumentAs();
    bool SaveModified();
    // Group documents first, then sequences; the last shown mode stays.
    bool SaveAllDocuments(bool ask);
    bool CloseCurrentDocument();
    bool CloseAllDocuments();
    void CollectOpenFiles(CaptureGroupPathList& groups, CaptureGroupPathList& sequences) const;
    void RestoreOpenFiles(const CaptureGroupPathList& groups, const CaptureGroupPathList& sequences,
                          std::vector<std::string>& missing);
    void OnViewOpened(CRuvo2View* view);
    void OnViewClosing(CRuvo2View* view);
    // An image's colours changed (a palette's colours, the colour count or
    // depth) or its pages, layers or palettes moved, so an index names
    // another one: the pictures of the group data bound to it are built
    // again at their next drawing.
    void OnSourceImageChanged(const CRuvo2Data& data);

    // ---- group commands ----
    // The next group (direction +1 or -1) whose index is the number the text
    // spells or whose name holds the text; -1 when only the current group or
    // none matches.
    int FindGroup(const std::string& text, int direction) const;
    // 33993..33996 on the selected parts of the current group; false when
    // there is nothing to change.
    bool TransformSelectedParts(int commandId);
    // "%d(ms) / %d(dly)" over every frame of the current sequence.
    std::string GetSequenceSummary() const;

    // ---- ICaptureGroupHost ----
    CCaptureGroupGroupData* GetCurrentGroupData() override;
    CCaptureGroupSequenceData* GetCurrentSequenceData() override;
    uint32_t GetGroupChangeCounter() const override { return m_groupChanges; }
    void AddGroupChange() override { ++m_groupChanges; }
    void UpdateLists() override { Refresh(true); }
    void RedrawLists() override { Refresh(); }
    void RedrawDestination() override {}
    void UpdateSequenceSummary() override;
    void UpdateSourceViewCombo() override { Refresh(); }
    void ShowCurrentDocument(bool) override { Refresh(); }
    void RedrawThumbnails(bool) override { Refresh(); }

    CCaptureGroupMode& GetMode(bool sequence);

private:
    void Refresh(bool showCurrent = false);
    // SetMode without the refresh, for the callers that refresh afterwards.
    void SwitchMode(bool sequence, bool force = false);

    CCaptureGroupModeGroup m_groupMode;
    CCaptureGroupModeSequence m_sequenceMode;
    bool m_sequenceShown = false;
    uint32_t m_groupChanges = 1;
    CFileHistory m_recentFiles;
    ICaptureFileDialogs* m_dialogs = nullptr;
    ICaptureGroupHost* m_previousHost = nullptr;
    std::function<void(bool)> m_refresh;
    std::function<void()> m_summaryChanged;
    std::function<void(bool)> m_modeShown;
    std::function<void()> m_takeFocus;
};
