/*
 * Keeps the list of open views and hands each one its own clone of a single current tool
 * prototype. A second slot, the parked prototype, holds the user's tool while a temporary tool is
 * current or after the last view has closed. Choosing a tool swaps the prototype first and then
 * replaces the instance in each registered view, so the views stay on the same tool. The list
 * holds plain pointers, so a view has to be removed before it is destroyed. Free functions reach
 * the manager through one global pointer, set while it lives.
 */
#include "view/CRuvo2ViewManager.h"

#include <algorithm>
#include <cctype>

#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/PathFunctions.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "view/CImageTool.h"
#include "view/CImageToolNone.h"
#include "view/CImageToolRoupe.h"
#include "view/CRuvo2View.h"
#include "view/CViewShell.h"
#include "view/ImageToolFactory.h"

namespace {

CRuvo2ViewManager* g_manager = nullptr;

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// matter since std::tolower is undefined for negative char values.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

CRuvo2ViewManager* GetViewManager() { return g_manager; }

// Works as a scope guard: previews are set aside for the lifetime of the object and put back by
// the destructor. Without a manager both do nothing.
AllPreviewsAside::AllPreviewsAside() {
    if (!g_manager) return;
    for (int i = 0; i < g_manager->GetViewCount(); ++i) g_manager->GetView(i)->SetPreviewAside();
}

// A view opened meanwhile has nothing set aside and ignores the call.
AllPreviewsAside::~AllPreviewsAside() {
    if (!g_manager) return;
    for (int i = 0; i < g_manager->GetViewCount(); ++i) g_manager->GetView(i)->PutPreviewBack();
}

void NudgeActiveViewCursor() {
    if (CRuvo2View* view = g_manager ? g_manager->GetActiveView() : nullptr) view->NudgeCursor();
}

CRuvo2ViewManager::CRuvo2ViewManager(CViewShell& shell)
    : m_shell(shell), m_parked(std::make_unique<CImageToolRoupe>()), m_current(std::make_unique<CImageToolNone>()) {
    g_manager = this;
    SetActiveViewSource(this);
    ExchangeToolChoice(false);
}

CRuvo2ViewManager::~CRuvo2ViewManager() {
    ExchangeToolChoice(true);
    // A manager registered later keeps its entry, since only the one still registered clears it.
    if (g_manager == this) {
        g_manager = nullptr;
        SetActiveViewSource(nullptr);
    }
}

// AddView appends without this test, so it has to be asked beforehand.
bool CRuvo2ViewManager::CanAddView() const { return m_views.size() < size_t(kMaxViews); }

CRuvo2View* CRuvo2ViewManager::GetView(int index) const {
    return index >= 0 && index < GetViewCount() ? m_views[size_t(index)] : nullptr;
}

void CRuvo2ViewManager::AddView(CRuvo2View& view) {
    m_views.push_back(&view);
    // The first view brings the parked tool back as current before the clone below is taken;
    // otherwise the view could receive the empty tool.
    if (m_views.size() == 1 && m_parked) {
        m_current = std::move(m_parked);
        m_current->BuildOptionBar();
    }
    view.SetToolInstance(m_current->CloneForView(view));
}

void CRuvo2ViewManager::RemoveView(CRuvo2View& view) {
    const auto it = std::find(m_views.begin(), m_views.end(), &view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    if (m_views.empty()) {
        // The parked prototype is the user's tool; a temporary current one is dropped.
        if (!m_parked) m_parked = std::move(m_current);
        m_current = std::make_unique<CImageToolNone>();
        m_current->BuildOptionBar();
        m_activeView = nullptr;
        m_activeIndex = -1;
        m_shell.UpdateStatusPanes();
    }
    if (m_activeView == &view) {
        // Another view's activation follows; until then none is active.
        m_activeView = nullptr;
        m_activeIndex = -1;
    } else if (m_activeView) {
        // Erasing shifts later entries down: with the third view active at index 2, removing the
        // first makes it 1.
        m_activeIndex = IndexOfView(m_activeView);
    }
}

// A null prototype means return to the parked tool. A temporary one parks the current tool only if
// nothing is parked yet, so a second temporary tool in a row replaces the first and the user's
// tool survives. A permanent choice discards whatever was parked.
void CRuvo2ViewManager::SetTool(std::unique_ptr<CImageTool> prototype, bool temporary) {
    if (!prototype) {
        if (!m_parked) {
            AfxMessageBox("えらー");
            return;
        }
        prototype = std::move(m_parked);
    } else if (temporary) {
        if (!m_parked) m_parked = std::move(m_current);
    } else {
        m_parked.reset();
    }
    m_current = std::move(prototype);
    InstallCurrentInViews();
    m_current->BuildOptionBar();
    // The bar is built by the prototype, then refreshed by the active view's own instance.
    if (m_activeView)
        if (CImageTool* tool = m_activeView->GetTool()) tool->RefreshOptionBar();
}

bool CRuvo2ViewManager::RestoreParkedTool() {
    if (!m_parked) return false;
    SetTool(nullptr, false);
    return true;
}

void CRuvo2ViewManager::InstallCurrentInViews() {
    for (CRuvo2View* view : m_views) {
        if (CImageTool* old = view->GetTool()) {
            // The old instance must end its operation and be deactivated while the view still
            // holds it.
            old->FinishOperation();
            old->Activate(false);
        }
        view->SetToolInstance(nullptr);
        view->SetToolInstance(m_current->CloneForView(*view));
        if (CImageTool* tool = view->GetTool()) tool->Activate(true);
    }
}

int CRuvo2ViewManager::IndexOfView(const CRuvo2View* view) const {
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    return it == m_views.end() ? -1 : int(it - m_views.begin());
}

// Asks the active view's instance, not the prototype; -1 when there is no active view or it has no
// tool.
int CRuvo2ViewManager::GetActiveToolIndex() const {
    const CImageTool* tool = m_activeView ? m_activeView->GetTool() : nullptr;
    return tool ? tool->GetToolIndex() : -1;
}

int CRuvo2ViewManager::SetActiveView(CRuvo2View* view) {
    m_activeView = view;
    m_activeIndex = IndexOfView(view);
    return m_activeIndex;
}

void CRuvo2ViewManager::RefreshAllViews() {
    for (CRuvo2View* view : m_views) {
        if (CImageEditor* engine = view->GetImageEditor()) {
            engine->UpdateScrollBars();
            engine->RedrawImage();
        }
    }
}

CRuvo2View* CRuvo2ViewManager::FindViewByPath(const std::string& path) const {
    for (CRuvo2View* view : m_views) {
        const std::string& own = view->GetDocument().GetPathName();
        // A document without a path is skipped, so it never counts as a match.
        if (!own.empty() && IsSamePath(own, path)) return view;
    }
    return nullptr;
}

CRuvo2View* CRuvo2ViewManager::FindViewOf(const CRuvo2Doc& document) const {
    for (CRuvo2View* view : m_views)
        if (&view->GetDocument() == &document) return view;
    return nullptr;
}

CRuvo2View* CRuvo2ViewManager::FindViewByFileName(const std::string& name) const {
    for (CRuvo2View* view : m_views) {
        const std::string& own = view->GetDocument().GetDisplayName();
        if (!own.empty() && EqualsNoCase(own, name)) return view;
    }
    return nullptr;
}

// Saving writes the parked tool's index, so a temporary tool's index is not stored in its place.
// Loading reads the index only when the SaveTool flag is on.
void CRuvo2ViewManager::ExchangeToolChoice(bool save) {
    const CIniFile ini("ImageTool\\ImageTool.ini");
    ini.ExchangeBool(save, {}, "SaveTool", m_saveTool);
    if (save) {
        if (m_parked) ini.WriteInt({}, "ToolID", m_parked->GetToolIndex());
        return;
    }
    if (!m_saveTool) return;
    const int index = ini.GetInt({}, "ToolID", m_parked ? m_parked->GetToolIndex() : kToolRoupe);
    bool temporary = false;
    std::unique_ptr<CImageTool> tool = CreateImageTool(index, temporary);
    // An index that yields no tool or a temporary one leaves the parked default from the
    // constructor in place.
    if (tool && !temporary) m_parked = std::move(tool);
}

IUndoRedoView* CRuvo2ViewManager::GetActiveUndoRedoView() { return m_activeView; }
