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

class CCaptureData;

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

    // Undo and redo of the current document, counting its changes.
    bool Undo();
    bool Redo();

    void SetActiveCaptureList(CaptureListKind kind) { m_activeList = kind; }

    // What the window does after a command and how an image opens as a view.
    void SetUpdateViews(std::function<void(uint8_t)> update) { m_update = std::move(update); }
    void SetOpenImageView(std::function<CRuvo2View*(const std::string&)> open) { m_open = std::move(open); }

    // ---- ICaptureHost ----
    void UpdateCaptureViews(uint8_t kind) override;
    CRuvo2View* OpenImageView(const std::string& path) override;
    CCaptureData* GetCurrentCaptureData() override { return &GetCurrentData(); }
    CaptureListKind GetActiveCaptureList() override { return m_activeList; }

private:
    std::vector<std::unique_ptr<CCaptureData>> m_documents;
    int m_current = 0;
    int m_untitledCounter = 0;
    CaptureListKind m_activeList = CaptureListKind::frame;
    std::function<void(uint8_t)> m_update;
    std::function<CRuvo2View*(const std::string&)> m_open;
};
