/*
 * Switches the document between one shared palette and a palette per page, and ties a single page
 * to another palette. The mode command rewrites every page's palette link and keeps the old links
 * by page index for undo. The single-page command requires that mode to be on; for the edit page
 * it delegates to a change of the edit palette, and for another page it toggles the link itself.
 * Both rebuild a page-mode onion skin where needed, because its pages are drawn through their own
 * palettes.
 */
#include "layers/CUndoRedoPageFixedPalette.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/COnionskinPageList.h"
#include "layers/ILayerPanelNotify.h"
#include "palette/CUndoRedoPaletteList.h"
#include "palette/IPaletteListNotify.h"
#include "undo/IUndoRedoView.h"

namespace {

// Null unless there is an engine whose onion skin is in page mode, so callers need a single test.
COnionskin* PageModeOnionskin(const CUndoRedoCommand& command) {
    CImageEditor* engine = command.GetImageEditor();
    COnionskin* onionskin = engine ? engine->GetOnionskin() : nullptr;
    return onionskin && onionskin->IsPageMode() ? onionskin : nullptr;
}

}  // namespace

// ---- The document's mode ----

bool CUndoRedoPageFixedPalette::Execute() {
    // The direction is settled here once, as the opposite of the current mode; Redo and Undo
    // follow m_on and do not look at the mode again.
    m_on = !GetData().GetPerPagePalettes();
    Redo();
    return true;
}

void CUndoRedoPageFixedPalette::Redo() {
    CRuvo2Data& data = GetData();
    m_saved.clear();
    const int edit = data.GetCurrentPaletteIndex();
    // Without a current palette both parts of the link become -1, the same as no tie.
    const int number = edit >= 0 ? data.GetPalette(edit)->GetNumber() : -1;
    for (int i = 0; i < data.GetPageCount(); ++i) {
        CLinkToData& link = data.GetPage(i)->GetPaletteLink();
        // Saved before it is overwritten, so m_saved[i] is the old link of page i. With the edit
        // palette at index 2 and numbered 7, turning the mode on sets each link to 7 and 2.
        m_saved.push_back(link);
        if (m_on)
            link.Set(number, edit);
        else
            link.Set(-1, -1);
    }
    data.SetPerPagePalettes(m_on);
    Refresh();
}

void CUndoRedoPageFixedPalette::Undo() {
    CRuvo2Data& data = GetData();
    // Bounded by both the saved links and the page count, so neither is read past its end.
    for (size_t i = 0; i < m_saved.size() && int(i) < data.GetPageCount(); ++i)
        data.GetPage(int(i))->GetPaletteLink() = m_saved[i];
    m_saved.clear();
    data.SetPerPagePalettes(!m_on);
    Refresh();
}

std::string CUndoRedoPageFixedPalette::GetName() const {
    // m_on starts false, so before Execute the name is the one for turning the mode off.
    return m_on ? "ページ毎にパレットを指定する" : "ページ毎にパレットを指定（解除）";
}

CommandChanges CUndoRedoPageFixedPalette::GetChanges() const {
    CommandChanges changes;
    changes.pages = ChangeScope::all;
    changes.palettes = true;
    return changes;
}

void CUndoRedoPageFixedPalette::Refresh() {
    if (!m_refresh || !GetView()) return;
    GetPaletteListNotify().RedrawEditPagePalette(*GetView());
    GetPaletteListNotify().OnEditPaletteChanged(*GetView(), false);
    // The other pages are now shown through other palettes.
    if (COnionskin* onionskin = PageModeOnionskin(*this)) onionskin->Rebuild(true);
}

// ---- One page ----

CUndoRedoPageChangeFixedPalette::CUndoRedoPageChangeFixedPalette(int page, int palette, IUndoRedoView* view)
    : CUndoRedoPage(view), m_page(page), m_palette(palette) {}

// Defaulted here, where the inner command's type is complete; the header only declares it.
CUndoRedoPageChangeFixedPalette::~CUndoRedoPageChangeFixedPalette() = default;

bool CUndoRedoPageChangeFixedPalette::Execute() {
    CRuvo2Data& data = GetData();
    if (!data.GetPerPagePalettes()) {
        LastError() = "ページ毎にパレットを指定するモードにしてから実行してください。";
        return false;
    }
    // An index out of range is refused with an empty message.
    if (m_page < 0 || m_page >= data.GetPageCount() || m_palette < 0 || m_palette >= data.GetPaletteCount()) {
        LastError().clear();
        return false;
    }
    // The edit page's palette is also the edit palette, so both change through one inner command.
    // A kept m_inner later tells Undo and Redo which way was taken; a failed one is dropped.
    if (m_page == data.GetPages().GetCurrentIndex()) {
        m_inner = std::make_unique<CUndoRedoPaletteChangeEditSingle>(m_palette, GetView());
        m_inner->SetRefresh(m_refresh);
        if (m_inner->Execute()) return true;
        m_inner.reset();
        return false;
    }
    if (data.GetPagePaletteIndex(m_page) == m_palette) {
        LastError() = "既に指定されたパレットが設定されています。";
        return false;
    }
    // Must be stored before the swap, which compares the page's link with m_old to find its
    // direction.
    m_old = data.GetPage(m_page)->GetPaletteLink();
    SwapPalette();
    return true;
}

// Toggles between the old link and the new one. With an old link of 3 and 0, and palette 2
// numbered 7, the first call finds the old link and sets 7 and 2; the next finds a different link
// and puts 3 and 0 back.
void CUndoRedoPageChangeFixedPalette::SwapPalette() {
    CRuvo2Data& data = GetData();
    CLinkToData& link = data.GetPage(m_page)->GetPaletteLink();
    const CLinkToData now = link;
    if (now == m_old)
        link.Set(data.GetPalette(m_palette)->GetNumber(), m_palette);
    else
        link = m_old;
    if (!m_refresh || !GetView()) return;
    Panel().UpdateAfterPageSelectionChange(*GetView(), m_page);
    if (COnionskin* onionskin = PageModeOnionskin(*this)) {
        COnionskinPageList shown;
        // The onion skin is rebuilt only if this page is among those it shows.
        if (onionskin->CollectPages(shown) && shown.Contains(data.GetPage(m_page))) onionskin->Rebuild(true);
    }
}

void CUndoRedoPageChangeFixedPalette::Undo() {
    if (m_inner)
        m_inner->Undo();
    else
        SwapPalette();
}

void CUndoRedoPageChangeFixedPalette::Redo() {
    if (m_inner)
        m_inner->Redo();
    else
        SwapPalette();
}

int64_t CUndoRedoPageChangeFixedPalette::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + (m_inner ? m_inner->GetSize(recompute) : 0);
}

CommandChanges CUndoRedoPageChangeFixedPalette::GetChanges() const {
    CommandChanges changes;
    changes.pages = ChangeScope::all;
    // The edit palette changes only on the way through the inner command.
    changes.palettes = m_inner != nullptr;
    return changes;
}
