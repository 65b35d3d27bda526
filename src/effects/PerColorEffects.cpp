/*
 * Runs the pixels of an image buffer through a colour transform and supplies the concrete effects
 * with their parameters and menu registration. Registration hands over factories; a factory builds
 * a command for a view, and its Execute either runs plainly or goes through ExecuteWithDialog.
 * ReadParams takes slider values into the command, and ApplyToBuffer then asks CreateColorEffect
 * for a transform holding the values of that moment. The subclasses differ in the transform they
 * create, so the pixel loop exists only once.
 */
#include "effects/PerColorEffects.h"

#include <algorithm>

#include "engine/CDibSection24Bit.h"
#include "engine/CImageEditor.h"
#include "engine/WorkImage.h"
#include "platform/CWaitProgressBar.h"
#include "view/ViewImageCommands.h"

namespace {

// A record of another type, or one with too few rows, yields the fallback. Callers pass their
// current value, so a missing row leaves that parameter as it was.
int Param(const CPreviewParams& params, size_t row, int fallback) {
    const auto* values = dynamic_cast<const CValueSliderParams*>(&params);
    return values && row < values->values.size() ? values->values[row] : fallback;
}

template <class Command, class... Args>
ImageEffectFactory Make(Args... args) {
    // The arguments are captured by value because the factory runs after Make has returned. The
    // view goes last, where the effect constructors take it.
    return [=](IUndoRedoView& view) -> std::unique_ptr<CUndoRedoCommand> {
        return std::make_unique<Command>(args..., &view);
    };
}

}  // namespace

void CUndoRedoImageEffectColor::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress,
                                              CPoint origin, const CPage& page) {
    CImageEditor* engine = GetImageEditor();
    if (!engine || size.cx <= 0 || size.cy <= 0) return;
    CDibSection24Bit work;
    MakeWorkImage(*engine, work, pixels, size, nullptr, &page);
    if (!work.IsCreated()) return;
    // One transform serves the whole buffer, so its parameters are the same for every row.
    const std::unique_ptr<CUndoRedoColorEffect> effect = CreateColorEffect();
    for (int y = 0; y < size.cy; ++y) {
        uint8_t* row = work.GetRow(y);
        // The mask holds one byte per pixel without row padding: at width 100, pixel (3, 2) tests
        // mask[203] and its colour starts at byte 9 of work row 2. A null mask selects every
        // pixel.
        for (int x = 0; x < size.cx; ++x)
            if (!mask || mask[size_t(y) * size_t(size.cx) + size_t(x)]) effect->TransformColor(row + size_t(x) * 3);
        if (progress) progress->Step();
    }
    // Only the masked cells go back, so the others keep their exact values.
    PutWorkImage(*engine, work, origin, &page, pixels, size.cx, CPoint(), mask);
}

bool CUndoRedoImageEffectColor::ExecuteWithDialog(IColorEffectDialogs::Kind kind) {
    if (!CheckTargets()) return false;
    IColorEffectDialogs* dialogs = GetColorEffectDialogs();
    if (!dialogs) {
        // With no dialogs installed, the values already in the command are applied and
        // UpdatePreview decides the result.
        BeginPreview();
        return UpdatePreview();
    }
    if (dialogs->Run(kind, *this, true)) return true;
    // When the dialog run reports false, the preview is ended before the command reports failure.
    EndPreview(true);
    return false;
}

std::unique_ptr<CUndoRedoColorEffect> CUndoRedoImageEffectColorGrayScale::CreateColorEffect() const {
    return std::make_unique<CUndoRedoColorEffectGrayScale>(GetView());
}

std::unique_ptr<CUndoRedoColorEffect> CUndoRedoImageEffectColorNega::CreateColorEffect() const {
    return std::make_unique<CUndoRedoColorEffectNega>(GetView());
}

std::unique_ptr<CUndoRedoColorEffect> CUndoRedoImageEffectColorSwapElement::CreateColorEffect() const {
    return std::make_unique<CUndoRedoColorEffectSwapColorElement>(m_mode, GetView());
}

std::string CUndoRedoImageEffectColorSwapElement::GetName() const {
    switch (m_mode) {
    case 0: return "イメージの赤-青要素を交換";
    case 1: return "イメージの赤-緑要素を交換";
    case 2: return "イメージの青-緑要素を交換";
    default: return {};
    }
}

std::unique_ptr<CUndoRedoColorEffect> CUndoRedoImageEffectColorHLSOffset::CreateColorEffect() const {
    return std::make_unique<CUndoRedoColorEffectHLSOffset>(int16_t(m_values[0]), int16_t(m_values[1]),
                                                           int16_t(m_values[2]), GetView());
}

void CUndoRedoImageEffectColorHLSOffset::ReadParams(const CPreviewParams& params) {
    for (size_t i = 0; i < 3; ++i) m_values[i] = Param(params, i, m_values[i]);
}

std::unique_ptr<CUndoRedoColorEffect> CUndoRedoImageEffectColorRGBOffset::CreateColorEffect() const {
    return std::make_unique<CUndoRedoColorEffectRGBOffset>(int16_t(m_values[0]), int16_t(m_values[1]),
                                                           int16_t(m_values[2]), GetView());
}

void CUndoRedoImageEffectColorRGBOffset::ReadParams(const CPreviewParams& params) {
    for (size_t i = 0; i < 3; ++i) m_values[i] = Param(params, i, m_values[i]);
}

std::unique_ptr<CUndoRedoColorEffect> CUndoRedoImageEffectColorSimple::CreateColorEffect() const {
    // Clamping comes before the unsigned cast, so -5 becomes 0 instead of wrapping to a large hue,
    // and 360 becomes 359.
    return std::make_unique<CUndoRedoColorEffectSimple>(uint16_t(std::clamp(m_hue, 0, 359)), GetView());
}

void CUndoRedoImageEffectColorSimple::ReadParams(const CPreviewParams& params) { m_hue = Param(params, 0, m_hue); }

void RegisterPerColorEffectCommands() {
    RegisterImageEffectCommand(33404, Make<CUndoRedoImageEffectColorGrayScale>());
    RegisterImageEffectCommand(33405, Make<CUndoRedoImageEffectColorNega>());
    RegisterImageEffectCommand(33406, Make<CUndoRedoImageEffectColorHLSOffset>(0, 0, 0));
    RegisterImageEffectCommand(33407, Make<CUndoRedoImageEffectColorRGBOffset>(0, 0, 0));
    RegisterImageEffectCommand(33400, Make<CUndoRedoImageEffectColorSimple>(0));
    // The mode doubles as the offset of the menu id: 33464 swaps red and blue, 33465 red and
    // green, 33466 blue and green, as in GetName.
    for (uint8_t mode = 0; mode < 3; ++mode)
        RegisterImageEffectCommand(33464 + mode, Make<CUndoRedoImageEffectColorSwapElement>(mode));
}
