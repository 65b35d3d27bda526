/*
 * Owns the open documents and keeps a list of the windows that show them. Opening creates a
 * document, loads it, gives it a frame with a view and shows that; a failure on the way closes the
 * document again. Closing runs from both ends: CloseDocument deletes the frames, while
 * OnFrameDestroyed drops a document whose last frame went. m_deleting tells the two apart, so a
 * document is not freed twice.
 */
#include "app/CDocTemplate.h"

#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/IViewFactory.h"
#include "core/ui/WindowFunctions.h"

namespace {

// Documents without a path match nothing. Canonical paths make two spellings of one existing file
// equal; they are empty for a missing file, so that case is tested or two missing files would
// match.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    const QString canonicalA = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

}  // namespace

CDocTemplate::CDocTemplate(IViewFactory& views) : m_views(views) {}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(); }

// Needed before any document is created, as CreateNewDocument dereferences the host; the two
// public open calls return null while the client is null.
void CDocTemplate::SetFrame(IRuvo2DocHost* host, QMdiArea* client) {
    m_host = host;
    m_client = client;
}

CRuvo2Doc& CDocTemplate::CreateNewDocument() {
    m_documents.push_back(std::make_unique<CRuvo2Doc>(*m_host));
    // The reference stays good when the vector grows, since the vector holds pointers to the
    // documents.
    return *m_documents.back();
}

CChildFrame* CDocTemplate::CreateNewFrame(CRuvo2Doc& document) {
    auto* frame = new CChildFrame(*this, document);
    m_frames.push_back(frame);
    IHostedView* view = m_views.CreateView(document, frame);
    if (!view) {
        // Marks the document so that losing its only frame does not free it here: the caller still
        // holds the reference and closes it itself.
        m_deleting = &document;
        delete frame;
        m_deleting = nullptr;
        return nullptr;
    }
    frame->SetView(view);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CChildFrame* frame, CRuvo2Doc& document) {
    m_client->addSubWindow(frame);
    if (IHostedView* view = frame->GetView()) view->OnInitialUpdate();
    document.UpdateDocumentTitle();
    // No size fitting here: the view's first update has sized its window.
    frame->show();
    m_client->setActiveSubWindow(frame);
    // Qt tells nothing when the window was the area's already, or while it
    // holds the activation back: the frame follows the area all the same.
    if (CMainFrame* main = GetMainFrame()) main->OnFramesChanged();
}

void CDocTemplate::CloseDocument(CRuvo2Doc& document) {
    m_deleting = &document;
    // GetFrames returns a separate vector, so the loop is not disturbed when OnFrameDestroyed
    // erases from m_frames. The document is freed only after its frames are gone, and the
    // reference is dead on return.
    for (CChildFrame* frame : GetFrames(document)) delete frame;
    m_deleting = nullptr;
    std::erase_if(m_documents, [&](const auto& owned) { return owned.get() == &document; });
}

CRuvo2Doc* CDocTemplate::OpenWith(const std::function<bool(CRuvo2Doc&)>& load) {
    CRuvo2Doc& document = CreateNewDocument();
    if (!load(document)) {
        CloseDocument(document);
        return nullptr;
    }
    CChildFrame* frame = CreateNewFrame(document);
    if (!frame) {
        CloseDocument(document);
        return nullptr;
    }
    InitialUpdateFrame(frame, document);
    return &document;
}

CRuvo2Doc* CDocTemplate::OpenNewDocument() {
    if (!m_client) return nullptr;
    return OpenWith([](CRuvo2Doc& document) { return document.OnNewDocument(); });
}

CRuvo2Doc* CDocTemplate::OpenDocumentFile(const std::string& path) {
    if (!m_client) return nullptr;
    // A file already open is not loaded again; its first window comes to the front instead.
    if (CRuvo2Doc* open = FindDocument(path)) {
        const std::vector<CChildFrame*> frames = GetFrames(*open);
        if (!frames.empty()) {
            RestoreIfMinimised(frames.front());
            m_client->setActiveSubWindow(frames.front());
        }
        return open;
    }
    return OpenWith([&](CRuvo2Doc& document) { return document.OnOpenDocument(path); });
}

CRuvo2Doc* CDocTemplate::FindDocument(const std::string& path) const {
    for (const auto& document : m_documents)
        if (SameFile(document->GetPathName(), path)) return document.get();
    return nullptr;
}

std::vector<CChildFrame*> CDocTemplate::GetFrames(const CRuvo2Doc& document) const {
    std::vector<CChildFrame*> frames;
    for (CChildFrame* frame : m_frames)
        if (&frame->GetDocument() == &document) frames.push_back(frame);
    return frames;
}

int CDocTemplate::GetFrameCount() const { return int(m_frames.size()); }

// Asks about saving only for the last window of a document, as the others leave it open. False
// means the window must stay.
bool CDocTemplate::CanCloseFrame(CChildFrame* frame) {
    CRuvo2Doc& document = frame->GetDocument();
    return GetFrames(document).size() > 1 || document.SaveModified();
}

// Stops at the first document that refuses; the ones before it have already been handled.
bool CDocTemplate::SaveAllModified() {
    for (const auto& document : m_documents)
        if (!document->SaveModified()) return false;
    return true;
}

// Does not ask about saving. Each pass removes one document, so the loop ends.
void CDocTemplate::CloseAllDocuments() {
    while (!m_documents.empty()) CloseDocument(*m_documents.back());
}

void CDocTemplate::OnFrameDestroyed(CChildFrame* frame) {
    // The frame leaves the list first, so GetFrames counts only the remaining windows.
    std::erase(m_frames, frame);
    CRuvo2Doc& document = frame->GetDocument();
    const bool lastWindow = GetFrames(document).empty();
    // A document goes with its last window, unless it is being deleted
    // already (which is what closed the window).
    if (lastWindow && &document != m_deleting)
        std::erase_if(m_documents, [&](const auto& owned) { return owned.get() == &document; });
}
