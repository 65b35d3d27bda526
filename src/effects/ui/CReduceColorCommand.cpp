/*
 * Runs the colour reduction dialog and, once it is accepted, executes the resulting reduction on
 * the view's document. InstallColorReducer registers the object that does this.
 */
#include "effects/ui/CReduceColorCommand.h"

#include <QApplication>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "effects/ui/CReduceColorDlg.h"
#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"
#include "undo/IUndoRedoView.h"

bool CReduceColorCommand::Reduce(IUndoRedoView& view, int colorCount) {
    CRuvo2Data& data = view.GetData();
    CReduceColorDlg dialog(colorCount, data.GetPageCount(), m_palettes, QApplication::activeWindow());
    if (dialog.DoModal() != QDialog::Accepted) return false;
    IImageEditorHost* host = view.GetImageEditor() ? view.GetImageEditor()->GetView() : nullptr;
    // A view without an image editor leaves host null; the reader then returns false instead of
    // loading a palette file.
    const auto reader = [host](const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) {
        return host && host->LoadPaletteFile(path, palettes);
    };
    return dialog.CreateReduceColor(reader)->Execute(data);
}

// The static pointer owns the registered reducer, so calling again replaces the earlier one.
void InstallColorReducer(const IRegisteredPaletteList* palettes) {
    static CReduceColorCommand* reducer = nullptr;
    delete reducer;
    reducer = new CReduceColorCommand(palettes);
    SetColorReducer(reducer);
}
