#include "undo/CUndoRedoImageTip.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"
#include "undo/IUndoRedoView.h"

CUndoRedoImageTipEnable::CUndoRedoImageTipEnable(bool enable, IUndoRedoView* view)
    : CUndoRedoImageTip(view), m_enable(enable) {}

bool CUndoRedoImageTipEnable::Execute() {
    if (GetData().IsChipMode() == m_enable) {
        LastError().clear();
        return false;
    }
    Redo();
    return true;
}

void CUndoRedoImageTipEnable::Redo() {
    CRuvo2Data& data = GetData();
    data.SetChipMode(m_enable);
    if (m_enable) {
        for (int i = 0; i < data.GetPageCount(); ++i)
            data.GetPage(i)->BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
    } else {
        m_maps = std::make_unique<CImageTipCompDataPtrList>();
        for (int i = 0; i < data.GetPageCount(); ++i) {
            CPage& page = *data.GetPage(i);
            m_maps->AddTail(std::make_unique<CImageTipCompData>())->Store(page);
            page.FreeChipMap();
        }
    }
    Refresh();
}

void CUndoRedoImageTipEnable::Undo() {
    CRuvo2Data& data = GetData();
    data.SetChipMode(!m_enable);
    if (m_enable) {
        for (int i = 0; i < data.GetPageCount(); ++i) data.GetPage(i)->FreeChipMap();
    } else if (m_maps) {
        for (int i = 0; i < data.GetPageCount(); ++i) {
            CPage& page = *data.GetPage(i);
            std::unique_ptr<CImageTipCompData> map = m_maps->RemoveHead();
            page.FreeChipMap();
            // A page added since has no stored map: it starts unassigned.
            if (!map || !map->Restore(page)) page.BuildChipMap(data.GetChipWidth(), data.GetChipHeight());
        }
        m_maps.reset();
    }
    Refresh();
}

void CUndoRedoImageTipEnable::Refresh() {
    CImageEditor* engine = GetImageEditor();
    if (m_refresh && engine) {
        engine->RebuildLayerComposites();
        engine->RedrawImage();
    }
    if (engine) engine->GetView()->UpdateDocumentTitle();
}

int64_t CUndoRedoImageTipEnable::GetSize(bool recompute) {
    if (recompute) m_size = 40 + (m_maps ? int64_t(m_maps->GetMemorySize()) : 0);
    return m_size;
}
