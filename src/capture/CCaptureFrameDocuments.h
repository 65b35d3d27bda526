#pragma once
// The open capture documents of the capture frame window in tab order, the
// current one, the untitled names and undo and redo of the current document.
// It is the capture host the commands and the take-in tool reach: the window
// that owns it hands in how a change is shown and how an image is opened.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/ICaptureHost.h"
#include "files/CFileHistory.h"

class CCaptureCommand;
class CCaptureData;
class ICaptureFileDialogs;

class CCaptureFrameDocuments : public ICaptureHost {
public:
    CCaptureFrameDocuments();
    ~CCaptureFrameDocuments() override;
    CCaptureFrameDocuments(const CCaptureFrameDocuments&) = delete;
    CCaptureFrameDocuments& operator=(const CCaptureFrameDocuments&) = delete;

    int GetCount() const { return int(m_documents.size()); }
    CCaptureData& GetDocument(int index) const { return *m_documents[size_t(index)]; }
    int GetCurrentIndex() const { return m_current; }
    CCaptureData& GetCurrentData() const { return GetDocument(m_current); }
    // Makes a document current; false for an index out of range.
    bool ShowDocument(int index);

    // Adds an untitled document ("Ruvo1.anm", "Ruvo2.anm", ...) and makes it current.
    CCaptureData& NewDocument();
    // Drops the document; the last one closed leaves a new untitled one.
    void CloseDocument(int index);
    // Moves a document to another tab place; the current one stays current.
    void MoveDocument(int from, int to);
    // One document, never saved or loaded, whose command list never ran a command.
    bool HoldsUntouchedUntitled() const;

    // Runs a command on the current document and counts its change; false
    // when it was refused (its reason shown with showError).
    bool ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError);
    // Undo and redo of the current document, counting its changes.
    bool Undo();
    bool Redo();

    void SetActiveCaptureList(CaptureListKind kind) { m_activeList = kind; }

    // What the window does after a command and how an image opens as a view.
    void SetUpdateViews(std::function<void(uint8_t)> update) { m_update = std::move(update); }
    void SetShowPropertyChange(std::function<void(CaptureListKind)> show) { m_showProperty = std::move(show); }
    void SetShowBoundsChange(std::function<void()> show) { m_showBounds = std::move(show); }
    void SetShowDelayUnitChange(std::function<void()> show) { m_showDelayUnit = std::move(show); }
    void SetOpenImageView(std::function<CRuvo2View*(const std::string&)> open) { m_open = std::move(open); }
    // Told whenever another document may have become the current one (shown,
    // made, opened, imported, closed), after the change: the window shows it
    // (save all walks the modified documents this way).
    void SetCurrentChanged(std::function<void()> changed) { m_currentChanged = std::move(changed); }
    // Save all hands the keyboard to the window before each document it saves.
    void SetTakeFocus(std::function<void()> take) { m_takeFocus = std::move(take); }

    // ---- files (CCaptureFrameDocumentFiles.cpp) ----
    void SetFileDialogs(ICaptureFileDialogs* dialogs) { m_dialogs = dialogs; }
    CFileHistory& GetRecentFiles() { return m_recentFiles; }
    // Shows the document of a path already open (the same file once both are
    // normalised), else loads it into a new tab, replacing an untouched
    // untitled document. A failure leaves the tabs and drops the path from
    // the recent files.
    bool OpenFile(const std::string& path);
    // 33706: each file of the open dialog.
    void OpenFilesFromDialog();
    bool ImportXmlFile(const std::string& path);
    // 34074: each file of the dialog.
    void ImportXmlFromDialog();
    bool SaveDocument();
    bool SaveDocumentAs();
    // Asks before a modified current document goes: false when cancelled or
    // when the save failed.
    bool SaveModified();
    // Every modified document in tab order; stops at the first cancel or
    // failure with that document current.
    bool SaveAllDocuments(bool ask);
    // 33707: asks, then closes the current document.
    bool CloseCurrentDocument();
    // 33933: asks for each modified document, then leaves one untitled.
    bool CloseAllDocuments();
    // Paths of the documents that have one, and the place of the current one
    // among them (-1 when it has no path).
    std::vector<std::string> CollectOpenFiles(int* currentIndex) const;
    // Opens the paths that exist, appends the others to missing, and shows
    // the document of the path at currentIndex.
    void RestoreOpenFiles(const std::vector<std::string>& paths, int currentIndex, std::vector<std::string>& missing);
    // A new delay unit for the current document; saved with it, so it marks
    // the document modified. False when it is already the unit.
    bool SetDelayUnit(int unit);
    // 33886: the current pattern as a Qoz file.
    bool ExportQozFromDialog();

    // ---- ICaptureHost ----
    void UpdateCaptureViews(uint8_t kind) override;
    void ShowCapturePropertyChange(CaptureListKind list) override;
    void ShowCaptureBoundsChange() override;
    void ShowCaptureDelayUnitChange() override;
    CRuvo2View* OpenImageView(const std::string& path) override;
    CCaptureData* GetCurrentCaptureData() override { return &GetCurrentData(); }
    CaptureListKind GetActiveCaptureList() override { return m_activeList; }
    bool AskTakeInRightCount(int& count) override { return m_askCount && m_askCount(count); }
    void SetAskTakeInRightCount(std::function<bool(int&)> ask) { m_askCount = std::move(ask); }

private:
    std::vector<std::unique_ptr<CCaptureData>> m_documents;
    int m_current = 0;
    int m_untitledCounter = 0;
    CaptureListKind m_activeList = CaptureListKind::frame;
    std::function<void(uint8_t)> m_update;
    std::function<void(CaptureListKind)> m_showProperty;
    std::function<void()> m_showBounds;
    std::function<void()> m_showDelayUnit;
    std::function<void()> m_takeFocus;
    std::function<CRuvo2View*(const std::string&)> m_open;
    ICaptureFileDialogs* m_dialogs = nullptr;
    std::function<bool(int&)> m_askCount;
    std::function<void()> m_currentChanged;
    CFileHistory m_recentFiles;

    void SetCurrent(int index);

    // Takes a loaded document into a new tab, replacing an untouched one.
    void AddLoaded(std::unique_ptr<CCaptureData> data);
};

// The Qoz file of a pattern: per frame its parts' destination, source
// rectangle, mirror, clockwise rotation and the index of the source view
// (viewIndex; -1 for an unbound part), little-endian 32-bit fields. A
// document without a current pattern gives an empty file. Written through
// the safe save; false with the reason shown.
bool WriteQozFile(const std::string& path, const CCaptureData& data,
                  const std::function<int(const CRuvo2View*)>& viewIndex);
// The clockwise degrees of a rotate code as the Qoz file writes them.
uint32_t QozRotation(int rotateCode);
