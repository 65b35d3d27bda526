/*
 * Moves palette colours between the edit palette and the clipboard as a byte block. Copy gathers
 * the selected entries into a payload and serialises it; paste parses the block, checks it in full
 * and only then touches the palette. A cut is a copy followed by a delete effect, which also does
 * its undo. A paste replaces the colour selection with one that remembers the colours beneath it,
 * so undo and redo swap those colours and the kept selection in opposite orders.
 */
#include "palette/CUndoRedoColorClipboard.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/CClipboard.h"
#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ClipboardFormats.h"
#include "engine/CPaletteEditor.h"
#include "palette/CUndoRedoColorEffect.h"
#include "platform/CFileException.h"

namespace {

// Tied to the size of the selection's flag array, so an index below this limit fits both the flags
// and a payload.
constexpr int kMaxEntries = CColorSelection::kFlagCount;
const char kOpenFailed[] = "クリップボードのオープンに失敗しました。";
const char kReadFailed[] = "パレットデータの取得に失敗しました。";

// Holds the one cell index shared by the setter, the getter and the popup paste; it is -1 until
// first set.
int& PopupCell() {
    static int cell = -1;
    return cell;
}

// Low byte first, and only the low 16 bits are kept: 300 is written as 44, 1. Spans and counts
// stay at or below kMaxEntries, so they fit.
void PutU16(std::vector<uint8_t>& out, size_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, size_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// Reads forward through a block; every read checks the bytes left.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    // Compares the count with the bytes left instead of adding to a position, so a huge length
    // from the block cannot overflow. A failed read consumes nothing.
    bool Bytes(size_t count, const uint8_t*& at) {
        if (count > m_left) return false;
        at = m_data;
        m_data += count;
        m_left -= count;
        return true;
    }
    bool U16(size_t& value) {
        const uint8_t* at;
        if (!Bytes(2, at)) return false;
        value = size_t(at[0]) | size_t(at[1]) << 8;
        return true;
    }
    bool U32(size_t& value) {
        const uint8_t* at;
        if (!Bytes(4, at)) return false;
        value = size_t(at[0]) | size_t(at[1]) << 8 | size_t(at[2]) << 16 | size_t(at[3]) << 24;
        return true;
    }
    size_t Left() const { return m_left; }

private:
    const uint8_t* m_data;
    size_t m_left;
};

enum : int { kCut = 33077, kCopy = 33078, kPaste = 33079, kPastePopup = 33334, kPastePacked = 33891 };

// Caps the count so that loops indexing the selection flags stay inside them.
int ColorCount(const CRuvo2Palette& palette) { return std::min(palette.GetColorCount(), kMaxEntries); }

}  // namespace

// The field order here must match ReadPaletteColorPayload. Entries 5 and 7 copied together give
// span 3, flags 1, 0, 1, count 2, six colour bytes, the alpha marker, the comment marker 1 and two
// length-prefixed comments.
std::vector<uint8_t> WritePaletteColorPayload(const PaletteColorPayload& payload) {
    std::vector<uint8_t> out;
    PutU16(out, payload.flags.size());
    out.insert(out.end(), payload.flags.begin(), payload.flags.end());
    PutU16(out, size_t(payload.GetCount()));
    out.insert(out.end(), payload.colors.begin(), payload.colors.end());
    out.push_back(payload.alpha.empty() ? 0 : 1);
    out.insert(out.end(), payload.alpha.begin(), payload.alpha.end());
    out.push_back(1);
    for (const std::string& comment : payload.comments) {
        PutU32(out, comment.size());
        out.insert(out.end(), comment.begin(), comment.end());
    }
    return out;
}

// Parses into locals and assigns the payload at the very end, so a rejected block leaves the
// caller's payload as it was.
bool ReadPaletteColorPayload(const uint8_t* data, size_t size, PaletteColorPayload& payload) {
    Reader in(data, size);
    size_t span = 0, count = 0;
    const uint8_t* at = nullptr;
    if (!in.U16(span) || span == 0 || span > kMaxEntries || !in.Bytes(span, at)) return false;
    std::vector<uint8_t> flags(at, at + span);
    if (!in.U16(count) || count == 0 || count > kMaxEntries || !in.Bytes(3 * count, at)) return false;
    // Paste takes one colour for each set flag, so a count that differs from the set flags would
    // make it read past the colours or leave some over.
    if (size_t(std::count_if(flags.begin(), flags.end(), [](uint8_t f) { return f != 0; })) != count) return false;
    std::vector<uint8_t> colors(at, at + 3 * count), alpha;
    const uint8_t* flag = nullptr;
    if (!in.Bytes(1, flag)) return false;
    if (*flag != 0) {
        if (!in.Bytes(count, at)) return false;
        alpha.assign(at, at + count);
    }
    std::vector<std::string> comments(count);
    // A block that ends before this marker, or has it at 0, is still accepted, and the comments
    // stay empty strings. Once the marker is set, each comment must be complete. The length is
    // checked against the bytes left before the string is built.
    if (in.Left() > 0 && in.Bytes(1, flag) && *flag != 0)
        for (std::string& comment : comments) {
            size_t length = 0;
            if (!in.U32(length) || !in.Bytes(length, at)) return false;
            comment.assign(reinterpret_cast<const char*>(at), length);
        }
    // Any nonzero flag byte was counted as set above; from here on flags are exactly 0 or 1.
    for (uint8_t& f : flags) f = f ? 1 : 0;
    payload = PaletteColorPayload{std::move(flags), std::move(colors), std::move(alpha), std::move(comments)};
    return true;
}

void SetPalettePopupCellIndex(int index) { PopupCell() = index; }
int GetPalettePopupCellIndex() { return PopupCell(); }

bool IsPaletteColorOnClipboard() {
    const unsigned format = GetClipboardFormat(kCfPaletteColor);
    // The temporary clipboard object is queried without calling Open on it.
    return format != 0 && CClipboard().IsFormatAvailable(format);
}

// Hands ownership to the caller. An id added here must also be added to the two tests below, which
// list the same ids.
std::unique_ptr<CUndoRedoCommand> CreatePaletteClipboardCommand(int id, IUndoRedoView* view) {
    switch (id) {
    case kCut: return std::make_unique<CUndoRedoColorCut>(view);
    case kCopy: return std::make_unique<CUndoRedoColorCopyToClipboard>(view);
    case kPaste: return std::make_unique<CUndoRedoColorPaste>(0, view);
    case kPastePopup: return std::make_unique<CUndoRedoColorPaste>(1, view);
    case kPastePacked: return std::make_unique<CUndoRedoColorPaste>(2, view);
    default: return nullptr;
    }
}

bool IsPaletteClipboardCommand(int id) { return id == kCut || id == kCopy || IsPalettePasteCommand(id); }

bool IsPalettePasteCommand(int id) { return id == kPaste || id == kPastePopup || id == kPastePacked; }

// ---- CUndoRedoColorCopyToClipboard ----

bool CUndoRedoColorCopyToClipboard::Execute() {
    const CRuvo2Palette* palette = GetEditPalette();
    if (!palette || !palette->HasTables()) return false;
    const CColorSelection* selection = palette->GetColorSelection();
    // A null pointer here means nothing is selected, and then all entries are copied.
    const uint8_t* selected = selection && selection->HasFlags() ? selection->GetFlags() : nullptr;
    const bool alpha = GetData().GetAlphaMode() == 1;
    PaletteColorPayload payload;
    int first = -1, last = -1;
    try {
        for (int i = 0; i < ColorCount(*palette); ++i) {
            if (selected && !selected[i]) continue;
            if (first < 0) first = i;
            last = i;
            payload.colors.insert(payload.colors.end(), palette->GetColor(i), palette->GetColor(i) + 3);
            if (alpha) payload.alpha.push_back(palette->GetAlpha()[i]);
            payload.comments.push_back(palette->GetComment(i));
        }
        if (first < 0) return false;
        // The flags run from the first to the last copied entry, so the block keeps the gaps
        // between entries but not their absolute position.
        for (int i = first; i <= last; ++i) payload.flags.push_back(!selected || selected[i] ? 1 : 0);
        // The block is built before the clipboard is opened and emptied, so running out of memory
        // while building it leaves the old clipboard contents in place.
        const std::vector<uint8_t> content = WritePaletteColorPayload(payload);
        CClipboard clipboard;
        if (!clipboard.Open()) {
            LastError() = kOpenFailed;
            return false;
        }
        clipboard.Empty();
        if (!WriteClipboardBlock(clipboard, GetClipboardFormat(kCfPaletteColor), content.data(), content.size())) {
            LastError() = "メモリの確保に失敗しました。";
            return false;
        }
    } catch (const std::bad_alloc&) {
        LastError() = "メモリの確保に失敗しました。";
        return false;
    }
    // Runs after the clipboard object has gone out of scope, so toolbar code that looks at the
    // clipboard does not meet it still held here.
    UpdatePanelToolBars();
    return true;
}

// ---- CUndoRedoColorCut ----

CUndoRedoColorCut::CUndoRedoColorCut(IUndoRedoView* view) : CUndoRedoColor(view) {}
CUndoRedoColorCut::~CUndoRedoColorCut() = default;

// The copy comes first, so if it fails no colour is deleted and m_delete stays empty.
bool CUndoRedoColorCut::Execute() {
    if (!CUndoRedoColorCopyToClipboard(GetView()).Execute()) return false;
    m_delete = std::make_unique<CUndoRedoColorEffectDelete>(GetView());
    return m_delete->Execute();
}

void CUndoRedoColorCut::Undo() {
    if (m_delete) m_delete->Undo();
}

int64_t CUndoRedoColorCut::GetSize(bool recompute) { return m_delete ? m_delete->GetSize(recompute) : 40; }

// ---- CUndoRedoColorPaste ----

bool CUndoRedoColorPaste::ReadClipboard(PaletteColorPayload& payload) {
    try {
        CClipboard clipboard;
        if (!clipboard.Open()) {
            LastError() = kOpenFailed;
            return false;
        }
        std::vector<uint8_t> content;
        if (!ReadClipboardBlock(clipboard, GetClipboardFormat(kCfPaletteColor), content) ||
            !ReadPaletteColorPayload(content.data(), content.size(), payload)) {
            LastError() = kReadFailed;
            return false;
        }
    } catch (const CFileException&) {
        LastError() = "データのやりくりに失敗したようです（汗";
        return false;
    } catch (const std::exception&) {
        LastError() = "例外が発生しました。";
        return false;
    }
    // Packing turns flags 1, 0, 1 with two colours into 1, 1, 0. The number of set flags stays
    // equal to the colour count, which Paste relies on.
    if (m_mode == 2)
        for (size_t j = 0; j < payload.flags.size(); ++j) payload.flags[j] = j < size_t(payload.GetCount()) ? 1 : 0;
    return true;
}

// Checks the palette, its selection and the editor up front, because Paste dereferences all three
// without testing them.
bool CUndoRedoColorPaste::Execute() {
    CColorSelection* selection = GetEditColorSelection();
    if (!selection || !GetPaletteEditor()) return false;
    PaletteColorPayload payload;
    if (!ReadClipboard(payload)) return false;
    return Paste(payload);
}

bool CUndoRedoColorPaste::Paste(PaletteColorPayload& payload) {
    CRuvo2Palette& palette = *GetEditPalette();
    CColorSelection& selection = *palette.GetColorSelection();
    CPaletteEditor& editor = *GetPaletteEditor();
    const int n = ColorCount(palette);
    // Only the popup paste is shifted; a popup opened outside the cells left -1, which becomes
    // entry 0.
    const int offset = m_mode == 1 ? std::max(GetPalettePopupCellIndex(), 0) : 0;
    // Span positions past the palette's size are dropped. With reach at most n, two positions
    // cannot wrap onto the same entry.
    const int reach = std::min(int(payload.flags.size()), n);
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    // Positions past the end wrap to the start: with 256 entries and offset 250, position 10 lands
    // on entry 4.
    for (int j = 0; j < reach; ++j)
        if (payload.flags[size_t(j)]) (*flags)[size_t((j + offset) % n)] = 1;
    // The new selection is made before the old one goes, so a failure keeps it.
    CColorSelection made;
    if (!made.SetFlags(std::move(flags)) || !made.HasFlags()) {
        LastError() = "範囲情報作成に失敗しました。";
        return false;
    }
    // Must run before SetEntries below, while the palette still holds the colours about to be
    // covered; undo gets them back from here.
    made.GetBeneathPalette()->GatherColors(palette, made.GetFlags());
    m_kept = std::make_unique<CColorSelectionCompData>();
    // The old selection is stored before it is overwritten, both for undo and for the restore when
    // CopyFrom fails.
    m_kept->Store(selection);
    if (selection.HasFlags()) editor.EraseSelectionFrames();
    if (!selection.CopyFrom(&made)) {
        m_kept->Restore(selection);
        LastError() = "範囲情報作成に失敗しました。";
        return false;
    }
    int k = 0;
    for (size_t j = 0; j < payload.flags.size(); ++j) {
        if (!payload.flags[j]) continue;
        // Colours and comments are stored for set flags only, so they have their own counter: with
        // flags 1, 0, 1, position 2 uses colour 1, at byte 3.
        const int color = k++;
        if (int(j) >= reach) continue;
        const int index = (int(j) + offset) % n;
        editor.SetEntries(index, 1, &payload.colors[size_t(3 * color)], &palette);
        palette.SetComment(index, payload.comments[size_t(color)]);
    }
    palette.RebuildColorTable();
    Refresh();
    return true;
}

void CUndoRedoColorPaste::Refresh() const {
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
}

// The swap needs the pasted selection still in place, since it holds the covered colours.
// Afterwards those colours are back in the palette and the pasted ones are held for redo, so the
// old selection can return.
void CUndoRedoColorPaste::Undo() {
    CRuvo2Palette* palette = GetEditPalette();
    CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection) return;
    selection->SwapBeneathColors(*palette);
    ExchangeSelection(m_kept);
    Refresh();
}

// Reverse order of Undo: the pasted selection must come back first, because it carries the colours
// to swap in.
void CUndoRedoColorPaste::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection) return;
    ExchangeSelection(m_kept);
    selection->SwapBeneathColors(*palette);
    Refresh();
}
