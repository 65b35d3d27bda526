#pragma once
// "他のパレットから色のコピー": a run of colours picked in another palette
// (of an open image, or of an image or palette file) is dropped onto the
// edit palette entry by entry, with a live preview. The dialog changes no
// document; the copy command reads its result palette after OK.
#include <QDialog>
#include <memory>

#include "palette/CColorCopyFromOtherPalette.h"

class CIndexColorWidget;
class CPaletteComboBox;
class CRuvo2Data;
class CSerializerList;
class CViewComboBox;
class QPushButton;

class CColorCopyFromOtherPaletteDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { kBrowse = 1084 };

    CColorCopyFromOtherPaletteDlg(IUndoRedoView& view, const CSerializerList* imageFormats,
                                  const CSerializerList* paletteFormats, QWidget* parent = nullptr);
    ~CColorCopyFromOtherPaletteDlg() override;

    const CRuvo2Palette& GetResult() const { return m_run.GetPalette(CColorCopyFromOtherPaletteRun::kResult); }
    CColorCopyFromOtherPaletteRun& GetRun() { return m_run; }
    CGeneralIndexColorWnd& GetSourceGrid() { return m_sourceGrid; }
    CGeneralIndexColorWnd& GetDestGrid() { return m_destGrid; }
    CIndexColorWidget* GetSourceWidget() const { return m_sourceWidget; }
    CIndexColorWidget* GetDestWidget() const { return m_destWidget; }
    CViewComboBox* GetViewCombo() const { return m_views; }
    CPaletteComboBox* GetPaletteCombo() const { return m_palettes; }

    void LoadSourcePalette();
    // The browse button's reading of a file: its palettes become the source
    // choices; false (with the message shown) when it cannot be read.
    bool LoadFile(const std::string& path);

private:
    void OnViewChanged();
    void Browse();
    CColorCopyFromOtherPaletteDestWndTool* DestTool() const;

    IUndoRedoView& m_view;
    const CSerializerList* m_imageFormats;
    const CSerializerList* m_paletteFormats;
    std::unique_ptr<CRuvo2Data> m_file;
    CColorCopyFromOtherPaletteRun m_run;
    CGeneralIndexColorWnd m_sourceGrid;
    CGeneralIndexColorWnd m_destGrid;
    CIndexColorWidget* m_sourceWidget = nullptr;
    CIndexColorWidget* m_destWidget = nullptr;
    CViewComboBox* m_views = nullptr;
    CPaletteComboBox* m_palettes = nullptr;
};

// What the copy command opens; the main frame installs it.
class CColorCopyFromOtherPaletteRunner : public IColorCopyFromOtherPaletteDialog {
public:
    bool Run(IUndoRedoView& view, CRuvo2Palette& result) override;
};
