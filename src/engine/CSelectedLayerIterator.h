#pragma once
// Walks the layers an edit applies to: the engine's target layers (the edit
// layer and every selected layer) of the page that was current when the
// iterator was made.
#include <vector>

#include "core/CIterator.h"

class CImageEditor;
class CLayer;
class CPage;

class CSelectedLayerIterator : public CIterator<CLayer> {
public:
    explicit CSelectedLayerIterator(const CImageEditor& engine);

    bool HasNext() const override;
    // None for an index that is not a layer of the page.
    CLayer* Next() override;
    void Reset() { m_position = 0; }
    int GetCount() const { return int(m_targets.size()); }

private:
    const std::vector<unsigned>& m_targets;
    int m_position = 0;
    CPage* m_page;
};
