#pragma once
// A page held out of its document for undo (page paste and removal): the
// page object, its layers compressed one by one in order, its chip map and
// the index of its edit layer. Restore gives back the page as it was.
#include <cstddef>
#include <memory>

#include "core/CAutoDeletePtrList.h"
#include "core/CImageTipCompData.h"
#include "core/CLayerCompData.h"

class CImageEditor;
class CPage;

class CPageCompData {
public:
    CPageCompData();
    virtual ~CPageCompData();
    CPageCompData(const CPageCompData&) = delete;
    CPageCompData& operator=(const CPageCompData&) = delete;

    // Takes over a page already taken out of its document and empties it
    // into the snapshot; with an engine the selections' slack is cleared.
    void Capture(std::unique_ptr<CPage> page, CImageEditor* engine);
    // The page back with its layers, edit layer and chip map; with an engine
    // and without skipComposite its composite is rebuilt. None when nothing
    // is held.
    std::unique_ptr<CPage> Restore(CImageEditor* engine, bool skipComposite);

    bool IsHolding() const { return m_page != nullptr; }
    size_t GetSize() const;

private:
    std::unique_ptr<CPage> m_page;
    CLayerCompDataPtrList m_layers;
    std::unique_ptr<CImageTipCompData> m_chips;
    int m_current = -1;
};

class CPageCompDataPtrList : public CAutoDeletePtrList<CPageCompData> {
public:
    size_t GetSize() const;
};
