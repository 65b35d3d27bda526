/*
 * Lets the user pick colours in another palette and drop them on a preview of the edit palette,
 * and hands the result back only after OK. The shared m_run holds the source, preview and result
 * palettes; both grids display palettes that live in it, and both grid tools work on it. The
 * source is a palette of an open view or of m_file, a file read into private data, which takes
 * precedence while it is set. Choosing a view, a palette or a file ends in LoadSourcePalette,
 * which reloads the run and redraws the source grid.
 */
#include "app/CColorCopyFromOtherPaletteDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CMainFrame.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CSerializerImage.h"
#include "core/CSerializerList.h"
#include "core/PathFunctions.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "palette/CIndexColorWnd.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "palette/IPaletteFileReader.h"
#include "palette/LoadPaletteFile.h"
#include "palette/ui/CPaletteComboBox.h"
#include "platform/Host.h"
#include "undo/ui/CIndexColorWidget.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CViewComboBox.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// A format of another list, shown in the file dialog beside those of a
// second list: its filters, capabilities and thumbnails are the format's own.
class CFormatAlias : public CSerializer, public IThumbnailSource {
public:
    explicit CFormatAlias(CSerializer& format) : m_format(format) {}
    int GetCaps() const override { return m_format.GetCaps(); }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        return m_format.GetFilter(index, description, extensions);
    }
    // The leading :: is needed to reach the free function; without it the name would resolve to
    // this member, which takes other arguments.
    bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) override {
        return ::MakeThumbnail(m_format, path, bitmap, box);
    }

private:
    // Not owned: the wrapped format must outlive the alias.
    CSerializer& m_format;
};

// The image formats, then the palette formats, without taking them over.
void AddAliases(CSerializerList& aliases, const CSerializerList* formats) {
    // A null list adds nothing. The aliases belong to the new list, while the formats stay with
    // their owner.
    for (int i = 0; formats && i < formats->GetCount(); ++i)
        aliases.Add(std::make_unique<CFormatAlias>(*formats->GetAt(i)));
}

}  // namespace

CColorCopyFromOtherPaletteDlg::CColorCopyFromOtherPaletteDlg(IUndoRedoView& view, const CSerializerList* imageFormats,
                                                             const CSerializerList* paletteFormats, QWidget* parent)
    : QDialog(parent), m_view(view), m_imageFormats(imageFormats), m_paletteFormats(paletteFormats) {
    setWindowTitle(U("他のパレットから色のコピー"));
    // Must come before the destination grid is given the run's preview palette below. The edited
    // view needs a current palette, as the pointer is dereferenced unchecked.
    m_run.Init(*view.GetData().GetCurrentPalette());
    // Both grids follow the main palette grid's header setting, and go without headers when there
    // is no such grid.
    const bool headers =
        CPaletteIndexColorWnd::GetPaletteGrid() && CPaletteIndexColorWnd::GetPaletteGrid()->HasHeaders();
    m_sourceGrid.SetHeaders(headers);
    m_destGrid.SetHeaders(headers);

    auto* source = new QGroupBox(U("他のパレット(&O)"), this);
    source->setObjectName(QStringLiteral("1420"));
    m_views = new CViewComboBox(source);
    m_views->setObjectName(QString::number(CViewComboBox::kControlId));
    m_views->SyncItemCount();
    if (CRuvo2ViewManager* manager = GetViewManager()) m_views->SelectView(manager->GetActiveView());
    auto* browse = new QPushButton(U("参照(&R)..."), source);
    browse->setObjectName(QString::number(kBrowse));
    // Otherwise the button would become the default while focused and take Enter away from OK.
    browse->setAutoDefault(false);
    m_palettes = new CPaletteComboBox(source);
    m_palettes->setObjectName(QStringLiteral("33310"));
    auto* viewLabel = new QLabel(U("画像(&I) :"), source);
    viewLabel->setBuddy(m_views);
    auto* paletteLabel = new QLabel(U("パレット(&P) :"), source);
    paletteLabel->setBuddy(m_palettes);
    m_sourceWidget = new CIndexColorWidget(m_sourceGrid, source);
    auto* sourceLayout = new QGridLayout(source);
    sourceLayout->addWidget(viewLabel, 0, 0);
    sourceLayout->addWidget(m_views, 0, 1);
    sourceLayout->addWidget(browse, 0, 2);
    sourceLayout->addWidget(paletteLabel, 1, 0);
    sourceLayout->addWidget(m_palettes, 1, 1, 1, 2);
    sourceLayout->addWidget(m_sourceWidget, 2, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);

    auto* arrow = new QLabel(U("→"), this);
    arrow->setObjectName(QStringLiteral("1205"));
    auto* dest = new QGroupBox(U("編集パレット(&E)"), this);
    dest->setObjectName(QStringLiteral("1421"));
    m_destWidget = new CIndexColorWidget(m_destGrid, dest);
    // Qt reports mouse moves without a pressed button only when tracking is on, and the
    // destination tool has a hover to follow.
    m_destWidget->setMouseTracking(true);
    auto* destLayout = new QVBoxLayout(dest);
    destLayout->addWidget(m_destWidget, 0, Qt::AlignLeft | Qt::AlignBottom);

    auto* hint = new QLabel(U("「他のパレット」の色をクリックまたはドラッグで選び、「編集パレット」の色をクリックする"
                              "ことで、色をコピーする事ができます。"),
                            this);
    hint->setObjectName(QStringLiteral("1422"));
    hint->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("キャンセル"), this);

    auto* grids = new QHBoxLayout;
    grids->addWidget(source);
    grids->addWidget(arrow);
    grids->addWidget(dest);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(buttons);

    // The grid shows the preview palette, while GetResult() reads the separate result palette.
    m_destGrid.SetPalette(&m_run.GetPalette(CColorCopyFromOtherPaletteRun::kPreview));
    m_destWidget->FitToCells();
    m_sourceGrid.SetTool(std::make_unique<CColorCopyFromOtherPaletteSrcWndTool>(m_run, nullptr));
    m_destGrid.SetTool(std::make_unique<CColorCopyFromOtherPaletteDestWndTool>(m_run, nullptr));
    // Fills the palette choices and the source grid for the initially selected view. It runs after
    // the tools are set because LoadSourcePalette looks up the destination tool.
    OnViewChanged();

    // activated fires only on user choices, not on setCurrentIndex(). LoadFile depends on this:
    // with currentIndexChanged, clearing the view choice there would run OnViewChanged and drop
    // the file just loaded.
    connect(m_views, &QComboBox::activated, this, [this] { OnViewChanged(); });
    connect(m_palettes, &QComboBox::activated, this, [this] { LoadSourcePalette(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Member grids are destroyed before the QDialog base deletes its child widgets, so the widgets
// would otherwise outlive the grids they refer to. Deleting a child also removes it from its
// parent, so it is not deleted twice.
CColorCopyFromOtherPaletteDlg::~CColorCopyFromOtherPaletteDlg() {
    // The widgets unhook themselves from the grids first.
    delete m_sourceWidget;
    delete m_destWidget;
}

// Null when the grid has no tool or one of another type, so callers check it.
CColorCopyFromOtherPaletteDestWndTool* CColorCopyFromOtherPaletteDlg::DestTool() const {
    return dynamic_cast<CColorCopyFromOtherPaletteDestWndTool*>(m_destGrid.GetTool());
}

void CColorCopyFromOtherPaletteDlg::OnViewChanged() {
    // LoadSourcePalette prefers m_file, so a file left here would hide the chosen view.
    m_file.reset();
    CRuvo2View* view = m_views->GetSelectedView();
    m_palettes->SetData(view ? &view->GetData() : nullptr);
    // A current index of -1, meaning none, becomes 0, the first palette.
    if (view) m_palettes->setCurrentIndex(std::max(0, view->GetData().GetCurrentPaletteIndex()));
    LoadSourcePalette();
}

void CColorCopyFromOtherPaletteDlg::LoadSourcePalette() {
    // Done before SetSource, so the hover ends while the old source is still in place.
    if (CColorCopyFromOtherPaletteDestWndTool* tool = DestTool()) tool->ClearHover();
    const CRuvo2Data* data = m_file.get();
    // The view is asked only when no file is loaded; with neither, data stays null and the
    // function returns below.
    if (CRuvo2View* view = m_file ? nullptr : m_views->GetSelectedView()) data = &view->GetData();
    const int index = m_palettes->currentIndex();
    // An empty combo box reports index -1. On this early return the previous source stays in the
    // run and in the grid.
    if (!data || index < 0 || index >= data->GetPaletteCount()) return;
    // The precision passed is that of the edited document, not of the source.
    m_run.SetSource(*data->GetPalette(index), m_view.GetData().GetColorPrecision());
    m_sourceGrid.SetPalette(&m_run.GetPalette(CColorCopyFromOtherPaletteRun::kSource));
    // The marker starts on the first cell of the newly loaded palette.
    m_sourceGrid.DrawCellFrame(0, kCopyRunMarkerColor, false);
    m_sourceWidget->FitToCells();
    m_sourceGrid.CopyToScreen();
}

void CColorCopyFromOtherPaletteDlg::Browse() {
    const CIniFile ini("Dialog\\File\\CopyPaletteOpen.ini");
    CRuvo2FileDialog dialog(this);
    dialog.SetOpenMode(true);
    // The dialog gets a pointer to this local list, so the list has to live until the dialog has
    // finished. Image formats are added first, then palette formats.
    CSerializerList formats;
    AddAliases(formats, m_imageFormats);
    AddAliases(formats, m_paletteFormats);
    dialog.SetFormats(&formats);
    if (!RunFromStoredFolder(dialog, ini)) return;
    LoadFile(dialog.GetPathName());
}

// Reads into a fresh data object and replaces m_file only at the end, so a failed read leaves the
// current source as it was. If the path matches both an image and a palette format, the image
// format is used.
bool CColorCopyFromOtherPaletteDlg::LoadFile(const std::string& path) {
    auto* image = m_imageFormats
                      ? dynamic_cast<CSerializerImage*>(m_imageFormats->FindByPath(path, CSerializer::kCapsRead))
                      : nullptr;
    auto* reader = dynamic_cast<IPaletteFileReader*>(
        m_paletteFormats ? m_paletteFormats->FindByPath(path, CSerializer::kCapsRead) : nullptr);
    if (!image && !reader) {
        AfxMessageBox("この形式には対応していません。\n\n" + path, MB_OK | MB_ICONERROR);
        return false;
    }
    auto data = std::make_unique<CRuvo2Data>();
    try {
        if (!image) {
            // m_paletteFormats cannot be null here: without an image format, the check above lets
            // only a found reader through, and that came from this list.
            if (!LoadPaletteFile(path, data->GetPalettes(), *m_paletteFormats)) return false;
        } else if (!image->Read(path, *data, true)) {
            image->ShowError(path);
            return false;
        }
    } catch (...) {
        AfxMessageBox("原因不明のエラーが発生しました。\n読み込みを中断します。\n\n" + path, MB_OK | MB_ICONERROR);
        return false;
    }
    if (data->GetPaletteCount() == 0) return false;
    for (int i = 0; i < data->GetPaletteCount(); ++i) data->GetPalette(i)->RebuildColorTable();
    if (data->GetCurrentPaletteIndex() < 0) data->GetPalettes().SetCurrentIndex(0);
    // Nothing below can fail, so the switch from view to file is made as a whole.
    m_file = std::move(data);
    m_views->SelectView(nullptr);
    // With no item selected the combo box shows its empty text, here the file name. Picking a view
    // later goes through OnViewChanged, which drops the file again.
    m_views->setCurrentIndex(-1);
    m_views->SetEmptyText(GetFileNameFromPath(path));
    m_palettes->SetData(m_file.get());
    // Starts with the first palette, even if the file marks another as current.
    m_palettes->setCurrentIndex(0);
    LoadSourcePalette();
    return true;
}

// result is written only after OK. Without a main frame the format lists are null, so no file
// format can be found, but palettes of open views can still be used.
bool CColorCopyFromOtherPaletteRunner::Run(IUndoRedoView& view, CRuvo2Palette& result) {
    CMainFrame* frame = GetMainFrame();
    CColorCopyFromOtherPaletteDlg dialog(view, frame ? &frame->GetImageSerializers() : nullptr,
                                         frame ? &frame->GetPaletteSerializers() : nullptr, frame);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The result palette lives inside the dialog's run, so it is copied before the local dialog is
    // destroyed.
    result.CopyFrom(dialog.GetResult(), true);
    return true;
}
