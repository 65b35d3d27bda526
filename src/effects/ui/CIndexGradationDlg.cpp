/*
 * Edits a gradation made of palette entries, in a dialog with a list, a strip of stops and a
 * preset box. The dialog changes the caller's gradation in place; list and strip hold no colours
 * of their own and read it through the dialog. A selection or edit in either view goes through the
 * dialog, which updates the other view, the button states and the host's preview. Rows are vector
 * indices, so the list's selection flags must be resized whenever entries come or go. Create has
 * to run first, because the view and the palette snapshot are needed while the controls are built.
 */
#include "effects/ui/CIndexGradationDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "controls/CButtonFlat.h"
#include "controls/CCellEditRouter.h"
#include "controls/ColorPickers.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "effects/RenderGradation.h"
#include "effects/ui/CGradationColorPosWnd.h"
#include "effects/ui/CGradationDlg.h"
#include "effects/ui/CRgbGradationPresetComboBox.h"
#include "engine/CDibSection.h"
#include "engine/IImageEditorHost.h"
#include "palette/FormatColorIndex.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

// The ids are attached with SetDlgItemId as the controls are built, and UpdateButtons uses them to
// reach the buttons again through EnableDlgItem.
enum : int {
    kPresetLabel = 1078,
    kPresetCombo = 1062,
    kSavePreset = 1063,
    kDeletePreset = 1064,
    kCustom = 1060,
    kAddEmpty = 1065,
    kAddFromPalette = 1076,
    kAddFromImage = 1077,
    kUp = 1087,
    kDown = 1088,
    kSetFromPalette = 1413,
    kSetFromImage = 1414,
    kDelete = 1066,
    kDeleteAll = 1068,
    kReverse = 1067,
};

// Gives the ini key of a preset's entries or, with positions, of its positions: 7 becomes
// "Preset_007" or "Preset_007B". LoadPresets and SavePresets must build the same keys.
std::string PresetKey(int i, bool positions) {
    char key[16];
    std::snprintf(key, sizeof key, positions ? "Preset_%03dB" : "Preset_%03d", i);
    return key;
}

// Null when there is no view manager or no active view, so callers have to cope with a missing
// view.
IImageEditorHost* ActiveView() {
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetActiveView() : nullptr;
}

QColor ToQColor(const CRgb& c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

// Takes a snapshot, so the colours stay as they were at the call. The count comes from the view's
// data and the colours from its palette, so a view without palette tables gives a count with an
// empty colour list.
CapturedPalette CapturePalette(IImageEditorHost* view) {
    CapturedPalette captured;
    if (!view) return captured;
    captured.count = view->GetData().GetColorCount();
    if (const CRuvo2Palette* palette = view->GetData().GetCurrentPalette(); palette && palette->HasTables()) {
        for (int i = 0; i < palette->GetColorCount(); ++i) {
            const uint8_t* c = palette->GetColor(i);
            captured.colors.push_back(CRgb{c[0], c[1], c[2]});
        }
    }
    return captured;
}

// ---- list

CIndexGradationListCtrl::CIndexGradationListCtrl(QWidget* parent)
    : CGradationListBase({{"色", Qt::AlignHCenter}, {"色番号", Qt::AlignRight}, {"位置", Qt::AlignRight}}, parent) {
    setMinimumSize(180, 110);
}

// An editor can still be open when the list goes; with none open, m_edit is null and the delete
// does nothing.
CIndexGradationListCtrl::~CIndexGradationListCtrl() { delete m_edit; }

bool CIndexGradationListCtrl::Create(CIndexGradationData* gradation, CIndexGradationDlg* owner) {
    m_gradation = gradation;
    m_owner = owner;
    Rebuild();
    return gradation != nullptr;
}

// Needed after the gradation was changed as a whole. Invalid indices are dropped first, as that
// can shorten the list the flags are sized for. The selection is lost, while the focus keeps its
// row number or falls back to the last row, -1 when the list is empty.
void CIndexGradationListCtrl::Rebuild() {
    m_gradation->DropInvalidIndices(m_owner->View());
    m_selected.assign(size_t(m_gradation->GetEntryCount()), false);
    if (m_focused >= RowCount()) m_focused = RowCount() - 1;
    UpdateScrollRange();
}

std::vector<int> CIndexGradationListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < RowCount(); ++r)
        if (m_selected[size_t(r)]) rows.push_back(r);
    return rows;
}

// A third each of the client width less the vertical bar's, shown or not.
void CIndexGradationListCtrl::LayoutColumns() {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int width = (contentsRect().width() - bar) / 3;
    for (int column = 0; column < 3; ++column) SetColumnWidth(column, width);
}

void CIndexGradationListCtrl::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), isEnabled() ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
    const bool custom = m_gradation->IsCustomPositions();
    const bool hex = IsColorIndexHexadecimal();
    // Goes one row past a full page, so that a partly visible row at the bottom is painted too.
    const int last = std::min(RowCount() - 1, TopRow() + RowsPerPage());
    for (int row = TopRow(); row <= last; ++row) {
        const bool selected = m_selected[size_t(row)];
        // Without the keyboard focus the selection stays visible in the button colour, and the
        // text below keeps its normal colour to match.
        if (selected)
            p.fillRect(RowRect(row), hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
        const int index = m_gradation->GetEntry(row);
        p.fillRect(CellRect(row, 0).adjusted(2, 1, -2, -1), ToQColor(m_owner->Palette().ColorOf(index)));
        p.setPen(selected && hasFocus() ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        p.drawText(CellRect(row, 1).adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(FormatColorIndex("%i", index, hex)));
        if (custom)
            p.drawText(CellRect(row, 2).adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(m_gradation->GetPositions()[size_t(row)]));
        else
            p.drawText(CellRect(row, 2), Qt::AlignCenter, "-");
        // The dotted frame marks the cell that a typed digit would edit; the colour column never
        // gets one.
        if (row == m_focused && hasFocus() && m_column >= 1) {
            p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            p.drawRect(CellRect(row, m_column).adjusted(0, 0, -1, -1));
        }
    }
}

// Changes the flag alone: focus, anchor, buttons and strip are left to the caller, as the Ctrl
// branch of mousePressEvent shows.
void CIndexGradationListCtrl::Select(int row, bool on) {
    if (row < 0 || row >= RowCount()) return;
    m_selected[size_t(row)] = on;
    viewport()->update();
}

// Makes one row the selection, the focus and the anchor; a row outside the list leaves nothing
// selected. Without force the call ends early when the row already has the focus. Pass force when
// the selection may be stale although the row number is the same, as after a rebuild or a
// deletion.
void CIndexGradationListCtrl::SelectOnly(int row, bool force) {
    if (!force && row == m_focused) return;
    m_selected.assign(m_selected.size(), false);
    if (row >= 0 && row < RowCount()) m_selected[size_t(row)] = true;
    // The focus must be set before OnStopClicked is called below: that method calls back here for
    // any row that is not focused, and the equal value ends the exchange.
    m_focused = m_anchor = row < RowCount() ? row : -1;
    EnsureVisible(m_focused);
    viewport()->update();
    m_owner->UpdateButtons();
    m_owner->OnStopClicked(m_focused);
}

void CIndexGradationListCtrl::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const QPoint at = event->position().toPoint();
    const int column = ColumnAt(at.x());
    // A click on the colour column leaves no current column, so no cell frame is drawn and typed
    // digits open no editor.
    m_column = column >= 1 ? column : -1;
    const int row = RowAt(at.y());
    // A click beside the rows keeps the selection, but the current column may have changed, so the
    // list is repainted.
    if (row < 0) return viewport()->update();
    if (event->modifiers() & Qt::ShiftModifier) {
        SelectRange(row);
    } else if (event->modifiers() & Qt::ControlModifier) {
        Select(row, !IsSelected(row));
        // The focus moves here even when the click deselected the row. Setting it before
        // OnStopClicked also keeps that call from replacing the whole selection with this row.
        m_focused = m_anchor = row;
        m_owner->UpdateButtons();
        m_owner->OnStopClicked(row);
    } else {
        SelectOnly(row, true);
    }
}

// The rows from the anchor, the row last clicked without Shift, to the given one.
void CIndexGradationListCtrl::SelectRange(int row) {
    // The anchor outlives the call, so further Shift clicks span from the same row: after a click
    // on 2, Shift on 5 selects 2 to 5, and Shift on 1 then selects 1 to 2. An anchor that no
    // longer exists is replaced by the row itself.
    const int anchor = m_anchor >= 0 && m_anchor < RowCount() ? m_anchor : row;
    m_selected.assign(m_selected.size(), false);
    for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r) m_selected[size_t(r)] = true;
    // Set before OnStopClicked, which would otherwise reduce the range to a single row.
    m_focused = row;
    m_anchor = anchor;
    EnsureVisible(row);
    viewport()->update();
    m_owner->UpdateButtons();
    m_owner->OnStopClicked(row);
}

void CIndexGradationListCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // While a cell is being edited the list handles no key itself; the event is ignored and passes
    // on to the parent.
    if (!m_edit) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) return SwitchColumn(key == Qt::Key_Left ? 1 : 2);
        if (key == Qt::Key_Delete) return DeleteSelected();
        if (const int row = KeyTarget(key); row != kNotAMove) {
            // A negative row here means an empty list: the move key is still consumed, with
            // nothing to select.
            if (row >= 0) event->modifiers() & Qt::ShiftModifier ? SelectRange(row) : SelectOnly(row, true);
            return;
        }
        const QString typed = event->text();
        // An index can be typed at any time, a position only while positions are custom; otherwise
        // that column just shows "-".
        const bool column = m_column == 1 || (m_column == 2 && m_gradation->IsCustomPositions());
        if (CCellEditRouter::IsTypedText(*event) && typed.size() == 1 && typed[0].isDigit() && m_focused >= 0 && column) {
            // The row is remembered because the edit is applied after the editor has closed, and
            // OnEditKey steps on from it.
            m_editedRow = m_focused;
            // Scrolling has to come before CellRect, which places the editor where the row is
            // shown now.
            EnsureVisible(m_focused);
            m_edit = new CChildEditDlg(viewport(), this, &font());
            m_edit->Show(CellRect(m_focused, m_column).adjusted(2, 1, -1, -2), false, {}, 5, typed);
            return;
        }
    }
    event->ignore();
}

// Only between the index and position columns; the key stays here also when
// the other column is not the current one.
void CIndexGradationListCtrl::SwitchColumn(int to) {
    // 3 - to is the other of the columns 1 and 2: Left passes 1 and so acts only when column 2 is
    // current.
    if (m_column != 3 - to) return;
    m_column = to;
    viewport()->update();
}

// Returns the row a key leads to, -1 for an empty list, or kNotAMove for other keys. Targets are
// limited to the list: with 10 rows, focus on 8 and 5 rows per page, PageDown gives 13 and ends at
// 9.
int CIndexGradationListCtrl::KeyTarget(int key) const {
    int row = -1;
    switch (key) {
    case Qt::Key_Up: row = m_focused - 1; break;
    case Qt::Key_Down: row = m_focused + 1; break;
    case Qt::Key_PageUp: row = m_focused - RowsPerPage(); break;
    case Qt::Key_PageDown: row = m_focused + RowsPerPage(); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = RowCount() - 1; break;
    default: return kNotAMove;
    }
    return RowCount() == 0 ? -1 : std::clamp(row, 0, RowCount() - 1);
}

// The editor is deleted later rather than at once, since this can run inside a call the editor
// itself made. Clearing m_edit right away lets the list take keys again.
void CIndexGradationListCtrl::CloseEditor() {
    if (!m_edit) return;
    m_edit->hide();
    m_edit->deleteLater();
    m_edit = nullptr;
    setFocus();
}

void CIndexGradationListCtrl::OnEditAccepted() {
    // The text has to be read before CloseEditor, which clears m_edit.
    const QString text = m_edit->GetText().trimmed();
    CloseEditor();
    bool ok = false;
    const int value = text.toInt(&ok);
    const int row = m_editedRow;
    // Text that is not a whole number is dropped and the old value stays, as it does when the row
    // no longer exists.
    if (!ok || row < 0 || row >= RowCount()) return;
    if (m_column == 1) {
        // The inner max keeps the upper limit from going below 0 for an empty palette, as
        // std::clamp needs ordered limits. With 16 colours a typed 200 becomes 15.
        const int index = std::clamp(value, 0, std::max(m_owner->Palette().count - 1, 0));
        if (index == m_gradation->GetEntry(row)) return;
        m_gradation->SetEntry(row, uint8_t(index));
        m_owner->RedrawStops();
        m_owner->ScheduleRefresh();
        viewport()->update();
    } else if (m_column == 2 && m_gradation->IsCustomPositions()) {
        const int position = std::clamp(value, 0, CIndexGradationData::kMaxPosition);
        if (position == m_gradation->GetPositions()[size_t(row)]) return;
        int at = row;
        // MoveEntry takes the row by reference: when it reports a move, at holds the entry's new
        // row and the list must be rebuilt around it. Otherwise the order stands and only the
        // position is stored.
        if (m_gradation->MoveEntry(at, position)) {
            m_owner->OnStopReordered(at);
        } else {
            m_gradation->SetPosition(row, position);
            m_owner->OnStopMoved();
        }
    }
}

void CIndexGradationListCtrl::OnEditCancelled() { CloseEditor(); }

// Up and Down end the edit and go to the neighbouring row, wrapping at both ends.
bool CIndexGradationListCtrl::OnEditKey(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    m_edit->EndEdit();
    const int n = RowCount();
    m_selected.assign(m_selected.size(), false);
    // Adding n before the second remainder keeps Up from row 0 out of the negatives: with 5 rows,
    // -1 becomes 4. The test for two rows also rules out a remainder by zero.
    if (n >= 2) SelectOnly(((m_editedRow + (key == Qt::Key_Up ? -1 : 1)) % n + n) % n, true);
    return true;
}

// Inserts after the focused row, or at the top without focus, and focuses the new entry. Repeated
// picks therefore line up in the order they were made: with focus on row 2, picks of 5 and 9
// become rows 3 and 4. Returns false, with nothing changed, when the gradation takes no further
// entry.
bool CIndexGradationListCtrl::InsertEntry(int index) {
    const int at = m_focused >= 0 ? m_focused + 1 : 0;
    if (!m_gradation->AddIndex(at, uint8_t(index))) return false;
    // The flags must grow at the same place as the entries, or the rows behind it would show their
    // neighbours' selection.
    m_selected.insert(m_selected.begin() + at, false);
    m_focused = -1;
    UpdateScrollRange();
    SelectOnly(at, true);
    m_owner->RedrawStops();
    m_owner->ScheduleRefresh();
    return true;
}

void CIndexGradationListCtrl::DeleteSelected() {
    // Runs from the bottom up so that erasing a row does not shift those still to be checked.
    // Flags and entries are erased together to stay in step.
    for (int row = RowCount() - 1; row >= 0; --row) {
        if (!m_selected[size_t(row)]) continue;
        m_gradation->RemoveEntry(row);
        m_selected.erase(m_selected.begin() + row);
    }
    // Afterwards no row is selected; the focus keeps its row number unless the list became too
    // short. The dialog's delete button then selects the focused row, the Delete key does not.
    if (m_focused >= RowCount()) m_focused = RowCount() - 1;
    UpdateScrollRange();
    m_owner->ScheduleRefresh();
    m_owner->UpdateButtons();
    m_owner->OnStopClicked(m_focused);
}

// The common ending of changes that keep the number of rows, so the scroll range needs no update.
void CIndexGradationListCtrl::Moved() {
    viewport()->update();
    m_owner->RedrawStops();
    m_owner->ScheduleRefresh();
}

// Moves each selected entry up one row by swapping colour indices; positions are not touched. A
// selected block already at the top stays put instead of rotating within itself: with rows 0, 1
// and 3 selected, 0 and 1 stay and 3 moves to 2.
void CIndexGradationListCtrl::MoveSelectedUp() {
    bool any = false;
    std::vector<bool> stayed(size_t(RowCount()), false);
    // Going downwards means a row's upper neighbour has been settled first: with 1 and 2 selected,
    // 1 goes to 0 and leaves its row free for 2.
    for (int row = 0; row < RowCount(); ++row) {
        if (!m_selected[size_t(row)]) continue;
        if (row == 0 || (m_selected[size_t(row - 1)] && stayed[size_t(row - 1)])) {
            stayed[size_t(row)] = true;
            continue;
        }
        const uint8_t above = m_gradation->GetEntry(row - 1);
        m_gradation->SetEntry(row - 1, m_gradation->GetEntry(row));
        m_gradation->SetEntry(row, above);
        m_selected[size_t(row - 1)] = true;
        m_selected[size_t(row)] = false;
        stayed[size_t(row - 1)] = false;
        if (m_focused == row) m_focused = row - 1;
        any = true;
    }
    if (any) Moved();
}

void CIndexGradationListCtrl::MoveSelectedDown() {
    bool any = false;
    const int n = RowCount();
    std::vector<bool> stayed(size_t(n), false);
    // The mirror of MoveSelectedUp, so it has to run from the bottom: with 5 rows and 2 and 3
    // selected, 3 moves to 4 before 2 moves to 3.
    for (int row = n - 1; row >= 0; --row) {
        if (!m_selected[size_t(row)]) continue;
        if (row == n - 1 || (m_selected[size_t(row + 1)] && stayed[size_t(row + 1)])) {
            stayed[size_t(row)] = true;
            continue;
        }
        const uint8_t below = m_gradation->GetEntry(row + 1);
        m_gradation->SetEntry(row + 1, m_gradation->GetEntry(row));
        m_gradation->SetEntry(row, below);
        m_selected[size_t(row + 1)] = true;
        m_selected[size_t(row)] = false;
        if (m_focused == row) m_focused = row + 1;
        any = true;
    }
    if (any) Moved();
}

void CIndexGradationListCtrl::SetSelectedIndices(int index) {
    bool any = false;
    for (int row : SelectedRows()) {
        m_gradation->SetEntry(row, uint8_t(index));
        any = true;
    }
    if (any) Moved();
}

// ---- presets

CIndexGradationPresetComboBox::CIndexGradationPresetComboBox(QWidget* parent) : CGradationPresetComboBox(parent) {}

// Reads the presets from the file the RGB gradations use too, in a section of this class. The box
// ends with no item chosen and no text.
void CIndexGradationPresetComboBox::LoadPresets() {
    clear();
    m_presets.clear();
    EnsureGradationPresetFile();
    const CIniFile ini(CRgbGradationPresetComboBox::kFileName);
    // A missing count is read as -1 and becomes 0, and a too large one is cut to the maximum.
    const int count = std::clamp(ini.GetInt(kSection, "Count", -1), 0, CRgbGradationPresetComboBox::kMaxPresets);
    m_presets.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        if (m_presets[size_t(i)].ReadIni(kSection, PresetKey(i, false), PresetKey(i, true), ini)) AddItem(i);
    setCurrentIndex(-1);
    lineEdit()->clear();
}

void CIndexGradationPresetComboBox::AddItem(int index) {
    InsertByName(QString::fromStdString(m_presets[size_t(index)].name), index);
}

// The preset's band in the active view's palette, without the entries that
// palette does not have.
QImage CIndexGradationPresetComboBox::StripImage(int index, QSize size) const {
    IImageEditorHost* view = ActiveView();
    // A copy, because dropping indices for the current palette must not alter the stored preset.
    CIndexGradationData shown(m_presets[size_t(index)]);
    shown.DropInvalidIndices(view);
    const CapturedPalette palette = CapturePalette(view);
    CDibSection dib;
    if (size.isEmpty() || !dib.CreateEx(size.width(), size.height(), 8, 256)) return {};
    std::vector<RGBQUAD> table;
    // RGBQUAD starts with blue, so the channels are swapped here.
    for (const CRgb& c : palette.colors) table.push_back(RGBQUAD{c.blue, c.green, c.red, 0});
    if (!table.empty()) dib.SetColorTable(0, int(table.size()), table.data());
    DrawIndexGradationStrip(dib, shown, dither);
    return DibSectionToImage(dib);
}

void CIndexGradationPresetComboBox::SetDither(bool on) {
    dither = on;
    RedrawStrips();
}

// Only this writes the file; saving and deleting presets change memory alone until then. Entries
// that remain in the file beyond the new count are not read again, since LoadPresets stops at the
// count.
void CIndexGradationPresetComboBox::SavePresets() const {
    const CIniFile ini(CRgbGradationPresetComboBox::kFileName);
    ini.WriteInt(kSection, "Count", int(m_presets.size()));
    for (size_t i = 0; i < m_presets.size(); ++i)
        m_presets[i].WriteIni(kSection, PresetKey(int(i), false), PresetKey(int(i), true), ini);
}

// Overwrites the preset of that name, or adds a new one; without a name nothing happens.
void CIndexGradationPresetComboBox::SaveCurrent(const CIndexGradationData& gradation) {
    const QString name = NameToSave();
    if (name.isEmpty()) return;
    if (const int row = FindName(name); row >= 0) {
        m_presets[size_t(itemData(row).toInt())].CopyFrom(gradation);
        RedrawStrips();
        return;
    }
    CIndexGradationData preset(gradation);
    preset.name = name.toStdString();
    // The preset has to be stored before AddItem, which takes the name from m_presets by index.
    m_presets.push_back(preset);
    AddItem(int(m_presets.size()) - 1);
}

void CIndexGradationPresetComboBox::DeleteNamed() {
    if (const int index = RemoveNamed(); index >= 0) m_presets.erase(m_presets.begin() + index);
}

// The pointer leads into m_presets, so use it at once: loading, adding or deleting presets can
// make it invalid. Null when nothing is selected.
const CIndexGradationData* CIndexGradationPresetComboBox::GetSelectedPreset() const {
    const int index = SelectedIndex();
    return index < 0 ? nullptr : &m_presets[size_t(index)];
}

// ---- editor

CIndexGradationDlg::CIndexGradationDlg() = default;
CIndexGradationDlg::~CIndexGradationDlg() = default;

// Returns false without touching anything when there is no gradation. The gradation is kept by
// pointer and must outlive the dialog's use of it. Without a host, dithering counts as on and no
// preview is requested; without a view, the active one is taken.
bool CIndexGradationDlg::Create(QWidget* parent, CIndexGradationData* gradation, CGradationDlg* host,
                                IImageEditorHost* view) {
    if (!gradation) return false;
    m_gradation = gradation;
    m_host = host;
    m_view = view ? view : ActiveView();
    // Must precede InitDialog, which loads these colours into the strip's colour table.
    m_palette = CapturePalette(m_view);
    setParent(parent);
    CGradationDlg::PlaceEditor(parent, this);
    InitDialog();
    return true;
}

void CIndexGradationDlg::InitDialog() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // image: the icon of a flat button, -1 for a push button.
    auto addButton = [this](QBoxLayout* row, int id, const char* text, const char* tip, int image = -1) {
        QPushButton* button;
        if (image >= 0) {
            button = CButtonFlat::Make(this, text, image, tip);
            button->setFixedSize(22, 22);
        } else {
            button = new QPushButton(text, this);
            // Keeps Enter from pressing whichever button has the focus, as auto-default buttons in
            // a QDialog would.
            button->setAutoDefault(false);
            button->setToolTip(tip);
        }
        SetDlgItemId(button, id);
        row->addWidget(button);
        return button;
    };

    auto* presetRow = new QHBoxLayout;
    m_presets = new CIndexGradationPresetComboBox(this);
    auto* label = new QLabel("プリセット(&P) :", this);
    label->setBuddy(m_presets);
    SetDlgItemId(label, kPresetLabel);
    SetDlgItemId(m_presets, kPresetCombo);
    presetRow->addWidget(label);
    presetRow->addWidget(m_presets, 1);
    connect(addButton(presetRow, kSavePreset, "S", "現在のデータをプリセットへ保存", 2), &QPushButton::clicked, this,
            [this] { m_presets->SaveCurrent(*m_gradation); });
    connect(addButton(presetRow, kDeletePreset, "D", "選択したデータをプリセットから削除", 50), &QPushButton::clicked,
            this, [this] { m_presets->DeleteNamed(); });
    column->addLayout(presetRow);

    m_stops = new CGradationColorPosWnd(this);
    m_stops->CreateAt(this, QRect(0, 0, 330, 40), this, 8);
    m_stops->setFixedSize(330, 40);
    m_stops->setToolTip("左ドラッグで単一移動\nシフト + 左ドラッグで比率保持移動");
    std::vector<RGBQUAD> table;
    for (const CRgb& c : m_palette.colors) table.push_back(RGBQUAD{c.blue, c.green, c.red, 0});
    if (!table.empty()) m_stops->GetStrip().SetColorTable(0, int(table.size()), table.data());
    column->addWidget(m_stops);

    auto* middle = new QHBoxLayout;
    m_list = new CIndexGradationListCtrl(this);
    m_list->Create(m_gradation, this);
    middle->addWidget(m_list, 1);
    (new CCellEditRouter(this))->AddEditor([this] { return m_list->Editor(); });
    auto* side = new QVBoxLayout;
    auto* addRow = new QHBoxLayout;
    connect(addButton(addRow, kAddEmpty, "空データ追加", "色番号を追加します"), &QPushButton::clicked, this,
            &CIndexGradationDlg::AddEmpty);
    // The add flag tells PickIndex whether to insert new entries or recolour the selected ones.
    // The buttons are hidden where no picker is available.
    auto picker = [this](QPushButton* button, bool fromImage, bool add) {
        button->setVisible(ColorPickersAvailable());
        connect(button, &QPushButton::clicked, this, [this, fromImage, add] { PickIndex(fromImage, add); });
    };
    picker(
        addButton(addRow, kAddFromPalette, "パ", "パレットから色番号を追加\n（ドラッグで範囲を指定する事も可能）", 9),
        false, true);
    picker(addButton(addRow, kAddFromImage, "画", "画像から色番号を追加", 36), true, true);
    side->addLayout(addRow);
    auto* moveRow = new QHBoxLayout;
    connect(addButton(moveRow, kUp, "上へ", "選択されたデータを上へ移動します"), &QPushButton::clicked, m_list,
            &CIndexGradationListCtrl::MoveSelectedUp);
    connect(addButton(moveRow, kDown, "下へ", "選択されたデータを下へ移動します"), &QPushButton::clicked, m_list,
            &CIndexGradationListCtrl::MoveSelectedDown);
    picker(addButton(moveRow, kSetFromPalette, "パ", "パレットから色番号を選び、選択データへ反映", 9), false, false);
    picker(addButton(moveRow, kSetFromImage, "画", "画像から色番号を選び、選択データへ反映", 36), true, false);
    side->addLayout(moveRow);
    auto* deleteRow = new QHBoxLayout;
    connect(addButton(deleteRow, kDelete, "削除", "現在選択されている色番号を削除します"), &QPushButton::clicked, this,
            &CIndexGradationDlg::DeleteSelectedEntries);
    connect(addButton(deleteRow, kDeleteAll, "全て削除", ""), &QPushButton::clicked, this,
            &CIndexGradationDlg::DeleteAll);
    side->addLayout(deleteRow);
    connect(addButton(side, kReverse, "方向反転", "グラデーションを構成する色要素の位置を全て反転させます"),
            &QPushButton::clicked, this, &CIndexGradationDlg::Reverse);
    side->addStretch();
    middle->addLayout(side);
    column->addLayout(middle);

    m_custom = new QCheckBox("位置をカスタマイズする(&C)", this);
    SetDlgItemId(m_custom, kCustom);
    m_custom->setChecked(m_gradation->IsCustomPositions());
    connect(m_custom, &QCheckBox::clicked, this, &CIndexGradationDlg::SetCustomPositions);
    column->addWidget(m_custom);

    // Set directly, not through SetDither, because there are no strips to redraw before
    // LoadPresets.
    m_presets->dither = UseTone();
    m_presets->LoadPresets();
    // activated is sent only for a choice by the user, so index changes made in code, as in
    // LoadPresets, do not load a preset.
    connect(m_presets, &QComboBox::activated, this, &CIndexGradationDlg::OnPresetChosen);
    m_stops->SetEnabled(m_gradation->IsCustomPositions());
    UpdateButtons();
}

bool CIndexGradationDlg::UseTone() const { return m_host ? m_host->Working().UseTone : true; }

void CIndexGradationDlg::ScheduleRefresh() {
    if (m_host) m_host->ScheduleRefresh(false);
}

// Must follow each change of selection, entry count or position mode. Up and Down are off with
// custom positions, where the order changes by moving positions instead.
void CIndexGradationDlg::UpdateButtons() {
    const bool selected = !m_list->SelectedRows().empty(), custom = m_gradation->IsCustomPositions();
    EnableDlgItem(this, kUp, selected && !custom);
    EnableDlgItem(this, kDown, selected && !custom);
    for (int id : {kDelete, kSetFromPalette, kSetFromImage}) EnableDlgItem(this, id, selected);
    const bool any = m_gradation->GetEntryCount() > 0;
    EnableDlgItem(this, kReverse, any);
    EnableDlgItem(this, kDeleteAll, any);
}

void CIndexGradationDlg::RedrawStops() {
    if (m_gradation->IsCustomPositions()) m_stops->Redraw();
}

// The dithering setting affects both the dialog's own strip and the pictures in the preset box.
void CIndexGradationDlg::OnToneChanged() {
    RedrawStops();
    m_presets->SetDither(UseTone());
}

void CIndexGradationDlg::SaveSettings() { m_presets->SavePresets(); }

// Adding takes every pick of the picker's continuous mode, and from the
// palette a dragged range of cells entry by entry.
void CIndexGradationDlg::PickIndex(bool fromImage, bool add) {
    ColorPickRequest request;
    request.showViewChoice = false;
    if (add) {
        request.rangePicking = !fromImage;
        request.onPick = [this](const PickedColor& picked) {
            // A negative index means the picked colour is no palette entry, so it is skipped.
            if (picked.index >= 0) m_list->InsertEntry(picked.index);
        };
    }
    PickedColor picked;
    if (!PickColor(this, fromImage, request, picked) || picked.index < 0) return;
    if (add)
        m_list->InsertEntry(picked.index);
    else
        m_list->SetSelectedIndices(picked.index);
}

void CIndexGradationDlg::AddEmpty() { m_list->InsertEntry(0); }

// Also brings the strip's selection in line with the list, since OnStopClicked leaves the strip
// alone while positions are not custom.
void CIndexGradationDlg::SetCustomPositions(bool on) {
    m_gradation->SetCustomPositions(on);
    m_stops->SetEnabled(on);
    m_list->viewport()->update();
    OnStopClicked(m_list->GetFocused());
    UpdateButtons();
    ScheduleRefresh();
}

void CIndexGradationDlg::DeleteAll() {
    if (AfxMessageBox("データを全て削除します。\n\nよろしいですか？", MB_YESNO) != IDYES) return;
    m_gradation->Clear();
    // With no entries left, Rebuild also sets the focus to -1, matching the strip's cleared
    // selection below.
    m_list->Rebuild();
    m_stops->SetSelection(-1, false);
    RedrawStops();
    ScheduleRefresh();
    UpdateButtons();
}

void CIndexGradationDlg::Reverse() {
    m_gradation->Reverse();
    m_list->Rebuild();
    RedrawStops();
    ScheduleRefresh();
}

void CIndexGradationDlg::DeleteSelectedEntries() {
    m_list->DeleteSelected();
    // Forced because the focus often keeps its number while another entry has moved there.
    // Deleting row 4 of 5 selects row 3, so the button can be pressed again.
    m_list->SelectOnly(m_list->GetFocused(), true);
}

void CIndexGradationDlg::OnPresetChosen() {
    const CIndexGradationData* preset = m_presets->GetSelectedPreset();
    if (!preset) return;
    // The working gradation gets a copy, so the indices Rebuild drops for this palette are still
    // in the preset.
    m_gradation->CopyFrom(*preset);
    m_list->Rebuild();
    // setChecked does not send clicked, so SetCustomPositions is not run by this.
    m_custom->setChecked(m_gradation->IsCustomPositions());
    m_stops->SetSelection(m_list->GetFocused(), false);
    m_stops->SetEnabled(m_gradation->IsCustomPositions());
    ScheduleRefresh();
    UpdateButtons();
}

int CIndexGradationDlg::GetStopPosition(int index) { return m_gradation->GetPositions()[size_t(index)]; }

int CIndexGradationDlg::GetStopCount() { return m_gradation->GetEntryCount(); }

void CIndexGradationDlg::DrawStrip(CDibSection& strip) { DrawIndexGradationStrip(strip, *m_gradation, UseTone()); }

CRgb CIndexGradationDlg::GetStopColor(CRgb& color, int index) {
    return color = m_palette.ColorOf(m_gradation->GetEntry(index));
}

// Brings strip and list to the same stop, whichever was used. If row 1 is focused and stop 3 is
// clicked, SelectOnly focuses row 3 and calls back here with 3; index and focus are then equal and
// the exchange ends. Index -1 clears the strip's selection and leaves the list as it is.
void CIndexGradationDlg::OnStopClicked(int index) {
    if (m_gradation->IsCustomPositions()) {
        m_stops->SetSelection(index, false);
        m_stops->Redraw();
    }
    if (index >= 0 && index != m_list->GetFocused()) m_list->SelectOnly(index, false);
}

// With the focus in the list, the dragged stop's row is shown in the highlight colour.
void CIndexGradationDlg::OnDragStart() { m_list->setFocus(); }

// When the move changes the order, index is updated to the stop's new place.
bool CIndexGradationDlg::MoveStopTo(int& index, int position) { return m_gradation->MoveEntry(index, position); }

// False means the stop was already at that position and nothing was changed.
bool CIndexGradationDlg::SetStopPosition(int index, int position) {
    if (m_gradation->GetPositions()[size_t(index)] == position) return false;
    m_gradation->SetPosition(index, position);
    return true;
}

void CIndexGradationDlg::OnStopReordered(int index) {
    m_stops->SetSelection(index, false);
    m_stops->Redraw();
    m_list->Rebuild();
    // Rebuild has cleared the selection, so it is restored here, by force as the focus may already
    // have this number.
    m_list->SelectOnly(index, true);
    ScheduleRefresh();
}

// For moves that keep the order: rows and selection stay valid, so repainting is enough and no
// rebuild is needed.
void CIndexGradationDlg::OnStopMoved() {
    RedrawStops();
    m_list->viewport()->update();
    ScheduleRefresh();
}

void CIndexGradationDlg::OnAllStopsMoved() { OnStopMoved(); }
