/*
 * Implements the commands that shift, flip, mirror, rotate and scale an image. Execute checks the
 * targets, settles the parameters from a fixed kind, the stored values or a dialog, and then lets
 * the effect base run the buffers through the command. Shifts and flips change a buffer in place
 * in ApplyToBuffer, while mirroring, rotation and scaling build a new one with its own size and
 * mask in TransformBuffer. The commands that report progress work out their output size in the
 * same way for the total as for the transform, so the two must be changed together. Dot rotation
 * and mirroring undo themselves by running the opposite operation.
 */
#include "effects/GeometricEffects.h"

#include <algorithm>
#include <optional>

#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Rect.h"
#include "core/CanvasLimits.h"
#include "effects/IEffectDialogs.h"
#include "engine/BufferTransforms.h"
#include "engine/CImageEditor.h"
#include "engine/PixelCopy.h"
#include "platform/Host.h"
#include "undo/IUndoRedoView.h"
#include "view/ViewImageCommands.h"

namespace {

// A negative side counts as 0, and the product is formed in size_t so that large sizes do not
// overflow int.
size_t Cells(CSize size) { return size_t(std::max(size.cx, 0)) * size_t(std::max(size.cy, 0)); }

// Empty means the setting has not been read yet, which is a different state from a stored false.
std::optional<bool>& RotationMemorySetting() {
    static std::optional<bool> confirm;
    return confirm;
}

// Copies a whole buffer and its mask (or a full one) into a larger one at a
// position.
void Place(std::vector<uint8_t>& out, std::vector<uint8_t>& outMask, CSize outSize, const uint8_t* pixels,
           const uint8_t* mask, CSize size, CPoint at, int bpp) {
    PixelClip clip{CRect(at, size), CPoint(0, 0), {}};
    if (!clip.ClipTo(outSize, size)) return;
    CopyPixels(PixelView::Packed(out.data(), outSize.cx, outSize.cy, bpp),
               ConstPixelView::Packed(pixels, size.cx, size.cy, bpp), clip);
    // A null mask means that the whole buffer counts, so a mask of ones stands in for it. It is
    // declared outside the block because mask points into it until the last copy.
    std::vector<uint8_t> full;
    if (!mask) {
        full.assign(Cells(size), 1);
        mask = full.data();
    }
    CopyPixels(PixelView::Packed(outMask.data(), outSize.cx, outSize.cy, 1),
               ConstPixelView::Packed(mask, size.cx, size.cy, 1), clip);
}

// The pixels with their mask where it is set, into a larger buffer whose
// mask gains those cells.
void PlaceMasked(std::vector<uint8_t>& out, std::vector<uint8_t>& outMask, CSize outSize, const uint8_t* pixels,
                 const uint8_t* mask, CSize size, CPoint at, int bpp) {
    PixelClip clip{CRect(at, size), CPoint(0, 0), CPoint(0, 0)};
    if (!clip.ClipTo(outSize, size, &size)) return;
    const ConstPixelView maskView = ConstPixelView::Packed(mask, size.cx, size.cy, 1);
    CopyPixelsMasked(PixelView::Packed(out.data(), outSize.cx, outSize.cy, bpp),
                     ConstPixelView::Packed(pixels, size.cx, size.cy, bpp), maskView, clip, false);
    // The mask serves as source and as filter at once, so cells that are unset here do not erase
    // what an earlier picture marked in the output mask.
    CopyPixelsMasked(PixelView::Packed(outMask.data(), outSize.cx, outSize.cy, 1), maskView, maskView, clip, false);
}

// Gives the size of the upright box around the turned rectangle. The size check, the progress
// total and the transform all use it, which keeps them in agreement.
CSize RotatedSize(CSize size, double angle) {
    CRuvo2Rect bounds(0, 0, size.cx, size.cy);
    bounds.RotateBounds(angle);
    return bounds.Size();
}

// The shift dialogs ask for the movement right and down; the shift is its
// negation. False when cancelled, absent or (0, 0).
bool AskShift(bool rotate, CPoint& shift) {
    IEffectDialogs* dialogs = GetEffectDialogs();
    CPoint movement;
    if (!dialogs || !dialogs->RunShift(rotate, movement) || movement == CPoint(0, 0)) return false;
    // A movement of 3 right and 2 down becomes the shift (-3, -2).
    shift = CPoint(-movement.x, -movement.y);
    return true;
}

}  // namespace

// One instance lives for the whole program; the double and halve commands read their interpolation
// choice from it.
ScalingSettings& GetScalingSettings() {
    static ScalingSettings settings;
    return settings;
}

// One routine serves both directions, so loading and saving cannot drift apart in their key names.
void ExchangeScalingSettings(bool save) {
    ScalingSettings& s = GetScalingSettings();
    const CIniFile ini("Config\\Edit.ini");
    ini.ExchangeBool(save, "General", "InterpScalingUp2", s.interpolateUp2);
    ini.ExchangeBool(save, "General", "InterpScalingDown2", s.interpolateDown2);
}

bool ConfirmsRotationMemory() {
    std::optional<bool>& confirm = RotationMemorySetting();
    // The file is read on the first call only; later calls use the remembered answer until
    // ResetRotationMemorySetting empties it.
    if (!confirm) {
        int value = 0;
        CIniFile("Dialog\\Image\\Effect\\Rotate.ini").ExchangeInt(false, "General", "ConfirmForMemory", value);
        // Only the value 1 switches the question on; any other number counts as off.
        confirm = value == 1;
    }
    return *confirm;
}

void ResetRotationMemorySetting() { RotationMemorySetting().reset(); }

// ---- Dot rotate ----

bool CUndoRedoImageEffectDotRotate::Execute() {
    if (!CheckTargets()) return false;
    // The dialog is needed only for a given shift that is still (0, 0). The half modes take theirs
    // from the buffer, and a shift set beforehand is used without asking.
    if (m_mode == kGiven && m_shift == CPoint(0, 0) && !AskShift(true, m_shift)) return false;
    m_forward = true;
    return UpdatePreview();
}

// No pixels are restored here: the same update runs again with the direction reversed.
void CUndoRedoImageEffectDotRotate::Undo() {
    m_forward = false;
    UpdatePreview();
}

void CUndoRedoImageEffectDotRotate::Redo() {
    m_forward = true;
    UpdatePreview();
}

void CUndoRedoImageEffectDotRotate::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar*, CPoint,
                                                  const CPage&) {
    CPoint shift = m_shift;
    // The halves are taken from the buffer at hand, so pages of different sizes each move by half
    // of their own. Shifts are negated movements, which is why up and left are positive. An odd
    // side rounds down: a height of 5 moves by 2.
    switch (m_mode) {
    case kHalfUp: shift = CPoint(0, size.cy / 2); break;
    case kHalfDown: shift = CPoint(0, -(size.cy / 2)); break;
    case kHalfLeft: shift = CPoint(size.cx / 2, 0); break;
    case kHalfRight: shift = CPoint(-(size.cx / 2), 0); break;
    default: break;
    }
    CImageEditor& engine = *GetImageEditor();
    if (m_forward) {
        engine.DotRotate(pixels, size, mask, CPoint(shift.x, 0));
        engine.DotRotate(pixels, size, mask, CPoint(0, shift.y));
    } else {
        // The inverse takes the two passes in the opposite order with opposite signs, undoing the
        // vertical one first because it was applied last.
        engine.DotRotate(pixels, size, mask, CPoint(0, -shift.y));
        engine.DotRotate(pixels, size, mask, CPoint(-shift.x, 0));
    }
}

// ---- Dot shift ----

bool CUndoRedoImageEffectDotShift::Execute() {
    if (!CheckTargets()) return false;
    // A non-zero shift set beforehand skips the dialog. Cancelling, or asking for no movement,
    // ends the command before any preview starts.
    if (m_shift == CPoint(0, 0) && !AskShift(false, m_shift)) return false;
    BeginPreview();
    return UpdatePreview();
}

void CUndoRedoImageEffectDotShift::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar*, CPoint,
                                                 const CPage&) {
    GetImageEditor()->DotShift(pixels, size, mask, m_shift);
}

// ---- Flips ----

bool CUndoRedoImageEffectFlip::Execute() { return CheckTargets() && UpdatePreview(); }

// Works in place at an unchanged size, so Execute needs no check of result sizes.
void CUndoRedoImageEffectFlip::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar*, CPoint,
                                             const CPage&) {
    if (m_horizontal)
        GetImageEditor()->FlipHorizontal(pixels, size, mask);
    else
        GetImageEditor()->FlipVertical(pixels, size, mask);
}

// ---- Mirror ----

std::string CUndoRedoImageEffectMirror::GetName() const {
    switch (m_mode) {
    case 0: return "左から右を作成";
    case 1: return "上から下を作成";
    case 2: return "左上から右上・左下・右下を作成";
    default: return "";
    }
}

bool CUndoRedoImageEffectMirror::Execute() {
    // Modes above 2 have no name and no layout, so they are refused before anything is touched.
    if (!CheckTargets() || m_mode > 2) return false;
    const uint8_t mode = m_mode;
    // For a 16 x 16 image mode 0 gives 32 x 16, mode 1 gives 16 x 32 and mode 2 gives 32 x 32.
    // TransformBuffer uses the same rule.
    if (!CheckResultSizes([mode](CSize s) { return CSize(mode == 1 ? s.cx : 2 * s.cx, mode == 0 ? s.cy : 2 * s.cy); }))
        return false;
    // The chip maps must be stored while the pages still have their old size, so this comes before
    // the update.
    KeepChips();
    m_reverse = false;
    return UpdatePreview();
}

// The pages have to shrink first, because RestoreChips compares the kept map with the page's
// current columns and rows.
void CUndoRedoImageEffectMirror::Undo() {
    m_reverse = true;
    UpdatePreview();
    RestoreChips();
}

void CUndoRedoImageEffectMirror::Redo() {
    // RestoreChips emptied the list during the undo, so the maps are stored afresh before the
    // pages grow again.
    KeepChips();
    m_reverse = false;
    UpdatePreview();
}

// Stores the chip map of each target page that has one. For a selection the list stays empty,
// which makes RestoreChips return at once.
void CUndoRedoImageEffectMirror::KeepChips() {
    m_chips.clear();
    if (WorksOnSelection()) return;
    for (int index : GetTargetPages()) {
        const CPage* page = GetData().GetPage(index);
        if (!page || !page->HasChipMap()) continue;
        auto chips = std::make_unique<CImageTipCompData>();
        chips->Store(*page);
        m_chips.emplace_back(index, std::move(chips));
    }
}

void CUndoRedoImageEffectMirror::RestoreChips() {
    if (m_chips.empty()) return;
    for (auto& [index, chips] : m_chips) {
        CPage* page = GetData().GetPage(index);
        if (!page) continue;
        const CRect& kept = chips->GetRect();
        // A kept map whose dimensions differ from the page's present grid is skipped, and the page
        // keeps the map it has.
        if (kept.Width() != page->GetChipColumns() || kept.Height() != page->GetChipRows()) continue;
        page->FreeChipMap();
        // The page's map has just been freed, so if the kept one cannot be restored a new one is
        // built from the document's chip size.
        if (!chips->Restore(*page)) page->BuildChipMap(GetData().GetChipWidth(), GetData().GetChipHeight());
    }
    m_chips.clear();
    GetView()->UpdateAfterPageChange(1);
}

void CUndoRedoImageEffectMirror::TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask,
                                                 std::vector<uint8_t>& outPixels, CSize& outSize,
                                                 std::vector<uint8_t>& outMask, CWaitProgressBar*, CPoint,
                                                 const CPage&) {
    const int bpp = GetImageEditor()->GetBytesPerPixel();
    if (m_reverse) {
        // The original is the top left part of the mirrored image, so undoing is a crop: in mode 0
        // a 32 x 16 buffer goes back to its left 16 x 16.
        outSize = CSize(m_mode == 1 ? size.cx : size.cx / 2, m_mode == 0 ? size.cy : size.cy / 2);
        outPixels.assign(Cells(outSize) * size_t(bpp), 0);
        outMask.assign(Cells(outSize), 0);
        PixelClip clip{CRect(CPoint(0, 0), outSize), CPoint(0, 0), {}};
        CopyPixels(PixelView::Packed(outPixels.data(), outSize.cx, outSize.cy, bpp),
                   ConstPixelView::Packed(pixels, size.cx, size.cy, bpp), clip);
        // Without a mask the whole cropped result is marked as set.
        if (mask)
            CopyPixels(PixelView::Packed(outMask.data(), outSize.cx, outSize.cy, 1),
                       ConstPixelView::Packed(mask, size.cx, size.cy, 1), clip);
        else
            std::fill(outMask.begin(), outMask.end(), uint8_t(1));
        return;
    }
    outSize = CSize(m_mode == 1 ? size.cx : 2 * size.cx, m_mode == 0 ? size.cy : 2 * size.cy);
    outPixels.assign(Cells(outSize) * size_t(bpp), 0);
    outMask.assign(Cells(outSize), 0);
    Place(outPixels, outMask, outSize, pixels, mask, size, CPoint(0, 0), bpp);
    CImageEditor& engine = *GetImageEditor();
    // Starts from a fresh copy of the source each time, because the engine flips in place and the
    // source has to stay intact for the next part. The mask is copied too, with ones standing in
    // for a missing one.
    auto flipped = [&](bool horizontal, bool vertical, CPoint at) {
        std::vector<uint8_t> copy(pixels, pixels + Cells(size) * size_t(bpp));
        std::vector<uint8_t> copyMask =
            mask ? std::vector<uint8_t>(mask, mask + Cells(size)) : std::vector<uint8_t>(Cells(size), 1);
        if (horizontal) engine.FlipHorizontal(copy.data(), size, copyMask.data());
        if (vertical) engine.FlipVertical(copy.data(), size, copyMask.data());
        Place(outPixels, outMask, outSize, copy.data(), copyMask.data(), size, at, bpp);
    };
    // Mode 0 adds the right part, mode 1 the bottom part, and mode 2 both of them and the corner,
    // which is flipped both ways.
    if (m_mode != 1) flipped(true, false, CPoint(size.cx, 0));
    if (m_mode != 0) flipped(false, true, CPoint(0, size.cy));
    if (m_mode == 2) flipped(true, true, CPoint(size.cx, size.cy));
}

// ---- Rotation ----

std::string CUndoRedoImageEffectRotate::GetName() const {
    switch (m_kind) {
    case kByAngle: return "イメージの回転";
    case kLeft90: return "イメージの左90度回転";
    case kRight90: return "イメージの右90度回転";
    default: return "";
    }
}

bool CUndoRedoImageEffectRotate::Execute() {
    if (!CheckTargets()) return false;
    // The question concerns whole pages only; work on a selection goes ahead without it, even when
    // the setting is on.
    if (ConfirmsRotationMemory() && !WorksOnSelection() &&
        AfxMessageBox("全体の回転処理を行います。\n続行してもよろしいですか？", MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // The quarter turns overwrite the stored angle, interpolation and offset, so earlier
    // parameters cannot leak into them. A positive angle turns to the left.
    if (m_kind == kLeft90 || m_kind == kRight90) {
        m_angle = m_kind == kLeft90 ? 90.0 : -90.0;
        m_interpolate = false;
        m_offset = CPoint(0, 0);
    } else if (IEffectDialogs* dialogs = GetEffectDialogs()) {
        // The dialog takes over the rest of the run. The size check below is reached by the
        // quarter turns, and by a free angle when no dialogs are installed.
        return dialogs->RunRotate(*this);
    }
    const double angle = m_angle;
    if (!CheckResultSizes([angle](CSize s) { return RotatedSize(s, angle); })) return false;
    BeginPreview();
    return UpdatePreview();
}

void CUndoRedoImageEffectRotate::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const RotateParams*>(&params)) {
        m_angle = p->angle;
        // An interpolation value other than 1 selects the plain rotation.
        m_interpolate = p->interpolation == 1;
        m_offset = p->offset;
    }
}

// Counts output rows, not source rows, once per layer: a result 100 rows high on 3 layers gives
// 300. A single page uses the work size, which covers a selection as well, and several pages are
// added up at their own sizes.
int CUndoRedoImageEffectRotate::GetProgressTotal(const std::vector<int>& pages) {
    if (pages.size() == 1) {
        const CPage* page = GetData().GetPage(pages[0]);
        const int layers = WorksOnSelection() ? int(GetImageEditor()->GetTargetLayers().size()) : page->GetLayerCount();
        return RotatedSize(GetWorkSize(), m_angle).cy * layers;
    }
    int total = 0;
    for (int index : pages)
        if (const CPage* page = GetData().GetPage(index))
            total += RotatedSize(CSize(page->GetWidth(), page->GetHeight()), m_angle).cy * page->GetLayerCount();
    return total;
}

void CUndoRedoImageEffectRotate::TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask,
                                                 std::vector<uint8_t>& outPixels, CSize& outSize,
                                                 std::vector<uint8_t>& outMask, CWaitProgressBar* progress,
                                                 CPoint origin, const CPage& page) {
    // Set before the engine call, which receives it as the size to produce.
    outSize = RotatedSize(size, m_angle);
    CImageEditor& engine = *GetImageEditor();
    if (m_interpolate)
        RotateImageBuffer(engine, m_angle, pixels, size, mask, outPixels, outSize, outMask, progress, origin, &page);
    else
        engine.Rotate(m_angle, pixels, size, mask, outPixels, outSize, outMask, progress);
}

// ---- Continuous rotation ----

CUndoRedoImageEffectRotateCont::CUndoRedoImageEffectRotateCont(const RotateContParams& params, IUndoRedoView* view)
    : CUndoRedoImageEffect(view), m_params(params) {}

bool CUndoRedoImageEffectRotateCont::Execute() {
    if (!CheckTargets()) return false;
    // With dialogs the result is theirs to decide; without them the parameters given at
    // construction are used once.
    if (IEffectDialogs* dialogs = GetEffectDialogs()) return dialogs->RunRotateCont(*this);
    BeginPreview();
    return UpdatePreview();
}

void CUndoRedoImageEffectRotateCont::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const RotateContParams*>(&params)) m_params = *p;
}

// Places cells from left to right and, with wrap, in further rows. Cells of 32 x 32 in a space of
// 100 x 64 with a count of 5 give three in the first row, at x 0, 32 and 64, and two at y 32;
// without wrap it stops at three.
std::vector<CPoint> CUndoRedoImageEffectRotateCont::Layout(CSize cell, CSize space, int count, bool wrap) {
    std::vector<CPoint> cells;
    if (cell.cx <= 0 || cell.cy <= 0) return cells;
    CPoint at(0, 0);
    for (;;) {
        cells.push_back(at);
        // Tested after the cell is added, so a valid cell size yields at least one position even
        // for a count of 0.
        if (int(cells.size()) >= count) break;
        // The next cell would end at at.x + 2 * cell.cx, so this asks whether it still fits on the
        // row.
        if (space.cx < at.x + 2 * cell.cx) {
            if (!wrap || at.y + 2 * cell.cy > space.cy) break;
            at = CPoint(0, at.y + cell.cy);
        } else {
            at.x += cell.cx;
        }
    }
    return cells;
}

// A selection may spread from its top left corner to the page's right and bottom edges; whole
// pages are bound by the canvas limits instead.
CSize CUndoRedoImageEffectRotateCont::Space() const {
    if (WorksOnSelection()) {
        const CRect& rect = GetEditLayer()->GetSelection().GetRect();
        const CPage* page = GetEditPage();
        return CSize(page->GetWidth() - rect.left, page->GetHeight() - rect.top);
    }
    return GetCanvasLimits().Size();
}

int CUndoRedoImageEffectRotateCont::GetProgressTotal(const std::vector<int>& pages) {
    int total = 0;
    for (int index : pages) {
        const CPage* page = GetData().GetPage(index);
        if (!page) continue;
        const CSize cell = pages.size() == 1 ? GetWorkSize() : CSize(page->GetWidth(), page->GetHeight());
        const int layers = pages.size() == 1 && WorksOnSelection() ? int(GetImageEditor()->GetTargetLayers().size())
                                                                   : page->GetLayerCount();
        // Layout gets the same arguments as in TransformBuffer, so the total matches the cells
        // drawn: 5 cells of 32 rows on 2 layers give 320.
        total += int(Layout(cell, Space(), m_params.count, m_params.fold).size()) * cell.cy * layers;
    }
    return total;
}

void CUndoRedoImageEffectRotateCont::TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask,
                                                     std::vector<uint8_t>& outPixels, CSize& outSize,
                                                     std::vector<uint8_t>& outMask, CWaitProgressBar* progress,
                                                     CPoint origin, const CPage& page) {
    const std::vector<CPoint> cells = Layout(size, Space(), m_params.count, m_params.fold);
    CRect sheet;
    // The sheet grows from an empty rectangle to the box around all cells. Three cells of 32 x 32
    // in one row and two below them make 96 x 64.
    for (CPoint at : cells) sheet.UnionRect(sheet, CRect(at, size));
    outSize = sheet.Size();
    const int bpp = GetImageEditor()->GetBytesPerPixel();
    outPixels.assign(Cells(outSize) * size_t(bpp), 0);
    // Starts at 0, so places no cell covers, such as the rest of a short last row, stay outside
    // the mask.
    outMask.assign(Cells(outSize), 0);
    CImageEditor& engine = *GetImageEditor();
    double angle = m_params.start;
    for (CPoint at : cells) {
        std::vector<uint8_t> turned, turnedMask;
        // Each turn is produced at the size of the unturned cell, not of its rotated bounds, so
        // that it fits its place in the sheet.
        if (m_params.interpolation == 1)
            RotateImageBuffer(engine, angle, pixels, size, mask, turned, size, turnedMask, progress, origin, &page);
        else
            engine.Rotate(angle, pixels, size, mask, turned, size, turnedMask, progress);
        // A buffer of another size than expected is left out, because PlaceMasked reads it as size
        // cells. The angle still advances, so later cells keep their turns.
        if (turned.size() == Cells(size) * size_t(bpp) && turnedMask.size() == Cells(size))
            PlaceMasked(outPixels, outMask, outSize, turned.data(), turnedMask.data(), size, at, bpp);
        angle += m_params.step;
    }
}

// ---- Scaling ----

std::string CUndoRedoImageEffectScaling::GetName() const {
    switch (m_kind) {
    case kToSize: return "イメージの拡大縮小";
    case kDouble: return "イメージを2倍に拡大";
    case kHalve: return "イメージを1/2倍に縮小";
    default: return "";
    }
}

bool CUndoRedoImageEffectScaling::Execute() {
    if (!CheckTargets()) return false;
    const CSize size = GetWorkSize();
    if (m_kind == kDouble) {
        m_size = CSize(2 * size.cx, 2 * size.cy);
        // Doubling and halving have separate interpolation settings, and these replace whatever
        // the command held before.
        m_interpolate = GetScalingSettings().interpolateUp2;
    } else if (m_kind == kHalve) {
        // Halving rounds down, so a side of 1 becomes 0 and is refused by the test below.
        m_size = CSize(size.cx / 2, size.cy / 2);
        m_interpolate = GetScalingSettings().interpolateDown2;
    } else if (IEffectDialogs* dialogs = GetEffectDialogs()) {
        return dialogs->RunScaling(*this, size);
    }
    if (m_size == size || m_size.cx <= 0 || m_size.cy <= 0) {
        // An unchanged or empty size is not reported as an error, so an older message is cleared
        // before returning false.
        LastError().clear();
        return false;
    }
    const Kind kind = m_kind;
    const CSize given = m_size;
    // Doubling and halving follow the size passed in, while a given size is the same for any page.
    // The values are copied into locals so that the lambda does not depend on the command.
    if (!CheckResultSizes([kind, given](CSize s) {
            return kind == kDouble ? CSize(2 * s.cx, 2 * s.cy) : kind == kHalve ? CSize(s.cx / 2, s.cy / 2) : given;
        }))
        return false;
    BeginPreview();
    return UpdatePreview();
}

void CUndoRedoImageEffectScaling::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const ScalingParams*>(&params)) {
        m_size = p->size;
        m_interpolate = p->interpolation == 1;
    }
}

int CUndoRedoImageEffectScaling::GetProgressTotal(const std::vector<int>& pages) {
    int total = 0;
    for (int index : pages) {
        const CPage* page = GetData().GetPage(index);
        if (!page) continue;
        const CSize size = pages.size() == 1 ? GetWorkSize() : CSize(page->GetWidth(), page->GetHeight());
        const int layers = pages.size() == 1 && WorksOnSelection() ? int(GetImageEditor()->GetTargetLayers().size())
                                                                   : page->GetLayerCount();
        const CSize out = m_kind == kDouble  ? CSize(2 * size.cx, 2 * size.cy)
                          : m_kind == kHalve ? CSize(size.cx / 2, size.cy / 2)
                                             : m_size;
        // Interpolation adds the source rows to the output rows: doubling a height of 40 on 2
        // layers counts 160, or 240 with interpolation.
        total += layers * out.cy + (m_interpolate ? layers * size.cy : 0);
    }
    return total;
}

void CUndoRedoImageEffectScaling::TransformBuffer(const uint8_t* pixels, CSize size, const uint8_t* mask,
                                                  std::vector<uint8_t>& outPixels, CSize& outSize,
                                                  std::vector<uint8_t>& outMask, CWaitProgressBar* progress,
                                                  CPoint origin, const CPage& page) {
    // Worked out again from this buffer, because m_size was set from the work size alone and pages
    // may differ.
    outSize = m_kind == kDouble  ? CSize(2 * size.cx, 2 * size.cy)
              : m_kind == kHalve ? CSize(size.cx / 2, size.cy / 2)
                                 : m_size;
    // A page too small to halve leaves the output vectors untouched.
    if (outSize.cx <= 0 || outSize.cy <= 0) return;
    CImageEditor& engine = *GetImageEditor();
    if (m_interpolate)
        ScaleImageBuffer(engine, pixels, size, mask, outPixels, outSize, outMask, progress, origin, &page);
    else
        engine.ResampleNearest(pixels, size, mask, outPixels, outSize, outMask, progress);
}
