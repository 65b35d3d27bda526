#pragma once
// The snapshot records' view over a view's raster engine: commands pass one
// to CImageSelectionCompData, CLayerCompData and CCompDataPtrList.
#include "core/ISnapshotView.h"
#include "engine/CImageEditor.h"

class CEngineSnapshotView final : public ISnapshotView {
public:
    explicit CEngineSnapshotView(CImageEditor& engine) : m_engine(engine) {}

    CRuvo2Data& GetSnapshotData() override { return m_engine.GetData(); }
    void ClearSelectionSlack(CImageSelection& selection, const CLayer& layer, bool clearInside) override {
        m_engine.ClearSelectionSlack(selection, layer, clearInside);
    }
    void FillRectWithBackColor(uint8_t* buffer, int width, int x, int y, int w, int h) override {
        m_engine.FillRectWithBackColor(buffer, width, x, y, w, h);
    }
    void ResizeSelection(CLayer& layer, const CRect& rect) override { m_engine.ResizeSelection(layer, rect, false); }

private:
    CImageEditor& m_engine;
};
