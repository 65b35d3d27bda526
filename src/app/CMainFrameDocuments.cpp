// The commands on sets of documents: work groups, the group of the last
// run, save all, close all and the manual.
#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/CBugReportDlg.h"
#include "app/CChildFrame.h"
#include "app/CCloseAllDlg.h"
#include "app/CDocTemplate.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/DocumentSetFunctions.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CFloatingWnd.h"
#include "core/BufferFunctions.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CClipboard.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/NumericFunctions.h"
#include "core/PathFunctions.h"
#include "engine/CDib.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/ZoomScrollBars.h"
#include "files/CFileGroup.h"
#include "files/CSerializerFileGroup.h"
#include "files/CSerializerImageGif.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CGroupOpenFileDlg.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Host.h"
#include "platform/StandardClipboardFormats.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/ClipboardImage.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CPositionDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// The recent work group entries fill the ids 33622 to 33641, twenty in all. An id less the first
// one is the index into the group history, so 33624 opens entry 2.
enum : int {
    ID_FILE_SAVE_ALL = 33555,
    ID_FILE_OPEN_GROUP = 33556,
    ID_FILE_SAVE_GROUP = 33554,
    ID_GROUP_MRU_FIRST = 33622,
    ID_GROUP_MRU_LAST = 33641,
    ID_FILE_CLOSE_ALL = 32872,
    // The tool-bar command table's other "全て閉じる" button.
    ID_FILE_CLOSE_ALL_BUTTON = 32855,
    ID_FILE_CLOSE_OTHERS = 33892,
    ID_TWAIN_SELECT = 33574,
    ID_TWAIN_ACQUIRE = 33575,
    ID_HELP_MANUAL = 32940,
    ID_PASTE_NEW_WINDOW = 33218,
    ID_IMPORT_OPTIMIZED_GIF = 34115,
    ID_HELP_BUG_REPORT = 33665,
    ID_FILE_SAVE_ALL_CAPTURE = 34013,
    ID_FILE_CLOSE_ALL_CAPTURE = 34014,
};

// The modified capture and capture-group documents, saved without a question
// (an untitled one asks for its name); false at the first failure or cancel.
bool SaveCaptureDocuments(CCaptureFrameDlg* captureFrame) {
    // The frame's lists are brought up to date before the result is tested, so they also show the
    // documents saved before a failure or a cancel.
    if (captureFrame) {
        const bool saved = captureFrame->GetDocuments().SaveAllDocuments(false);
        captureFrame->ShowCommandListChange();
        if (!saved) return false;
    }
    // The capture-group documents are reached only when the capture documents were all saved. A
    // window that does not exist has nothing to save and counts as success.
    CCaptureGroupFrameDlg* groupFrame = CCaptureGroupFrameDlg::GetInstance();
    return !groupFrame || groupFrame->GetDocuments().SaveAllDocuments(false);
}

// Either window may be absent, and its set is then skipped. The work group dialog calls this even
// after a cancelled close of the image windows, so it must not rely on those being gone.
void CloseCaptureDocuments(CCaptureFrameDlg* captureFrame) {
    if (captureFrame) {
        captureFrame->GetDocuments().CloseAllDocuments();
        captureFrame->RefreshAll();
    }
    if (CCaptureGroupFrameDlg* groupFrame = CCaptureGroupFrameDlg::GetInstance())
        groupFrame->GetDocuments().CloseAllDocuments();
}

// Width and height in pixels of the square box a work group's thumbnail is fitted into.
constexpr int kThumbnailBox = 90;

// Null for a null frame and for a frame that hosts another kind of window, so a caller can pass on
// what it found without a test of its own.
CRuvo2View* ViewOfFrame(CChildFrame* frame) {
    auto* window = frame ? dynamic_cast<CRuvo2ViewWnd*>(frame->GetView()) : nullptr;
    return window ? &window->GetView() : nullptr;
}

// Gathers what ApplyGroupEntry later puts back, so a field added here needs its counterpart there.
// The window placement is not filled in here: SaveWorkGroup adds it, since it belongs to the frame
// and not to the view. Without an image editor the zoom, scroll, grid and onion skin fields keep
// their initial values.
void FillGroupEntry(CRuvo2View& view, bool active, CPositionDlg* navigator, CFileGroupData& entry) {
    CRuvo2Data& data = view.GetData();
    entry.m_active = active ? 1 : 0;
    entry.m_path = view.GetDocument().GetPathName();
    if (const CImageEditor* engine = view.GetImageEditor()) {
        entry.m_zoom = engine->GetZoom();
        entry.m_scroll[0] = engine->GetHScroll().position;
        entry.m_scroll[1] = engine->GetVScroll().position;
    }
    entry.m_savedZoom = view.GetSavedZoom();
    entry.m_savedScroll[0] = view.GetSavedScroll().x;
    entry.m_savedScroll[1] = view.GetSavedScroll().y;
    if (navigator) navigator->SaveWorkGroupState(&view, entry.m_navigator);
    if (const CImageEditor* engine = view.GetImageEditor()) {
        entry.m_grid = engine->GetGridDisplay() ? 1 : 0;
        entry.m_display2 = engine->GetPaleOtherLayers() ? 1 : 0;
        if (const COnionskin* onion = engine->GetOnionskin()) {
            entry.m_onionSkin = onion->IsOn() ? 1 : 0;
            entry.m_onionMode = onion->GetMode();
            entry.m_onionPath = onion->GetImagePath();
            entry.m_onionWrap = onion->GetLoop() ? 1 : 0;
            entry.m_onionSkipUnused = onion->GetSkipUnused() ? 1 : 0;
        }
    }
    // Indices and list positions are cut to 16 bits. A negative value, such as -1 for no current
    // page, is raised to 0 first, as the cast alone would turn it into 65535.
    entry.m_currentPage = uint16_t(std::max(0, data.GetCurrentPageIndex()));
    entry.m_pageScroll = uint16_t(std::max(0, data.GetPageListScroll().position));
    // One record for each page, in page order. The records carry no page id, so reading them back
    // matches them to pages by position alone.
    entry.m_pages.clear();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        CFileGroupPage page;
        page.m_editLayer = uint16_t(std::max(0, data.GetPage(i)->GetLayers().GetCurrentIndex()));
        page.m_layerScroll = uint16_t(std::max(0, data.GetPage(i)->GetLayerListScroll().position));
        entry.m_pages.push_back(page);
    }
    entry.m_currentPalette = uint16_t(std::max(0, data.GetCurrentPaletteIndex()));
    entry.m_paletteScroll = uint16_t(std::max(0, data.GetPaletteListScroll().position));
    entry.m_drawColor = data.GetDrawColor();
    entry.m_backColor = data.GetBackColor();
    // Copied whole and unchecked; ApplyPlayerState tests the zooms when the entry is read back.
    entry.m_player = view.GetFrameSourceViewState();
}

// Indices past what the document has take its last page, layer or palette.
int ClampedIndex(int stored, int count) { return std::clamp(stored, 0, std::max(0, count - 1)); }

// The lists show the stored positions; a list clamps a position past its
// rows when it lays them out.
void ApplyListPositions(CRuvo2Data& data, const CFileGroupData& entry) {
    // The getters return references, so these assignments change the document's own scroll state.
    data.GetPageListScroll().position = entry.m_pageScroll;
    data.GetPaletteListScroll().position = entry.m_paletteScroll;
    // The image file may have gained or lost pages since the group was saved, so the loop ends at
    // the shorter count. With three records and five pages, the last two pages keep the positions
    // they have.
    for (size_t i = 0; i < entry.m_pages.size() && int(i) < data.GetPageCount(); ++i)
        data.GetPage(int(i))->GetLayerListScroll().position = entry.m_pages[i].m_layerScroll;
}

// The clamp must follow both assignments: the stored colours may hold indices that the document's
// palette does not have. ApplyGroupEntry calls this after it has chosen the current palette.
void ApplyColors(CRuvo2Data& data, const CFileGroupData& entry) {
    data.GetDrawColor() = entry.m_drawColor;
    data.GetBackColor() = entry.m_backColor;
    data.ClampColorIndices();
}

// A zoom from the file that is no level of the zoom table falls back.
void ApplyPlayerState(CRuvo2View& view, const FrameSourceViewState& stored) {
    // Works on the view's own state through a reference. From the scroll bars only the positions
    // are taken, so ranges and page sizes stay those of the running view.
    FrameSourceViewState& state = view.GetFrameSourceViewState();
    state.zoom = FindZoomLevelIndex(stored.zoom) >= 0 ? stored.zoom : int(FrameSourceInitialZoom());
    // The saved zoom falls back to 1, whereas the zoom in use falls back to the player's initial
    // zoom.
    state.savedZoom = FindZoomLevelIndex(stored.savedZoom) >= 0 ? stored.savedZoom : 1;
    state.savedPosition = stored.savedPosition;
    state.hScroll.position = stored.hScroll.position;
    state.vScroll.position = stored.vScroll.position;
}

// The entry's page, palette and zoom on the newly opened view.
void ApplyGroupEntry(CRuvo2View& view, const CFileGroupData& entry, CPositionDlg* navigator) {
    // The order matters: layers and page come first because the palette choice may depend on the
    // current page, then lists and colours. The image editor is made anew on the finished data,
    // and its zoom and display settings are put on that new editor.
    CRuvo2Data& data = view.GetData();
    for (size_t i = 0; i < entry.m_pages.size() && int(i) < data.GetPageCount(); ++i) {
        CBaseDataPtrArray& layers = data.GetPage(int(i))->GetLayers();
        // A stored layer 7 on a page with three layers becomes 2, the last one. An empty list is
        // left out because the clamp would give 0, which is no valid index there.
        if (layers.GetSize() > 0) layers.SetCurrentIndex(ClampedIndex(entry.m_pages[i].m_editLayer, layers.GetSize()));
    }
    if (data.GetPageCount() > 0)
        data.GetPages().SetCurrentIndex(ClampedIndex(entry.m_currentPage, data.GetPageCount()));
    if (data.GetPaletteCount() > 0) {
        // With a palette per page the edit page's own palette is the current one.
        const bool pagesOwn = data.GetPerPagePalettes() && data.GetPageCount() > 0;
        // This reads the current page index, so it must run after the page was set above. In the
        // other case the stored palette index counts, limited to the palettes the document has.
        data.GetPalettes().SetCurrentIndex(pagesOwn ? data.GetPagePaletteIndex(data.GetCurrentPageIndex())
                                                    : ClampedIndex(entry.m_currentPalette, data.GetPaletteCount()));
    }
    ApplyListPositions(data, entry);
    ApplyColors(data, entry);
    // The editor pointer is fetched after this call, as one taken earlier would refer to the
    // replaced editor. Settings made before it would be lost with the old editor.
    view.RecreateImageEditor();
    if (CImageEditor* engine = view.GetImageEditor()) {
        // A stored zoom that is no level of the table (0 included) opens at 1:1.
        engine->SetZoom(FindZoomLevelIndex(entry.m_zoom) >= 0 ? entry.m_zoom : 1, nullptr, false, true, true, false);
        engine->SetGridDisplay(entry.m_grid != 0);
        engine->SetPaleOtherLayers(entry.m_display2 != 0);
        if (COnionskin* onion = engine->GetOnionskin())
            onion->RestoreState(entry.m_onionSkin != 0, entry.m_onionMode, entry.m_onionPath, entry.m_onionWrap != 0,
                                entry.m_onionSkipUnused != 0);
        // One redraw after the zoom, grid, layer and onion skin settings, so the picture shows all
        // of them together.
        engine->RedrawImage();
    }
    // The 1:1 toggle goes back to this zoom: one that is no level means none was saved.
    view.SetSavedZoom(FindZoomLevelIndex(entry.m_savedZoom) >= 0 ? entry.m_savedZoom : 1,
                      CPoint(entry.m_savedScroll[0], entry.m_savedScroll[1]));
    if (navigator) navigator->LoadWorkGroupState(&view, entry.m_navigator);
    ApplyPlayerState(view, entry.m_player);
    view.GetDocument().UpdateDocumentTitle();
}

}  // namespace

// Shrinks a picture of the window into a 24-bit bitmap owned by the caller. Null comes back for an
// empty picture, for a fitted rectangle without area and when the bitmap cannot be created;
// SaveWorkGroup hands the result on as it is.
std::unique_ptr<CDibSection> MakeWorkGroupThumbnail(const QImage& window) {
    if (window.isNull() || window.width() < 1 || window.height() < 1) return nullptr;
    RECT fitted{};
    FitSizeInRect(&fitted, RECT{0, 0, kThumbnailBox, kThumbnailBox}, SIZE{window.width(), window.height()}, false);
    const int width = fitted.right - fitted.left, height = fitted.bottom - fitted.top;
    // Tested before the buffer is sized, so the resampling below always has at least one pixel in
    // each direction.
    if (width < 1 || height < 1) return nullptr;
    // White under whatever the window leaves transparent.
    QImage flat(window.size(), QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, window);
    }
    // This format stores blue, green, red, the byte order of a 24-bit bitmap, so no channels need
    // swapping later.
    const QImage source = flat.convertToFormat(QImage::Format_BGR888);
    // The result is packed without padding, three bytes a pixel: 90 pixels take 270 bytes a row.
    // The source rows are padded to four bytes, 304 instead of 303 for 101 pixels, so the source's
    // own line length is passed separately.
    std::vector<uint8_t> shrunk(size_t(width) * size_t(height) * 3);
    ResampleAreaAverage24(shrunk.data(), width, height, width * 3, source.constBits(), source.width(), source.height(),
                          int(source.bytesPerLine()));
    auto thumbnail = std::make_unique<CDibSection>();
    if (!thumbnail->CreateEx(width, height, 24)) return nullptr;
    // Copied row by row because bitmap rows are padded to a multiple of four bytes: the 270 bytes
    // of a 90 pixel row sit in 272, so one block copy would shift each following row.
    for (int y = 0; y < height; ++y)
        std::copy_n(shrunk.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3, thumbnail->GetRow(y));
    return thumbnail;
}

// Builds a document's data from a clipboard picture. If layer blocks are given, they supply the
// pixels and the bitmap supplies only size, depth and colour table; otherwise the bitmap becomes
// the single layer. An 8-bit bitmap stays indexed, and every other depth becomes 24-bit. Null
// means an empty size, a failed creation or a block of the wrong size.
std::unique_ptr<CRuvo2Data> MakeDataFromClipboardImage(const CDibSection& bitmap,
                                                       const std::vector<std::vector<uint8_t>>& layers,
                                                       uint32_t drawColor, uint32_t backColor) {
    const int width = bitmap.GetWidth(), height = bitmap.GetHeight();
    const bool indexed = bitmap.GetBits() == 8;
    // Bytes of one pixel row without padding. A row of five pixels takes 5 bytes when indexed and
    // 15 at 24 bits, while the bitmap's own rows may be longer.
    const size_t rowBytes = size_t(width) * (indexed ? 1 : 3);
    auto data = std::make_unique<CRuvo2Data>();
    if (width < 1 || height < 1 || !data->Create(width, height, indexed ? 8 : 24, indexed ? 256 : 0, 0, true))
        return nullptr;
    data->GetDrawColor().SetColor(indexed ? 8 : 24, drawColor);
    data->GetBackColor().SetColor(indexed ? 8 : 24, backColor);
    if (indexed) {
        RGBQUAD table[256] = {};
        // The copy stops at the smaller of the entries read and the palette's colours. A bitmap
        // with a short table leaves the remaining colours as they were created.
        const int count = bitmap.GetColorTable(0, 256, table);
        for (int i = 0; i < count && i < data->GetPalette(0)->GetColorCount(); ++i) {
            uint8_t* bgr = data->GetPalette(0)->GetColor(i);
            bgr[0] = table[i].rgbBlue;
            bgr[1] = table[i].rgbGreen;
            bgr[2] = table[i].rgbRed;
        }
    } else {
        data->SetLoadDefaultPalette(true);
    }
    CPage* page = data->GetCurrentPage();
    if (!layers.empty()) {
        for (size_t i = 0; i < layers.size(); ++i) {
            // The size is tested before the copy, which would otherwise write past the layer's
            // pixels. A 4 by 2 image at 24 bits needs exactly 24 bytes. On a mismatch the
            // half-built data is released with its pointer.
            if (layers[i].size() != rowBytes * size_t(height)) return nullptr;
            // The blocks come top layer first: each further one goes below the last.
            if (i > 0 && !page->AddLayer(int(i))) return nullptr;
            // The first block goes into the layer that already exists after creation, so one layer
            // fewer than the number of blocks is added.
            CLayer* layer = page->GetLayer(int(i));
            std::copy(layers[i].begin(), layers[i].end(), layer->GetPixels());
        }
        return data;
    }
    uint8_t* pixels = page->GetLayer(0)->GetPixels();
    // The bitmap keeps its rows bottom-up, so the next row down lies at a lower address. Starting
    // at row 0 with a negative step reads the picture from top to bottom, as the row loops below
    // do.
    const ptrdiff_t bottomUp = -ptrdiff_t(bitmap.GetStride());
    switch (bitmap.GetBits()) {
    case 15: CDib::Convert555RowsTo24Bit(pixels, ptrdiff_t(rowBytes), width, height, bitmap.GetRow(0), bottomUp); break;
    case 16: CDib::Convert565RowsTo24Bit(pixels, ptrdiff_t(rowBytes), width, height, bitmap.GetRow(0), bottomUp); break;
    case 8:
    case 24:
        // Only the pixel bytes of each row are taken, so the bitmap's row padding does not reach
        // the layer, whose rows follow each other directly.
        for (int y = 0; y < height; ++y) std::copy_n(bitmap.GetRow(y), rowBytes, pixels + size_t(y) * rowBytes);
        break;
    default: {
        // Other depths, 32 bits for example, go through a temporary 24-bit bitmap first, after
        // which the same row copy fits.
        CDibSection wide;
        if (!wide.CreateEx(width, height, 24)) return nullptr;
        wide.CopyFrom(bitmap);
        for (int y = 0; y < height; ++y) std::copy_n(wide.GetRow(y), rowBytes, pixels + size_t(y) * rowBytes);
    }
    }
    return data;
}

namespace {

// The show states as Windows numbers them in a window placement record.
enum : uint32_t { kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3 };
// Stored rectangles come from a file: beyond this they are no place on any screen.
constexpr int32_t kPlacementLimit = 32767;

// Writes the lowest byte first whatever the machine's byte order: 300 becomes 44, 1, 0, 0. The
// unsigned detour gives negative coordinates a defined bit pattern, so -1 becomes four bytes of
// 255.
void PutInt(uint8_t* at, int32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(uint32_t(value) >> (8 * i));
}

int32_t GetInt(const uint8_t* at) {
    uint32_t value = 0;
    // Each byte is widened to unsigned before the shift. As a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    for (int i = 0; i < 4; ++i) value |= uint32_t(at[i]) << (8 * i);
    return int32_t(value);
}

}  // namespace

// Writes the layout of the Windows window placement record: its size at offset 0, the show state
// at 8 and the normal rectangle from 28. The buffer must hold the full placement size; the bytes
// not set here are zero.
void StoreWindowPlacement(const CChildFrame& window, uint8_t* placement) {
    std::memset(placement, 0, CFileGroupData::kPlacementSize);
    PutInt(placement, int32_t(CFileGroupData::kPlacementSize));
    PutInt(placement + 8, window.isMaximized() ? kShowMaximized : window.isMinimized() ? kShowMinimized : kShowNormal);
    // The normal geometry is stored even for a maximised or minimised window, so restoring that
    // window later brings back its former place.
    const QRect r = window.GetNormalGeometry();
    PutInt(placement + 28, r.left());
    PutInt(placement + 32, r.top());
    // The right and bottom edges are exclusive, as in a Windows rectangle. A window at 10 with a
    // width of 200 stores 210, where Qt's own right edge would be 209.
    PutInt(placement + 36, r.left() + r.width());
    PutInt(placement + 40, r.top() + r.height());
}

// All tests come before the first change, so a false result leaves the window as it was. A wrong
// record size, an empty or reversed rectangle and coordinates out of range are refused; a block of
// zeros therefore fails.
bool ApplyWindowPlacement(QMdiSubWindow& window, const uint8_t* placement) {
    const int32_t left = GetInt(placement + 28), top = GetInt(placement + 32);
    const int32_t right = GetInt(placement + 36), bottom = GetInt(placement + 40);
    const auto inRange = [](int32_t v) { return v >= -kPlacementLimit && v <= kPlacementLimit; };
    if (GetInt(placement) != int32_t(CFileGroupData::kPlacementSize) || right <= left || bottom <= top ||
        !inRange(left) || !inRange(top) || !inRange(right) || !inRange(bottom))
        return false;
    const uint32_t show = uint32_t(GetInt(placement + 8));
    // The window is made normal first so that the rectangle becomes its normal place. The stored
    // state is applied after that, and restoring the window then returns to this rectangle.
    if (window.isMaximized() || window.isMinimized()) window.showNormal();
    // Qt's corner points are inclusive, so the stored edges lose one: 10 to 210 gives 10 to 209,
    // which is again 200 wide.
    window.setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    // Any show value other than maximised or minimised leaves the window normal.
    if (show == kShowMaximized)
        window.showMaximized();
    else if (show == kShowMinimized)
        window.showMinimized();
    return true;
}

// The clipboard is shared with other programs, so it is closed before a message waits for the user
// and before the new document opens.
void CMainFrame::PasteIntoNewWindow() {
    CClipboard clipboard;
    if (!clipboard.Open()) {
        AfxMessageBox("クリップボードのオープンに失敗しました。", MB_OK | MB_ICONERROR);
        return;
    }
    CDibSection bitmap;
    std::string error;
    // The canvas limits go along with the request, and a failure is reported with the text the
    // reader returned.
    if (!ReadClipboardDibSection(clipboard, bitmap, error, CSize(GetCanvasLimits().width, GetCanvasLimits().height))) {
        clipboard.Close();
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<std::vector<uint8_t>> layers;
    uint32_t drawColor = 0, backColor = 0;
    // Blocks that do not match the bitmap's size and depth are dropped; the bitmap serves.
    if (!ReadClipboardLayerImages(clipboard, CSize(bitmap.GetWidth(), bitmap.GetHeight()), layers, &drawColor,
                                  &backColor, error) ||
        !std::all_of(layers.begin(), layers.end(), [&](const std::vector<uint8_t>& image) {
            // Bitmaps of 15, 16 or 32 bits count three bytes a pixel here because the new document
            // will be 24-bit. At 100 by 50 a block must have 15000 bytes, or 5000 for an 8-bit
            // bitmap. With no blocks at all the test passes, and the empty list selects the
            // bitmap.
            return image.size() ==
                   size_t(bitmap.GetWidth()) * size_t(bitmap.GetHeight()) * (bitmap.GetBits() == 8 ? 1 : 3);
        })) {
        layers.clear();
        // Colours read along with rejected blocks are dropped too, so the new document does not
        // mix them with the plain bitmap.
        drawColor = backColor = 0;
    }
    clipboard.Close();
    if (std::unique_ptr<CRuvo2Data> data = MakeDataFromClipboardImage(bitmap, layers, drawColor, backColor))
        m_app.OpenDocumentFromData(*data, {});
}

void CMainFrame::ImportOptimizedGif() {
    const CIniFile ini("Dialog\\Image\\ImportAnimeGif.ini");
    CRuvo2FileDialog dialog(this);
    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerImageGif>());
    // The dialog gets the address of the list, so the list must live until the dialog has run.
    dialog.SetFormats(&formats);
    if (!RunFromStoredFolder(dialog, ini)) return;
    const std::filesystem::path path(dialog.GetPathName());
    CRuvo2Data data;
    BeginWaitCursor();
    const bool restored = RestoreOptimizedGif(data, path.string());
    // The wait cursor ends before the result is tested, so it is not left on while the message is
    // open.
    EndWaitCursor();
    if (!restored) {
        AfxMessageBox("インポートに失敗しました。", MB_OK | MB_ICONERROR);
        return;
    }
    // The new document's name marks it as restored and keeps the extension: walk.gif becomes
    // walk_復元.gif.
    m_app.OpenDocumentFromData(data, path.stem().string() + "_復元" + path.extension().string());
}

void CMainFrame::RegisterDocumentCommands() {
    // Shared enabling rule for the commands that need an open image view.
    const auto withView = [this](CCmdUI& ui) { ui.Enable(GetActiveView() != nullptr); };
    m_commands.Add(
        ID_FILE_SAVE_ALL, [this](int) { SaveAll(); }, withView);
    m_commands.Add(ID_FILE_OPEN_GROUP, [this](int) { OpenWorkGroupDialog(); });
    m_commands.Add(ID_FILE_SAVE_GROUP, [this](int) { SaveWorkGroupDialog(); });
    m_commands.AddRange(
        ID_GROUP_MRU_FIRST, ID_GROUP_MRU_LAST,
        [this](int id) {
            const int index = id - ID_GROUP_MRU_FIRST;
            // The id range is fixed while the history may be shorter, so an id past its end does
            // nothing.
            if (index < m_groupHistory.GetCount()) OpenWorkGroup(m_groupHistory.GetAt(index), true);
        },
        [this](CCmdUI& ui) {
            // An entry the history does not take care of is greyed.
            if (!m_groupHistory.UpdateCmdUI(ui, ID_GROUP_MRU_FIRST, "最近使った作業グループファイル", true))
                ui.Enable(false);
        });
    for (const int id : {ID_FILE_CLOSE_ALL, ID_FILE_CLOSE_ALL_BUTTON})
        m_commands.Add(
            id, [this](int) { CloseAllWindows(CCloseAllDlg::kModeAll); }, withView);
    m_commands.Add(
        ID_FILE_SAVE_ALL_CAPTURE,
        [this](int) {
            // The capture documents follow only after all images were saved, so a cancelled image
            // save ends the whole command.
            if (SaveAll()) SaveCaptureDocuments(m_captureFrame);
        },
        withView);
    // Registered without the view rule, because capture documents can be open while no image
    // window is.
    m_commands.Add(ID_FILE_CLOSE_ALL_CAPTURE, [this](int) { CloseAllWindows(CCloseAllDlg::kModeWithCapture); });
    // With fewer than two frames there is no other window to close.
    m_commands.Add(
        ID_FILE_CLOSE_OTHERS, [this](int) { CloseAllWindows(CCloseAllDlg::kModeOthers); },
        [this](CCmdUI& ui) { ui.Enable(m_template.GetFrameCount() >= 2); });
    // No scanner support on this platform.
    for (int id : {ID_TWAIN_SELECT, ID_TWAIN_ACQUIRE})
        m_commands.Add(
            id, [](int) {}, [](CCmdUI& ui) { ui.Enable(false); });
    // The update only asks whether the format is present and does not open the clipboard. Whether
    // the picture can be read shows when the command runs.
    m_commands.Add(
        ID_PASTE_NEW_WINDOW, [this](int) { PasteIntoNewWindow(); },
        [](CCmdUI& ui) {
            CClipboard clipboard;
            ui.Enable(clipboard.IsFormatAvailable(ClipboardFormatDib()));
        });
    m_commands.Add(ID_IMPORT_OPTIMIZED_GIF, [this](int) { ImportOptimizedGif(); });
    m_commands.Add(ID_HELP_MANUAL, [](int) { OpenWithShell(GetExeFolder() + "Ruvo2.chm"); });
    m_commands.Add(ID_HELP_BUG_REPORT, [this](int) { CBugReportDlg(this).exec(); });
}

// False for a missing path or a folder, and otherwise whether the desktop accepted the request.
// The path is made absolute because a file URL cannot depend on the current folder.
bool OpenWithShell(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    // Only a plain file goes to the desktop, as a document to show; nothing is run.
    if (!file.isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

std::string CMainFrame::RestoreGroupPath() const { return CIniFile::GetSettingsFolder() + "RestoreImage.grp"; }

// The error code form of the file test gives false instead of throwing when the path cannot be
// examined. The group is opened without the history, so this internal file does not show among the
// recent groups.
void CMainFrame::OpenLastRunImages() {
    std::error_code error;
    if (m_restoreImages && std::filesystem::is_regular_file(RestoreGroupPath(), error))
        OpenWorkGroup(RestoreGroupPath(), false);
}

// True also when nothing needed saving. The first failed or cancelled save ends the run, and
// documents saved before it stay saved.
bool CMainFrame::SaveAll() {
    if (!m_views) return true;
    std::vector<CRuvo2Doc*> documents;
    for (int i = 0; i < m_views->GetViewCount(); ++i) {
        CRuvo2Doc& document = m_views->GetView(i)->GetDocument();
        // Several views can show one document, so each is listed once. With one modified document
        // in two windows and another in one, two saves follow, not three.
        if (document.IsModified() && std::find(documents.begin(), documents.end(), &document) == documents.end())
            documents.push_back(&document);
    }
    for (CRuvo2Doc* document : documents)
        if (!document->Save()) return false;
    return true;
}

// False only when the dialog is not confirmed, in which case nothing is closed here.
bool CMainFrame::CloseAllWindows(int mode) {
    CCloseAllDlg dialog(mode, this);
    if (dialog.DoModal() != IDOK) return false;
    CChildFrame* active = GetActiveFrame();
    // The documents are collected before any is closed, since closing changes the template's list
    // that this loop walks through.
    std::vector<CRuvo2Doc*> documents;
    for (const auto& document : m_template.GetDocuments()) {
        const std::vector<CChildFrame*> frames = m_template.GetFrames(*document);
        // A document is kept whole if the active frame is one of its windows, so its other windows
        // stay open as well.
        if (mode == CCloseAllDlg::kModeOthers && std::find(frames.begin(), frames.end(), active) != frames.end())
            continue;
        documents.push_back(document.get());
    }
    for (CRuvo2Doc* document : documents) m_template.CloseDocument(*document);
    // Called once after the last close, so the frame is brought up to date for the final set of
    // windows.
    OnFramesChanged();
    if (mode == CCloseAllDlg::kModeWithCapture) CloseCaptureDocuments(m_captureFrame);
    return true;
}

// Writes one entry for each view of a document that has a file, then the open capture files and,
// on request, a thumbnail. The result is that of the write alone.
bool CMainFrame::SaveWorkGroup(const std::string& path, bool addToHistory, bool thumbnail) {
    BeginWaitCursor();
    // The path leaves the history first and returns only after a successful write. A group that
    // could not be written is thus no longer offered.
    if (addToHistory) m_groupHistory.Remove(path);
    CFileGroup group;
    const CRuvo2ViewWnd* activeWindow = ActiveViewWindow();
    const CRuvo2View* activeView = activeWindow ? &activeWindow->GetView() : nullptr;
    for (int i = 0; m_views && i < m_views->GetViewCount(); ++i) {
        CRuvo2View& view = *m_views->GetView(i);
        // A group stores paths, so a document that was not yet saved to a file has nothing to
        // record.
        if (view.GetDocument().GetPathName().empty()) continue;
        auto entry = std::make_unique<CFileGroupData>();
        FillGroupEntry(view, &view == activeView, GetPositionDlg(), *entry);
        // A document can have several windows. The entry takes the place of the one that shows
        // this view.
        for (CChildFrame* child : m_template.GetFrames(view.GetDocument()))
            if (ViewOfFrame(child) == &view) StoreWindowPlacement(*child, entry->m_placement);
        group.m_entries.push_back(std::move(entry));
    }
    if (m_captureFrame) {
        CFileGroupAnimation& captures = group.m_lists[CFileGroup::kCaptureList];
        // The call returns the open files and also sets which of them is the active one.
        captures.m_paths = m_captureFrame->GetDocuments().CollectOpenFiles(&captures.m_active);
    }
    if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance()) {
        CaptureGroupPathList groups, sequences;
        window->GetDocuments().CollectOpenFiles(groups, sequences);
        group.m_lists[CFileGroup::kGroupList].m_paths = groups.paths;
        group.m_lists[CFileGroup::kGroupList].m_active = groups.current;
        group.m_lists[CFileGroup::kSequenceList].m_paths = sequences.paths;
        group.m_lists[CFileGroup::kSequenceList].m_active = sequences.current;
    }
    // The picture is taken of the whole main window, with its bars, as it looks at this moment.
    if (thumbnail) group.SetThumbnail(MakeWorkGroupThumbnail(grab().toImage()));
    const bool written = group.Write(path);
    if (written && addToHistory) m_groupHistory.Add(path);
    EndWaitCursor();
    return written;
}

// False only when the group file itself cannot be read; its path then stays out of the history.
// Missing members do not make the call fail: they are collected and reported at the end.
bool CMainFrame::OpenWorkGroup(const std::string& path, bool addToHistory) {
    if (addToHistory) m_groupHistory.Remove(path);
    CFileGroup group;
    if (!CFileGroup::Read(group, path)) return false;
    std::string missing;
    CRuvo2View* activate = nullptr;
    for (const auto& entry : group.m_entries) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(entry->m_path, error)) {
            missing += "・" + entry->m_path + "\n";
            continue;
        }
        // The document count tells a newly opened member from one already open. Going from 3 to 4
        // means new, and the stored state is applied; staying at 3 leaves the existing window
        // alone.
        const size_t before = m_template.GetDocuments().size();
        CRuvo2Doc* document = m_app.OpenDocumentFile(entry->m_path);
        // A file that exists but did not open is skipped here and does not enter the list of
        // missing files.
        if (!document) continue;
        const std::vector<CChildFrame*> frames = m_template.GetFrames(*document);
        CRuvo2View* view = frames.empty() ? nullptr : ViewOfFrame(frames.front());
        // A member that was open already keeps its own state.
        if (view && m_template.GetDocuments().size() > before) {
            // The zoom may fit the window to the image; the stored place wins.
            ApplyGroupEntry(*view, *entry, GetPositionDlg());
            ApplyWindowPlacement(*frames.front(), entry->m_placement);
            // The bars the zoom and the placement brought get their ranges later.
            if (CImageEditor* engine = view->GetImageEditor())
                engine->ScrollToOnceLaidOut(entry->m_scroll[0], entry->m_scroll[1], true);
        }
        // This counts for members that were already open too. If several entries are marked
        // active, the last one wins.
        if (view && entry->m_active) activate = view;
    }
    // Activated as saved: a window stored minimised stays so.
    if (CChildFrame* active = activate ? FindFrameOfView(*activate) : nullptr) m_client->setActiveSubWindow(active);
    // The panels show the restored page, palette and list positions.
    if (CRuvo2View* active = m_views ? m_views->GetActiveView() : nullptr) ReattachFloatingWindows(active);
    if (m_captureFrame) {
        const CFileGroupAnimation& captures = group.m_lists[CFileGroup::kCaptureList];
        std::vector<std::string> missingCaptures;
        // The stored lists are used even when empty. Files that were not found come back in a
        // separate list, which joins the missing images.
        m_captureFrame->GetDocuments().RestoreOpenFiles(captures.m_paths, captures.m_active, missingCaptures);
        m_captureFrame->RefreshAll();
        for (const std::string& capture : missingCaptures) missing += "・" + capture + "\n";
    }
    if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance()) {
        const CFileGroupAnimation& groups = group.m_lists[CFileGroup::kGroupList];
        const CFileGroupAnimation& sequences = group.m_lists[CFileGroup::kSequenceList];
        std::vector<std::string> missingFiles;
        window->GetDocuments().RestoreOpenFiles({groups.m_paths, groups.m_active},
                                                {sequences.m_paths, sequences.m_active}, missingFiles);
        for (const std::string& file : missingFiles) missing += "・" + file + "\n";
    }
    if (addToHistory) m_groupHistory.Add(path);
    // One message for images and captures together, shown after everything else was restored.
    if (!missing.empty()) AfxMessageBox("以下のファイルが見つかりませんでした。\n\n" + missing, MB_OK);
    return true;
}

void CMainFrame::OpenWorkGroupDialog() {
    const CIniFile ini("Dialog\\File\\GroupOpen.ini");
    bool closeAll = false;
    // The first argument selects the direction: false reads the setting here, and true writes it
    // after the dialog.
    ini.ExchangeBool(false, {}, "CloseAll", closeAll);
    CGroupOpenFileDlg dialog(closeAll, this);
    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerFileGroup>());
    dialog.SetFormats(&formats);
    if (!RunFromStoredFolder(dialog, ini)) return;
    closeAll = dialog.GetCloseAll();
    // Stored only after the dialog was accepted, so a cancel keeps the earlier setting.
    ini.ExchangeBool(true, {}, "CloseAll", closeAll);
    // The closing ends before the group opens, so no member is closed after it came. A cancelled
    // close keeps the image windows; the capture documents close and the group opens all the same.
    if (closeAll) {
        CloseAllWindows(CCloseAllDlg::kModeAll);
        CloseCaptureDocuments(m_captureFrame);
    }
    OpenWorkGroup(dialog.GetPathName(), true);
}

void CMainFrame::SaveWorkGroupDialog() {
    const CIniFile ini("Dialog\\File\\GroupSave.ini");
    CRuvo2FileDialog dialog(this);
    // Set before the dialog runs, as the same class serves both opening and saving.
    dialog.SetOpenMode(false);
    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerFileGroup>());
    dialog.SetFormats(&formats);
    if (!RunFromStoredFolder(dialog, ini)) return;
    const std::string path = dialog.GetPathName();
    // The group joins the history and gets a thumbnail. The status bar reports the path only after
    // a successful write.
    if (SaveWorkGroup(path, true, true)) SetStatusText("保存しました - " + path);
}
