#pragma once
// What a document window needs of the view it hosts, and who makes views.
// The editing view (view/ui/CRuvo2ViewWnd) implements these.
#include "core/IRuvo2DocView.h"

class CRuvo2Doc;
class ICommandTarget;
class QWidget;

class IHostedView : public IRuvo2DocView {
public:
    // The widget the document window shows; Qt owns it through its parent.
    virtual QWidget* GetWidget() = 0;
    // First in the command route while the view is active.
    virtual ICommandTarget* GetCommandTarget() { return nullptr; }
    // The active tool sees every key, pressed and released (virtual-key
    // code); true when it used the key.
    virtual bool OnToolKey(unsigned key, bool down) {
        (void)key;
        (void)down;
        return false;
    }
    // The first update, once the window is about to show.
    virtual void OnInitialUpdate() {}
    virtual void OnActivateView(bool active) { (void)active; }
};

class IViewFactory {
public:
    virtual ~IViewFactory() = default;
    // A new view of the document as a child of parent; null on failure.
    virtual IHostedView* CreateView(CRuvo2Doc& document, QWidget* parent) = 0;
};
