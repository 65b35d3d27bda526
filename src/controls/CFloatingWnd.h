#pragma once
// The base of every floating panel: a tool window owned by the main frame
// that follows the active editing view, hides instead of closing (close box,
// Esc), keeps its placement and flags between runs in the main frame's
// placement file (section "Dialog\<key name>") and sticks to the screen,
// the document area and the other panels while dragged.
//
// A panel is on screen only while both its shown flag (off while the frame
// hides all panels) and VisibleWindow (the user's View-menu choice) are on.
// Every panel registers itself in the process-wide list on construction;
// CFloatingWndIterator walks it in construction order.
#include <QDialog>
#include <string>
#include <vector>

#include "core/CIterator.h"
#include "core/ChangeNotifications.h"
#include "platform/Geometry.h"

class CCmdUI;
class CRuvo2View;

class CFloatingWnd : public QDialog, public IChangeSubscriber {
    Q_OBJECT
public:
    // The panel's own menu commands.
    enum : int { ID_TOPMOST = 33572, ID_AUTO_HIDE = 32972, ID_MOUSE_ACTIVE = 33745, ID_HIDE_WINDOW = 61536 };

    explicit CFloatingWnd(unsigned templateId, QWidget* parent = nullptr);
    ~CFloatingWnd() override;

    unsigned GetTemplateId() const { return m_templateId; }

    // ---- What panels replace ----
    virtual unsigned GetViewCommandId() const { return 0; }
    virtual std::string GetKeyName() const = 0;
    virtual void AttachView(CRuvo2View* view) { (void)view; }
    virtual void DetachView() {}
    virtual void LayoutChildren(bool fromSize) { (void)fromSize; }
    virtual bool RestoresWindowSize() const { return true; }
    virtual void ExchangeSettings(bool save) { (void)save; }
    virtual bool IsVisibleByDefault() const { return false; }
    virtual bool IsMouseActiveByDefault() const { return false; }
    virtual void OnShowChanged(bool shown) { (void)shown; }
    virtual void OnDocumentEdited() {}
    // The state of the panel's own commands; others are disabled.
    virtual void UpdateCommandUI(CCmdUI& ui);

    // Shows or hides the panel by the user's choice; toggle flips it.
    void ShowFloatingWindow(bool show, bool toggle);
    // The frame's hide-all state for this panel (false hides it).
    void SetShown(bool shown);
    void SetTopMost(bool topMost);
    bool IsShownFlag() const { return m_shown; }
    bool IsVisibleWindow() const { return m_visibleWindow; }
    bool IsTopMost() const { return m_topMost; }
    bool IsAutoHide() const { return m_autoHide; }
    bool IsMouseActive() const { return m_mouseActive; }
    bool IsOnScreen() const { return m_shown && m_visibleWindow; }
    // Runs one of the panel's own commands; false when it is not one.
    bool OnPanelCommand(int id);

    // The placement and flags in the placement file.
    void SaveWindowSettings();
    void LoadWindowSettings();
    // The View command's state: checked while chosen, enabled unless all are hidden.
    void UpdateViewCommand(CCmdUI& ui) const;

    // The placement file all panels share ("Window.ini" unless the frame sets it).
    static void SetPlacementFileName(const std::string& name);
    static const std::string& GetPlacementFileName();
    // The document area panels stick to (global coordinates); empty for none.
    static void SetDocumentAreaLookup(CRect (*lookup)());

    static const std::vector<CFloatingWnd*>& GetPanels();

protected:
    void accept() override {}
    void reject() override { ShowFloatingWindow(false, false); }
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Derived panels call this at the end of their set-up; layout waits for it.
    void SetInitialised() { m_initialised = true; }

    // Active view in, closed view out, edits passed on.
    void OnChange(const ChangeEvent& event) override;

private:
    void ApplyOnScreen(bool onScreen);

    unsigned m_templateId;
    bool m_shown = true;
    bool m_visibleWindow = false;
    bool m_topMost = false;
    bool m_autoHide = false;
    bool m_mouseActive = false;
    bool m_initialised = false;
    bool m_snapping = false;
    const void* m_attachedView = nullptr;
    QRect m_lastGeometry;
    CChangeSubscription m_subscription{this};
};

class CFloatingWndIterator : public CIterator<CFloatingWnd> {
public:
    bool HasNext() const override;
    CFloatingWnd* Next() override;

private:
    int m_position = 0;
};
