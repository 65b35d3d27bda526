/*
 * Shows the patterns, the current pattern's frames or the current frame's parts as a list, with
 * one class serving all three by its m_kind. Rows are looked up in the document on each use, so
 * the list follows a change of the current pattern or frame without a copy of its own. Cell edits,
 * toggles, picks and drags become commands that go out through m_run, while selection changes act
 * on the array directly and are reported through m_changed. When a press, an edit or a picker
 * closes, m_gestureEnded lets work that waited for it go on.
 */
#include "capture/ui/CCaptureListWnds.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureCellEdits.h"
#include "capture/CaptureListCommands.h"
#include "capture/ui/CCaptureElementComboBox.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CapturePartCombos.h"
#include "controls/CCellEditRouter.h"
#include "controls/SystemColors.h"
#include "core/CFrame.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/FrameCombos.h"

namespace {

using FC = CaptureFrameColumn;
using PC = CapturePartColumn;
constexpr char kSettingsFile[] = "FloatWnd\\CaptureFrame.ini";
constexpr int kLeft = 0, kRight = 1, kCentre = 2;
constexpr int kPropertiesCommand = 33798;

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x3399FF gives 51, 153, 255.
// ToRgb must keep the same order, since the row colours pass through both.
QColor ToQColor(uint32_t rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

uint32_t ToRgb(const QColor& c) { return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue()); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A frame is pictured by its first part, and an empty frame gives null. Patterns must not come
// here: anything that is not a part is cast to a frame, and DrawCell keeps the pattern list away.
const CCapturePart* ThumbnailPart(CaptureListKind kind, const CBaseData* element) {
    if (kind == CaptureListKind::part) return static_cast<const CCapturePart*>(element);
    const auto* frame = static_cast<const CCaptureFrame*>(element);
    return frame->GetPartCount() > 0 ? frame->GetPart(0) : nullptr;
}

}  // namespace

// Draws the dotted frame over the finished cell, so it has to come after the fill and the text.
// The rectangle shrinks by one because a one pixel pen makes drawRect cover one pixel more than
// the given width and height.
void DrawCaptureFocusedCell(QPainter& dc, const QRect& rect, int state, bool activeList) {
    if (state != 5) return;
    dc.setPen(QPen(SysColor(activeList ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), 1, Qt::DotLine));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(rect.adjusted(0, 0, -1, -1));
}

// The scroll bars report through actionTriggered, which Qt sends for the user's slider actions but
// not for setValue. A list scrolled by code through setValue therefore does not become the active
// one.
CCaptureCustomListWnd::CCaptureCustomListWnd(CCaptureFrameDocuments& documents, CaptureListKind kind, QWidget* parent)
    : CCustomListWnd(parent), m_documents(documents), m_kind(kind) {
    // Scrolling a list by hand makes it the active one, as a click does.
    for (QScrollBar* bar : {VerticalBar(), HorizontalBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { Activate(); });
    // A wheel makes the list the active one, which the window's other lists follow.
    CCellEditRouter::MarkWheelMovesLists(*this, CCellEditRouter::WheelReach::window);
}

// The flags decide how a cell can be edited, and the On and Exchange methods below must handle
// each flagged column. Number and image have no flags and form the two fixed columns of the frame
// and part lists, so the current column starts at 2, the first one after them.
void CCaptureCustomListWnd::InitColumns() {
    constexpr uint8_t kInt = kCellInt, kIntChar = kCellInt | kCellChar, kText = kCellText, kToggle = kCellToggle,
                      kCombo = kCellCombo;
    switch (m_kind) {
    case CaptureListKind::pattern:
        AddColumn(0, 80, "パターン名", kLeft, kText);
        m_fixedColumnCount = 0;
        break;
    case CaptureListKind::frame:
        AddColumn(int(FC::number), 32, "No.", kLeft, 0);
        AddColumn(int(FC::image), 50, "画像", kLeft, 0);
        AddColumn(int(FC::name), 50, "名前", kLeft, kText);
        AddColumn(int(FC::use), 40, "使用", kCentre, kToggle);
        AddColumn(int(FC::x), 50, "X.先", kRight, kIntChar);
        AddColumn(int(FC::y), 50, "Y.先", kRight, kIntChar);
        AddColumn(int(FC::delay), 50, "ディレイ", kRight, kInt);
        AddColumn(int(FC::afterMode), 120, "表示後", kLeft, kCombo);
        m_fixedColumnCount = 2;
        m_currentColumn = 2;
        break;
    default: {
        struct Column {
            PC id;
            int width;
            const char* title;
            int format;
            uint8_t flags;
        };
        // The ids are the column numbers that the other methods get back, so a new column also
        // needs its case in GetCellText and in the method for its flag.
        static const Column columns[] = {
            {PC::number, 32, "No.", kLeft, 0},
            {PC::image, 50, "画像", kLeft, 0},
            {PC::destX, 50, "X.先", kRight, kInt},
            {PC::destY, 50, "Y.先", kRight, kInt},
            {PC::visibleLayer, 80, "使用レイヤ", kCentre, kToggle},
            {PC::transparent, 50, "透過", kCentre, kToggle},
            {PC::flip, 70, "反転", kCentre, kCombo},
            {PC::rotate, 70, "回転", kCentre, kCombo},
            {PC::blend, 70, "合成方法", kCentre, kCombo},
            {PC::alpha, 70, "不透明度", kRight, kInt},
            {PC::sourceView, 132, "元画像", kLeft, kCombo},
            {PC::sourcePage, 100, "元ページ", kLeft, kCombo},
            {PC::sourceLayer, 100, "元レイヤ", kLeft, kCombo},
            {PC::sourceX, 50, "X.元", kRight, kInt},
            {PC::sourceY, 50, "Y.元", kRight, kInt},
            {PC::width, 50, "横幅", kRight, kInt},
            {PC::height, 50, "縦幅", kRight, kInt},
            {PC::palette, 100, "パレット", kLeft, kCombo},
        };
        for (const Column& c : columns) AddColumn(int(c.id), c.width, c.title, c.format, c.flags);
        m_fixedColumnCount = 2;
        m_currentColumn = 2;
        break;
    }
    }
    // Widths are loaded once the columns exist and so replace the defaults given above. The header
    // is built last, from the final widths.
    LoadColumnWidths();
    RebuildHeader();
}

// The three lists share one settings file and are kept apart by section, so their column widths do
// not overwrite each other.
bool CCaptureCustomListWnd::GetIniLocation(std::string& file, std::string& section) const {
    file = kSettingsFile;
    section = m_kind == CaptureListKind::pattern ? "PatternListWnd"
              : m_kind == CaptureListKind::part  ? "PartListWnd"
                                                 : "FrameListWnd";
    return true;
}

// The array belongs to the document and is found anew on each call. Null means there is no current
// pattern, or no current frame for the part list, which differs from an array without rows. A
// pointer from here should not be kept across a command, which may change what is current.
const CBaseDataPtrArray* CCaptureCustomListWnd::GetItemArray() const {
    CCaptureData& data = m_documents.GetCurrentData();
    const CCapturePattern* pattern = data.GetCurrentPattern();
    switch (m_kind) {
    case CaptureListKind::pattern: return &data.GetPatterns();
    case CaptureListKind::frame: return pattern ? &pattern->GetFrames() : nullptr;
    case CaptureListKind::part: {
        const int current = pattern ? pattern->GetFrames().GetCurrentIndex() : -1;
        // An index of 0 or more proves that there is a pattern, because a missing one gave -1 just
        // above.
        const CCaptureFrame* frame = current >= 0 ? pattern->GetFrame(current) : nullptr;
        return frame ? &frame->GetParts() : nullptr;
    }
    default: return nullptr;
    }
}

int CCaptureCustomListWnd::GetItemCount() const {
    const CBaseDataPtrArray* items = GetItemArray();
    return items ? items->GetSize() : 0;
}

// Gives the text that DrawCell paints. The element is cast by m_kind alone, so the array and the
// kind must belong together; a row outside the array gives an empty text.
QString CCaptureCustomListWnd::GetCellText(int item, int column) const {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize()) return {};
    const CBaseData* element = items->GetAt(item);
    // The pattern list has a single column, so the column is not looked at. This has to come
    // before the test for column 0, which would show a row number in place of the name.
    if (m_kind == CaptureListKind::pattern) return Text(static_cast<const CCapturePattern*>(element)->m_name);
    if (column == 0) return QString::number(item + 1);
    if (m_kind == CaptureListKind::frame) {
        const auto* frame = static_cast<const CCaptureFrame*>(element);
        switch (FC(column)) {
        case FC::name: return Text(frame->m_name);
        case FC::use: return frame->m_use ? QStringLiteral("○") : QStringLiteral("×");
        case FC::x: return Text(frame->m_x.Format());
        case FC::y: return Text(frame->m_y.Format());
        // The delay is shown in the document's unit, the same one ExchangeCellInt uses for reading
        // and writing, so the shown and the edited number agree.
        case FC::delay: return QString::number(frame->GetDelay(m_documents.GetCurrentData().GetDelayUnit()));
        case FC::afterMode: {
            const char* name = GetAfterModeName(frame->GetAfterMode());
            return name ? QString::fromUtf8(name) : QString();
        }
        default: return {};
        }
    }
    const auto* part = static_cast<const CCapturePart*>(element);
    int value = 0;
    // The number columns are served first by the reader that also fills the cell editor. It
    // returns false for a column without a number, and the switch then handles the rest.
    if (ReadPartCellInt(*part, column, value)) return QString::number(value);
    switch (PC(column)) {
    case PC::visibleLayer: return QString::fromUtf8(part->m_visibleLayer ? "可視レイヤ" : "指定レイヤ");
    case PC::transparent: return part->m_transparent ? QStringLiteral("○") : QStringLiteral(" ");
    case PC::flip: return QString::fromUtf8(GetCapturePartFlipName(part->m_invert));
    case PC::rotate: return QString::fromUtf8(GetCapturePartRotateName(part->m_rotate));
    case PC::blend: return QString::fromUtf8(GetCapturePartBlendName(part->m_bondMode));
    case PC::sourceView:
        // An open view gives the name of its document. Without one the stored path is used, and
        // brackets mark that it is not open: a path ending in a.bmp shows as (a.bmp).
        if (part->m_view) return Text(GetFileNameFromPath(GetViewDocumentPath(*part->m_view)));
        return part->m_path.empty() ? QString() : "(" + Text(GetFileNameFromPath(part->m_path)) + ")";
    case PC::sourcePage: {
        const CPage* page = part->GetSourcePage();
        return page ? Text(page->GetName()) : QStringLiteral("×");
    }
    case PC::sourceLayer: {
        const CLayer* layer = part->GetSourceLayer();
        return layer ? Text(layer->GetName()) : QStringLiteral("×");
    }
    case PC::palette: {
        // A link number of -1 means that no palette was chosen. The dash below is for a link whose
        // palette cannot be found, so the two can be told apart.
        if (part->m_paletteLink.GetNumber() == -1) return QString::fromUtf8("未指定");
        const CRuvo2Palette* palette = part->GetSourcePalette(true);
        return palette ? Text(palette->GetName()) : QStringLiteral("-");
    }
    default: return {};
    }
}

bool CCaptureCustomListWnd::IsActiveList() const { return m_documents.GetActiveCaptureList() == m_kind; }

// Picks the row colour from three facts: current, selected and whether this list is the active
// one. The highlighted text colour is used only for the current row of the active list, so a
// change of the active list needs a repaint.
void CCaptureCustomListWnd::DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item >= items->GetSize()) return;
    const bool current = item == items->GetCurrentIndex();
    const QColor back = ToQColor(CaptureRowBackColor(current, items->GetAt(item)->IsSelected(), IsActiveList(),
                                                     ToRgb(SysColor(COLOR_WINDOW)), ToRgb(SysColor(COLOR_HIGHLIGHT))));
    // The frame column's id serves the part list as well, so both lists must keep the image in the
    // same column. The thumbnail paints its own background and gets no focus frame.
    if (m_kind != CaptureListKind::pattern && column == int(FC::image)) {
        DrawThumbnail(dc, item, rect, back);
        return;
    }
    dc.fillRect(rect, back);
    const bool highlighted = current && IsActiveList();
    // The frames' and parts' numbers are centred under their left-aligned header.
    const int align = m_kind != CaptureListKind::pattern && column == 0 ? kTextCentre : ColumnTextAlignment(column);
    DrawCellText(dc, GetCellText(item, column), rect, highlighted, align);
    DrawCaptureFocusedCell(dc, rect, state, IsActiveList());
}

// Two rings of one pixel surround the picture, the outer in the row colour and the inner in black.
// A cell of 50 by 40 leaves 46 by 36 for the picture. DrawCell has already checked the array and
// the row, which are used here without a test.
void CCaptureCustomListWnd::DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& back) {
    dc.setBrush(Qt::NoBrush);
    dc.setPen(back);
    dc.drawRect(rect.adjusted(0, 0, -1, -1));
    dc.setPen(Qt::black);
    dc.drawRect(rect.adjusted(1, 1, -2, -2));
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    // A column dragged down to 4 pixels or less has no room inside the rings, so nothing more is
    // drawn.
    if (inner.isEmpty()) return;
    dc.fillRect(inner, SysColor(COLOR_WINDOW));
    // The source rectangle as its pixels lie in the page: no flip, turn or blend.
    const CCapturePart* part = ThumbnailPart(m_kind, GetItemArray()->GetAt(item));
    if (!DrawPartSourcePixels(dc, inner, part, SysColor(COLOR_WINDOW))) DrawMissingImageMark(dc, inner);
}

// Current or selected rows of an inactive list get a paler line, 230 in place of 150. Rows outside
// the array, such as the blank area, get the ordinary line.
QColor CCaptureCustomListWnd::GetLineColor(int item) const {
    const CBaseDataPtrArray* items = GetItemArray();
    const bool marked = items && item >= 0 && item < items->GetSize() &&
                        (item == items->GetCurrentIndex() || items->GetAt(item)->IsSelected());
    return !IsActiveList() && marked ? QColor(230, 230, 230) : QColor(150, 150, 150);
}

// Selects one row without making this list the active one, which is why the player's follow-up
// calls it directly. User actions go through MakeCurrent instead.
void CCaptureCustomListWnd::SetCurrentItem(int item) {
    CBaseDataPtrArray* items = GetItems();
    if (!items || item < 0 || item >= items->GetSize()) return;
    // Being current is not enough to stop here: if other rows are selected too, the selection
    // still has to shrink to this one. When nothing would change, no report goes out, which keeps
    // listeners from answering each other without end.
    if (items->GetCurrentIndex() == item && items->GetSelectedCount() == 1) return;
    SelectOnly(*items, item, false);
    if (CanDraw()) {
        EnsureItemVisible(item, false);
        Refresh();
    }
    // The report comes last, so a listener finds the new current row already set. Listeners of a
    // pattern or frame change can then look up the dependent rows.
    if (m_changed) m_changed(m_kind, Change::current);
}

// The active list is set first, so the repaint and the report inside SetCurrentItem already see
// this list as active. A row outside the array changes neither.
void CCaptureCustomListWnd::MakeCurrent(int item) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize()) return;
    m_documents.SetActiveCaptureList(m_kind);
    SetCurrentItem(item);
}

// Only a changed selection is repainted here. SetCurrentItem does its own repaint, and an
// activation is left to the listener.
void CCaptureCustomListWnd::Notify(Change change) {
    if (change == Change::selection) Refresh();
    if (m_changed) m_changed(m_kind, change);
}

// Takes over the command and hands it to m_run. A null command or an unset m_run gives false, so
// callers can pass on a builder's result untested.
bool CCaptureCustomListWnd::Run(std::unique_ptr<CCaptureCommand> command, bool showError) {
    return command && m_run && m_run(std::move(command), showError);
}

// Control toggles one row and Shift selects a range; with both held, Control wins. A plain click
// goes to the base class first and makes the row current only if the base did not use it.
bool CCaptureCustomListWnd::OnClickItem(int item, int column) {
    CBaseDataPtrArray* items = GetItems();
    if (!items) return true;
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    if (keys & Qt::ControlModifier) {
        // ToggleSelection can refuse, and then nothing is repainted or reported.
        if (ToggleSelection(*items, item)) Notify(Change::selection);
    } else if (keys & Qt::ShiftModifier) {
        SelectRange(*items, item);
        Notify(Change::selection);
    } else if (!CCustomListWnd::OnClickItem(item, column)) {
        MakeCurrent(item);
    }
    return true;
}

// The order matters: m_doubleClicked may take the click first, then come the properties and the
// destination window, and only what is left reaches the base class.
void CCaptureCustomListWnd::OnDblClickItem(int item, int column) {
    if (m_doubleClicked && m_doubleClicked(m_kind, item, column)) return;
    if (m_kind != CaptureListKind::pattern && (column == 0 || column == 1)) {
        if (m_send) m_send(kPropertiesCommand);
        return;
    }
    const bool destination =
        (m_kind == CaptureListKind::frame && (column == int(FC::x) || column == int(FC::y))) ||
        (m_kind == CaptureListKind::part && (column == int(PC::destX) || column == int(PC::destY)));
    if (destination) {
        // Only brings a hidden window; a shown one stays and the cell opens no edit.
        ShowCaptureDestWindow();
        return;
    }
    CCustomListWnd::OnDblClickItem(item, column);
}

// A right click on a selected row keeps the whole selection, so the menu can act on several rows.
// Only a row that is neither current nor selected is made current first. Holding Control and Shift
// together asks for another menu, and a negative index means no menu.
void CCaptureCustomListWnd::OnRClickItem(int item, int) {
    CBaseDataPtrArray* items = GetItems();
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const int menu = CaptureItemMenuIndex(m_kind, (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier));
    if (!items || menu < 0) return;
    if (item != items->GetCurrentIndex() && !items->GetAt(item)->IsSelected()) MakeCurrent(item);
    if (m_track) m_track(menu);
}

void CCaptureCustomListWnd::OnRClickEmpty() {
    const int menu = CaptureBlankMenuIndex(m_kind);
    if (menu >= 0 && m_track) m_track(menu);
}

// A drag ends as one command, and its errors are shown, unlike those of the cell edits, which pass
// false.
void CCaptureCustomListWnd::OnDragItems(int offset, int item) {
    Run(MakeCaptureDragCommand(m_kind, offset, item), true);
}

// The star switches the current frame's cell through MakeFrameRelativeToggle. Once a frame is
// current the result is true whatever the command did, so the key is not handed on as text.
bool CCaptureCustomListWnd::OnCellChar(QChar c) {
    if (m_kind != CaptureListKind::frame || c != QLatin1Char('*')) return false;
    const CBaseDataPtrArray* items = GetItemArray();
    const int item = items ? items->GetCurrentIndex() : -1;
    if (item < 0) return false;
    const auto* frame = static_cast<const CCaptureFrame*>(items->GetAt(item));
    return Run(MakeFrameRelativeToggle(*frame, item, m_currentColumn), false) || true;
}

// Serves both directions of a text edit: with write false it fills text, with write true it sends
// the new name as a command. False means that the cell has no editable text.
bool CCaptureCustomListWnd::ExchangeCellText(bool write, QString& text, int& limit) {
    const CBaseDataPtrArray* items = GetItemArray();
    const int item = EditedItem();
    if (item < 0) return false;
    limit = 256;
    // The pointer leads into the document and is used only for reading and to tell whether the
    // cell holds a name. Writing through it would bypass the command.
    std::string* name = nullptr;
    if (m_kind == CaptureListKind::pattern)
        name = &static_cast<CCapturePattern*>(items->GetAt(item))->m_name;
    else if (m_kind == CaptureListKind::frame && m_currentColumn == int(FC::name))
        name = &static_cast<CCaptureFrame*>(items->GetAt(item))->m_name;
    if (!name) return false;
    if (!write) {
        text = Text(*name);
        return true;
    }
    const std::string written = text.toStdString();
    if (m_kind == CaptureListKind::pattern)
        Run(MakePatternNameEdit(*static_cast<const CCapturePattern*>(items->GetAt(item)), item, written), false);
    else
        Run(MakeFrameNameEdit(*static_cast<const CCaptureFrame*>(items->GetAt(item)), item, written), false);
    return true;
}

// The same pattern for numbers. Reading returns false for a column without a number, while writing
// returns true even if no command was built or it failed.
bool CCaptureCustomListWnd::ExchangeCellInt(bool write, int& value) {
    const CBaseDataPtrArray* items = GetItemArray();
    const int item = EditedItem();
    if (item < 0 || m_kind == CaptureListKind::pattern) return false;
    const int unit = m_documents.GetCurrentData().GetDelayUnit();
    if (m_kind == CaptureListKind::frame) {
        const auto& frame = *static_cast<const CCaptureFrame*>(items->GetAt(item));
        if (!write) return ReadFrameCellInt(frame, m_currentColumn, unit, value);
        Run(MakeFrameIntEdit(frame, item, m_currentColumn, value, unit), false);
        return true;
    }
    const auto& part = *static_cast<const CCapturePart*>(items->GetAt(item));
    if (!write) return ReadPartCellInt(part, m_currentColumn, value);
    Run(MakePartIntEdit(part, item, m_currentColumn, value), false);
    return true;
}

// For a part the column goes on unchecked, and MakePartToggle decides what it means. The results
// of both commands are ignored, so the click counts as handled either way.
bool CCaptureCustomListWnd::OnToggleCell(int item, int column) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize()) return false;
    if (m_kind == CaptureListKind::frame && column == int(FC::use))
        return Run(MakeFrameUseToggle(*static_cast<const CCaptureFrame*>(items->GetAt(item)), item), false) || true;
    if (m_kind == CaptureListKind::part)
        return Run(MakePartToggle(*static_cast<const CCapturePart*>(items->GetAt(item)), item, column), false) || true;
    return false;
}

// Called twice for one pick: first with apply false to build and show the box, then with apply
// true to read it. Both calls must sort the column in the same way, since the second relies on the
// box the first one made.
bool CCaptureCustomListWnd::OnComboCell(bool apply, int item, int column) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize()) return false;
    if (IsSourceColumn(column)) {
        auto& part = *static_cast<CCapturePart*>(items->GetAt(item));
        if (apply)
            Run(ChosenSource(part, item, column), false);
        else if (OpenSourceCombo(part, column))
            ShowCellCombo(item, column);
        return true;
    }
    const bool frameMode = m_kind == CaptureListKind::frame && column == int(FC::afterMode);
    const bool partOption = m_kind == CaptureListKind::part &&
                            (column == int(PC::flip) || column == int(PC::rotate) || column == int(PC::blend));
    if (!frameMode && !partOption) return false;
    if (apply) {
        QComboBox* box = PopupCombo() ? PopupCombo()->GetComboBox() : nullptr;
        // Without a box or a chosen row the pick ends with no command, but it still counts as
        // handled.
        if (!box || box->currentIndex() < 0) return true;
        if (frameMode)
            Run(MakeFrameAfterModeEdit(*static_cast<const CCaptureFrame*>(items->GetAt(item)), item,
                                       box->currentIndex()),
                false);
        else
            Run(MakePartOptionEdit(*static_cast<const CCapturePart*>(items->GetAt(item)), item, column,
                                   box->currentData().toInt()),
                false);
        return true;
    }
    QComboBox* box = CreateCellCombo()->GetComboBox();
    if (frameMode) {
        FillAfterModeCombo(box);
        // The after mode is its row in the box, so FillAfterModeCombo has to keep the rows in the
        // order of the values. Flip, rotation and blend carry their value as item data instead,
        // and their rows can be in any order.
        box->setCurrentIndex(static_cast<const CCaptureFrame*>(items->GetAt(item))->GetAfterMode());
    } else {
        const auto* part = static_cast<const CCapturePart*>(items->GetAt(item));
        if (column == int(PC::flip)) FillCapturePartFlipCombo(box);
        if (column == int(PC::rotate)) FillCapturePartRotateCombo(box);
        if (column == int(PC::blend)) FillCapturePartBlendCombo(box);
        const int value = column == int(PC::flip)     ? part->m_invert
                          : column == int(PC::rotate) ? part->m_rotate
                                                      : part->m_bondMode;
        SelectComboByItemData(box, value);
    }
    // The present value is selected before the box is shown, so it opens on the element's own
    // setting.
    ShowCellCombo(item, column);
    return true;
}

// A StepTarget of -1 means there is no row to step to, and false reports that the step was not
// made. Otherwise the list also becomes the active one.
bool CCaptureCustomListWnd::MoveCurrent(int step) {
    const int next = StepTarget(step);
    if (next == -1) return false;
    MakeCurrent(next);
    return true;
}

// Takes the focus each time but reports only a real change of the active list. The active list is
// not set here: that is up to the listener behind m_changed.
void CCaptureCustomListWnd::Activate() {
    setFocus();
    if (!IsActiveList()) Notify(Change::activate);
}

void CCaptureCustomListWnd::mousePressEvent(QMouseEvent* event) {
    Activate();
    // The state is read before the base class handles the press, so that a drag ended by this very
    // event can be told from a press that begins one.
    const bool pressed = IsPressed();
    CCustomListWnd::mousePressEvent(event);
    if (pressed && !IsPressed()) GestureEnded();  // the right button cancelled a drag
}

void CCaptureCustomListWnd::mouseReleaseEvent(QMouseEvent* event) {
    // A release without an earlier press in this list ends nothing and is not reported.
    const bool pressed = IsPressed();
    CCustomListWnd::mouseReleaseEvent(event);
    if (pressed && !IsPressed()) GestureEnded();
}

// The base class comes first, because it has to close the editor before GestureEnded asks whether
// a gesture is still open. The three methods below keep the same order.
void CCaptureCustomListWnd::OnEditAccepted() {
    CCustomListWnd::OnEditAccepted();
    GestureEnded();
}

void CCaptureCustomListWnd::OnEditCancelled() {
    CCustomListWnd::OnEditCancelled();
    GestureEnded();
}

void CCaptureCustomListWnd::OnComboAccepted() {
    CCustomListWnd::OnComboAccepted();
    GestureEnded();
}

void CCaptureCustomListWnd::OnComboCancelled() {
    CCustomListWnd::OnComboCancelled();
    GestureEnded();
}

// Reports only when no gesture is left open. The window's FollowPlayer puts off its row change
// while a list answers true to IsGestureOpen, so a report sent too early would only make it wait
// again.
void CCaptureCustomListWnd::GestureEnded() {
    if (m_gestureEnded && !IsGestureOpen()) m_gestureEnded();
}

// The list becomes active before it scrolls, so what the listener does on the change is done when
// the base class handles the wheel.
void CCaptureCustomListWnd::wheelEvent(QWheelEvent* event) {
    Activate();
    CCustomListWnd::wheelEvent(event);
}

void CCaptureCustomListWnd::keyPressEvent(QKeyEvent* event) {
    // The window hands every key to the active list first, which need not be
    // the one with the focus, and then to its key table.
    event->ignore();
}
