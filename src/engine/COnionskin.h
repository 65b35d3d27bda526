#pragma once
// The onion skin of one view: something else shown faded behind the edit
// layer. This holds its switch and mode, as the engine hands it over and
// asks it; the overlays themselves are built by the rendering side.
#include <cstdint>

class IImageEditorHost;

class COnionskin {
public:
    explicit COnionskin(IImageEditorHost* view) : m_view(view) {}
    virtual ~COnionskin() = default;
    COnionskin(const COnionskin&) = delete;
    COnionskin& operator=(const COnionskin&) = delete;

    // Switched on with something to show.
    bool IsActive() const;
    bool IsPageMode() const { return m_on && m_mode >= 1 && m_mode <= 4; }
    bool IsLayerMode() const { return m_on && (m_mode == 5 || m_mode == 6); }
    // Brings what it shows up to date; with redraw the view redraws when active.
    void Rebuild(bool redraw);
    void Reset();

    IImageEditorHost* GetView() const { return m_view; }
    uint8_t GetMode() const { return m_mode; }
    bool IsOn() const { return m_on != 0; }

private:
    IImageEditorHost* m_view;
    uint8_t m_mode = 0;
    uint8_t m_on = 0;
    bool m_hasOverlay = false;
    bool m_hasLayer = false;
};
