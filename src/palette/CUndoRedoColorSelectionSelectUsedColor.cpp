/*
 * Builds the flag table for selecting used or unused palette entries: it settles the search
 * target, by dialog where there is one, collects the used indices and marks the entries below the
 * colour count.
 */
#include "palette/CUndoRedoColorSelectionSelectUsedColor.h"

#include <algorithm>
#include <array>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "palette/ColorSearchTarget.h"
#include "platform/Host.h"

bool CUndoRedoColorSelectionSelectUsedColor::BuildFlags(CColorSelection::Flags& flags) {
    CRuvo2Data& data = GetData();
    const CRuvo2Palette* palette = GetEditPalette();
    if (data.GetBitDepth() > 8) {
        LastError() = "現在このコマンドは256色以下にしか対応しておりません。";
        return false;
    }
    if (!palette) return false;
    m_target = data.GetUsedColorSearchSettings();
    if (IColorSearchTargetDialog* dialog = GetColorSearchTargetDialog()) {
        if (!dialog->Run(m_target, data, false)) {
            // An empty message tells a cancelled dialog from a refusal.
            LastError().clear();
            return false;
        }
        data.GetUsedColorSearchSettings() = m_target;
    }
    const std::array<uint8_t, 256> used = CollectUsedIndices(data, GetImageEditor(), m_target);
    const int count = std::min(palette->GetColorCount(), CColorSelection::kFlagCount);
    int marked = 0;
    for (int i = 0; i < count; ++i) {
        // The comparison flips the result for unused colours: a used entry gives true != true, so
        // 0, when m_selectUnused is set.
        flags[size_t(i)] = (used[size_t(i)] != 0) != m_selectUnused ? 1 : 0;
        marked += flags[size_t(i)];
    }
    Host().SetStatusText("選択された色数 : " + std::to_string(marked) + " 色");
    return true;
}
