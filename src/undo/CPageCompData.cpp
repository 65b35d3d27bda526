/*
 * Takes a page apart for undo storage and puts it together again. Capture moves the layers one by
 * one into compressed records, drops the composite and the display image and stores the chip map.
 * Restore reverses this on the same page object and hands it over, after which nothing is held and
 * a second Restore gives null.
 */
#include "undo/CPageCompData.h"

#include "core/CLayer.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"
#include "undo/CEngineSnapshotView.h"

CPageCompData::CPageCompData() = default;
CPageCompData::~CPageCompData() = default;

void CPageCompData::Capture(std::unique_ptr<CPage> page, CImageEditor* engine) {
    m_layers.DeleteAll();
    m_chips.reset();
    m_page = std::move(page);
    if (!m_page) return;
    std::unique_ptr<CEngineSnapshotView> view;
    if (engine) view = std::make_unique<CEngineSnapshotView>(*engine);
    // Read before the current mark is cleared and the layers are removed, as the index could not
    // be found afterwards.
    m_current = m_page->GetEditLayerIndex();
    m_page->GetLayers().ClearCurrent();
    while (m_page->GetLayerCount() > 0) {
        // Taking index 0 each time and appending at the tail keeps the layer order, which Restore
        // follows from the head.
        std::unique_ptr<CLayer> layer(m_page->RemoveLayer(0, false));
        m_layers.AddTail(std::make_unique<CLayerCompData>())->Store(std::move(layer), view.get());
    }
    m_page->FreeComposite();
    m_page->SetDisplayImage(nullptr);
    if (m_page->HasChipMap()) {
        m_chips = std::make_unique<CImageTipCompData>();
        m_chips->Store(*m_page);
        m_page->FreeChipMap();
    }
}

std::unique_ptr<CPage> CPageCompData::Restore(CImageEditor* engine, bool skipComposite) {
    if (!m_page) return nullptr;
    CBaseDataPtrArray& layers = m_page->GetLayers();
    while (std::unique_ptr<CLayerCompData> stored = m_layers.RemoveHead())
        if (std::unique_ptr<CLayer> layer = stored->Restore())
            layers.InsertElement(layers.GetSize(), layer.release(), false, false);
    layers.ClearCurrent();
    if (m_current >= 0 && m_current < layers.GetSize()) layers.SetCurrentIndex(m_current);
    if (engine && !skipComposite) engine->UpdatePageComposite(*m_page, false, true);
    if (m_chips) {
        m_chips->Restore(*m_page);
        m_chips.reset();
    }
    return std::move(m_page);
}

size_t CPageCompData::GetSize() const {
    return 64 + (m_page ? 160 : 0) + m_layers.GetSize(true) + (m_chips ? m_chips->GetMemorySize() : 0);
}

size_t CPageCompDataPtrList::GetSize() const {
    size_t total = 0;
    for (const auto& page : *this) total += page->GetSize();
    return total;
}
