// The part list's source cells: the image, page, layer and palette pickers.
#include <QAbstractItemView>
#include <QComboBox>

#include "capture/CCaptureCommand.h"
#include "capture/CCapturePart.h"
#include "capture/CaptureCellEdits.h"
#include "capture/ui/CCaptureListWnds.h"
#include "controls/CChildComboDlg.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CViewComboBox.h"

namespace {

using PC = CapturePartColumn;

// Null when the part has no open view. The pickers for page and palette then have nothing to list
// and do not open.
const CRuvo2Data* DataOf(const CCapturePart& part) {
    return part.m_view ? &part.m_view->GetDocument().GetData() : nullptr;
}

}  // namespace

// Both halves of OnComboCell rely on this test: a column named here is opened by OpenSourceCombo
// and read back by ChosenSource. A new source column needs a case in both, since their default
// branch treats it as the palette.
bool CCaptureCustomListWnd::IsSourceColumn(int column) const {
    return m_kind == CaptureListKind::part && (column == int(PC::sourceView) || column == int(PC::sourcePage) ||
                                               column == int(PC::sourceLayer) || column == int(PC::palette));
}

// Builds the picker for one column, fills it and selects the part's present source. False means no
// picker was made, and the caller then shows nothing.
bool CCaptureCustomListWnd::OpenSourceCombo(CCapturePart& part, int column) {
    const CRuvo2Data* data = DataOf(part);
    QComboBox* box = nullptr;
    int width = 180;
    switch (PC(column)) {
    case PC::sourceView: {
        CRuvo2ViewManager* views = GetViewManager();
        if (!views || views->GetViewCount() == 0) return false;
        auto* chooser = new CViewComboBox;
        chooser->SyncItemCount();
        chooser->SelectView(part.m_view);
        box = CreateCellCombo(chooser)->GetComboBox();
        break;
    }
    case PC::sourcePage: {
        if (!data) return false;
        auto* pages = new CPageComboBox;
        pages->Bind(part.m_view);
        pages->RefreshItems();
        box = CreateCellCombo(pages)->GetComboBox();
        // The row is set after RefreshItems has filled the box, since an index has no effect on a
        // box without that row. Rows must stand in page order, because ChosenSource reads the row
        // back as a page position.
        box->setCurrentIndex(data->GetPages().IndexOf(part.GetSourcePage()));
        break;
    }
    case PC::sourceLayer: {
        CPage* page = part.GetSourcePage();
        // Layers belong to a page, so a part whose source page cannot be found has no layers to
        // offer.
        if (!page) return false;
        auto* layers = new CLayerComboBox;
        layers->Bind(part.m_view, page);
        layers->RefreshItems();
        box = CreateCellCombo(layers)->GetComboBox();
        box->setCurrentIndex(page->GetLayers().IndexOf(part.GetSourceLayer(page)));
        break;
    }
    default: {
        if (!data) return false;
        auto* palettes = new CPaletteComboBox;
        palettes->SetWithUnspecified(true);
        palettes->SetData(data);
        box = CreateCellCombo(palettes)->GetComboBox();
        const CRuvo2Palette* palette = part.GetSourcePalette(true);
        // Row 0 is the unspecified entry, which shifts the palettes by one: the palette at
        // position 2 is row 3. A link number of -1 selects row 0, and a link that finds no palette
        // selects no row, so the two cases stay apart.
        box->setCurrentIndex(part.m_paletteLink.GetNumber() == -1 ? 0
                             : palette                            ? data->GetPalettes().IndexOf(palette) + 1
                                                                  : -1);
        width = 130;
        break;
    }
    }
    // The widths are meant for 96 dpi and scale with the screen: 180 becomes 270 at 144 dpi. Only
    // the drop-down gets this minimum, not the cell.
    box->view()->setMinimumWidth(width * logicalDpiX() / 96);
    return true;
}

// Turns the picked row into an edit command without changing the part. Null stands for no pick or
// for a row that no longer fits the document, and Run accepts null.
std::unique_ptr<CCaptureCommand> CCaptureCustomListWnd::ChosenSource(const CCapturePart& part, int index,
                                                                     int column) const {
    QComboBox* box = PopupCombo() ? PopupCombo()->GetComboBox() : nullptr;
    const int chosen = box ? box->currentIndex() : -1;
    if (chosen < 0) return nullptr;
    const CRuvo2Data* data = DataOf(part);
    switch (PC(column)) {
    case PC::sourceView: {
        // The cast holds only because OpenSourceCombo puts a CViewComboBox into this column. The
        // view itself is taken, not the row number.
        CRuvo2View* view = static_cast<CViewComboBox*>(box)->GetSelectedView();
        return view ? MakePartSourceViewEdit(part, index, view) : nullptr;
    }
    case PC::sourcePage:
        if (!data || chosen >= data->GetPageCount()) return nullptr;
        // The row is a position, but the link takes the page's own number. Layers and palettes are
        // converted in the same way.
        return MakePartLinkEdit(part, index, column, data->GetPage(chosen)->GetNumber());
    case PC::sourceLayer: {
        const CPage* page = part.GetSourcePage();
        if (!page || chosen >= page->GetLayerCount()) return nullptr;
        return MakePartLinkEdit(part, index, column, page->GetLayer(chosen)->GetNumber());
    }
    default:
        // The comparison is > and not >= because of the extra first row: 4 palettes give rows 0 to
        // 4, and row 4 is palette 3. Row 0 writes the link number -1.
        if (!data || chosen > data->GetPaletteCount()) return nullptr;
        return MakePartLinkEdit(part, index, column, chosen == 0 ? -1 : data->GetPalette(chosen - 1)->GetNumber());
    }
}
