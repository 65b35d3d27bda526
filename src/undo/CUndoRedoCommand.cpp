/*
 * Gives commands their view, their construction time and the shared lookups and checks, and gives
 * views default ways to bring the engine back in step after a change to the document. The active
 * view source and the page listener are process-wide pointers that stay null until set. A command
 * picks its view once, at construction, and reads document and engine through that pointer from
 * then on. A failing check writes its message into the single LastError text, so it must be read
 * before the next refusal replaces it.
 */
#include "undo/CUndoRedoCommand.h"

#include <vector>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ChangeNotifications.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "undo/IUndoRedoView.h"

namespace {

IActiveViewSource*& ActiveViewSource() {
    static IActiveViewSource* source = nullptr;
    return source;
}

// The field pointer picks one member of the converted time. Hours, minutes and seconds stay far
// below 255, so that value can stand for a failed conversion.
uint8_t LocalField(std::time_t now, int std::tm::*field) {
    std::tm local{};
    return localtime_r(&now, &local) ? uint8_t(local.*field) : uint8_t(255);
}

IPageChangeListener*& PageChangeListener() {
    static IPageChangeListener* listener = nullptr;
    return listener;
}

// Its neighbours or its picture's placement depend on the pages.
void RebuildPageOnionskin(CImageEditor& engine) {
    if (COnionskin* onionskin = engine.GetOnionskin()) onionskin->RebuildAfterPagesChanged();
}

}  // namespace

// Handing back the previous source lets a caller install its own for a while and then restore the
// old one.
IActiveViewSource* SetActiveViewSource(IActiveViewSource* source) {
    IActiveViewSource* previous = ActiveViewSource();
    ActiveViewSource() = source;
    return previous;
}

IUndoRedoView* GetActiveUndoRedoView() {
    IActiveViewSource* source = ActiveViewSource();
    return source ? source->GetActiveUndoRedoView() : nullptr;
}

IPageChangeListener* SetPageChangeListener(IPageChangeListener* listener) {
    IPageChangeListener* previous = PageChangeListener();
    PageChangeListener() = listener;
    return previous;
}

IPageChangeListener* GetPageChangeListener() { return PageChangeListener(); }

void IUndoRedoView::RebindEngine() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    engine->ResetAll(false);
    engine->RedrawImage();
}

void IUndoRedoView::RebindAfterPagesChanged() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    engine->ResetAll(false);
    RebuildPageOnionskin(*engine);
    GetData().ComputeFrameBounds();
    engine->RedrawImage();
}

// The engine is reset and fitted to the page first, then the onion skin and frame bounds are
// recomputed, so the listener and the redraw meet finished state. Without an engine it returns
// before the listener or the event is reached.
void IUndoRedoView::UpdateAfterPageChange(int scope) {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    engine->ResetAll(false);
    engine->FitWindowToPageSize();
    RebuildPageOnionskin(*engine);
    GetData().ComputeFrameBounds();
    if (IPageChangeListener* listener = GetPageChangeListener()) listener->OnPageContentChanged(*this, scope);
    engine->RedrawImage();
    // The pages' sizes may have changed before any history step: whoever shows
    // them (the status bar's size, the page rows) follows now.
    ChangeEvent event;
    event.kind = ChangeKind::pages;
    event.data = &GetData();
    // Casting to void gives the address of the complete object, so the value is the same whichever
    // base the view is reached through.
    event.view = dynamic_cast<const void*>(this);
    // 0 and below mean the edit page, 1 the selected pages, 2 and above all pages. The listener
    // above gets the raw number instead.
    event.scope = scope <= 0 ? ChangeScope::edit : scope == 1 ? ChangeScope::selected : ChangeScope::all;
    PublishChange(event);
}

// The engine object stays the same here; it is only reset and redrawn.
void IUndoRedoView::RecreateImageEditor() { RebindEngine(); }

CUndoRedoCommand::CUndoRedoCommand(IUndoRedoView* view) : m_view(view ? view : GetActiveUndoRedoView()) {
    LocalTimeFields(std::time(nullptr), m_hour, m_minute, m_second);
}

CUndoRedoCommand::~CUndoRedoCommand() = default;

void CUndoRedoCommand::LocalTimeFields(std::time_t now, uint8_t& hour, uint8_t& minute, uint8_t& second) {
    hour = LocalField(now, &std::tm::tm_hour);
    minute = LocalField(now, &std::tm::tm_min);
    second = LocalField(now, &std::tm::tm_sec);
}

std::string& CUndoRedoCommand::LastError() {
    static std::string text;
    return text;
}

void CUndoRedoCommand::SetComment(const std::string& comment) {
    // Clearing first means an empty text leaves the pointer null, which GetComment reports as no
    // comment.
    m_comment.reset();
    if (!comment.empty()) m_comment = std::make_unique<std::string>(comment);
}

CRuvo2Data& CUndoRedoCommand::GetData() const { return m_view->GetData(); }

CImageEditor* CUndoRedoCommand::GetImageEditor() const { return m_view->GetImageEditor(); }

CPage* CUndoRedoCommand::GetEditPage() const {
    const CRuvo2Data& data = GetData();
    const int index = data.GetCurrentPageIndex();
    return index >= 0 && index < data.GetPageCount() ? data.GetPage(index) : nullptr;
}

CLayer* CUndoRedoCommand::GetEditLayer() const {
    const CPage* page = GetEditPage();
    if (!page) return nullptr;
    const int index = page->GetEditLayerIndex();
    return index >= 0 && index < page->GetLayerCount() ? page->GetLayer(index) : nullptr;
}

bool CUndoRedoCommand::CheckEditLayerUnlocked() const {
    // Goes by the engine's count of locked targets, so a single locked one is enough to refuse.
    if (GetImageEditor()->GetLockedTargetCount() > 0) {
        LastError() = "レイヤがロックされています。";
        return false;
    }
    return true;
}

bool CUndoRedoCommand::CheckSelectionExists() const {
    // A selection object without a mask counts as no selection.
    const CImageSelection* selection = GetImageEditor()->GetEditSelection();
    if (!selection || !selection->HasMask()) {
        LastError() = "選択範囲が存在しません。";
        return false;
    }
    return true;
}

bool CUndoRedoCommand::CheckSelectedPagesUnlocked() const {
    std::vector<unsigned> pages;
    GetData().GetPages().GetSelectedIndices(pages);
    for (unsigned index : pages)
        if (!CheckPageLayersUnlocked(*GetData().GetPage(int(index)))) return false;
    return true;
}

bool CUndoRedoCommand::CheckPageLayersUnlocked(const CPage& page) {
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        if (page.GetLayer(i)->IsLocked()) {
            LastError() = "ロックされているレイヤがあります。\n処理を中止します。";
            return false;
        }
    }
    return true;
}

void CUndoRedoCommand::RebuildSelectedPageImages() const {
    std::vector<unsigned> pages;
    GetData().GetPages().GetSelectedIndices(pages);
    const int edit = GetData().GetCurrentPageIndex();
    // With pages 1, 3 and 4 selected and 3 being edited, only 1 and 4 are rebuilt.
    for (unsigned index : pages)
        if (int(index) != edit) GetImageEditor()->UpdatePageComposite(*GetData().GetPage(int(index)), false, true);
}
