#pragma once
// One plane of pixels of a page. All layers of a page share its size and
// colour depth. Pixels are rows from the top without padding: one byte (a
// palette index) per pixel for 1, 4 and 8 bits, three bytes (blue, green,
// red) for 15, 16 and 24 bits. New buffers hold zeros.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/CBaseData.h"
#include "core/CImageSelection.h"
#include "core/CLayerFrame.h"

class CDrawBackColorInfo;
class CFileOperator;
class CFileOperatorChunk;

struct CFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// A pixel buffer from calloc: large buffers come as fresh zero pages.
using CPixelBuffer = std::unique_ptr<uint8_t[], CFreeDeleter>;
CPixelBuffer AllocatePixelBuffer(size_t size);
// Faults in the whole pages of a buffer that is about to be written in full
// with one call rather than one trap per page (dear on a virtual machine).
void PrefaultPixelBuffer(uint8_t* buffer, size_t size);

// 1 for 1, 4 and 8 bits; 3 for 15, 16 and 24 bits; 0 for anything else.
int BytesPerPixelFromBitDepth(int bitDepth);

class CLayer : public CBaseData {
public:
    // Layer names are cut to this many bytes of code page 932.
    static constexpr size_t kMaxNameBytes = 256;

    CLayer() = default;
    ~CLayer() override;
    CLayer& operator=(const CLayer&) = delete;

    int GetNumber() const override { return m_number; }
    CBaseData* Clone() const override;
    virtual void FreePixels();

    // Fails for an unknown depth, an empty size, a layer that has pixels
    // and a failed allocation. Names the layer "Layer%03d" of the number.
    bool Create(int width, int height, int bitDepth, int number);
    // A new (zeroed) buffer of the size; the contents are not kept.
    bool ResizeBuffer(int width, int height);
    // A new buffer when the bytes per pixel change; the contents are lost.
    void SetBitDepth(int bitDepth);
    bool CopyFrom(const CLayer& source, bool identity);

    void WriteChunks(CFileOperatorChunk& writer) const;
    // The size and depth come from the page. A record whose pixels cannot
    // lie inside it, or whose pixel chunk is not the layer's size, is damage.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize, int width, int height, int bitDepth);
    // The properties record: name, list colour and frame; no pixels.
    void WriteInfoChunks(CFileOperatorChunk& writer) const;
    void ReadInfoChunks(CFileOperator& reader, uint32_t blockSize);

    // False for a locked layer; otherwise whether every pixel is the colour
    // (its index for one byte per pixel, its three bytes otherwise).
    bool IsFilledWithColor(const CDrawBackColorInfo& color) const;

    uint8_t* GetPixels() { return m_pixels.get(); }
    const uint8_t* GetPixels() const { return m_pixels.get(); }
    bool HasPixels() const { return m_pixels != nullptr; }
    size_t GetPixelBytes() const;
    // For snapshots that keep the pixels elsewhere while the layer is held.
    CPixelBuffer ReleasePixels() { return std::move(m_pixels); }
    void AttachPixels(CPixelBuffer pixels) { m_pixels = std::move(pixels); }

    const std::string& GetName() const { return m_name; }
    // Cut to kMaxNameBytes without splitting a character.
    void SetName(const std::string& name);
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsLocked() const { return m_lock != 0; }
    void SetLock(bool lock) { m_lock = lock ? 1 : 0; }
    void SetNumber(int number) { m_number = number; }
    int32_t GetListColor() const { return m_listColor; }
    void SetListColor(int32_t color) { m_listColor = color; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitDepth() const { return m_bitDepth; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    CImageSelection& GetSelection() { return m_selection; }
    const CImageSelection& GetSelection() const { return m_selection; }
    CLayerFrame& GetFrame() { return m_frame; }
    const CLayerFrame& GetFrame() const { return m_frame; }
    // Marks a layer drawn as part of the edit composite (engine only).
    uint8_t GetCompositedMark() const { return m_composited; }
    void SetCompositedMark(uint8_t mark) { m_composited = mark; }

private:
    bool Allocate();
    void ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size, bool withPixels);

    CPixelBuffer m_pixels;
    std::string m_name;
    uint8_t m_visible = 1;
    CImageSelection m_selection;
    CLayerFrame m_frame;
    uint8_t m_lock = 0;
    int32_t m_number = -1;
    int32_t m_listColor = -1;  // none, or a COLORREF (red in the low byte)
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitDepth = 0;
    int32_t m_bytesPerPixel = 0;
    uint8_t m_composited = 0;
};
