/*
 * Turns the view state of one document into a run of tagged chunks and back, with nested chunks
 * for the navigator, pages, colours and player. The reader goes by tag, so the order in the file
 * matters only for the pages, which are appended as they come, and for a tag that sets a member
 * twice. A missing chunk leaves its member as it was. ReadChunks therefore expects a newly made
 * object, as CFileGroup::Read gives it, whose initial values stand for whatever the file lacks.
 */
#include "files/CFileGroupData.h"

#include <cstring>

#include "core/CFileOperator.h"
#include "core/CFileOperatorChunk.h"

namespace {

// These numbers are stored in the files, so an existing one must keep its meaning. The two old
// colour tags are only read; writing uses kTagDrawColor and kTagBackColor.
enum : uint16_t {
    kTagActive = 1000,
    kTagPath = 1001,
    kTagPlacement = 1002,
    kTagZoom = 1003,
    kTagScroll = 1004,
    kTagSavedZoom = 1005,
    kTagSavedScroll = 1006,
    kTagNavigator = 1007,
    kTagGrid = 1008,
    kTagDisplay2 = 1009,
    kTagOnionSkin = 1010,
    kTagOnionMode = 1011,
    kTagOnionPath = 1012,
    kTagPlayer = 1013,
    kTagOnionWrap = 1014,
    kTagOnionSkipUnused = 1015,
    kTagCurrentPage = 2000,
    kTagPageScroll = 2001,
    kTagPage = 2002,
    kTagCurrentPalette = 3000,
    kTagPaletteScroll = 3001,
    kTagOldDrawColor = 3002,
    kTagOldBackColor = 3003,
    kTagDrawColor = 3004,
    kTagBackColor = 3005,
};

// Taking the array by reference keeps its length in the type: sizeof is 8 here, where a pointer
// parameter would give the size of a pointer.
void WritePair(CFileOperatorChunk& writer, uint16_t tag, const int32_t (&pair)[2]) {
    writer.WriteChunk(tag, sizeof pair, pair);
}

// A chunk shorter than both numbers changes neither, so a pair is never half old and half new.
void ReadPair(CFileOperator& op, uint32_t size, int32_t (&pair)[2]) {
    if (size < 8) return;
    pair[0] = int32_t(op.ReadDword());
    pair[1] = int32_t(op.ReadDword());
}

// Copies raw bytes, so T must be a plain value or array of the same width as the one written.
// Changing a member's type changes what is accepted: a two-byte chunk is ignored for a four-byte
// member. A longer chunk gives only its first bytes.
template <class T>
void ReadValue(CFileOperator& op, uint32_t size, T& value) {
    if (size < sizeof value) return;
    op.Read(&value, sizeof value);
}

// Older files: the palette index, then blue, green and red.
void ReadOldColor(CFileOperator& op, uint32_t size, CDrawBackColorInfo& color) {
    if (size < 4) return;
    uint8_t bytes[4];
    op.Read(bytes, sizeof bytes);
    color.m_index = bytes[0];
    // RGBTRIPLE holds blue, green and red in that order, so the bytes go in unchanged: 5, 0, 0,
    // 255 is palette index 5 with pure red.
    color.m_color = RGBTRIPLE{bytes[1], bytes[2], bytes[3]};
}

}  // namespace

// Tags count only within their enclosing chunk, so 1000 and 1001 here do not clash with kTagActive
// and kTagPath.
void CFileGroupPage::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkWord(1000, m_editLayer);
    writer.WriteChunkWord(1001, m_layerScroll);
}

void CFileGroupPage::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        if (tag == 1000) ReadValue(op, size, m_editLayer);
        if (tag == 1001) ReadValue(op, size, m_layerScroll);
    });
}

// The zooms are cast only to suit the writer; the same 32 bits are read back into the members, so
// a negative value would survive.
void CFileGroupDisplayState::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkDword(1000, uint32_t(m_zoom));
    WritePair(writer, 1001, m_scroll);
    writer.WriteChunkDword(1002, uint32_t(m_savedZoom));
    WritePair(writer, 1003, m_savedScroll);
}

void CFileGroupDisplayState::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case 1000: ReadValue(op, size, m_zoom); break;
        case 1001: ReadPair(op, size, m_scroll); break;
        case 1002: ReadValue(op, size, m_savedZoom); break;
        case 1003: ReadPair(op, size, m_savedScroll); break;
        default: break;
        }
    });
}

CFileGroupData::CFileGroupData() = default;

void CFileGroupData::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkByte(kTagActive, m_active);
    writer.WriteChunkString(kTagPath, m_path);
    // kPlacementSize must cover the whole of m_placement, because ReadValue ignores a chunk
    // smaller than the array.
    writer.WriteChunk(kTagPlacement, kPlacementSize, m_placement);
    writer.WriteChunkDword(kTagZoom, uint32_t(m_zoom));
    WritePair(writer, kTagScroll, m_scroll);
    writer.WriteChunkDword(kTagSavedZoom, uint32_t(m_savedZoom));
    WritePair(writer, kTagSavedScroll, m_savedScroll);
    writer.BeginChunk(kTagNavigator);
    m_navigator.WriteChunks(writer);
    writer.EndChunk();
    writer.WriteChunkByte(kTagGrid, m_grid);
    writer.WriteChunkByte(kTagDisplay2, m_display2);
    writer.WriteChunkByte(kTagOnionSkin, m_onionSkin);
    writer.WriteChunkByte(kTagOnionMode, m_onionMode);
    writer.WriteChunkString(kTagOnionPath, m_onionPath);
    writer.WriteChunkByte(kTagOnionWrap, m_onionWrap);
    writer.WriteChunkByte(kTagOnionSkipUnused, m_onionSkipUnused);
    writer.WriteChunkWord(kTagCurrentPage, m_currentPage);
    writer.WriteChunkWord(kTagPageScroll, m_pageScroll);
    // No page count is stored: the number of kTagPage chunks is the count, and their order gives
    // the page order.
    for (const CFileGroupPage& page : m_pages) {
        writer.BeginChunk(kTagPage);
        page.WriteChunks(writer);
        writer.EndChunk();
    }
    writer.WriteChunkWord(kTagCurrentPalette, m_currentPalette);
    writer.WriteChunkWord(kTagPaletteScroll, m_paletteScroll);
    writer.BeginChunk(kTagDrawColor);
    m_drawColor.WriteChunks(writer);
    writer.EndChunk();
    writer.BeginChunk(kTagBackColor);
    m_backColor.WriteChunks(writer);
    writer.EndChunk();
    // Written last although its tag is lower than the page tags, which the reader does not mind.
    writer.BeginChunk(kTagPlayer);
    WriteFrameSourceViewState(writer, m_player);
    writer.EndChunk();
}

void CFileGroupData::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagActive: ReadValue(op, size, m_active); break;
        case kTagPath: op.ReadString(m_path, size); break;
        // T is deduced as the whole array, so the placement is read complete or not at all.
        case kTagPlacement: ReadValue(op, size, m_placement); break;
        case kTagZoom: ReadValue(op, size, m_zoom); break;
        case kTagScroll: ReadPair(op, size, m_scroll); break;
        case kTagSavedZoom: ReadValue(op, size, m_savedZoom); break;
        case kTagSavedScroll: ReadPair(op, size, m_savedScroll); break;
        case kTagNavigator: m_navigator.ReadChunks(op, size); break;
        case kTagGrid: ReadValue(op, size, m_grid); break;
        case kTagDisplay2: ReadValue(op, size, m_display2); break;
        case kTagOnionSkin: ReadValue(op, size, m_onionSkin); break;
        case kTagOnionMode: ReadValue(op, size, m_onionMode); break;
        case kTagOnionPath: op.ReadString(m_onionPath, size); break;
        case kTagPlayer: ReadFrameSourceViewState(op, size, m_player); break;
        case kTagOnionWrap: ReadValue(op, size, m_onionWrap); break;
        case kTagOnionSkipUnused: ReadValue(op, size, m_onionSkipUnused); break;
        case kTagCurrentPage: ReadValue(op, size, m_currentPage); break;
        case kTagPageScroll: ReadValue(op, size, m_pageScroll); break;
        case kTagPage:
            // Appends without clearing, so pages already in the object would stay in front of
            // those read.
            m_pages.emplace_back();
            m_pages.back().ReadChunks(op, size);
            break;
        case kTagCurrentPalette: ReadValue(op, size, m_currentPalette); break;
        case kTagPaletteScroll: ReadValue(op, size, m_paletteScroll); break;
        // The old and the new tag fill the same member; if a file had both, the later chunk would
        // win.
        case kTagOldDrawColor: ReadOldColor(op, size, m_drawColor); break;
        case kTagOldBackColor: ReadOldColor(op, size, m_backColor); break;
        case kTagDrawColor: m_drawColor.ReadChunks(op, size); break;
        case kTagBackColor: m_backColor.ReadChunks(op, size); break;
        // A tag not known here changes nothing, and reading goes on with the next chunk.
        default: break;
        }
    });
}
