/*
 * Runs the convolution, mosaic, bevel, anti-aliasing and edge commands on top of the shared effect
 * base. A command with options goes from Execute into RunWithOptions, which hands it to the
 * installed dialog or previews once with the values it holds. ReadParams takes an options record
 * into the command's members, narrowing it where they are smaller, and ApplyToBuffer passes those
 * members to one engine operation. The fixed filters have no options: their kernels come from
 * kPresets through GetKernel.
 */
#include "effects/FilterEffects.h"

#include <algorithm>
#include <numeric>

#include "effects/FilterEffectCommands.h"
#include "engine/CImageEditor.h"
#include "platform/CWaitProgressBar.h"

namespace {

// The first width * height weights are the kernel, row by row; the rest of the 25 stay 0 and are
// not read.
struct Preset {
    const char* name;
    int width;
    int height;
    std::array<int32_t, 25> weights;
    int divisor;  // 0: the weights' sum
    int addend;
};

// Weights that add up to 0, as in the emboss and edge detection kernels, need an explicit divisor,
// because 0 here asks for the sum. The weak blur adds up to 16 and the weak sharpening to 12,
// which keeps flat areas at their brightness.
constexpr Preset kPresets[8] = {
    {"フィルタ - ぼかし弱", 3, 3, {1, 1, 1, 1, 8, 1, 1, 1, 1}, 0, 0},
    {"フィルタ - ぼかし強", 5, 5, {0, 1, 1, 1, 0, 1, 1, 2, 1, 1, 1, 2, 4, 2, 1, 1, 1, 2, 1, 1, 0, 1, 1, 1, 0}, 0, 0},
    {"フィルタ - シャープ弱", 3, 3, {0, -1, 0, -1, 16, -1, 0, -1, 0}, 0, 0},
    {"フィルタ - シャープ強",
     5,
     5,
     {0, -1, -1, -1, 0, -1, -1, -2, -1, -1, -1, -2, 40, -2, -1, -1, -1, -2, -1, -1, 0, -1, -1, -1, 0},
     0,
     0},
    {"フィルタ - エンボス", 3, 3, {1, 0, 0, 0, 0, 0, 0, 0, -1}, 1, 128},
    {"フィルタ - エッジ検出", 3, 3, {1, 0, 1, 0, -4, 0, 1, 0, 1}, 1, 0},
    {"フィルタ - 横ぶれ", 5, 1, {1, 0, 1, 0, 1}, 3, 0},
    {"フィルタ - 縦ぶれ", 1, 5, {1, 0, 1, 0, 1}, 3, 0},
};

// The dialog's run when dialogs are installed, else the given values once.
template <class Command>
bool RunWithOptions(Command& command, int id) {
    // Tested first so that no dialog opens when there is nothing to work on.
    if (!command.CheckTargets()) return false;
    if (IFilterEffectDialogs* dialogs = GetFilterEffectDialogs()) return dialogs->Run(id, command);
    command.BeginPreview();
    return command.UpdatePreview();
}

}  // namespace

// ---- Fixed filters ----

bool CUndoRedoImageEffectFilter::GetKernel(int preset, Kernel& kernel) {
    if (preset < 0 || preset > 7) return false;
    const Preset& p = kPresets[preset];
    // Clears what an earlier use left, so the weights past the copied cells are 0.
    kernel = Kernel();
    kernel.size = CSize(p.width, p.height);
    const int cells = p.width * p.height;
    // The weights are packed at the kernel's own width: a 3 x 3 preset fills the first 9 of the 49
    // places and is not centred in a 7 x 7 grid.
    std::copy(p.weights.begin(), p.weights.begin() + cells, kernel.weights.begin());
    kernel.divisor = p.divisor ? p.divisor : std::accumulate(p.weights.begin(), p.weights.begin() + cells, 0);
    kernel.addend = p.addend;
    return true;
}

// The constructor turns a preset outside 0..7 into 255, so this one test covers negative numbers
// as well.
std::string CUndoRedoImageEffectFilter::GetName() const { return m_preset < 8 ? kPresets[m_preset].name : ""; }

void CUndoRedoImageEffectFilter::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress,
                                               CPoint origin, const CPage& page) {
    Kernel kernel;
    if (!GetKernel(m_preset, kernel)) return;
    CImageEditor::ApplyConvolutionFilter(*GetImageEditor(), pixels, size, mask, kernel.weights.data(), kernel.size,
                                         kernel.divisor, kernel.addend, progress, origin, &page);
}

// ---- Custom filter ----

bool CUndoRedoImageEffectCustomFilter::Execute() {
    // Refused at this point only without dialogs; with them the user can still enter another
    // divisor, and UpdatePreview tests whatever arrives.
    if (m_params.divisor == 0 && !GetFilterEffectDialogs()) {
        LastError() = "0で割る事は出来ません。";
        return false;
    }
    return RunWithOptions(*this, 33258);
}

bool CUndoRedoImageEffectCustomFilter::UpdatePreview() {
    // Stands before the base call so that a divisor of 0 does not reach the convolution through a
    // preview.
    if (m_params.divisor == 0) {
        LastError() = "0で割る事は出来ません。";
        return false;
    }
    return CUndoRedoImageEffect::UpdatePreview();
}

void CUndoRedoImageEffectCustomFilter::ReadParams(const CPreviewParams& params) {
    // The cast gives null for a record of another type, and the current values then stay as they
    // are.
    if (const auto* p = dynamic_cast<const CustomFilterParams*>(&params)) m_params = *p;
}

void CUndoRedoImageEffectCustomFilter::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                     CWaitProgressBar* progress, CPoint origin, const CPage& page) {
    // The size must match the 49 stored weights, read as seven rows of seven.
    CImageEditor::ApplyConvolutionFilter(*GetImageEditor(), pixels, size, mask, m_params.weights.data(), CSize(7, 7),
                                         m_params.divisor, m_params.addend, progress, origin, &page);
}

// ---- Mosaic ----

bool CUndoRedoImageEffectMosaic::Execute() { return RunWithOptions(*this, 33242); }

void CUndoRedoImageEffectMosaic::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const MosaicParams*>(&params)) {
        // Clamped before narrowing: 70000 becomes 65535, where a bare cast would wrap to 4464.
        m_width = uint16_t(std::clamp(p->width, 0, 0xFFFF));
        m_height = uint16_t(std::clamp(p->height, 0, 0xFFFF));
    }
}

void CUndoRedoImageEffectMosaic::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress,
                                               CPoint origin, const CPage& page) {
    // A block side of 0, which ReadParams lets through, leaves the buffer unchanged.
    if (m_width == 0 || m_height == 0) return;
    GetImageEditor()->Mosaic(pixels, size, mask, m_width, m_height, progress, origin, &page);
}

// ---- Button bevel ----

bool CUndoRedoImageEffectRectButton::Execute() { return RunWithOptions(*this, 33664); }

void CUndoRedoImageEffectRectButton::ReadParams(const CPreviewParams& params) {
    const auto* p = dynamic_cast<const RectButtonParams*>(&params);
    if (!p) return;
    // The range -100..100 fits int8_t, so the cast cannot change the value.
    auto edge = [](int v) { return int8_t(std::clamp(v, -100, 100)); };
    m_width = uint8_t(std::clamp(p->width, 0, 255));
    m_top = edge(p->top);
    m_bottom = edge(p->bottom);
    m_left = edge(p->left);
    m_right = edge(p->right);
}

// The mask parameter is left unnamed because the bevel is drawn without it.
void CUndoRedoImageEffectRectButton::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t*, CWaitProgressBar* progress,
                                                   CPoint origin, const CPage& page) {
    GetImageEditor()->RectButton(pixels, size, m_width, m_top, m_bottom, m_left, m_right, origin, &page);
    // The engine call takes no progress bar, so the buffer's whole height is reported in one step
    // afterwards.
    if (progress) progress->Step(size.cy);
}

// ---- Anti-aliasing ----

bool CUndoRedoImageEffectAntialias::Execute() { return RunWithOptions(*this, 33662); }

void CUndoRedoImageEffectAntialias::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const AntialiasParams*>(&params)) {
        m_color = p->color;
        m_opacity = uint8_t(std::clamp(p->opacity, 0, 100));
    }
}

void CUndoRedoImageEffectAntialias::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                  CWaitProgressBar* progress, CPoint origin, const CPage& page) {
    GetImageEditor()->Antialias(pixels, size, mask, m_color, m_opacity, progress, origin, &page);
}

// ---- Edge around a colour ----

bool CUndoRedoImageEffectDotEdge::Execute() { return RunWithOptions(*this, 33742); }

// Also called by the constructor, so initial values and dialog values go through the same clamps.
// The two colours are copied unchanged.
void CUndoRedoImageEffectDotEdge::ReadParams(const CPreviewParams& params) {
    const auto* p = dynamic_cast<const DotEdgeParams*>(&params);
    if (!p) return;
    m_target = p->target;
    m_edge = p->edge;
    m_shape = uint8_t(std::clamp(p->shape, 0, 255));
    m_opacity = uint8_t(std::clamp(p->opacity, 0, 100));
    m_size = uint8_t(std::clamp(p->size, 0, 255));
}

void CUndoRedoImageEffectDotEdge::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress,
                                                CPoint origin, const CPage& page) {
    // Size comes before shape here, the reverse of their order in the record. Both are uint8_t, so
    // swapping them would still compile.
    GetImageEditor()->DotEdge(pixels, size, mask, m_target, m_edge, m_size, m_shape, m_opacity, progress, origin,
                              &page);
}
