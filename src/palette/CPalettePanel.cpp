/*
 * Connects a colour palette panel to the attached document view: it answers window events, keeps
 * the window's controls in step with the document and runs palette edits as undo commands.
 * AttachView and DetachView decide which document m_view, the colour model and the grid refer to.
 * A bar drag runs through OnBeginTrack, OnChange and OnEndTrack, a typed value through
 * OnValueFieldChanged, and a comment waits for a timer. Colour changes then reach tools, image and
 * thumbnails through NotifyColorsChanged. Each menu command has a run side and an update side, and
 * the two share the id tables further down.
 */
#include "palette/CPalettePanel.h"

#include <algorithm>
#include <cstdio>

#include "core/CColorMode.h"
#include "core/CColorPrecision.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "engine/IImageEditorHost.h"
#include "palette/CUndoRedoColorEdit.h"
#include "palette/CUndoRedoPaletteEdit.h"
#include "palette/CUndoRedoPaletteList.h"
#include "palette/FormatColorIndex.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr const char* kSettingsFile = "FloatWnd\\Palette\\Palette.ini";
constexpr const char* kGeneral = "General";
constexpr int kUndoButton = 33075;
constexpr int kRedoButton = 33076;

// The one panel pointer behind GetInstance. The constructor sets it and the destructor clears it
// if it still points to that panel, so callers must expect null.
CPalettePanel*& Instance() {
    static CPalettePanel* panel = nullptr;
    return panel;
}

}  // namespace

// ---- Settings ----

void PalettePanelSettings::Exchange(bool save) {
    // The same list of calls serves loading and saving, with save giving the direction, so a key
    // cannot be read under one name and written under another.
    const CIniFile ini(kSettingsFile);
    ini.ExchangeBool(save, kGeneral, "FullMenu", fullMenu);
    ini.ExchangeBool(save, kGeneral, "VisiblePaletteSelectTab", visiblePaletteSelectTab);
    ini.ExchangeBool(save, kGeneral, "VisibleColorSpaceTab", visibleColorSpaceTab);
    ini.ExchangeBool(save, kGeneral, "VisibleColorInfo", visibleColorInfo);
    ini.ExchangeBool(save, kGeneral, "VisibleColorSample", visibleColorSample);
    ini.ExchangeBool(save, kGeneral, "FixedToolBar", fixedToolBar);
    ini.ExchangeBool(save, kGeneral, "RgbiHex", rgbiHex);
    for (int i = 0; i < kToolBarCount; ++i) {
        char key[24];
        // The index is padded to two digits, so tool bar 3 is stored as VisibleToolBar03. Changing
        // the format would orphan the stored values.
        std::snprintf(key, sizeof key, "VisibleToolBar%02d", i);
        ini.ExchangeBool(save, kGeneral, key, visibleToolBar[size_t(i)]);
    }
    ini.ExchangeInt(save, kGeneral, "ColorMode", colorMode);
    // 0 to 5 are the modes SetColorMode accepts. A loaded value outside them becomes 0, so a
    // damaged setting does not end in its error message.
    if (colorMode < 0 || colorMode > 5) colorMode = 0;
    ini.ExchangeString(save, kGeneral, "ReBar", reBar);
    ini.ExchangeColor(save, kGeneral, "DrawFrameColor", drawFrameColor);
    ini.ExchangeColor(save, kGeneral, "BackFrameColor", backFrameColor);
    ini.ExchangeBool(save, kGeneral, "VisibleColorComment", visibleColorComment);
    ini.ExchangeBool(save, kGeneral, "VisibleColorToolTip", visibleColorToolTip);
}

// Reads a comma-separated list of band ids. Pieces that do not start with a number are skipped,
// and blanks before a number are accepted, so the ", " written by FormatBandOrder reads back. The
// loop ends at the piece with no comma after it. A list of at most eight ids ending in 104 gets
// 108 put before that last one: "101, 104" gives 101, 108, 104.
std::vector<int> ParseBandOrder(const std::string& text) {
    std::vector<int> ids;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (std::sscanf(part.c_str(), "%d", &value) == 1) ids.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Layouts stored before the colour-range bar existed.
    if (!ids.empty() && ids.size() <= 8 && ids.back() == 104) ids.insert(ids.end() - 1, 108);
    return ids;
}

std::string FormatBandOrder(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text;
}

// Moves the stored ids to the front in their stored order, while bands the list does not name keep
// their relative order behind them. With bands 1, 2, 3, 4 and stored 3, 1 the result is 3, 1, 2,
// 4. Stored ids with no matching band are skipped and take up no position.
void ApplyBandOrder(std::vector<int>& bands, const std::vector<int>& stored) {
    size_t position = 0;
    for (int id : stored) {
        if (position >= bands.size()) break;
        const auto found = std::find(bands.begin(), bands.end(), id);
        if (found == bands.end()) continue;
        // The id is copied out first because erase invalidates the iterator.
        const int moved = *found;
        bands.erase(found);
        bands.insert(bands.begin() + std::ptrdiff_t(position), moved);
        ++position;
    }
}

// ---- Colour models ----

CPanelColorModel::CPanelColorModel(int mode) : m_mode(CColorMode::Create(mode)) {
    // An id that Create has no model for falls back to mode 0. The other methods use m_mode
    // without a null test and rely on this.
    if (!m_mode) m_mode = CColorMode::Create(0);
}

CPanelColorModel::~CPanelColorModel() = default;

// The pointer leads into the attached document, so DetachView passes null here, and SetColorMode
// has to bind again after it has made a new model.
void CPanelColorModel::BindPrecision(const CColorPrecision* precision) { m_mode->SetPrecision(precision); }
int CPanelColorModel::GetModeId() const { return m_mode->GetModeId(); }
bool CPanelColorModel::UsesPrecision() const { return m_mode->UsesPrecision(); }

void CPanelColorModel::RgbToChannels(const uint8_t* bgr, uint16_t* channels) const {
    const ColorChannels c = m_mode->RgbToChannels(CRgb{bgr[0], bgr[1], bgr[2]});
    std::copy(c.begin(), c.end(), channels);
}

void CPanelColorModel::ChannelsToRgb(const uint16_t* channels, uint8_t* bgr) const {
    const CRgb c = m_mode->ChannelsToRgb(ColorChannels{channels[0], channels[1], channels[2]});
    // The byte order is blue, green, red, matching what RgbToChannels reads, so a buffer can go
    // through both directions unchanged in layout.
    bgr[0] = c.blue;
    bgr[1] = c.green;
    bgr[2] = c.red;
}

uint16_t CPanelColorModel::GetChannelMax(int channel) const {
    // A channel outside the three colour channels, such as the alpha row 3, gets 255, the same
    // upper limit StoreAlpha clamps to.
    return channel >= 0 && channel < 3 ? m_mode->GetChannelMax()[size_t(channel)] : 255;
}

// ---- Layout ----

PalettePanelMetrics PalettePanelMetrics::ForDpi(int dpi) {
    // Scales sizes given for 96 dpi, multiplying before the integer division so that fractions are
    // cut once at the end. At 144 dpi the box is 69 by 82, unit2 is 3, and unit1 and rowGap stay
    // 1. Row height, label and value widths and borders are not set here, though LayoutColorInfo
    // reads them.
    PalettePanelMetrics m;
    m.boxWidth = dpi * 46 / 96;
    m.boxHeight = dpi * 55 / 96;
    m.unit1 = dpi / 96;
    m.unit2 = dpi * 2 / 96;
    m.rowGap = dpi / 96;
    return m;
}

// Computes the rectangles for the colour rows, the optional alpha and comment rows and the swatch
// box at the right. With mode tabs, the rows are inset by the border and the tab strip adds to the
// height; without them, the rows start at 0, 0. The results depend on the arguments alone, so it
// can be called again at each relayout.
ColorInfoLayout LayoutColorInfo(const PalettePanelMetrics& m, int bandWidth, bool modeTabs, int tabHeight, bool alpha,
                                bool comment) {
    ColorInfoLayout out;
    const int alphaRows = alpha ? 1 : 0;
    // The number of gaps between rows, one less than the number of rows. Three channels with alpha
    // and comment make five rows, so n is 4 and the height counts n + 1 rows and n gaps.
    const int n = 3 + alphaRows + (comment ? 1 : 0) - 1;
    int originX = 0, originY = 0, usable = 0, height = 0;
    if (modeTabs) {
        const int tabWidth = bandWidth - m.unit1 - m.unit2 - m.boxWidth;
        height = tabHeight + (n + 1) * m.rowHeight + 2 * m.borderY + n * m.rowGap + 3;
        out.modeTabs = CRect(0, 0, tabWidth, height);
        out.box = CRect(tabWidth + m.unit2, 0, tabWidth + m.unit2 + m.boxWidth, m.boxHeight);
        originX = m.borderX;
        originY = m.borderY;
        usable = tabWidth - 2 * m.borderX;
    } else {
        const int left = bandWidth - m.unit1 - m.boxWidth;
        out.box = CRect(left, 0, left + m.boxWidth, m.boxHeight);
        usable = bandWidth - m.unit1 - m.unit2 - m.boxWidth;
        height = n * m.rowGap + (n + 1) * m.rowHeight;
    }
    // The swatch box can be taller than the rows, so the band is at least one pixel higher than
    // the box.
    out.bandHeight = std::max(height, m.boxHeight + 1);
    if (comment) {
        // The comment row follows the three channels and the alpha row if there is one. With rows
        // of 18, a gap of 1 and alpha shown, it starts 4 * 19 = 76 below the origin.
        const int y = originY + (alphaRows + 3) * (m.rowHeight + m.rowGap);
        out.commentCaption = CRect(originX, y, originX + m.labelWidth, y + m.rowHeight);
        out.comment = CRect(originX + m.labelWidth, y, usable, y + m.rowHeight);
    }
    for (int i = 0; i < 3 + alphaRows; ++i) {
        const int y = originY + i * (m.rowHeight + m.rowGap);
        const int fieldLeft = originX + m.labelWidth;
        const int barLeft = fieldLeft + m.valueWidth + 2;
        // The 4 leaves two pixels between field and bar and two at the right edge. With usable
        // 200, label 20, value 40 and origin 0, the bar runs from 62 to 198. In a narrow band this
        // goes negative, so the rectangle below uses at least 0.
        const int barWidth = usable - m.valueWidth - m.labelWidth - 4;
        out.captions[size_t(i)] = CRect(originX, y, fieldLeft, y + m.rowHeight);
        out.fields[size_t(i)] = CRect(fieldLeft, y, fieldLeft + m.valueWidth, y + m.rowHeight);
        out.bars[size_t(i)] = CRect(barLeft, y, barLeft + std::max(0, barWidth), y + m.rowHeight);
    }
    return out;
}

// ---- Panel ----

CPalettePanel* CPalettePanel::GetInstance() { return Instance(); }

CPalettePanel::CPalettePanel(IPalettePanelWindow& window)
    : m_window(window), m_model(std::make_unique<CPanelColorModel>(0)) {
    // The panel puts itself in place as the palette list listener and keeps the former one for the
    // destructor to put back.
    m_previous = SetPaletteListNotify(this);
    Instance() = this;
}

CPalettePanel::~CPalettePanel() {
    // The former listener returns only while this panel is still the installed one. Otherwise a
    // listener set later would be thrown out.
    if (&GetPaletteListNotify() == this) SetPaletteListNotify(m_previous);
    if (Instance() == this) Instance() = nullptr;
}

void CPalettePanel::ExchangeSettings(bool save) {
    // The live mode belongs to the model, so it is copied into the settings before saving. Loading
    // only fills m_settings; the mode takes effect when SetColorMode is called with it.
    if (save) m_settings.colorMode = GetColorMode();
    m_settings.Exchange(save);
}

CRuvo2Data* CPalettePanel::GetData() const { return m_view ? &m_view->GetData() : nullptr; }

bool CPalettePanel::IsIndexedImage() const { return m_view && m_view->GetData().GetBitDepth() <= 8; }

bool CPalettePanel::HasAlphaRow() const { return m_view && m_view->GetData().GetAlphaMode() == 1; }

CPaletteEditor* CPalettePanel::GetPaletteEditor() { return m_view ? m_view->GetPaletteEditor() : nullptr; }

RGBTRIPLE CPalettePanel::GetDrawMarkerColor() {
    const CRgb& c = m_settings.drawFrameColor;
    return RGBTRIPLE{c.blue, c.green, c.red};
}

RGBTRIPLE CPalettePanel::GetBackMarkerColor() {
    const CRgb& c = m_settings.backFrameColor;
    return RGBTRIPLE{c.blue, c.green, c.red};
}

std::string CPalettePanel::GetCaption() const {
    const CRuvo2Data* data = GetData();
    if (!data) return "カラーパレット";
    const CRuvo2Palette* palette = data->GetCurrentPalette();
    return "カラーパレット - " + (palette ? palette->GetName() : std::string()) + " [" +
           data->GetColorPrecision().GetText() + "]";
}

std::string CPalettePanel::FormatColorIndex(const std::string& textTemplate, int index) const {
    // The leading :: picks the free function. Without it the name would resolve to this member.
    return ::FormatColorIndex(textTemplate, index, m_settings.rgbiHex);
}

// Makes view the panel's document, or detaches for null. Attaching the view already attached is
// allowed and refreshes everything, but keeps a waiting comment waiting.
void CPalettePanel::AttachView(IUndoRedoView* view) {
    if (!view) {
        DetachView();
        return;
    }
    // This must come before m_view changes, because the comment command runs in the undo list of
    // the view it was typed in.
    if (view != m_view) CommitPendingComment();
    const bool first = m_view == nullptr;
    // Taken from m_lastView rather than m_view because ForgetView clears that one, which keeps
    // AdoptColorsFrom away from a forgotten view.
    IUndoRedoView* previous = m_lastView;
    m_view = view;
    m_lastView = view;
    if (first) m_window.EnableColorControls(true);
    CRuvo2Data& data = view->GetData();
    m_model->BindPrecision(&data.GetColorPrecision());
    m_window.SetCaption(GetCaption());
    m_window.AttachGrid(view);
    const bool alpha = data.GetAlphaMode() == 1;
    // The window is laid out again only when the number of colours or the alpha row differs from
    // the last layout, so switching between similar documents skips that work.
    if (data.GetColorCount() != m_cachedColorCount || alpha != m_cachedAlpha) {
        m_cachedColorCount = data.GetColorCount();
        m_cachedAlpha = alpha;
        m_window.Relayout();
    }
    if (CPaletteEditor* editor = view->GetPaletteEditor()) {
        CPaletteEditor::SetColorControlRanges(*this);
        editor->UpdateColorControls();
    }
    FillPaletteTabs();
    m_window.FillPaletteCombos();
    m_window.UpdateToolBars(-1);
    // Comes last, after the controls have been filled from the new view. Adopting then changes the
    // indices and refreshes the controls a second time.
    if (m_shareColors && previous && previous != view) AdoptColorsFrom(*previous);
}

void CPalettePanel::AdoptColorsFrom(IUndoRedoView& previous) {
    // A view that is not also an image editor host has no indices to adopt, and the new view keeps
    // its own colours.
    auto* host = dynamic_cast<IImageEditorHost*>(&previous);
    CPaletteEditor* editor = m_view->GetPaletteEditor();
    if (!host || !editor) return;
    editor->AdoptIndicesFrom(*host);
    editor->UpdateColorControls();
}

void CPalettePanel::DetachView() {
    // A comment still waiting for its timer goes with the view.
    if (m_pendingComment) m_window.StopCommentTimer();
    m_pendingComment.reset();
    m_view = nullptr;
    m_lastView = nullptr;
    m_model->BindPrecision(nullptr);
    m_window.StopCommentTimer();
    m_window.SetCaption(GetCaption());
    m_window.AttachGrid(nullptr);
    m_window.SetSwatchColors(RGBTRIPLE{}, RGBTRIPLE{});
    // These values describe the layout without a document and go with the Relayout below. The next
    // AttachView compares against them, so they must match what the window was last laid out for.
    m_cachedColorCount = 256;
    m_cachedAlpha = false;
    m_window.Relayout();
    m_window.EnableColorControls(false);
    FillPaletteTabs();
    m_window.FillPaletteCombos();
    m_window.UpdateToolBars(-1);
}

void CPalettePanel::FillPaletteTabs() {
    const CRuvo2Data* data = GetData();
    if (!data) {
        m_window.FillPaletteTabs({"RUVO2"}, 0);
        return;
    }
    std::vector<std::string> names;
    for (int i = 0; i < data->GetPaletteCount(); ++i) names.push_back(data->GetPalette(i)->GetName());
    m_window.FillPaletteTabs(names, data->GetCurrentPaletteIndex());
}

void CPalettePanel::SelectPaletteTab(int index) {
    // Selecting the current tab again stops here and leaves no step in the undo list.
    if (!m_view || index == m_view->GetData().GetCurrentPaletteIndex()) return;
    RunCommand(std::make_unique<CUndoRedoPaletteChangeEditSingle>(index, m_view), false);
}

// Hands the command over to the attached view's undo list. Without a view or a command it returns
// false and nothing is run.
bool CPalettePanel::RunCommand(std::unique_ptr<CUndoRedoCommand> command, bool showErrors) {
    if (!m_view || !command) return false;
    return m_view->GetUndoRedoList().Execute(std::move(command), showErrors);
}

// live means a drag is still under way, refreshControls asks for the bars and fields to be filled
// again, and redrawImage asks for the picture. Above 8 bits the picture and thumbnails are left
// alone: the tools are told, and the markers are redrawn once the change is final.
void CPalettePanel::NotifyColorsChanged(bool live, bool refreshControls, bool redrawImage) {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return;
    if (!IsIndexedImage()) {
        m_window.NotifyToolColorsChanged(live, refreshControls, redrawImage);
        if (!live) editor->RedrawMarkersAndFrames();
        return;
    }
    // Marked before anything is redrawn, so that the redraw below does not work from a table made
    // with the old colours.
    MarkEffectTableDirty();
    m_window.NotifyToolColorsChanged(live, refreshControls, redrawImage);
    CImageEditor* engine = m_view->GetImageEditor();
    // The onion skin holds other pages already in colour: it takes the new
    // colours before the picture is drawn with it.
    COnionskin* onion = engine ? engine->GetOnionskin() : nullptr;
    if (!live && redrawImage && onion && onion->IsActive()) onion->Rebuild(false);
    // The navigator is told at once, so it follows a colour bar while it is dragged.
    if (redrawImage && engine) engine->RedrawImageAndNavigator();
    if (refreshControls) editor->UpdateColorControls();
    // Thumbnails wait for the final change, so a drag does not redo them at every movement of the
    // bar.
    if (!live && redrawImage && editor->GetView()) {
        editor->GetView()->RefreshLayerThumbnails(2);
        editor->GetView()->RefreshPageThumbnails(2);
    }
}

void CPalettePanel::NotifyDrawColorChanged() {
    if (!m_view) return;
    const CImageEditor* engine = m_view->GetImageEditor();
    if (IsIndexedImage() && engine && engine->GetEffectiveEffect() == 6) MarkEffectTableDirty();
    m_window.RebuildToolPreview();
}

void CPalettePanel::MarkEffectTableDirty() {
    if (CImageEditor* engine = m_view ? m_view->GetImageEditor() : nullptr) engine->m_effectTableDirty = true;
}

// Needs an attached view, as m_view is used unchecked. The current layer is bound again first,
// because NotifyColorsChanged may draw the picture.
void CPalettePanel::RefreshAfterEditPalette(bool redrawImage) {
    if (CImageEditor* engine = m_view->GetImageEditor()) engine->BindCurrentLayer();
    FillPaletteTabs();
    m_window.RefreshGrid();
    NotifyColorsChanged(false, true, redrawImage);
    m_window.UpdateToolBars(-1);
    m_window.SetCaption(GetCaption());
}

void CPalettePanel::OnPaletteListChanged(IUndoRedoView& view, bool scroll) { OnEditPaletteChanged(view, scroll); }

void CPalettePanel::OnEditPaletteSelected(IUndoRedoView& view, bool scroll) { OnEditPaletteChanged(view, scroll); }

void CPalettePanel::OnEditPaletteChanged(IUndoRedoView& view, bool scroll) {
    // An event for another view goes to the base implementation, and this panel's window stays as
    // it is.
    if (!IsMine(view)) {
        IPaletteListNotify::OnEditPaletteChanged(view, scroll);
        return;
    }
    m_window.FillPaletteCombos();
    if (CImageEditor* engine = view.GetImageEditor()) engine->ResetAll(false);
    RefreshAfterEditPalette(true);
    m_window.UpdatePaletteFrameList(scroll);
}

void CPalettePanel::RedrawPaletteListRow(IUndoRedoView& view, int) {
    if (IsMine(view)) m_window.UpdateToolBars(-1);
}

void CPalettePanel::OnDocumentEdited() {
    m_window.UpdateToolBars(kUndoButton);
    m_window.UpdateToolBars(kRedoButton);
}

// ---- Colour editors ----

bool CPalettePanel::SetColorMode(int mode, bool refreshToolBars) {
    // A bad mode is refused before anything changes, so the present model stays in use.
    if (mode < 0 || mode > 5) {
        m_window.ShowMessage("色調節方法の定義がされていません。");
        return false;
    }
    // The new model starts without a precision, so it is bound again at once. Channel names and
    // ranges then follow, and the values come last because they are shown in the new mode's
    // channels.
    m_model = std::make_unique<CPanelColorModel>(mode);
    if (m_view) m_model->BindPrecision(&m_view->GetData().GetColorPrecision());
    m_window.SetColorModeControls(mode, m_model->GetMode().GetChannelNames());
    if (CPaletteEditor* editor = GetPaletteEditor()) {
        CPaletteEditor::SetColorControlRanges(*this);
        editor->UpdateColorControls();
    }
    if (refreshToolBars) m_window.UpdateToolBars(-1);
    return true;
}

void CPalettePanel::OnBeginTrack(int channel) {
    // Channel 3 is refused here, so dragging the alpha bar holds nothing; its value is stored at
    // the release.
    if (!KeepColorBeforeChange(channel)) return;
    // The bar writes the entry live; the step comes at the release.
    if (m_view) m_trackLive.Hold(&m_view->GetUndoRedoList());
}

// Keeps the colour and channels as they are before an edit. RecordColorChange hands them to the
// undo command as the old state, so this must run before ApplyColorControls changes the colour.
bool CPalettePanel::KeepColorBeforeChange(int channel) {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor || channel < 0 || channel > 2) return false;
    editor->GetEditedColor(m_trackRgb);
    editor->GetEditedChannels(m_trackChannels);
    m_trackIndex = editor->GetEditedColorRecord().m_index;
    return true;
}

void CPalettePanel::OnChange(int channel, bool shift) {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor || channel < 0 || channel > 3) return;
    const int value = m_window.GetBarValue(channel);
    // The field still shows the value before this movement, so the difference is how far the bar
    // moved. With Shift the other two bars move as far, each within its range: field 100 and bar
    // 110 take a bar at 250 with maximum 255 to 255. A later move of -10 takes that one to 245,
    // not back to 250.
    const int delta = value - m_window.GetFieldValue(channel);
    m_window.SetBarValue(channel, value);
    // Alpha is not written to the palette during the drag; OnEndTrack stores it.
    if (channel == 3) return;
    if (shift) {
        for (int other = 0; other < 3; ++other) {
            if (other == channel) continue;
            const int moved = std::clamp(m_window.GetBarValue(other) + delta, 0, m_window.GetBarMaximum(other));
            m_window.SetBarValue(other, moved);
        }
        // More than one channel has moved, so -1 is passed in place of a single channel number.
        channel = -1;
    }
    editor->ApplyColorControls(channel);
    NotifyColorsChanged(true, false, true);
}

// Closes an edit begun with KeepColorBeforeChange. In an indexed image the change becomes one undo
// step, from the kept colour to the present one. Above 8 bits no step is made, and the editor is
// told only when the back colour was the one edited.
void CPalettePanel::RecordColorChange() {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return;
    if (IsIndexedImage()) {
        RunCommand(std::make_unique<CUndoRedoColorChanged>(m_trackRgb, m_trackChannels,
                                                           editor->GetEditedColorRecord().m_index, m_view),
                   true);
        OnDocumentEdited();
    } else if (!editor->IsEditingDrawColor()) {
        editor->OnBackColorChanged();
    }
}

void CPalettePanel::StoreAlpha(int value) {
    CPaletteEditor* editor = GetPaletteEditor();
    CRuvo2Palette* palette = editor && m_view ? m_view->GetData().GetCurrentPalette() : nullptr;
    const int index = editor ? editor->GetEditedColorRecord().m_index : -1;
    if (!palette || index < 0 || index >= palette->GetColorCount()) return;
    const auto alpha = uint8_t(std::clamp(value, 0, 255));
    // An unchanged value stops here, so the document's state is not given a new name for nothing.
    if (palette->GetAlpha()[index] == alpha) return;
    palette->GetAlpha()[index] = alpha;
    // The alpha keeps no step; the state is named anew for the backup.
    m_view->GetUndoRedoList().NameStateOutsideSteps();
}

void CPalettePanel::OnEndTrack(int channel, bool cancelled, bool changed) {
    // Released before the early returns, so a cancelled or unchanged drag does not leave the undo
    // list held, and before RecordColorChange runs its command in that same list.
    m_trackLive.Release();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor || cancelled || !changed) return;
    if (channel == 3) {
        StoreAlpha(m_window.GetBarValue(3));
        return;
    }
    if (channel < 0 || channel > 2) return;
    RecordColorChange();
    NotifyColorsChanged(false, false, true);
}

void CPalettePanel::OnValueFieldChanged(int channel, int value) {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor || channel < 0 || channel > 3) return;
    if (channel == 3) {
        m_window.SetBarValue(3, value);
        StoreAlpha(value);
        return;
    }
    // One step at once: nothing is held, as nothing is left under way.
    KeepColorBeforeChange(channel);
    m_window.SetBarValue(channel, value);
    editor->ApplyColorControls(channel);
    NotifyColorsChanged(false, false, true);
    RecordColorChange();
}

// Each edit replaces the waiting one, so text typed before the timer fires ends up as a single
// step. Palette and index are noted now because the edited colour may be another by the time the
// comment is committed.
void CPalettePanel::OnCommentEdited(const std::string& text) {
    CPaletteEditor* editor = GetPaletteEditor();
    const CRuvo2Data* data = GetData();
    if (!editor || !data) return;
    m_pendingComment = PendingComment{data->GetCurrentPalette(), editor->GetEditedColorRecord().m_index, text};
    m_window.StartCommentTimer();
}

void CPalettePanel::OnCommentTimer() { CommitPendingComment(); }

void CPalettePanel::CommitPendingComment() {
    if (!m_pendingComment) return;
    m_window.StopCommentTimer();
    // The waiting comment is taken out before the command runs. A refresh that reaches
    // SetCommentField would call this method again, and it must then find nothing left to commit.
    const PendingComment pending = std::move(*m_pendingComment);
    m_pendingComment.reset();
    if (!m_view) return;
    // The palette is looked up again by its pointer, since its position may have changed while the
    // comment waited. If it is no longer in the list, the text is dropped.
    const int palette = m_view->GetData().GetPalettes().IndexOf(pending.palette);
    if (palette < 0) return;
    RunCommand(std::make_unique<CUndoRedoColorComment>(pending.index, pending.text, m_view, palette), true);
    OnDocumentEdited();
}

void CPalettePanel::SetCommentField(const std::string& comment) {
    // New text is about to replace the field's content, so what was typed for the former colour is
    // committed first.
    CommitPendingComment();
    m_window.SetCommentField(comment);
}

std::vector<int> CPalettePanel::GetFocusCycle() const {
    std::vector<int> fields{0, 1, 2};
    if (HasAlphaRow()) fields.push_back(3);
    if (m_settings.visibleColorComment) fields.push_back(4);
    return fields;
}

// Gives the field after current, or -1 after the last so that the focus can leave the cycle. With
// the comment shown but no alpha row the cycle is 0, 1, 2, 4: 2 leads to 4, and 4 to -1. A field
// not in the cycle leads to the first.
int CPalettePanel::NextFocus(int current) const {
    const std::vector<int> cycle = GetFocusCycle();
    const auto found = std::find(cycle.begin(), cycle.end(), current);
    if (found == cycle.end()) return cycle.front();
    return found + 1 == cycle.end() ? -1 : *(found + 1);
}

std::vector<RGBTRIPLE> CPalettePanel::BuildAlphaGradient(int steps) {
    std::vector<RGBTRIPLE> colors(size_t(std::max(0, steps)));
    for (int i = 0; i < steps; ++i) {
        // Spreads the greys from 0 to 255 over the steps, cutting fractions: five steps give 0,
        // 63, 127, 191, 255. A single step would divide by zero and is 0 instead.
        const auto grey = uint8_t(steps > 1 ? int(double(i) / double(steps - 1) * 255.0) : 0);
        colors[size_t(i)] = RGBTRIPLE{grey, grey, grey};
    }
    return colors;
}

// ---- Panel commands ----

namespace {

constexpr int kAddDefault = 33289, kReplicate = 32830, kRemove = 32829, kDrawIsBack = 33898;
// In these tables the position of an id is the argument its command takes, so their order matters.
// The ids here are not consecutive, hence the search by IndexOf instead of a subtraction.
constexpr int kAddAt[4] = {33267, 33433, 33269, 33270};
constexpr int kDefaultPlace[4] = {33435, 33436, 33437, 33438};
constexpr int kChangeEdit[4] = {33439, 33440, 33441, 33442};
constexpr int kSteps[4] = {34024, 34025, 34036, 34037};
constexpr int kSort[4] = {33443, 33444, 33445, 33446};
constexpr int kNewPalette = 33073, kToggleDrawIsBack = 33729, kShareColors = 33576;
constexpr int kShowFirst = 33273, kShowLast = 33288;

int IndexOf(const int (&ids)[4], int id) {
    for (int i = 0; i < 4; ++i)
        if (ids[i] == id) return i;
    return -1;
}

}  // namespace

// Moves an index by one, or by a row of 16, and wraps at the ends. With 40 colours, 34037 takes 19
// to 35 and then 35 to 3, the top of the same column. 34036 takes 3 back to 35, the lowest entry
// of that column, even when the last row is not full.
int CPalettePanel::StepDrawIndex(int id, int index, int count) {
    if (count <= 0) return index;
    switch (id) {
    case 34024: return index + 1 < count ? index + 1 : 0;
    case 34025: return index > 0 ? index - 1 : count - 1;
    case 34036: {
        if (index >= 16) return index - 16;
        int lowest = index & 15;
        while (lowest + 16 < count) lowest += 16;
        return lowest;
    }
    case 34037: return index + 16 < count ? index + 16 : index & 15;
    default: return index;
    }
}

// Returns true for ids that belong to the panel even when there is no view to act on, and false
// for ids it does not know, so the caller can pass those on.
bool CPalettePanel::RunPanelCommand(int id) {
    if (const int place = IndexOf(kDefaultPlace, id); place >= 0) {
        // Only remembers the place. kAddDefault uses it later, and UpdatePanelCommand marks the
        // matching add command as the default item.
        PaletteAddPlace() = place;
        return true;
    }
    if (id == kShareColors) {
        m_shareColors = !m_shareColors;
        m_window.UpdateToolBars(-1);
        return true;
    }
    if (RunPaletteShowOrSort(id)) return true;
    if (IndexOf(kAddAt, id) < 0 && IndexOf(kChangeEdit, id) < 0 && IndexOf(kSteps, id) < 0 && id != kAddDefault &&
        id != kReplicate && id != kRemove && id != kDrawIsBack && id != kNewPalette && id != kToggleDrawIsBack)
        return false;
    CPaletteEditor* editor = GetPaletteEditor();
    // Past this point there is an editor, and with it a view, so the branches below use m_view
    // unchecked.
    if (!editor) return true;
    if (id == kToggleDrawIsBack) {
        ToggleDrawIsBack(*editor);
    } else if (id == kNewPalette) {
        RunCommand(std::make_unique<CUndoRedoPaletteNew>(m_view), true);
    } else if (id == kAddDefault) {
        RunCommand(std::make_unique<CUndoRedoPaletteAdd>(PaletteAddPlace(), m_view), true);
    } else if (const int at = IndexOf(kAddAt, id); at >= 0) {
        RunCommand(std::make_unique<CUndoRedoPaletteAdd>(at, m_view), true);
    } else if (id == kReplicate) {
        RunCommand(std::make_unique<CUndoRedoPaletteReplicate>(m_view), true);
    } else if (id == kRemove) {
        RunCommand(std::make_unique<CUndoRedoPaletteRemove>(m_view), true);
    } else if (const int kind = IndexOf(kChangeEdit, id); kind >= 0) {
        RunCommand(std::make_unique<CUndoRedoPaletteChangeEditSingleConstant>(kind, m_view), true);
    } else if (id == kDrawIsBack) {
        editor->SetColor(true, m_view->GetData().GetBackColor(), true);
    } else {
        // Only the four step ids get this far; the others were handled above or turned away by the
        // first test.
        const int count = m_view->GetData().GetColorCount();
        const int index = StepDrawIndex(id, editor->GetDrawIndex(), count);
        editor->SetColorIndex(true, index);
    }
    OnDocumentEdited();
    m_window.UpdateToolBars(-1);
    return true;
}

bool CPalettePanel::UpdatePanelCommand(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    if (const int place = IndexOf(kDefaultPlace, id); place >= 0) {
        ui.Enable(true);
        ui.SetCheck(PaletteAddPlace() == place ? 1 : 0);
        return true;
    }
    if (const int kind = IndexOf(kChangeEdit, id); kind >= 0) {
        if (m_view)
            CSupportCustomListChangeEditSingleConstant::UpdateCmdUI(kind, m_view->GetData().GetPalettes(), ui);
        else
            ui.Enable(false);
        return true;
    }
    if (id == kRemove) {
        std::vector<unsigned> selected;
        if (m_view) m_view->GetData().GetPalettes().GetSelectedIndices(selected);
        // At least one palette must remain, so removal is disabled when all are selected: three
        // selected out of three disables it, two out of three does not.
        ui.Enable(m_view && int(selected.size()) < m_view->GetData().GetPaletteCount());
        return true;
    }
    if (id == kShareColors) {
        ui.Enable(true);
        ui.SetCheck(m_shareColors ? 1 : 0);
        return true;
    }
    if (id == kToggleDrawIsBack) {
        CPaletteEditor* editor = m_view ? m_view->GetPaletteEditor() : nullptr;
        ui.Enable(editor != nullptr);
        // Checked only when there is also a remembered colour to go back to. Draw and back colours
        // that merely happen to be equal do not count.
        ui.SetCheck(editor && editor->RememberedDraw() && editor->GetDrawPixel() == editor->GetBackPixel());
        return true;
    }
    if (UpdatePaletteShowOrSort(ui)) return true;
    if (const int at = IndexOf(kAddAt, id); at >= 0) ui.SetDefaultItem(at == PaletteAddPlace());
    if (IndexOf(kAddAt, id) >= 0 || IndexOf(kSteps, id) >= 0 || id == kAddDefault || id == kReplicate ||
        id == kDrawIsBack || id == kNewPalette) {
        ui.Enable(m_view != nullptr);
        return true;
    }
    return false;
}

// The first call keeps the draw colour and sets it to the back colour, and the next puts the kept
// colour back. If the two are equal and nothing was kept, nothing happens. If the draw colour has
// changed in between, the call counts as a first one and replaces what was kept.
void CPalettePanel::ToggleDrawIsBack(CPaletteEditor& editor) {
    CRuvo2Data& data = m_view->GetData();
    if (editor.GetDrawPixel() != editor.GetBackPixel()) {
        editor.RememberedDraw() = data.GetDrawColor();
        editor.SetColor(true, data.GetBackColor(), true);
        return;
    }
    if (!editor.RememberedDraw()) return;
    // Copied before the reset, which would otherwise destroy the colour still to be set.
    const CDrawBackColorInfo draw = *editor.RememberedDraw();
    editor.RememberedDraw().reset();
    editor.SetColor(true, draw, true);
}

void CPalettePanel::ForgetView(const IUndoRedoView* view) {
    // The pointer is compared but not followed. Clearing it stops the next AttachView from taking
    // colours from this view.
    if (m_lastView == view) m_lastView = nullptr;
}

// Handles the sort commands and the sixteen ids that show a palette by position, so 33275 shows
// palette 2. An id in these ranges counts as handled even without a view or beyond the last
// palette.
bool CPalettePanel::RunPaletteShowOrSort(int id) {
    const int sort = IndexOf(kSort, id);
    if (sort < 0 && (id < kShowFirst || id > kShowLast)) return false;
    if (!m_view) return true;
    if (sort >= 0)
        RunCommand(std::make_unique<CUndoRedoPaletteSort>(sort, m_view), true);
    else if (id - kShowFirst < m_view->GetData().GetPaletteCount())
        RunCommand(std::make_unique<CUndoRedoPaletteChangeEditSingle>(id - kShowFirst, m_view), false);
    return true;
}

bool CPalettePanel::UpdatePaletteShowOrSort(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    if (const int sort = IndexOf(kSort, id); sort >= 0) {
        if (m_view)
            CSupportCustomListSort::UpdateCmdUI(sort, m_view->GetData().GetPalettes(), ui);
        else
            ui.Enable(false);
        return true;
    }
    if (id < kShowFirst || id > kShowLast) return false;
    const int index = id - kShowFirst;
    const CRuvo2Data* data = GetData();
    if (!data || index >= data->GetPaletteCount()) {
        // The first item stays as a disabled placeholder when there is no palette to show, while
        // the others are removed, so the menu keeps one entry. GetShownPaletteItems counts the
        // same way.
        if (index == 0) ui.SetText("指定のパレットを表示");
        ui.Enable(false);
        ui.SetCheck(0);
        if (index > 0) ui.RemoveItem();
        return true;
    }
    static constexpr char kMnemonics[] = "1234567890ABCDEF";
    // One key for each of the sixteen ids: index 0 gets 1, index 9 gets 0 and index 10 gets A. The
    // range test above keeps the index within the string, so widening the id range needs more
    // characters here.
    ui.SetText(std::string("&") + kMnemonics[index] + " " + data->GetPalette(index)->GetName());
    ui.Enable(true);
    ui.SetCheck(index == data->GetCurrentPaletteIndex() ? 1 : 0);
    return true;
}

int CPalettePanel::GetShownPaletteItems() const {
    const CRuvo2Data* data = GetData();
    // At least 1 for the placeholder and at most 16, the number of ids from kShowFirst to
    // kShowLast. Twenty palettes still give 16.
    return std::clamp(data ? data->GetPaletteCount() : 0, 1, kShowLast - kShowFirst + 1);
}
