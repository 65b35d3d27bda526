#pragma once
// What changed in a document or a view, published to whoever shows it
// (panels, navigator, thumbnails, backups, capture windows). Publishers never
// know their subscribers: a new panel subscribes, it adds no virtual to the
// engine's host or the view's shell.
//
// Invariants: subscribers are called in the order they subscribed; one that
// unsubscribes (itself or another) during a publish is not called afterwards;
// one that subscribes during a publish first hears the next change.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class CRuvo2Data;

enum class ChangeKind {
    layers,          // layer list or layer attributes; scope says which layers
    pages,           // page list or page attributes; scope says which pages
    palettes,        // palette list, colours or attributes
    pixels,          // pixels of the edit page inside rect (image coordinates)
    viewRect,        // the view's visible image rectangle (zoom, scroll, size)
    documentEdited,  // one step done, undone or redone on the document
    viewOpened,
    viewActivated,
    viewClosed,
    partLinks,  // layers, pages or palettes that capture parts link to were added, removed or moved
    delayUnit,  // the document's delay unit: every delay is shown in another unit
    colorFormat,  // the document's colour count, colour precision or bit depth
    // A document's name, path or modified mark: its title, tabs, choosers and
    // the rows naming it follow. data is the image document's; none for a
    // capture or capture-group document.
    documentTitle,
};

// Which elements a layers or pages change touches.
enum class ChangeScope : uint8_t {
    edit,      // the edit layer (or edit page)
    selected,  // the edit element and the selected ones
    all,
};

struct ChangeEvent {
    ChangeKind kind = ChangeKind::documentEdited;
    // The document whose data changed; none for a view-only change.
    const CRuvo2Data* data = nullptr;
    // The view that made or shows the change (a view's own opaque identity);
    // none when the document changed outside any view.
    const void* view = nullptr;
    ChangeScope scope = ChangeScope::edit;
    CRect rect;  // pixels and viewRect only
    // viewRect only: the distance a step scroll really moved the view; zero
    // when the change was no such step.
    CSize scrolled;
};

// Whether the change can alter a name or a picture of an element that a
// display draws from the documents: a document's title or path, a layer's,
// page's or palette's name, order or colours, or the pixels of a page.
bool ChangesShownNames(ChangeKind kind);
bool ChangesShownPictures(ChangeKind kind);
// Whether the change can alter the colours a picture is drawn in (a
// palette's colours, the colour count, precision or depth), without a change
// of the pixels.
bool ChangesShownColors(ChangeKind kind);

class IChangeSubscriber {
public:
    virtual ~IChangeSubscriber() = default;
    virtual void OnChange(const ChangeEvent& event) = 0;
};

class CChangeNotifier {
public:
    void Subscribe(IChangeSubscriber* subscriber);
    // Safe at any time, also from inside OnChange.
    void Unsubscribe(IChangeSubscriber* subscriber);
    void Publish(const ChangeEvent& event);
    bool IsSubscribed(const IChangeSubscriber* subscriber) const;

private:
    std::vector<IChangeSubscriber*> m_subscribers;  // null marks a removal during a publish
    int m_publishing = 0;
};

// The process-wide notifier that documents and views publish to.
CChangeNotifier& GetChangeNotifier();

// Convenience: publish one event to the process-wide notifier.
void PublishChange(const ChangeEvent& event);

// Keeps a subscription for its own lifetime.
class CChangeSubscription {
public:
    explicit CChangeSubscription(IChangeSubscriber* subscriber, CChangeNotifier& notifier = GetChangeNotifier());
    ~CChangeSubscription();
    CChangeSubscription(const CChangeSubscription&) = delete;
    CChangeSubscription& operator=(const CChangeSubscription&) = delete;

private:
    IChangeSubscriber* m_subscriber;
    CChangeNotifier& m_notifier;
};
