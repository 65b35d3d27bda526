/*
 * Manages a page's stack of layers, its chip map and its frame values, and moves them to and from
 * tagged records. A page becomes usable through Init, ReadChunks or a copy of a usable page;
 * AddLayer refuses to work before that, and FreeAll ends it. New and loaded layers take their size
 * and depth from the page, so those must be set first. WriteChunks therefore keeps an order that
 * ReadChunk relies on: size before layers, layers before the edit index, chip size before chip
 * map.
 */
#include "core/CPage.h"

#include <algorithm>
#include <memory>

#include "core/CFileOperatorChunk.h"
#include "core/CFrameInt.h"
#include "core/TextFunctions.h"
#include "platform/CFileException.h"

namespace {
// These values are stored in files, so renumbering one would make existing pages read wrongly.
enum : uint16_t {
    kTagName = 1000,
    kTagNumber = 1001,
    kTagGrouped = 1002,
    kTagGroupOpen = 1003,
    kTagSelected = 1004,
    kTagWidth = 1005,
    kTagHeight = 1006,
    kTagLinkNumber = 1007,
    kTagLinkIndex = 1008,
    kTagListColor = 1009,
    kTagVisibleMode = 2000,
    kTagNextLayerNumber = 2001,
    kTagLayerCount = 2002,
    kTagLayer = 2003,
    kTagEditLayer = 2004,
    kTagDelay = 3000,
    kTagTransparent = 3001,
    kTagAfterMode = 3002,
    kTagDestX = 3003,
    kTagDestY = 3004,
    kTagUse = 3005,
    kTagChipSize = 4000,
    kTagChipMap = 4001,
};
// Fewest bytes a destination record must have to be read.
constexpr int kFrameIntSize = 5;

// Rounds up for positive arguments: 100 pixels in chips of 16 give 115 / 16 = 7.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }
}  // namespace

CPage::~CPage() { FreeAll(); }

CBaseData* CPage::Clone() const {
    auto* copy = new CPage;
    copy->CopyFrom(*this, true);
    return copy;
}

bool CPage::Init(int width, int height, int bitDepth, int number, bool withFirstLayer) {
    m_number = number;
    m_width = width;
    m_height = height;
    m_bitDepth = bitDepth;
    // Must be set before AddLayer, which fails on an uninitialised page; it is taken back when the
    // first layer cannot be made.
    m_initialized = 1;
    m_name = FormatString("%03dPage", number);
    if (withFirstLayer && !AddLayer(0)) {
        m_initialized = 0;
        return false;
    }
    return true;
}

bool CPage::AddLayer(int position) {
    if (!m_initialized) return false;
    auto layer = std::make_unique<CLayer>();
    if (!layer->Create(m_width, m_height, m_bitDepth, m_nextLayerNumber)) return false;
    // Advanced only once Create has succeeded, so a failed attempt uses up no number.
    ++m_nextLayerNumber;
    m_layers.InsertElement(position, layer.release(), true, true);
    return true;
}

CLayer* CPage::RemoveLayer(int index, bool deleteLayer) {
    return static_cast<CLayer*>(m_layers.RemoveElement(index, deleteLayer));
}

// The name, size and depth stay, but with the flag cleared AddLayer fails until the page is set up
// again.
void CPage::FreeAll() {
    m_layers.DeleteAll();
    m_composite.reset();
    m_chipMap.clear();
    m_initialized = 0;
}

// Replaces the content of this page. Without identity the page keeps its own number, palette link,
// list scroll and selection and group flags, and ends up without a chip map because FreeAll has
// dropped the old one.
bool CPage::CopyFrom(const CPage& source, bool identity) {
    // Copying a page onto itself must stop here, since FreeAll would delete the very layers to be
    // copied.
    if (this == &source) return true;
    FreeAll();
    m_name = source.m_name;
    m_width = source.m_width;
    m_height = source.m_height;
    m_bitDepth = source.m_bitDepth;
    m_listColor = source.m_listColor;
    m_visibleMode = source.m_visibleMode;
    m_frame.SetDelayRaw(source.m_frame.GetDelayRaw());
    m_frame.SetTransparent(source.m_frame.GetTransparent());
    m_frame.SetAfterMode(source.m_frame.GetAfterMode());
    m_frame.GetDestX() = source.m_frame.GetDestX();
    m_frame.GetDestY() = source.m_frame.GetDestY();
    m_frame.SetUse(source.m_frame.GetUse());
    m_nextLayerNumber = source.m_nextLayerNumber;
    m_initialized = source.m_initialized;
    // The page does not own this image, and it showed the old content; the composite went in
    // FreeAll.
    m_displayImage = nullptr;
    m_layers.CopyFrom(source.m_layers);
    if (identity) {
        SetSelected(source.IsSelected());
        SetGrouped(source.IsGrouped());
        SetGroupOpen(source.IsGroupOpen());
        m_number = source.m_number;
        m_paletteLink = source.m_paletteLink;
        m_layerListScroll = source.m_layerListScroll;
        m_chipColumns = source.m_chipColumns;
        m_chipRows = source.m_chipRows;
        m_chipMap = source.m_chipMap;
    }
    return true;
}

void CPage::Resize(int width, int height, bool resizeLayers) {
    // With an unchanged size the layers keep their buffers and contents, even when resizeLayers is
    // set.
    if (width == m_width && height == m_height) return;
    if (resizeLayers)
        for (int i = 0; i < GetLayerCount(); ++i) GetLayer(i)->ResizeBuffer(width, height);
    m_width = width;
    m_height = height;
}

// Mode 0 goes by the layers' visible flags; modes 1 to 5 ignore them and choose around the edit
// layer. With edit layer 2 of 5, mode 2 gives 1 and 2, mode 3 gives 2 and 3, mode 4 gives 0 to 2
// and mode 5 gives 2 to 4. An unknown mode adds nothing.
void CPage::GetVisibleLayers(std::vector<int>& indices) const {
    const int e = GetEditLayerIndex();
    const int n = GetLayerCount();
    if (m_visibleMode == 0) {
        // An ungrouped layer heads the grouped layers that directly follow it. If layer 0 is a
        // hidden head and 1 and 2 are grouped, the inner loop moves i to 2 and the walk goes on at
        // 3. A hidden grouped layer hides only itself.
        for (int i = 0; i < n; ++i) {
            if (GetLayer(i)->IsVisible()) {
                indices.push_back(i);
                continue;
            }
            // A hidden group head hides its members too.
            if (!GetLayer(i)->IsGrouped())
                while (i + 1 < n && GetLayer(i + 1)->IsGrouped()) ++i;
        }
        return;
    }
    // The other modes need a valid edit layer; without one nothing is shown.
    if (e < 0 || e >= n) return;
    switch (m_visibleMode) {
    case 1: indices.push_back(e); break;
    case 2:
        if (e > 0) indices.push_back(e - 1);
        indices.push_back(e);
        break;
    case 3:
        indices.push_back(e);
        if (e + 1 < n) indices.push_back(e + 1);
        break;
    case 4:
        for (int i = 0; i <= e; ++i) indices.push_back(i);
        break;
    case 5:
        for (int i = e; i < n; ++i) indices.push_back(i);
        break;
    case 6: m_layers.GetGroupIndices(indices, e); break;
    default: break;
    }
}

void CPage::BuildChipMap(int chipWidth, int chipHeight) {
    // Cleared before the checks, so a bad size leaves the page with no map. A page of 100 x 50
    // with chips of 16 x 16 gets 7 x 4 = 28 cells.
    m_chipMap.clear();
    if (chipWidth <= 0 || chipHeight <= 0 || m_width <= 0 || m_height <= 0) return;
    m_chipColumns = CeilDiv(m_width, chipWidth);
    m_chipRows = CeilDiv(m_height, chipHeight);
    m_chipMap.assign(size_t(m_chipColumns) * size_t(m_chipRows), kNoChip);
}

bool CPage::SetChipMap(int columns, int rows, std::vector<uint8_t> map) {
    // Multiplied as size_t, because the product of two large ints could overflow.
    if (columns <= 0 || rows <= 0 || map.size() != size_t(columns) * size_t(rows)) return false;
    m_chipColumns = columns;
    m_chipRows = rows;
    m_chipMap = std::move(map);
    return true;
}

int CPage::CountAnimationLayers() const {
    int count = 0;
    for (int i = 0; i < GetLayerCount(); ++i)
        if (GetLayer(i)->GetFrame().GetUse()) ++count;
    return count;
}

void CPage::CollectLayersFilledWithColor(std::vector<unsigned>& indices, const CDrawBackColorInfo& color) const {
    indices.clear();
    for (int i = 0; i < GetLayerCount(); ++i)
        if (GetLayer(i)->IsFilledWithColor(color)) indices.push_back(unsigned(i));
    // When every layer matches, the first entry, index 0 and so the top layer, is taken off the
    // list. A page with a single filled layer thus gives an empty list.
    if (!indices.empty() && int(indices.size()) == GetLayerCount()) indices.erase(indices.begin());
}

void CPage::WriteChunks(CFileOperatorChunk& writer) const {
    // Checked before anything is written: the casts to 16 bits below would turn a width of 65536
    // into 0.
    if (m_width > kMaxSize || m_height > kMaxSize) throw CFileException(CFileException::genericException, 1);
    writer.WriteChunkString(kTagName, m_name);
    writer.WriteChunkDword(kTagNumber, uint32_t(m_number));
    writer.WriteChunkByte(kTagGrouped, IsGrouped());
    writer.WriteChunkByte(kTagGroupOpen, IsGroupOpen());
    writer.WriteChunkByte(kTagSelected, IsSelected());
    writer.WriteChunkWord(kTagWidth, uint16_t(m_width));
    writer.WriteChunkWord(kTagHeight, uint16_t(m_height));
    writer.WriteChunkDword(kTagLinkNumber, uint32_t(m_paletteLink.GetNumber()));
    writer.WriteChunkDword(kTagLinkIndex, uint32_t(m_paletteLink.GetIndex()));
    writer.WriteChunkDword(kTagListColor, uint32_t(m_listColor));
    writer.WriteChunkByte(kTagVisibleMode, m_visibleMode);
    writer.WriteChunkDword(kTagNextLayerNumber, uint32_t(m_nextLayerNumber));
    writer.WriteChunkWord(kTagLayerCount, uint16_t(GetLayerCount()));
    for (int i = 0; i < GetLayerCount(); ++i) {
        // Each layer is a nested chunk of its own, written from the top layer down, so reading in
        // order rebuilds the same indices.
        writer.BeginChunk(kTagLayer);
        GetLayer(i)->WriteChunks(writer);
        writer.EndChunk();
    }
    writer.WriteChunkDword(kTagEditLayer, uint32_t(GetEditLayerIndex()));
    writer.WriteChunkDword(kTagDelay, uint32_t(m_frame.GetDelayRaw()));
    writer.WriteChunkByte(kTagTransparent, m_frame.GetTransparent());
    writer.WriteChunkByte(kTagAfterMode, m_frame.GetAfterMode());
    writer.WriteChunkFrameInt(kTagDestX, m_frame.GetDestX());
    writer.WriteChunkFrameInt(kTagDestY, m_frame.GetDestY());
    writer.WriteChunkByte(kTagUse, m_frame.GetUse());
    if (HasChipMap()) {
        // Columns go in the low 16 bits and rows in the high 16: 7 x 4 is stored as 0x00040007.
        writer.WriteChunkDword(kTagChipSize, uint32_t(m_chipColumns & 0xFFFF) | uint32_t(m_chipRows & 0xFFFF) << 16);
        writer.WriteChunk(kTagChipMap, uint32_t(m_chipMap.size()), m_chipMap.data());
    }
}

void CPage::ReadChunks(CFileOperator& reader, uint32_t blockSize, int bitDepth) {
    m_bitDepth = bitDepth;
    const CFile& file = *reader.GetFile();
    // Cut to the file's length, so that a block size larger than the file cannot justify a large
    // chip map.
    const uint64_t blockEnd = std::min<uint64_t>(file.GetPosition() + blockSize, file.GetLength());
    reader.ReadChunks(blockSize, [this, blockEnd](CFileOperator& op, uint16_t tag, uint32_t size) {
        ReadChunk(op, tag, size, blockEnd);
    });
    // Reached only when every record was read; an exception on the way skips it.
    m_initialized = 1;
}

// Handles one record. Variable-length and checked records return from the first switch; plain
// values fall through to a shared size check and the second one.
void CPage::ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size, uint64_t blockEnd) {
    const CFile& file = *op.GetFile();
    switch (tag) {
    case kTagName: op.ReadString(m_name, size); return;
    case kTagLayer: {
        auto* layer = new CLayer;
        // Appended before it is read, so the array already holds the layer if reading throws.
        m_layers.AppendLoaded(layer);
        layer->ReadChunks(op, size, m_width, m_height, m_bitDepth);
        return;
    }
    case kTagEditLayer: {
        // The index is checked against the layers loaded so far, which is why the layer records
        // must come first.
        if (size < 4) return;
        const int32_t index = int32_t(op.ReadDword());
        // A damaged index is never followed.
        if (index < 0 || index >= GetLayerCount()) CFileException::ThrowCorrupt(file.GetFilePath());
        m_layers.SetCurrentIndex(index);
        return;
    }
    case kTagDestX:
    case kTagDestY:
        if (size >= kFrameIntSize) (tag == kTagDestX ? m_frame.GetDestX() : m_frame.GetDestY()) = op.ReadFrameInt();
        return;
    case kTagChipSize: {
        if (size < 4) return;
        const uint32_t value = op.ReadDword();
        const int columns = int(value & 0xFFFF), rows = int(value >> 16);
        // The map's bytes follow in this record.
        const uint64_t cells = uint64_t(columns) * uint64_t(rows);
        // Taken after the size value has been read. The first test keeps the unsigned subtraction
        // from wrapping; the second demands that 7 x 4 cells, for example, have 28 bytes left in
        // the block, before any memory is allocated.
        const uint64_t position = file.GetPosition();
        if (position > blockEnd || cells > blockEnd - position) CFileException::ThrowCorrupt(file.GetFilePath());
        m_chipColumns = columns;
        m_chipRows = rows;
        m_chipMap.assign(size_t(cells), kNoChip);
        return;
    }
    case kTagChipMap:
        // Needs the map allocated by the size record; with a different length the cells stay at
        // 255.
        if (HasChipMap() && size == m_chipMap.size()) op.Read(m_chipMap.data(), size);
        return;
    default: break;
    }
    const bool isWord = tag == kTagWidth || tag == kTagHeight || tag == kTagLayerCount;
    const bool isDword = tag == kTagNumber || tag == kTagLinkNumber || tag == kTagLinkIndex || tag == kTagListColor ||
                         tag == kTagNextLayerNumber || tag == kTagDelay;
    // A record too short for its value is ignored and the member keeps what it had. A longer one
    // passes, and only its leading bytes are used.
    if (size < (isDword ? 4u : isWord ? 2u : 1u)) return;
    switch (tag) {
    case kTagNumber: m_number = int32_t(op.ReadDword()); break;
    case kTagGrouped: SetGrouped(op.ReadByte() != 0); break;
    case kTagGroupOpen: SetGroupOpen(op.ReadByte() != 0); break;
    case kTagSelected: SetSelected(op.ReadByte() != 0); break;
    case kTagWidth: m_width = op.ReadWord(); break;
    case kTagHeight: m_height = op.ReadWord(); break;
    case kTagLinkNumber: m_paletteLink.SetNumber(int32_t(op.ReadDword())); break;
    case kTagLinkIndex: m_paletteLink.SetIndex(int32_t(op.ReadDword())); break;
    case kTagListColor: m_listColor = int32_t(op.ReadDword()); break;
    case kTagVisibleMode: m_visibleMode = op.ReadByte(); break;
    case kTagNextLayerNumber: m_nextLayerNumber = int32_t(op.ReadDword()); break;
    case kTagDelay: m_frame.SetDelayRaw(int32_t(op.ReadDword())); break;
    case kTagTransparent: m_frame.SetTransparent(op.ReadByte()); break;
    case kTagAfterMode: m_frame.SetAfterMode(op.ReadByte()); break;
    case kTagUse: m_frame.SetUse(op.ReadByte()); break;
    default: break;  // the layer count is taken from the records
    }
}
