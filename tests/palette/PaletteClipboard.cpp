// The palette colour clipboard: the "Ruvo2PaletteColor" block that copy
// writes, the paste modes and their undo, and the blocks a paste refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "PaletteToolFixture.h"
#include "core/CClipboard.h"
#include "core/CColorSelection.h"
#include "core/ClipboardFormats.h"
#include "palette/CUndoRedoColorClipboard.h"
#include "palette/CUndoRedoColorSelection.h"

namespace {

// The fixture's constructor registers the formats before a test body can reach this lookup.
unsigned Format() { return GetClipboardFormat(kCfPaletteColor); }

// Returns the whole block, or an empty vector when the clipboard can't be opened or holds no
// palette colours. The bytes are copied out before the unlock, since the pointer is good only
// while the block is locked.
std::vector<uint8_t> ClipboardBytes() {
    CClipboard clipboard;
    if (!clipboard.Open()) return {};
    HGLOBAL block = clipboard.GetData(Format());
    if (!block) return {};
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> bytes(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// Replaces whatever the clipboard held with exactly these bytes, well formed or not. It returns
// void because the ASSERT macros leave the function with a plain return.
void PutClipboardBytes(const std::vector<uint8_t>& bytes) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    // For an empty vector data() may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    ASSERT_NE(clipboard.SetData(Format(), block), nullptr);
}

// A block written field by field, independently of the writer.
struct RawBlock {
    std::vector<uint8_t> bytes;
    // Each writer returns the block itself, so that a chain of calls reads in the order of the
    // bytes.
    RawBlock& Text(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Low byte first: 300 (0x012C) goes out as 2C 01. U32 sends its low half first in the same
    // way.
    RawBlock& U16(unsigned v) { return Byte(v & 255).Byte(v >> 8); }
    RawBlock& U32(unsigned v) { return U16(v & 0xFFFF).U16(v >> 16); }
    RawBlock& Byte(unsigned v) {
        bytes.push_back(uint8_t(v));
        return *this;
    }
};

// Two entries (grey 200 and 100, comments "x" and "yz") copied from 0 and 2.
RawBlock GoodBlock() {
    // The layout is a 16-byte tag, the span, one flag per entry of the span, the count of set
    // flags, three bytes per flagged colour, an alpha flag, a comment flag, then each comment
    // behind its 32-bit length. Here the span is 3 because entries 0 to 2 are covered, the count
    // is 2 because entry 1 is not flagged, and the block comes to 42 bytes.
    RawBlock b;
    b.Text("CB_PALETTE_COLOR").U16(3).Byte(1).Byte(0).Byte(1).U16(2);
    for (int c = 0; c < 3; ++c) b.Byte(200);
    for (int c = 0; c < 3; ++c) b.Byte(100);
    b.Byte(0).Byte(1).U32(1).Text("x").U32(2).Text("yz");
    return b;
}

// A palette with no selection, or with one that has no flags, gives an empty set.
std::set<int> SelectedOf(const CRuvo2Palette& palette) {
    std::set<int> selected;
    const CColorSelection* selection = palette.GetColorSelection();
    for (int i = 0; selection && selection->HasFlags() && i < 256; ++i)
        if (selection->GetFlags()[i]) selected.insert(i);
    return selected;
}

class PaletteClipboard : public PaletteToolTest {
public:
    // The last error and the popup cell outlive a single test, so both are put back to a known
    // state here.
    PaletteClipboard() {
        RegisterClipboardFormats();
        CUndoRedoCommand::LastError().clear();
        SetPalettePopupCellIndex(-1);
    }
    // A null clipboard brings back the default one, so a substitute that lives inside a test can't
    // stay installed after it.
    ~PaletteClipboard() override { SetClipboard(nullptr); }

    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), true); }
    // Selects through the undo list, as a user action would, instead of writing flags into the
    // palette. Tests that compare Rows() therefore take their baseline after this call.
    void Select(std::initializer_list<int> entries) {
        auto flags = std::make_unique<CColorSelection::Flags>();
        flags->fill(0);
        for (int i : entries) (*flags)[size_t(i)] = 1;
        ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionNew>(std::move(flags), &view)));
    }
    // True means that the command ran, not that it left an undo step: a copy succeeds without
    // adding a row.
    bool Copy() { return Run(CreatePaletteClipboardCommand(33078, &view)); }
    // Bypasses the command ids so that a test can name the paste mode itself. False means the
    // paste was refused.
    bool Paste(int mode) { return Run(std::make_unique<CUndoRedoColorPaste>(mode, &view)); }
    std::string LastBox() const { return host.boxes.empty() ? std::string() : host.boxes.back().text; }
};

TEST_F(PaletteClipboard, CopyWritesTheSpanFlagsColoursAndComments) {
    Select({3, 4, 7});
    const int rows = Rows();
    ASSERT_TRUE(Copy());
    EXPECT_EQ(Rows(), rows);
    RawBlock expected;
    // Entries 3 to 7 make a span of 5 with flags 1 1 0 0 1. The unselected 5 and 6 cost a flag
    // each but bring no colour and no comment, so the count is 3.
    expected.Text("CB_PALETTE_COLOR").U16(5).Byte(1).Byte(1).Byte(0).Byte(0).Byte(1).U16(3);
    for (int i : {3, 4, 7})
        for (int c = 0; c < 3; ++c) expected.Byte(unsigned(i));
    // No alpha bytes follow outside alpha mode, but comments do.
    expected.Byte(0).Byte(1);
    for (const char* comment : {"c3", "c4", "c7"}) expected.U32(2).Text(comment);
    EXPECT_EQ(ClipboardBytes(), expected.bytes);
}

TEST_F(PaletteClipboard, CopyWithoutSelectionTakesEveryEntryAndAlphaInAlphaMode) {
    view.data.SetAlphaMode(1);
    ASSERT_TRUE(Copy());
    const std::vector<uint8_t> bytes = ClipboardBytes();
    // An assertion and not an expectation, because the reads below index up to byte 1300 and would
    // run off a shorter block.
    ASSERT_GT(bytes.size(), 16u + 2 + 256 + 2 + 768 + 1 + 256);
    EXPECT_EQ(bytes[16] | bytes[17] << 8, 256);
    for (size_t j = 0; j < 256; ++j) EXPECT_EQ(bytes[18 + j], 1);
    // The tag and span take 18 bytes, the flags 256, the count 2 and the colours 768, which puts
    // the alpha flag at 1044. The alpha of entry 10 is then at 1045 + 10, and the fixture gives
    // entry i the alpha 255 - i.
    const size_t alphaFlag = 18 + 256 + 2 + 768;
    EXPECT_EQ(bytes[alphaFlag], 1);
    EXPECT_EQ(bytes[alphaFlag + 1 + 10], 255 - 10);

    // The alpha bytes are not pasted.
    Palette().GetAlpha()[0] = 7;
    ASSERT_TRUE(Paste(0));
    EXPECT_EQ(Palette().GetAlpha()[0], 7);
}

TEST_F(PaletteClipboard, PasteModesPlaceTheColoursAndUndoRestoresEverything) {
    struct Case {
        int mode;
        std::set<int> selected;
    };
    // Both pastes start at entry 0. Mode 0 keeps the gaps of the copied span, so 3, 4 and 7 land
    // on 0, 1 and 4; mode 2 closes them up into 0, 1 and 2.
    for (const Case& c : {Case{0, {0, 1, 4}}, Case{2, {0, 1, 2}}}) {
        Select({3, 4, 7});
        ASSERT_TRUE(Copy());
        const EntryState before = StateOf(Palette());
        ASSERT_TRUE(Paste(c.mode)) << CUndoRedoCommand::LastError();
        EXPECT_TRUE(Recorded("パレット色の貼り付け"));
        EXPECT_EQ(SelectedOf(Palette()), c.selected) << c.mode;
        std::vector<int> greys;
        // The set runs in ascending order, so the greys come out as 3, 4, 7 in both modes if the
        // colours kept their order.
        for (int i : c.selected) greys.push_back(Grey(i));
        EXPECT_EQ(greys, (std::vector<int>{3, 4, 7})) << c.mode;
        EXPECT_EQ(Palette().GetComment(*c.selected.rbegin()), "c7");
        const EntryState pasted = StateOf(Palette());
        // The colours that were there lie beneath the floating selection.
        EXPECT_EQ(Palette().GetColorSelection()->GetBeneathPalette()->GetColor(0)[0], 0);

        // One undo has to bring back the colours and also the selection that was there before the
        // paste.
        view.undoList.Undo();
        EXPECT_EQ(StateOf(Palette()), before);
        EXPECT_EQ(SelectedOf(Palette()), (std::set<int>{3, 4, 7}));
        view.undoList.Redo();
        EXPECT_EQ(StateOf(Palette()), pasted);
        EXPECT_EQ(SelectedOf(Palette()), c.selected);
        // Takes the paste back again so that the next mode starts from the untouched ramp.
        view.undoList.Undo();
    }
}

TEST_F(PaletteClipboard, PopupPasteStartsAtThePopupCellAndWraps) {
    Select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(Copy());
    SetPalettePopupCellIndex(250);
    ASSERT_TRUE(Run(CreatePaletteClipboardCommand(33334, &view)));
    // Ten colours from cell 250 fill 250 to 255 with greys 0 to 5, then carry on at entry 0, where
    // 6 to 9 land on 0 to 3.
    EXPECT_EQ(SelectedOf(Palette()), (std::set<int>{250, 251, 252, 253, 254, 255, 0, 1, 2, 3}));
    EXPECT_EQ(Grey(250), 0);
    EXPECT_EQ(Grey(255), 5);
    EXPECT_EQ(Grey(0), 6);
    EXPECT_EQ(Grey(3), 9);
}

TEST_F(PaletteClipboard, FlagsPastTheColourCountAreDropped) {
    PutClipboardBytes(GoodBlock().bytes);
    const uint8_t black[3] = {0, 0, 0};
    // With two colours left, the flag for offset 2 has no entry to land on and its grey 100 is
    // lost. Offset 1 is not flagged, so entry 1 keeps its own grey 1.
    view.data.GetCurrentPalette()->SetColorCount(2, black);
    ASSERT_TRUE(Paste(0)) << CUndoRedoCommand::LastError();
    EXPECT_EQ(SelectedOf(Palette()), (std::set<int>{0}));
    EXPECT_EQ(Grey(0), 200);
    EXPECT_EQ(Grey(1), 1);
}

TEST_F(PaletteClipboard, MalformedBlocksAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> shortBlock = GoodBlock().bytes;
    // Ends after four of the six colour bytes that the count of 2 calls for.
    shortBlock.resize(16 + 2 + 3 + 2 + 4);
    std::vector<uint8_t> wrongTag = GoodBlock().bytes;
    wrongTag[3] = 'X';
    RawBlock wideSpan;
    // Only the span is out of range here, being wider than a palette's 256 entries: the two set
    // flags, the count and the six colour bytes agree with each other.
    wideSpan.Text("CB_PALETTE_COLOR").U16(300);
    for (int j = 0; j < 300; ++j) wideSpan.Byte(j < 2 ? 1 : 0);
    wideSpan.U16(2);
    for (int k = 0; k < 6; ++k) wideSpan.Byte(9);
    wideSpan.Byte(0).Byte(0);
    RawBlock longComment;
    // The comment claims 50 bytes while only three follow, so trusting the length would read past
    // the block.
    longComment.Text("CB_PALETTE_COLOR")
        .U16(1)
        .Byte(1)
        .U16(1)
        .Byte(1)
        .Byte(2)
        .Byte(3)
        .Byte(0)
        .Byte(1)
        .U32(50)
        .Text("abc");
    RawBlock countMismatch;
    // Two flags are set but the count says one, with colour bytes for just that one.
    countMismatch.Text("CB_PALETTE_COLOR").U16(2).Byte(1).Byte(1).U16(1).Byte(1).Byte(2).Byte(3).Byte(0).Byte(0);
    const Case cases[] = {{"short", shortBlock},
                          {"wrong tag", wrongTag},
                          {"span 300", wideSpan.bytes},
                          {"comment past the end", longComment.bytes},
                          {"count unlike the flags", countMismatch.bytes}};
    // A selection is made first so that the loop can also see that a refused paste leaves it
    // alone.
    Select({5});
    const EntryState before = StateOf(Palette());
    const int rows = Rows();
    for (const Case& c : cases) {
        PutClipboardBytes(c.bytes);
        CUndoRedoCommand::LastError().clear();
        EXPECT_FALSE(Paste(0)) << c.what;
        EXPECT_EQ(LastBox(), "パレットデータの取得に失敗しました。") << c.what;
        EXPECT_EQ(StateOf(Palette()), before) << c.what;
        EXPECT_EQ(SelectedOf(Palette()), (std::set<int>{5})) << c.what;
        EXPECT_EQ(Rows(), rows) << c.what;
    }
}

TEST_F(PaletteClipboard, ABlockWithoutCommentsPastesEmptyComments) {
    RawBlock block;
    // The block stops right after the alpha flag, without even a comment flag. It is still
    // accepted, and the entry's old comment is replaced by an empty one.
    block.Text("CB_PALETTE_COLOR").U16(1).Byte(1).U16(1).Byte(9).Byte(9).Byte(9).Byte(0);
    PutClipboardBytes(block.bytes);
    ASSERT_TRUE(Paste(0)) << CUndoRedoCommand::LastError();
    EXPECT_EQ(Grey(0), 9);
    EXPECT_EQ(Palette().GetComment(0), "");
}

TEST_F(PaletteClipboard, CutCopiesAndErasesButNotWhenTheClipboardCannotOpen) {
    // Every call fails, so the cut can't store its colours. It must then erase nothing, or they
    // would be lost.
    struct ClosedClipboard : IClipboard {
        bool Open() override { return false; }
        void Close() override {}
        bool Empty() override { return false; }
        bool SetData(const std::string&, const uint8_t*, size_t) override { return false; }
        bool GetData(const std::string&, std::vector<uint8_t>&) override { return false; }
        bool IsFormatAvailable(const std::string&) override { return false; }
        int CountFormats() override { return 0; }
    } closed;
    Select({3, 4});
    const EntryState before = StateOf(Palette());
    const int rows = Rows();
    SetClipboard(&closed);
    EXPECT_FALSE(Run(CreatePaletteClipboardCommand(33077, &view)));
    EXPECT_EQ(LastBox(), "クリップボードのオープンに失敗しました。");
    EXPECT_EQ(StateOf(Palette()), before);
    EXPECT_EQ(Rows(), rows);
    SetClipboard(nullptr);

    // With the default clipboard back, the same command goes through: the colours are stored, the
    // entries turn to grey 0, and undo and redo act on the erasure.
    ASSERT_TRUE(Run(CreatePaletteClipboardCommand(33077, &view)));
    EXPECT_TRUE(Recorded("パレット色の切り取り"));
    EXPECT_EQ(Grey(3), 0);
    EXPECT_EQ(Grey(4), 0);
    EXPECT_TRUE(IsPaletteColorOnClipboard());
    view.undoList.Undo();
    EXPECT_EQ(StateOf(Palette()), before);
    view.undoList.Redo();
    EXPECT_EQ(Grey(4), 0);
}

}  // namespace
