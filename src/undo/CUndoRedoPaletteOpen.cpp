/*
 * Brings the palettes of a file into the document, either in place of the present ones or after
 * them, and keeps what undo and redo need in memory. Execute reads the file and then shares one
 * routine with Redo, ApplyPalettes or AppendPalettes, which builds new document palettes and fills
 * them through TakeFilePalette. The replacing command holds the set that is not in the document,
 * so Undo and Redo exchange the two sets. Palette numbers, the palette counter and the pages'
 * links have to move along with the palettes, since pages refer to palettes by number.
 */
#include "undo/CUndoRedoPaletteOpen.h"

#include <algorithm>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "undo/IUndoRedoView.h"
#include "undo/PaletteListRefresh.h"

namespace PaletteCommandHelpers {

// Without an engine or a host the load simply fails. An empty result counts as failure too, which
// gives ApplyPalettes the one palette it needs at least: its clamp to m - 1 has no valid range for
// zero.
bool LoadPalettes(const CUndoRedoCommand& command, const std::string& path, PaletteList& palettes) {
    CImageEditor* engine = command.GetImageEditor();
    IImageEditorHost* host = engine ? engine->GetView() : nullptr;
    return host && host->LoadPaletteFile(path, palettes) && !palettes.empty();
}

void TakeFilePalette(const CUndoRedoCommand& command, CRuvo2Palette& target, const CRuvo2Palette& source,
                     bool mayGroup) {
    // A 16-colour source over a 256-colour target replaces entries 0 to 15 and their comments; the
    // other 240 stay as the target had them.
    const int n = std::min(target.GetColorCount(), source.GetColorCount());
    if (CPaletteEditor* editor = command.GetView()->GetPaletteEditor())
        editor->SetEntries(0, n, source.GetColors(), &target);
    for (int i = 0; i < n; ++i) target.SetComment(i, source.GetComment(i));
    target.SetName(source.GetName());
    target.SetGrouped(mayGroup && source.IsGrouped());
}

int64_t PaletteListSize(const PaletteList& palettes) {
    int64_t size = 0;
    for (const auto& palette : palettes) size += palette->GetMemorySize();
    return size;
}

}  // namespace PaletteCommandHelpers

using namespace PaletteCommandHelpers;

namespace {

// Every palette of the document taken out, in order.
PaletteList TakeAllPalettes(CRuvo2Data& data) {
    PaletteList taken(size_t(data.GetPaletteCount()));
    // Removing from the end keeps the lower indices valid, and storing by index still gives the
    // list in document order.
    for (int i = data.GetPaletteCount() - 1; i >= 0; --i)
        taken[size_t(i)].reset(static_cast<CRuvo2Palette*>(data.GetPalettes().RemoveElement(i, false)));
    return taken;
}

void AppendAll(CRuvo2Data& data, PaletteList& palettes) {
    for (auto& palette : palettes)
        data.GetPalettes().InsertElement(data.GetPaletteCount(), palette.release(), false, false);
    palettes.clear();
}

}  // namespace

CUndoRedoPaletteOpen::CUndoRedoPaletteOpen(std::string path, IUndoRedoView* view)
    : CUndoRedoCommand(view), m_path(std::move(path)) {}

CUndoRedoPaletteOpen::~CUndoRedoPaletteOpen() = default;

bool CUndoRedoPaletteOpen::Execute() {
    PaletteList read;
    if (!LoadPalettes(*this, m_path, read)) return false;
    m_path.clear();
    // Remembered before the palettes are exchanged. Undo returns to this index, and Redo starts
    // from it again through ApplyPalettes.
    m_editIndex = GetData().GetCurrentPaletteIndex();
    ApplyPalettes(read);
    return true;
}

// Numbers and page links are collected first, while the old palettes are still in the document;
// after TakeAllPalettes they could no longer be looked up there.
void CUndoRedoPaletteOpen::ApplyPalettes(PaletteList& palettes) {
    CRuvo2Data& data = GetData();
    CBaseDataPtrArray& array = data.GetPalettes();
    const int m = int(palettes.size());
    const int k = data.GetPaletteCount();
    m_oldCount = k;
    m_fileCount = m;
    array.ClearCurrent();
    std::vector<int> numbers;
    for (int i = 0; i < m; ++i) {
        if (i < k) {
            numbers.push_back(data.GetPalette(i)->GetNumber());
        } else {
            // Only palettes beyond the old count use up new numbers. Three file palettes over two
            // old ones inherit two numbers, and the third takes the counter's value and moves it
            // on by 1.
            numbers.push_back(data.GetPaletteCounter());
            data.SetPaletteCounter(data.GetPaletteCounter() + 1);
        }
    }
    m_pages.clear();
    // Pages can lose their palette only when the file holds fewer. With four palettes replaced by
    // two, a page on index 2 or 3 is noted here with its old number, so that Undo can link it
    // back.
    if (data.GetPerPagePalettes() && m < k)
        for (int page = 0; page < data.GetPageCount(); ++page)
            if (data.GetPagePaletteIndex(page) >= m)
                m_pages.push_back({page, data.GetPage(page)->GetPaletteLink().GetNumber()});
    m_kept = TakeAllPalettes(data);
    for (int j = 0; j < m; ++j) {
        auto palette = std::make_unique<CRuvo2Palette>();
        palette->Init(data.GetColorCount(), numbers[size_t(j)], true);
        // The reference is taken before release() empties the pointer; the palette itself lives on
        // in the array.
        CRuvo2Palette& target = *palette;
        array.InsertElement(j, palette.release(), false, false);
        // The first palette is never marked as grouped, whatever the file says.
        TakeFilePalette(*this, target, *palettes[size_t(j)], j > 0);
    }
    palettes.clear();
    // An edit index of 3 becomes 1 when the file holds two palettes.
    array.SetCurrentIndex(std::clamp(m_editIndex, 0, m - 1));
    if (data.GetPerPagePalettes()) {
        const int edit = data.GetCurrentPaletteIndex();
        for (const PageInfo& info : m_pages)
            data.GetPage(info.page)->GetPaletteLink().Set(data.GetPalette(edit)->GetNumber(), edit);
        data.ResolvePagePalettes();
    }
    if (GetView()) RefreshPalettePanel(*GetView(), true);
}

void CUndoRedoPaletteOpen::Undo() {
    CRuvo2Data& data = GetData();
    // The file's palettes are held aside until the old ones are back, then become m_kept, ready
    // for Redo.
    PaletteList fromFile = TakeAllPalettes(data);
    AppendAll(data, m_kept);
    data.GetPalettes().SetCurrentIndex(m_editIndex);
    if (data.GetPerPagePalettes()) {
        for (const PageInfo& info : m_pages) data.GetPage(info.page)->GetPaletteLink().SetNumber(info.number);
        data.ResolvePagePalettes();
    }
    m_pages.clear();
    // Gives back exactly the numbers ApplyPalettes drew: 1 for three palettes over two, none when
    // the file had no more than the document.
    if (m_fileCount > m_oldCount) data.SetPaletteCounter(data.GetPaletteCounter() - (m_fileCount - m_oldCount));
    m_kept = std::move(fromFile);
    if (GetView()) RefreshPalettePanel(*GetView(), true);
}

void CUndoRedoPaletteOpen::Redo() {
    PaletteList palettes = std::move(m_kept);
    m_kept.clear();
    ApplyPalettes(palettes);
}

int64_t CUndoRedoPaletteOpen::GetSize(bool) {
    return PaletteListSize(m_kept) + int64_t(m_pages.size() * sizeof(PageInfo)) + 96;
}

CommandChanges CUndoRedoPaletteOpen::GetChanges() const {
    CommandChanges changes{std::nullopt, std::nullopt, true, {}};
    // Undo empties m_pages, so the document's per-page setting is what reports the pages after an
    // undo.
    if (!m_pages.empty() || GetData().GetPerPagePalettes()) changes.pages = ChangeScope::all;
    return changes;
}

CUndoRedoPaletteOpenAdd::CUndoRedoPaletteOpenAdd(std::string path, IUndoRedoView* view)
    : CUndoRedoCommand(view), m_path(std::move(path)) {}

CUndoRedoPaletteOpenAdd::~CUndoRedoPaletteOpenAdd() = default;

bool CUndoRedoPaletteOpenAdd::Execute() {
    PaletteList read;
    if (!LoadPalettes(*this, m_path, read)) return false;
    m_path.clear();
    m_count = int(read.size());
    AppendPalettes(read);
    return true;
}

void CUndoRedoPaletteOpenAdd::AppendPalettes(PaletteList& palettes) {
    CRuvo2Data& data = GetData();
    for (const auto& source : palettes) {
        if (!data.InsertNewPalette(data.GetPaletteCount())) break;
        TakeFilePalette(*this, *data.GetPalette(data.GetPaletteCount() - 1), *source, true);
    }
    palettes.clear();
    if (GetView()) RefreshPalettePanel(*GetView(), false);
}

void CUndoRedoPaletteOpenAdd::Undo() {
    CRuvo2Data& data = GetData();
    const int first = data.GetPaletteCount() - m_count;
    // Nothing is removed unless at least one palette would remain in front of the added ones.
    if (first < 1) return;
    // Each removal moves the next palette into the same place, so the index stays put: with five
    // palettes and a count of 2, index 3 is removed twice, which also keeps their order.
    for (int i = 0; i < m_count; ++i)
        m_kept.emplace_back(static_cast<CRuvo2Palette*>(data.GetPalettes().RemoveElement(first, false)));
    data.SetPaletteCounter(data.GetPaletteCounter() - m_count);
    if (GetView()) RefreshPalettePanel(*GetView(), false);
}

void CUndoRedoPaletteOpenAdd::Redo() {
    PaletteList palettes = std::move(m_kept);
    m_kept.clear();
    AppendPalettes(palettes);
}

int64_t CUndoRedoPaletteOpenAdd::GetSize(bool) { return PaletteListSize(m_kept) + 64; }
