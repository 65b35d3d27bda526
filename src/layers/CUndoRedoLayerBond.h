#pragma once
// Merges layers of the edit page into one: composed from the bottom up with
// the background colour letting the lower pixels through, kept in the
// uppermost or the lowest merged layer ("BondBasisLayerIsUp"); the others
// are removed. Kinds: 0 the edit layer and the one below, 1 the shown
// layers, 2 every layer, 3 the target layers.
#include <memory>
#include <vector>

#include "core/CLayer.h"
#include "core/CLayerCompData.h"
#include "layers/CUndoRedoLayer.h"

class CCompData;
class CImageEditor;
class CPage;

// The layers at indices (ascending, top first) composed from the bottom up:
// the lowest whole, each upper one over it where its pixel is not the key
// (in chip mode: not a first chip entry). None when the buffer cannot be had.
CPixelBuffer ComposeLayers(CImageEditor& engine, const CPage& page, const std::vector<unsigned>& indices,
                           uint32_t backColor);

class CUndoRedoLayerBond : public CUndoRedoLayer {
public:
    CUndoRedoLayerBond(int kind, bool intoUpper, IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerBond() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override { Merge(); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

private:
    bool CheckKind() const;
    void MergedIndices(std::vector<unsigned>& indices) const;
    bool Merge();

    int m_kind;
    bool m_intoUpper;
    uint32_t m_backColor;
    std::vector<unsigned> m_removed;
    std::vector<unsigned> m_ungrouped;
    CLayerCompDataPtrList m_removedLayers;
    std::unique_ptr<CCompData> m_targetPixels;
    int m_oldEdit = -1;
    bool m_targetSelected = false;
    int64_t m_size = 0;
};
