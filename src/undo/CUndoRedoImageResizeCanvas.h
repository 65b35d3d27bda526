#pragma once
// Gives pages a new width and height, keeping the old image at one of nine
// anchor positions and filling new cells with the background colour. The
// pages are one page by index, or (-1) every selected page and the edit
// page. What leaves a page is kept compressed while the resize is applied,
// with each page's chip map; a page's chip map is rebuilt unassigned.
// A resize that changes no page is not recorded.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/CCompData.h"
#include "core/CImageTipCompData.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImage.h"

// Asks for the new size and anchor (the canvas size dialog) given the sizes
// of the target pages; none: cancelled.
struct CanvasSizeRequest {
    CSize size;
    int anchor = 0;
};
class ICanvasSizeAsker {
public:
    virtual ~ICanvasSizeAsker() = default;
    virtual std::optional<CanvasSizeRequest> AskCanvasSize(const std::vector<CSize>& pages) = 0;
};
// The asker of commands given none (the application's dialog); returns the
// previous one.
ICanvasSizeAsker* SetCanvasSizeAsker(ICanvasSizeAsker* asker);
ICanvasSizeAsker* GetCanvasSizeAsker();

class CUndoRedoImageResizeCanvas : public CUndoRedoImage {
public:
    // anchor % 3: 0 left, 1 centre, 2 right; anchor / 3: 0 top, 1 middle,
    // 2 bottom. A size of 0 x 0 asks through the asker (none: refused
    // silently). limits: "WidthLimit" and "HeightLimit".
    CUndoRedoImageResizeCanvas(int page, CSize size, int anchor = 0, CSize limits = {8000, 8000},
                               IUndoRedoView* view = nullptr);

    // The refresh of the page panel and the engine after apply and undo;
    // off inside a page property command that refreshes itself.
    void SetRefresh(bool refresh) { m_refresh = refresh; }
    void SetAsker(ICanvasSizeAsker* asker) { m_asker = asker; }

    bool Execute() override;
    void Undo() override;
    void Redo() override { Apply(); }
    std::string GetName() const override { return "キャンバスの大きさを変更"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override { return {ChangeScope::all, ChangeScope::all, false, {}}; }

    // The kept part in the new canvas (destination) and in the old image.
    struct Rects {
        CRect destination;
        CRect source;
    };
    static Rects ComputeRects(CSize newSize, CSize oldSize, int anchor);
    bool IsTargetPage(int index) const;
    bool Apply();

    CSize GetNewSize() const { return m_size; }

private:
    struct CPageSave {
        std::vector<CCompData> layers;
        std::unique_ptr<CImageTipCompData> chips;
        CSize oldSize;
    };
    void Refresh();

    int m_page;
    CSize m_size;
    int m_anchor;
    CSize m_limits;
    bool m_refresh = true;
    ICanvasSizeAsker* m_asker = nullptr;
    uint32_t m_backColor = 0;
    std::vector<CPageSave> m_saves;
    int64_t m_size64 = 0;
};
