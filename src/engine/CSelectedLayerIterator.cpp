/*
 * Steps through the engine's target layer indices in list order, looking each one up on the page
 * only when it is asked for.
 */
#include "engine/CSelectedLayerIterator.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"

CSelectedLayerIterator::CSelectedLayerIterator(const CImageEditor& engine)
    : m_targets(engine.GetTargetLayers()), m_page(engine.GetData().GetCurrentPage()) {}

bool CSelectedLayerIterator::HasNext() const { return m_position < int(m_targets.size()); }

CLayer* CSelectedLayerIterator::Next() {
    // The position moves on before the checks, so a null result does not end the walk.
    const unsigned index = m_targets[size_t(m_position++)];
    if (!m_page || int(index) >= m_page->GetLayerCount()) return nullptr;
    return m_page->GetLayer(int(index));
}
