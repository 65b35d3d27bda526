/*
 * Changes every palette of the document in one undoable step, either the number of colours each
 * holds or the colour precision of an indexed document. Each Execute turns down a value that would
 * change nothing and then goes through Redo, so the first run and a later redo share one path. The
 * count command keeps full clones and hands them back on undo; the precision command keeps one
 * compressed run of colour bytes and trades its mode with the document's. Both must save the old
 * colours before touching a palette.
 */
#include "undo/CUndoRedoPaletteColor.h"

#include <cstring>
#include <vector>

#include "core/CColorSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "undo/ColorFormatChange.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr int kMinColorCount = 2;

// Each palette, then its floating selection's colours, in palette order.
template <typename Visit>
void ForEachColorTable(CRuvo2Data& data, Visit visit) {
    // The visiting order is a contract: the precision command's Redo joins the colours in this
    // order and its Undo cuts the same bytes up by position alone. A different order or set of
    // tables between the two would put colours into the wrong palette.
    for (int i = 0; i < data.GetPaletteCount(); ++i) {
        CRuvo2Palette& palette = *data.GetPalette(i);
        visit(palette);
        if (const CColorSelection* selection = palette.GetColorSelection())
            if (CRuvo2Palette* beneath = selection->GetBeneathPalette()) visit(*beneath);
    }
}

}  // namespace

CUndoRedoPaletteColorCount::CUndoRedoPaletteColorCount(AskCount ask, IUndoRedoView* view)
    : CUndoRedoCommand(view), m_ask(std::move(ask)) {}

CUndoRedoPaletteColorCount::~CUndoRedoPaletteColorCount() = default;

bool CUndoRedoPaletteColorCount::Execute() {
    CRuvo2Data& data = GetData();
    if (data.GetBitDepth() <= 8 || !m_ask) return false;
    const int value = m_ask(data.GetColorCount());
    if (value == 0) return false;
    // The clamp comes before the comparison, so an answer of 1 in a document that already has 2
    // colours becomes 2 and records no step.
    m_count = std::clamp(value, kMinColorCount, CRuvo2Palette::kMaxColorCount);
    if (m_count == data.GetColorCount()) return false;
    // Read once, on the first run, so that a redo uses the same fill colour even if the erase
    // colour has changed since.
    if (CPaletteEditor* editor = GetView()->GetPaletteEditor()) editor->GetEraseColor(m_fill);
    Redo();
    return true;
}

void CUndoRedoPaletteColorCount::Redo() {
    CRuvo2Data& data = GetData();
    m_before.clear();
    m_editIndex = data.GetCurrentPaletteIndex();
    for (int i = 0; i < data.GetPaletteCount(); ++i) {
        CRuvo2Palette& palette = *data.GetPalette(i);
        // The clone must precede SetColorCount: going from 256 colours to 16 drops 240 that only
        // the clone still holds for Undo.
        m_before.emplace_back(static_cast<CRuvo2Palette*>(palette.Clone()));
        palette.SetColorCount(m_count, m_fill);
        palette.RebuildColorTable();
    }
    data.SetColorCount(m_count);
    if (IUndoRedoView* view = GetView()) {
        view->RebindEngine();
        PublishColorFormatChange(*view);
    }
}

void CUndoRedoPaletteColorCount::Undo() {
    CRuvo2Data& data = GetData();
    CBaseDataPtrArray& array = data.GetPalettes();
    array.ClearCurrent();
    array.DeleteAll();
    // Ownership passes to the array and leaves null pointers behind in m_before. They are cleared
    // at once because PaletteListSize dereferences each element.
    for (auto& palette : m_before) array.InsertElement(array.GetSize(), palette.release(), false, false);
    m_before.clear();
    array.SetCurrentIndex(m_editIndex);
    // The document's count is taken from the edit palette, so the current index has to be restored
    // first.
    if (const CRuvo2Palette* edit = data.GetCurrentPalette()) data.SetColorCount(edit->GetColorCount());
    data.ResolvePagePalettes();
    if (IUndoRedoView* view = GetView()) {
        view->RebindEngine();
        PublishColorFormatChange(*view);
    }
}

// While the step is undone the list is empty and the size is just 64; Redo fills it again.
int64_t CUndoRedoPaletteColorCount::GetSize(bool) { return PaletteCommandHelpers::PaletteListSize(m_before) + 64; }

CUndoRedoPaletteColorPrecision::CUndoRedoPaletteColorPrecision(uint8_t code, IUndoRedoView* view)
    : CUndoRedoCommand(view), m_code(code) {}

bool CUndoRedoPaletteColorPrecision::Execute() {
    const CRuvo2Data& data = GetData();
    if (data.GetBitDepth() > 8) {
        LastError() = "256色以下のみ対応しています。";
        return false;
    }
    if (m_code == data.GetColorPrecision().GetMode()) return false;
    Redo();
    return true;
}

void CUndoRedoPaletteColorPrecision::Redo() {
    CRuvo2Data& data = GetData();
    std::vector<uint8_t> colors;
    ForEachColorTable(data, [&colors](CRuvo2Palette& palette) {
        if (palette.HasTables())
            colors.insert(colors.end(), palette.GetColors(), palette.GetColors() + size_t(palette.GetColorCount()) * 3);
    });
    // Packed before RequantizePalettes runs, because Undo has no other source for the old colours.
    m_block.Compress(colors.data(), colors.size());
    SwapPrecision();
    data.RequantizePalettes();
    RefreshViews();
}

void CUndoRedoPaletteColorPrecision::Undo() {
    CRuvo2Data& data = GetData();
    std::vector<uint8_t> colors;
    SwapPrecision();
    // A block that does not inflate leaves the colours at the new precision.
    if (m_block.Decompress(colors)) {
        size_t offset = 0;
        // Each table takes three bytes per colour from the run. With two palettes of 256 colours
        // and no selections, the first reads from offset 0 and the second from 768, out of 1536
        // bytes.
        ForEachColorTable(data, [&colors, &offset](CRuvo2Palette& palette) {
            const size_t bytes = palette.HasTables() ? size_t(palette.GetColorCount()) * 3 : 0;
            if (offset + bytes > colors.size()) return;
            std::memcpy(palette.GetColors(), colors.data() + offset, bytes);
            palette.RebuildColorTable();
            offset += bytes;
        });
    }
    RefreshViews();
}

// One exchange serves both directions. With the document at 2 and the command at 5, Redo leaves 5
// in the document and 2 here, and Undo swaps them back; an unpaired call would reverse the meaning
// of the next step.
void CUndoRedoPaletteColorPrecision::SwapPrecision() {
    CColorPrecision& precision = GetData().GetColorPrecision();
    const uint8_t documentCode = precision.GetMode();
    precision.SetMode(m_code);
    m_code = documentCode;
}

void CUndoRedoPaletteColorPrecision::RefreshViews() {
    if (GetView()) PublishColorFormatChange(*GetView());
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    // The onion skin shows the other pages in the colours they had.
    if (COnionskin* onion = engine->GetOnionskin(); onion && onion->IsActive()) onion->Rebuild(false);
    engine->RedrawImage();
}

CommandChanges CUndoRedoPaletteColorPrecision::GetChanges() const {
    CommandChanges changes{std::nullopt, std::nullopt, true, {}};
    // The stored indices stay as they are, but any of them may now show another colour, so the
    // full edit page is reported as changed.
    if (const CPage* page = GetEditPage()) changes.pixels = CRect(0, 0, page->GetWidth(), page->GetHeight());
    return changes;
}
