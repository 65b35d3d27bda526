/*
 * Replaces colours in the masked pixels of an image by handing colour lists, or a dialog's own
 * lists, to the image editor. Execute either opens the item's dialog or starts a preview run;
 * ReadParams copies the options into the command and ApplyToBuffer acts on them. The four
 * list-based commands reduce their options to two parallel lists and share Substitute, while the
 * image and two-colour commands pass a borrowed list object to their own engine operation.
 */
#include "effects/SubstitutionEffects.h"

#include "effects/FilterEffectCommands.h"
#include "engine/CImageEditor.h"
#include "engine/ColorSubstitution.h"

namespace {

constexpr int64_t kObjectSize = 64;

// Packs the colours into the engine's 32-bit form, keeping their order so that entry i still
// matches its counterpart. Blue 1, green 2, red 3 and index 4 give 0x04030201.
std::vector<uint32_t> Values(const std::vector<CRgbi>& colors) {
    std::vector<uint32_t> values;
    values.reserve(colors.size());
    for (const CRgbi& c : colors) values.push_back(c.ToValue());
    return values;
}

}  // namespace

bool CUndoRedoImageEffectSubstitute::Execute() {
    if (!CheckTargets()) return false;
    // The command id tells the dialogs which substitution to open. A command built with a ready
    // pair has m_withDialog false and goes straight to the run below, even while dialogs are
    // installed.
    if (IFilterEffectDialogs* dialogs = GetFilterEffectDialogs(); dialogs && m_withDialog)
        return dialogs->Run(m_commandId, *this);
    BeginPreview();
    UpdatePreview();
    return true;
}

int64_t CUndoRedoImageEffectSubstitute::GetSize(bool recompute) {
    // Three pairs in the pair-list command add 64 + 4 * (3 + 3) = 88 bytes to the kept data.
    return GetDataSize(recompute) + kObjectSize + GetListBytes();
}

void CUndoRedoImageEffectSubstitute::Substitute(uint8_t* pixels, CSize size, const uint8_t* mask,
                                                const std::vector<CRgbi>& before, const std::vector<CRgbi>& after,
                                                CWaitProgressBar* progress) {
    // Only complete pairs count, so neither list is read past its end.
    const size_t count = std::min(before.size(), after.size());
    // The engine takes the count as an int; a longer list is refused here instead of being cut by
    // the cast.
    if (count == 0 || count > size_t(INT32_MAX)) return;
    const std::vector<uint32_t> from = Values(before), to = Values(after);
    GetImageEditor()->SubstituteColors(pixels, size, mask, from.data(), to.data(), int(count), progress);
}

// ---- One to one ----

void CUndoRedoImageEffectSubstituteOneToOne::ReadParams(const CPreviewParams& params) {
    // A record of another type fails the cast and leaves the current pair in place; the other
    // ReadParams methods follow the same rule.
    if (const auto* p = dynamic_cast<const SubstituteOneToOneParams*>(&params)) {
        m_before = p->before;
        m_after = p->after;
    }
}

void CUndoRedoImageEffectSubstituteOneToOne::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                           CWaitProgressBar* progress, CPoint, const CPage&) {
    Substitute(pixels, size, mask, {m_before}, {m_after}, progress);
}

// ---- Several to one ----

void CUndoRedoImageEffectSubstituteManyToOne::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const SubstituteManyToOneParams*>(&params)) {
        m_before = p->before;
        m_after = p->after;
    }
}

void CUndoRedoImageEffectSubstituteManyToOne::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                            CWaitProgressBar* progress, CPoint, const CPage&) {
    // The single target is repeated once per source colour to form parallel lists. With no source
    // colours both are empty and Substitute does nothing.
    Substitute(pixels, size, mask, m_before, std::vector<CRgbi>(m_before.size(), m_after), progress);
}

// ---- Pair list ----

void CUndoRedoImageEffectSubstituteManyToMany::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const SubstituteManyToManyParams*>(&params)) {
        // A row is a pair: an unpaired tail is no row.
        const size_t count = std::min(p->before.size(), p->after.size());
        // The constructor also fills the lists through this method, so they have equal length from
        // the start: five sources with three targets keep the first three pairs.
        m_before.assign(p->before.begin(), p->before.begin() + ptrdiff_t(count));
        m_after.assign(p->after.begin(), p->after.begin() + ptrdiff_t(count));
    }
}

void CUndoRedoImageEffectSubstituteManyToMany::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                             CWaitProgressBar* progress, CPoint, const CPage&) {
    Substitute(pixels, size, mask, m_before, m_after, progress);
}

// ---- Palette to one ----

void CUndoRedoImageEffectSubstitutePaletteToOne::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const SubstitutePaletteToOneParams*>(&params)) {
        m_marked = p->marked;
        m_target = p->target;
    }
}

void CUndoRedoImageEffectSubstitutePaletteToOne::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                               CWaitProgressBar* progress, CPoint, const CPage&) {
    std::vector<CRgbi> before;
    // Only the index is filled in, which is what indexed documents compare and write; marking 2, 5
    // and 7 yields three entries that all map to m_target.
    for (uint8_t index : m_marked) before.push_back(CRgbi::FromIndex(index));
    Substitute(pixels, size, mask, before, std::vector<CRgbi>(before.size(), CRgbi::FromIndex(m_target)), progress);
}

// ---- Colour to image ----

void CUndoRedoImageEffectSubstituteManyToManyImage::ReadParams(const CPreviewParams& params) {
    // Only the pointer is stored, so the list must stay alive for as long as this command may
    // apply it.
    if (const auto* p = dynamic_cast<const SubstituteTileParams*>(&params)) m_list = p->list;
}

void CUndoRedoImageEffectSubstituteManyToManyImage::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                                  CWaitProgressBar* progress, CPoint origin,
                                                                  const CPage& page) {
    // Without a list the pixels stay as they are. Unlike the colour-list commands, this one passes
    // on origin and page.
    if (m_list) GetImageEditor()->SubstituteColorToImage(pixels, size, mask, *m_list, progress, origin, &page);
}

// ---- Two colours to two colours ----

void CUndoRedoImageEffectSubstituteTwoToTwoMulti::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const SubstitutePairParams*>(&params)) m_pairs = p->pairs;
}

void CUndoRedoImageEffectSubstituteTwoToTwoMulti::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                                CWaitProgressBar* progress, CPoint, const CPage&) {
    // The pair lists are borrowed as well and are read at the time of each run; a null pointer
    // leaves the buffer unchanged.
    if (m_pairs) GetImageEditor()->SubstituteTwoToTwo(pixels, size, mask, *m_pairs, progress);
}
