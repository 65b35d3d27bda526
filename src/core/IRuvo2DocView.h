#pragma once
// A view attached to a document, as the document sees it: the zoom its title
// shows, the pending operation of the view's current tool, and where the
// title appears.
#include <string>

class IRuvo2DocView {
public:
    virtual ~IRuvo2DocView() = default;
    // The engine's zoom: n > 1 enlarges n times, -n reduces to 1/n.
    virtual int GetZoom() const = 0;
    // Whether the current tool holds an operation not yet committed.
    virtual bool HasUnfinishedOperation() const = 0;
    // Commits it (a drawing tool's pending stroke becomes one undo step).
    virtual void FinishOperation() = 0;
    // Takes what the tool has drawn into the layers and not committed out of
    // them, and puts it back as it was; calls nest (CRuvo2Doc::PreviewsAside).
    virtual void SetPreviewAside() = 0;
    virtual void PutPreviewBack() = 0;
    // The document's title changed: the frame and the window bar show it.
    virtual void OnDocumentTitleChanged(const std::string& title) = 0;
};
