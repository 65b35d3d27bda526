#pragma once
#include <functional>
// The one document template: makes documents, their document windows and
// views, owns the documents, and deletes a document when its last window
// closes. A second open of a file that is open already activates its
// window.
#include <memory>
#include <string>
#include <vector>

class CChildFrame;
class CRuvo2Data;
class CRuvo2Doc;
class IRuvo2DocHost;
class IViewFactory;
class QMdiArea;

class CDocTemplate {
public:
    explicit CDocTemplate(IViewFactory& views);
    ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // The documents' host and the area their windows go to; set once the
    // main frame exists.
    void SetFrame(IRuvo2DocHost* host, QMdiArea* client);
    bool HasFrame() const { return m_client != nullptr; }

    // A new document object, owned here until CloseDocument.
    CRuvo2Doc& CreateNewDocument();
    // A hidden window with a new view for the document; null when the view
    // could not be made.
    CChildFrame* CreateNewFrame(CRuvo2Doc& document);
    // Shows and activates the window; the view gets its first update.
    void InitialUpdateFrame(CChildFrame* frame, CRuvo2Doc& document);
    // Deletes the document (and closes its windows).
    void CloseDocument(CRuvo2Doc& document);

    // The framework's new-document command: asks for the image and opens it
    // in a new window; null when cancelled or failed.
    CRuvo2Doc* OpenNewDocument();
    // The framework's open: activates the window of a document open from the
    // same file, else reads the file into a new document and window; null on
    // failure (the document has reported why).
    CRuvo2Doc* OpenDocumentFile(const std::string& path);
    // The document open from the file (the same file, however named); null
    // when none.
    CRuvo2Doc* FindDocument(const std::string& path) const;

    const std::vector<std::unique_ptr<CRuvo2Doc>>& GetDocuments() const { return m_documents; }
    std::vector<CChildFrame*> GetFrames(const CRuvo2Doc& document) const;
    int GetFrameCount() const;

    // Called by a window about to close: the last window of a modified
    // document asks whether to save; false keeps the window.
    bool CanCloseFrame(CChildFrame* frame);
    // Every modified document asks in turn; false when one was cancelled.
    bool SaveAllModified();
    void CloseAllDocuments();
    void OnFrameDestroyed(CChildFrame* frame);

private:
    // Makes a document, fills it with load, and gives it its window; a
    // failure at either step leaves nothing behind.
    CRuvo2Doc* OpenWith(const std::function<bool(CRuvo2Doc&)>& load);

    IViewFactory& m_views;
    IRuvo2DocHost* m_host = nullptr;
    QMdiArea* m_client = nullptr;
    std::vector<std::unique_ptr<CRuvo2Doc>> m_documents;
    std::vector<CChildFrame*> m_frames;
    const CRuvo2Doc* m_deleting = nullptr;
};
