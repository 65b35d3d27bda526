#pragma once
// The onion skin of one view: something else shown faded in the parts of the
// edit view that have the back colour. Modes 1-4 show neighbouring pages
// (before, after, both, a custom number each side fading with distance),
// 5-6 the layer above or below the edit layer, 7 a picture file. The page and
// image modes keep a page-sized overlay (three bytes a pixel, rows top-down),
// already blended over the back colour, that the rendering copies into
// back-colour pixels; the layer modes are blended while rendering.
//
// The settings of "Onionskin.ini" are shared by every view.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/COnionskinPageList.h"
#include "engine/CSimpleImage.h"
#include "platform/Geometry.h"

class CLayer;
class IImageEditorHost;

struct OnionskinSettings {
    uint8_t alpha = 50;               // "Alpha", 0-100
    uint16_t pageCustomBefore = 3;    // "PageCustomBefore", 0-10
    uint16_t pageCustomAfter = 0;     // "PageCustomAfter", 0-10
    bool pageCustomAlphaFade = true;  // "PageCustomAlphaFade"
    uint8_t pageCustomAlphaMin = 20;  // "PageCustomAlphaMin", 1-100
};
OnionskinSettings& GetOnionskinSettings();

class COnionskin {
public:
    enum : uint8_t {
        kModeNone = 0,
        kModePageBefore,
        kModePageAfter,
        kModePageBoth,
        kModePageCustom,
        kModeLayerAbove,
        kModeLayerBelow,
        kModeImage,
    };
    static constexpr int kMaxCustomPages = 10;

    // Where a picture lies on the current page, with what it was blended.
    struct ImagePlacement {
        CSize pageSize;
        CSize size;
        CPoint destination;
        CPoint source;
        uint8_t back[3] = {};
        int alpha = 0;
        bool operator==(const ImagePlacement&) const = default;
    };

    explicit COnionskin(IImageEditorHost* view) : m_view(view) {}
    virtual ~COnionskin();
    COnionskin(const COnionskin&) = delete;
    COnionskin& operator=(const COnionskin&) = delete;

    void SetEnabled(bool on);
    // The current mode again switches off; another mode switches on.
    void SelectMode(uint8_t mode);
    void Rebuild(bool redraw);
    // Switched on with something to show.
    bool IsActive() const;
    bool IsPageMode() const { return m_on && m_mode >= kModePageBefore && m_mode <= kModePageCustom; }
    bool IsLayerMode() const { return m_on && (m_mode == kModeLayerAbove || m_mode == kModeLayerBelow); }
    // After a command changed the selected pages.
    void UpdateIfPagesChanged();
    // After pages came, went, moved or changed size or the edit page changed:
    // a page mode, or the image mode while on, makes its overlay again
    // (without redraw).
    void RebuildAfterPagesChanged();
    // True when at least one place holds a page.
    bool CollectPages(COnionskinPageList& list) const;
    void ChooseImage();
    void ReloadImage();
    // A view restored from the work group.
    void RestoreState(bool on, uint8_t mode, const std::string& imagePath, bool loop, bool skipUnused);
    std::string GetImagePath() const;
    void Reset();
    void RedrawImage();
    static void LoadSaveSettings(bool save);

    // ---- What the rendering reads ----
    // The overlay, when it was made for an image of that size.
    const uint8_t* GetOverlay(CSize imageSize) const;
    // The layer of a layer mode while it still belongs to the page.
    const CLayer* GetShownLayer(const CPage* page) const;
    // "Alpha" as a percentage 0-100.
    static int GetAlpha();

    IImageEditorHost* GetView() const { return m_view; }
    uint8_t GetMode() const { return m_mode; }
    bool IsOn() const { return m_on != 0; }
    bool GetLoop() const { return m_loop != 0; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool GetSkipUnused() const { return m_skipUnused != 0; }
    void SetSkipUnused(bool skip) { m_skipUnused = skip; }
    CSize GetOverlaySize() const { return m_overlaySize; }

    // ---- Building ----
    void MeasureOverlap(COnionskinPageEntry& entry, const CPage& page) const;
    void BuildPageOverlay();
    void PickLayer();
    void UpdateImageOverlay();
    bool ComputeImagePlacement(ImagePlacement& placement) const;
    void BuildImageOverlay(const ImagePlacement* placement);

private:
    // The overlay at the current page's size; kept when its pixel count fits.
    void MakeOverlay(CSize size);
    void FreeOverlay();
    void FillOverlay(const uint8_t* bgr);
    // The opacity of the i-th place of the list.
    int PlaceAlpha(const COnionskinPageList& list, int place) const;
    void BlendFirstPage(const COnionskinPageEntry& entry, int alpha, const uint8_t* back);
    void BlendNextPage(const COnionskinPageEntry& entry, int alpha, const uint8_t* back);
    // A page's colours: its display image read through its palette.
    struct PageColors;
    bool GetPageColors(const CPage& page, PageColors& colors) const;

    IImageEditorHost* m_view;
    uint8_t m_mode = 0;
    uint8_t m_on = 0;
    std::vector<uint8_t> m_overlay;
    CSize m_overlaySize;
    const CLayer* m_layer = nullptr;
    std::unique_ptr<CSimpleImage> m_image;
    std::optional<ImagePlacement> m_imagePlacement;
    uint8_t m_loop = 0;
    uint8_t m_skipUnused = 0;
};
