#pragma once
// One image of a document: a stack of layers of one size and colour depth
// (index 0 the top layer, the current one the edit layer), shown through the
// document's current palette or, with a palette per page, the palette its
// link names. Pages carry frame attributes with a destination position and
// may carry a chip map (one byte per chip cell, 255 in a new map).
#include <cstdint>
#include <string>
#include <vector>

#include "core/CBaseData.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CLayer.h"
#include "core/CLinkToData.h"
#include "core/CPageFrame.h"
#include "core/ScrollBarState.h"

class CDrawBackColorInfo;
class CFileOperator;
class CFileOperatorChunk;

class CPage : public CBaseData {
public:
    // Widths and heights are stored in 16 bits.
    static constexpr int kMaxSize = 0xFFFF;
    static constexpr uint8_t kNoChip = 255;

    CPage() = default;
    ~CPage() override;
    CPage& operator=(const CPage&) = delete;

    int GetNumber() const override { return m_number; }
    CBaseData* Clone() const override;

    // Names the page "%03dPage" of the number; with the flag adds the first
    // layer, which becomes the edit layer.
    bool Init(int width, int height, int bitDepth, int number, bool withFirstLayer);
    // A new layer of the page's size and depth, numbered with the next layer
    // number; false while the page is not initialised.
    bool AddLayer(int position);
    CLayer* RemoveLayer(int index, bool deleteLayer);
    void FreeAll();
    bool CopyFrom(const CPage& source, bool identity);
    // Every layer gets a new (zeroed) buffer of the size when asked.
    void Resize(int width, int height, bool resizeLayers);

    // The layers shown under the visible mode, appended to an empty array.
    void GetVisibleLayers(std::vector<int>& indices) const;
    // Columns and rows rounded up; every cell 255.
    void BuildChipMap(int chipWidth, int chipHeight);
    void FreeChipMap() { m_chipMap.clear(); }
    // A map of the given size taken over as it is (a snapshot coming back);
    // false, changing nothing, when the bytes are not columns x rows.
    bool SetChipMap(int columns, int rows, std::vector<uint8_t> map);
    int CountAnimationLayers() const;
    // Layers filled with the colour; never every layer of the page.
    void CollectLayersFilledWithColor(std::vector<unsigned>& indices, const CDrawBackColorInfo& color) const;

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize, int bitDepth);

    CBaseDataPtrArray& GetLayers() { return m_layers; }
    const CBaseDataPtrArray& GetLayers() const { return m_layers; }
    int GetLayerCount() const { return m_layers.GetSize(); }
    CLayer* GetLayer(int index) const { return static_cast<CLayer*>(m_layers.GetAt(index)); }
    int GetEditLayerIndex() const { return m_layers.GetCurrentIndex(); }
    CLayer* GetEditLayer() const { return static_cast<CLayer*>(m_layers.GetCurrentElement()); }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitDepth() const { return m_bitDepth; }
    void SetBitDepth(int bitDepth) { m_bitDepth = bitDepth; }
    int GetBytesPerPixel() const { return BytesPerPixelFromBitDepth(m_bitDepth); }
    uint8_t GetVisibleMode() const { return m_visibleMode; }
    void SetVisibleMode(uint8_t mode) { m_visibleMode = mode; }
    CPageFrame& GetFrame() { return m_frame; }
    const CPageFrame& GetFrame() const { return m_frame; }
    int32_t GetNextLayerNumber() const { return m_nextLayerNumber; }
    void SetNextLayerNumber(int32_t number) { m_nextLayerNumber = number; }
    void SetNumber(int32_t number) { m_number = number; }
    CLinkToData& GetPaletteLink() { return m_paletteLink; }
    const CLinkToData& GetPaletteLink() const { return m_paletteLink; }
    ScrollBarState& GetLayerListScroll() { return m_layerListScroll; }
    const ScrollBarState& GetLayerListScroll() const { return m_layerListScroll; }
    int32_t GetListColor() const { return m_listColor; }
    void SetListColor(int32_t color) { m_listColor = color; }
    bool IsInitialized() const { return m_initialized != 0; }

    bool HasChipMap() const { return !m_chipMap.empty(); }
    uint8_t* GetChipMap() { return HasChipMap() ? m_chipMap.data() : nullptr; }
    const uint8_t* GetChipMap() const { return HasChipMap() ? m_chipMap.data() : nullptr; }
    int GetChipColumns() const { return m_chipColumns; }
    int GetChipRows() const { return m_chipRows; }

    // The engine's buffers: the composite is owned and freed by the page,
    // the display image only pointed to; neither is stored or copied.
    uint8_t* GetComposite() const { return m_composite.get(); }
    void SetComposite(CPixelBuffer composite) { m_composite = std::move(composite); }
    void FreeComposite() { m_composite.reset(); }
    uint8_t* GetDisplayImage() const { return m_displayImage; }
    void SetDisplayImage(uint8_t* image) { m_displayImage = image; }

private:
    void ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size, uint64_t blockEnd);

    CBaseDataPtrArray m_layers;
    std::string m_name;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_visibleMode = 0;  // 0 to 6
    CPageFrame m_frame;
    int32_t m_nextLayerNumber = 0;
    int32_t m_number = 0;
    CLinkToData m_paletteLink;
    ScrollBarState m_layerListScroll;
    std::vector<uint8_t> m_chipMap;
    int32_t m_chipColumns = 0;
    int32_t m_chipRows = 0;
    int32_t m_listColor = -1;
    int32_t m_bitDepth = 0;
    CPixelBuffer m_composite;
    uint8_t* m_displayImage = nullptr;
    uint8_t m_initialized = 0;
};
