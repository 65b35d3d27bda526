/*
 * Implements one list window that shows groups, parts or frames, depending on the kind it is built
 * with. It keeps no elements of its own: drawing, cell texts and edits fetch the current array
 * from the shared documents each time, so they follow a change of document or current group. Cell
 * edits become commands that are handed to a callback, while selection and the open state of part
 * groups are changed directly. Selection changes and activation are reported through further
 * callbacks, by which the owning window keeps its lists in step. The columns must be set up before
 * cells are drawn or edited, since column numbers choose the behaviour.
 */
#include "capturegroup/ui/CCaptureGroupListWnds.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "capture/CaptureArrays.h"
#include "capture/ui/CCaptureElementComboBox.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "capture/ui/CapturePartCombos.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CaptureGroupCellEdits.h"
#include "capturegroup/CaptureGroupThumbnail.h"
#include "capturegroup/ui/CCaptureGroupElementComboBox.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CCellEditRouter.h"
#include "controls/CCommandImageList.h"
#include "controls/CKeyCommandTarget.h"
#include "controls/SystemColors.h"
#include "core/CFrame.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CommandRoad.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/FrameCombos.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/CRuvo2View.h"

namespace {

using PC = CaptureGroupPartColumn;
using FC = CaptureGroupFrameColumn;
constexpr char kSettingsFile[] = "FloatWnd\\CaptureGroupFrame.ini";
constexpr int kLeft = 0, kRight = 1, kCentre = 2;
constexpr int kLockedIcon = 140, kGroupedIcon = 158;

// Both conversions use 0xRRGGBB with red in the high byte: 0xFF8000 becomes red 255, green 128,
// blue 0.
QColor ToQColor(uint32_t rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

uint32_t ToRgb(const QColor& c) { return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue()); }

}  // namespace

CCaptureGroupListWnd::CCaptureGroupListWnd(CCaptureGroupDocuments& documents, CaptureGroupListKind kind,
                                           QWidget* parent)
    : CCustomListWnd(parent), m_documents(documents), m_kind(kind) {
    // Working a scroll bar makes this list the active one. Setting a scroll position from code
    // does not emit actionTriggered, so such scrolling leaves the active list alone.
    for (QScrollBar* bar : {VerticalBar(), HorizontalBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { Activate(); });
    // A wheel makes the list the active one, which the window's other lists follow.
    CCellEditRouter::MarkWheelMovesLists(*this, CCellEditRouter::WheelReach::window);
}

// A row's position in its table becomes its column number. The order must therefore match the
// column enumerations, which the click, draw and edit methods compare against. The flags say how a
// cell can be edited, and 0 marks one without an editor.
void CCaptureGroupListWnd::InitColumns() {
    constexpr uint8_t kInt = kCellInt, kToggle = kCellToggle, kCombo = kCellCombo;
    struct Column {
        int width;
        const char* title;
        int format;
        uint8_t flags;
    };
    static const Column groups[] = {{32, "No.", kLeft, 0}, {50, "画像", kLeft, 0}, {100, "名前", kLeft, kCellText}};
    static const Column parts[] = {{32, "No.", kLeft, 0},
                                   {50, "画像", kLeft, 0},
                                   {50, "使用", kCentre, kToggle},
                                   {24, "鍵", kLeft, kToggle},
                                   {24, "子", kLeft, kToggle},
                                   {50, "X.先", kRight, kInt},
                                   {50, "Y.先", kRight, kInt},
                                   {50, "透過", kCentre, kToggle},
                                   {70, "反転", kCentre, kCombo},
                                   {70, "回転", kCentre, kCombo},
                                   {70, "合成方法", kCentre, kCombo},
                                   {70, "不透明度", kRight, kInt},
                                   {100, "元ページ", kLeft, kCombo},
                                   {50, "X.元", kRight, kInt},
                                   {50, "Y.元", kRight, kInt},
                                   {50, "横幅", kRight, kInt},
                                   {50, "縦幅", kRight, kInt},
                                   {100, "パレット", kLeft, kCombo}};
    static const Column frames[] = {{32, "No.", kLeft, 0},
                                    {50, "画像", kLeft, 0},
                                    {40, "使用", kCentre, kToggle},
                                    {50, "GrpNo", kLeft, uint8_t(kInt | kCombo)},
                                    {50, "X.先", kRight, uint8_t(kInt | kCellChar)},
                                    {50, "Y.先", kRight, uint8_t(kInt | kCellChar)},
                                    {50, "ディレイ", kRight, kInt},
                                    {120, "表示後", kLeft, kCombo}};
    // The table and its count are chosen by two separate conditions that must stay in step,
    // otherwise the loop below would read past a shorter table.
    const Column* begin = m_kind == CaptureGroupListKind::group  ? groups
                          : m_kind == CaptureGroupListKind::part ? parts
                                                                 : frames;
    const int count = m_kind == CaptureGroupListKind::group  ? int(std::size(groups))
                      : m_kind == CaptureGroupListKind::part ? int(std::size(parts))
                                                             : int(std::size(frames));
    for (int i = 0; i < count; ++i) AddColumn(i, begin[i].width, begin[i].title, begin[i].format, begin[i].flags);
    // Group names as new groups get them, alone and after their index.
    if (m_kind == CaptureGroupListKind::group) FitColumnTo(2, {QStringLiteral("Group00")});
    if (m_kind == CaptureGroupListKind::frame) FitColumnTo(3, {QStringLiteral("0: Group00")});
    // The group list fixes only the number column, the other two also the image. Column 2, the
    // first one after the image, starts as the current column: the name for groups, the use toggle
    // for parts and frames.
    m_fixedColumnCount = m_kind == CaptureGroupListKind::group ? 1 : 2;
    m_currentColumn = 2;
    // Stored widths are loaded after the default and fitted ones, so that they can replace them,
    // and the header is rebuilt last from the final columns.
    LoadColumnWidths();
    RebuildHeader();
}

// The three kinds share one file but have a section each, so their settings do not overwrite one
// another.
bool CCaptureGroupListWnd::GetIniLocation(std::string& file, std::string& section) const {
    file = kSettingsFile;
    section = m_kind == CaptureGroupListKind::group  ? "GroupListWnd"
              : m_kind == CaptureGroupListKind::part ? "PartListWnd"
                                                     : "FrameListWnd";
    return true;
}

// Null when the document is absent or, for the part list, when no group is current. The part list
// shows the parts of the current group, so its array changes with the group list's current row;
// callers must not keep the pointer across such a change.
const CBaseDataPtrArray* CCaptureGroupListWnd::GetItemArray() const {
    if (m_kind == CaptureGroupListKind::frame) {
        const CCaptureGroupSequenceData* data = m_documents.GetCurrentSequenceData();
        return data ? &data->GetFrames() : nullptr;
    }
    const CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
    if (!data) return nullptr;
    if (m_kind == CaptureGroupListKind::group) return &data->GetGroups();
    const CCaptureGroupGroup* group = data->GetCurrentGroup();
    return group ? &group->GetParts() : nullptr;
}

// A missing array gives -1, the same as no current element, so callers need a single test for
// both.
int CCaptureGroupListWnd::CurrentItem() const {
    const CBaseDataPtrArray* items = GetItemArray();
    return items ? items->GetCurrentIndex() : -1;
}

QString CCaptureGroupListWnd::GetCellText(int item, int column) const {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize()) return {};
    // Rows are numbered from 0, the same index that the commands take.
    if (column == 0) return QString::number(item);
    const CBaseData* element = items->GetAt(item);
    switch (m_kind) {
    case CaptureGroupListKind::group:
        return column == 2 ? QString::fromStdString(static_cast<const CCaptureGroupGroup*>(element)->m_name)
                           : QString();
    case CaptureGroupListKind::part:
        // The parts were reached through the current group data, so it cannot be null here.
        return QString::fromStdString(GetCaptureGroupPartCellText(
            *m_documents.GetCurrentGroupData(), *static_cast<const CCaptureGroupPart*>(element), column));
    default: {
        // The frames came from this sequence data, so it is not null. The group data can be
        // missing while a sequence exists and is therefore passed on as a pointer.
        const CCaptureGroupSequenceData* data = m_documents.GetCurrentSequenceData();
        return QString::fromStdString(GetCaptureGroupFrameCellText(m_documents.GetCurrentGroupData(),
                                                                   *static_cast<const CCaptureGroupFrame*>(element),
                                                                   column, data->GetDelayUnit()));
    }
    }
}

void CCaptureGroupListWnd::DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item >= items->GetSize()) return;
    const bool current = item == items->GetCurrentIndex();
    // The back colour depends on three things together: whether the row is current, whether it is
    // selected, and whether this list is the active one.
    const QColor back = ToQColor(CaptureRowBackColor(current, items->GetAt(item)->IsSelected(), IsActiveList(),
                                                     ToRgb(SysColor(COLOR_WINDOW)), ToRgb(SysColor(COLOR_HIGHLIGHT))));
    // The image cell paints its own frame and background, and so skips the fill, text and focus
    // mark below.
    if (column == 1) {
        DrawThumbnail(dc, item, rect, back);
        return;
    }
    dc.fillRect(rect, back);
    if (m_kind == CaptureGroupListKind::part) {
        const auto* part = static_cast<const CCaptureGroupPart*>(items->GetAt(item));
        if (column == int(PC::lock) && part->m_lock) DrawCellIcon(dc, kLockedIcon, rect);
        if (column == int(PC::grouped) && part->IsGrouped()) DrawCellIcon(dc, kGroupedIcon, rect);
    }
    // Text is drawn as highlighted only in the current row of the active list; other selected rows
    // differ by their back colour alone.
    const bool highlighted = current && IsActiveList();
    // The numbers are centred under their left-aligned header.
    DrawCellText(dc, GetCellText(item, column), rect, highlighted,
                 column == 0 ? kTextCentre : ColumnTextAlignment(column));
    DrawCaptureFocusedCell(dc, rect, state, IsActiveList());
}

// Centred, clipped to the cell.
void CCaptureGroupListWnd::DrawCellIcon(QPainter& dc, int image, const QRect& rect) {
    const QImage& icon = GetCommandImageList().GetImage(image);
    if (icon.isNull()) return;
    // The clip is set between save and restore so that it does not affect the cells drawn next.
    dc.save();
    dc.setClipRect(rect);
    // A 16 pixel icon in a 24 pixel cell starts (24 - 16) / 2 = 4 pixels from the left. A larger
    // icon gets a negative offset, and the clip cuts off what sticks out.
    dc.drawImage(rect.left() + (rect.width() - icon.width()) / 2, rect.top() + (rect.height() - icon.height()) / 2,
                 icon);
    dc.restore();
}

void CCaptureGroupListWnd::DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& back) {
    dc.setBrush(Qt::NoBrush);
    dc.setPen(back);
    // An outline drawn with a one pixel pen reaches one pixel beyond the given width and height,
    // hence the extra -1 on the right and bottom.
    dc.drawRect(rect.adjusted(0, 0, -1, -1));
    dc.setPen(Qt::black);
    dc.drawRect(rect.adjusted(1, 1, -2, -2));
    // Two outlines of one pixel, the row's back colour and then black, leave 46 by 36 pixels of a
    // 50 by 40 cell for the picture. Very small cells leave nothing, and the drawing stops there.
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    if (inner.isEmpty()) return;
    dc.fillRect(inner, SysColor(COLOR_WINDOW));
    CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
    // Stays null without group data; the shared drawing function is then called with null.
    const CCaptureGroupThumbnail* thumbnail = nullptr;
    CBaseData* element = GetItems()->GetAt(item);
    if (data && m_kind == CaptureGroupListKind::group) {
        thumbnail = static_cast<CCaptureGroupGroup*>(element)->GetThumbnail(*data);
    } else if (data && m_kind == CaptureGroupListKind::part) {
        thumbnail = static_cast<CCaptureGroupPart*>(element)->GetThumbnail(*data, item);
    } else if (data) {
        // A frame has no picture of its own and shows the thumbnail of the group it refers to. If
        // that group cannot be found, a mark takes its place.
        CCaptureGroupGroup* group = static_cast<CCaptureGroupFrame*>(element)->GetGroup(*data);
        if (!group) {
            DrawMissingImageMark(dc, inner);
            return;
        }
        thumbnail = group->GetThumbnail(*data);
    }
    CCaptureGroupElementComboBox::DrawThumbnail(dc, thumbnail, inner);
}

QColor CCaptureGroupListWnd::GetLineColor(int item) const {
    const CBaseDataPtrArray* items = GetItemArray();
    const bool marked = items && item >= 0 && item < items->GetSize() &&
                        (item == items->GetCurrentIndex() || items->GetAt(item)->IsSelected());
    // Lighter lines appear only around current or selected rows of an inactive list. The active
    // list uses the same grey for all rows.
    return !IsActiveList() && marked ? QColor(230, 230, 230) : QColor(150, 150, 150);
}

// Makes the row the only selected one and scrolls it into view. True means that something changed,
// which the two callers below use to decide whether to tell anyone; an index out of range returns
// false.
bool CCaptureGroupListWnd::SelectCurrent(int item) {
    CBaseDataPtrArray* items = GetItems();
    if (!items || item < 0 || item >= items->GetSize()) return false;
    // Already the one selected element: nothing changes and nothing is told.
    if (item == items->GetCurrentIndex() && items->GetSelectedCount() == 1) return false;
    SelectOnly(*items, item, false);
    EnsureItemVisible(item, false);
    return true;
}

// For setting the row from outside: it reports through m_currentChanged, whereas MakeCurrent
// serves the user's actions in this list and reports through m_changed.
void CCaptureGroupListWnd::SetCurrentItem(int item) {
    if (SelectCurrent(item) && m_currentChanged) m_currentChanged();
}

void CCaptureGroupListWnd::MakeCurrent(int item) {
    if (SelectCurrent(item)) Notify();
}

void CCaptureGroupListWnd::Notify() {
    if (m_changed) m_changed(m_kind);
}

// A null command or a missing callback counts as not run, so the edit methods can pass on a
// builder's result untested. Ownership of the command moves to the callback.
bool CCaptureGroupListWnd::Run(std::unique_ptr<CCaptureCommand> command, bool showError) {
    return command && m_run && m_run(std::move(command), showError);
}

bool CCaptureGroupListWnd::OnClickItem(int item, int column) {
    CBaseDataPtrArray* items = GetItems();
    if (!items) return true;
    // Ctrl and Shift choose rows even on the expander, as in the other lists.
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    if (keys & Qt::ControlModifier) {
        // Listeners are told only if the toggle reports a change.
        if (ToggleSelection(*items, item)) Notify();
    } else if (keys & Qt::ShiftModifier) {
        SelectRange(*items, item);
        Notify();
    } else if (column == kExpanderColumn) {
        // Opening or closing a part group leaves the current row and the selection as they are.
        ToggleGroupOpen(item);
    } else if (!CCustomListWnd::OnClickItem(item, column)) {
        // Reached only if the base class did not use the click for the cell itself.
        MakeCurrent(item);
    }
    return true;
}

// The cases are tested in order and each one returns, so the image cell of a frame leads to its
// group and never reaches the property case below. Cells that match no case go to the base class.
void CCaptureGroupListWnd::OnDblClickItem(int item, int column) {
    if (m_kind == CaptureGroupListKind::frame && column == int(FC::image)) {
        const CBaseDataPtrArray* items = GetItemArray();
        const CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
        if (!items || item >= items->GetSize() || !data) return;
        const int group = static_cast<const CCaptureGroupFrame*>(items->GetAt(item))->m_groupIndex;
        // A frame can refer to a group that no longer exists: with 3 groups, an index of 3 or more
        // does nothing.
        if (group < data->GetGroupCount() && m_showGroup) m_showGroup(group);
        return;
    }
    const bool properties = (m_kind == CaptureGroupListKind::frame && column == int(FC::number)) ||
                            (m_kind == CaptureGroupListKind::part && column <= int(PC::image));
    if (properties) {
        if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance()) {
            // The property dialog is opened as a command through the window's own target, not by
            // calling ShowProperties directly.
            CKeyCommandTarget own = window->OwnCommandTarget();
            RunByRule(own, CCaptureGroupFrameDlg::ID_PROPERTY);
        }
        return;
    }
    if (m_kind == CaptureGroupListKind::frame && (column == int(FC::x) || column == int(FC::y))) {
        ShowCaptureGroupDestWindow();
        return;
    }
    if (m_kind == CaptureGroupListKind::part) {
        // The range covers the source position and size, which relies on these columns being
        // adjacent.
        if (column >= int(PC::sourceX) && column <= int(PC::height)) {
            EditSourceRect(item);
            return;
        }
        if (column == int(PC::destX) || column == int(PC::destY)) {
            ShowCaptureGroupDestWindow();
            return;
        }
    }
    CCustomListWnd::OnDblClickItem(item, column);
}

void CCaptureGroupListWnd::EditSourceRect(int item) {
    const CBaseDataPtrArray* items = GetItemArray();
    const CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
    if (!items || !data || item < 0 || item >= items->GetSize()) return;
    const auto& part = *static_cast<const CCaptureGroupPart*>(items->GetAt(item));
    const CPage* page = part.GetSourcePage(*data);
    // The dialog needs the page's edit layer, so a part without a source page cannot be edited
    // this way.
    if (!page) return;
    CCapturePartSourceDlg dialog(data->GetSourceView(), part.m_pageIndex, page->GetEditLayerIndex(), true,
                                 part.m_srcRect, this);
    if (dialog.exec() != QDialog::Accepted) return;
    Run(MakeCaptureGroupPartSourceRectEdit(part, item, dialog.GetSourceRect()), false);
}

void CCaptureGroupListWnd::OnRClickItem(int item, int) {
    CBaseDataPtrArray* items = GetItems();
    if (!items) return;
    // A right click on a row that is already current or selected keeps the selection, so that the
    // menu can act on several rows. Any other row first becomes the only selected one. Both ways
    // tell the window before the menu opens.
    if (item != items->GetCurrentIndex() && !items->GetAt(item)->IsSelected())
        MakeCurrent(item);
    else
        Notify();
    if (m_track) m_track(CaptureGroupItemMenuIndex(m_kind));
}

void CCaptureGroupListWnd::OnRClickEmpty() {
    // The window hears of this list before the menu opens, so that the menu's commands find it as
    // the active one.
    Notify();
    if (m_track) m_track(CaptureGroupBlankMenuIndex(m_kind));
}

// The list does not move rows itself; each kind has its own command, which gets the offset and the
// row unchanged.
void CCaptureGroupListWnd::OnDragItems(int offset, int item) {
    switch (m_kind) {
    case CaptureGroupListKind::group: Run(std::make_unique<CCaptureGroupCommandGroupDrag>(offset, item), true); break;
    case CaptureGroupListKind::part: Run(std::make_unique<CCaptureGroupCommandPartDrag>(offset, item), true); break;
    default: Run(std::make_unique<CCaptureGroupCommandFrameDrag>(offset, item), true); break;
    }
}

bool CCaptureGroupListWnd::OnCellChar(QChar c) {
    const int item = CurrentItem();
    // Characters other than the asterisk are left to the caller. The test for a negative item also
    // covers a missing array, so the next line can use the array untested.
    if (m_kind != CaptureGroupListKind::frame || c != QLatin1Char('*') || item < 0) return false;
    const auto* frame = static_cast<const CCaptureGroupFrame*>(GetItemArray()->GetAt(item));
    // The current column tells the builder which value is meant. The character counts as used even
    // if no command results.
    Run(MakeCaptureGroupFrameRelativeToggle(*frame, item, m_currentColumn), false);
    return true;
}

// With write false this fills in the text for the editor, with write true it stores the edited
// text as a rename. The length limit is set in both directions.
bool CCaptureGroupListWnd::ExchangeCellText(bool write, QString& text, int& limit) {
    const int item = EditedItem();
    if (m_kind != CaptureGroupListKind::group || item < 0) return false;
    limit = 256;
    const CCaptureGroupGroupData& data = *m_documents.GetCurrentGroupData();
    if (!write) {
        text = QString::fromStdString(data.GetGroup(item)->m_name);
        return true;
    }
    Run(CCaptureGroupCommandGroupProperty::CreateRename(data, item, text.toStdString()), false);
    return true;
}

bool CCaptureGroupListWnd::ExchangeCellInt(bool write, int& value) {
    const int item = EditedItem();
    if (item < 0 || m_kind == CaptureGroupListKind::group) return false;
    const CBaseData* element = GetItemArray()->GetAt(item);
    if (m_kind == CaptureGroupListKind::part) {
        const auto& part = *static_cast<const CCaptureGroupPart*>(element);
        // A locked part refuses both directions: its value is neither handed to an editor nor
        // written.
        if (part.m_lock) return false;
        if (!write) return ReadCaptureGroupPartInt(part, m_currentColumn, value);
        Run(MakeCaptureGroupPartIntEdit(part, item, m_currentColumn, value), false);
        return true;
    }
    const auto& frame = *static_cast<const CCaptureGroupFrame*>(element);
    // Reading and writing use the same delay unit, so a delay that is shown and stored unchanged
    // keeps its value.
    const int unit = m_documents.GetCurrentSequenceData()->GetDelayUnit();
    if (!write) return ReadCaptureGroupFrameInt(frame, m_currentColumn, unit, value);
    Run(MakeCaptureGroupFrameIntEdit(frame, item, m_currentColumn, value, unit), false);
    return true;
}

bool CCaptureGroupListWnd::OnToggleCell(int item, int column) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize()) return false;
    if (m_kind == CaptureGroupListKind::frame) {
        if (column != int(FC::use)) return false;
        Run(MakeCaptureGroupFrameUseToggle(*static_cast<const CCaptureGroupFrame*>(items->GetAt(item)), item), false);
        return true;
    }
    if (m_kind != CaptureGroupListKind::part) return false;
    // The lock is not tested here, unlike in the number and combo cells: the lock cell is itself a
    // toggle, and a test would keep it from being cleared. Part toggles also ask for errors to be
    // shown, which the other cell edits do not.
    Run(MakeCaptureGroupPartToggle(*static_cast<const CCaptureGroupPart*>(items->GetAt(item)), item, column), true);
    return true;
}

// Called in two steps: with apply false it fills and opens the combo box for the cell, with apply
// true it reads the choice back and runs the edit. False means that the cell has no combo box to
// offer.
bool CCaptureGroupListWnd::OnComboCell(bool apply, int item, int column) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize() || m_kind == CaptureGroupListKind::group) return false;
    const CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
    if (m_kind == CaptureGroupListKind::part) {
        const auto& part = *static_cast<const CCaptureGroupPart*>(items->GetAt(item));
        // True although nothing opens, so the click on a locked part counts as handled.
        if (part.m_lock) return true;
        if (apply) {
            QComboBox* box = PopupCombo() ? PopupCombo()->GetComboBox() : nullptr;
            if (!box || box->currentIndex() < 0) return true;
            // The palette box begins with an entry for unspecified, so row 0 stores -1 and row 3
            // stores palette 2. For the source page the row is the page index; the remaining boxes
            // carry the value as item data.
            const int value = column == int(PC::palette)      ? box->currentIndex() - 1
                              : column == int(PC::sourcePage) ? box->currentIndex()
                                                              : box->currentData().toInt();
            Run(MakeCaptureGroupPartChoice(part, item, column, value), false);
            return true;
        }
        // These two boxes list the contents of the source image, so they need its view; without
        // group data the view is null and no box opens.
        if (column == int(PC::sourcePage) || column == int(PC::palette))
            return OpenSourceCombo(part, data ? data->GetSourceView() : nullptr, item, column);
        QComboBox* box = CreateCellCombo()->GetComboBox();
        int value = 0;
        switch (PC(column)) {
        case PC::flip: FillCapturePartFlipCombo(box), value = part.m_invert; break;
        case PC::rotate: FillCapturePartRotateCombo(box), value = part.m_rotate; break;
        case PC::blend: FillCapturePartBlendCombo(box), value = part.m_bondMode; break;
        default: return false;
        }
        // Selected by item data and not by row, to match the currentData() that is read when the
        // choice is applied.
        SelectComboByItemData(box, value);
        ShowCellCombo(item, column);
        return true;
    }
    const auto& frame = *static_cast<const CCaptureGroupFrame*>(items->GetAt(item));
    if (apply) {
        QComboBox* box = PopupCombo() ? PopupCombo()->GetComboBox() : nullptr;
        // For frames the row number is the stored value, so both boxes below must list their
        // entries in the order of the group indices and of the after modes.
        if (box && box->currentIndex() >= 0)
            Run(MakeCaptureGroupFrameChoice(frame, item, column, box->currentIndex()), false);
        return true;
    }
    if (column == int(FC::afterMode)) {
        QComboBox* box = CreateCellCombo()->GetComboBox();
        FillAfterModeCombo(box);
        box->setCurrentIndex(frame.GetAfterMode());
    } else if (column == int(FC::group) && data) {
        auto* groups = new CCaptureGroupGroupComboBox;
        groups->RefreshItems();
        QComboBox* box = CreateCellCombo(groups)->GetComboBox();
        // A group index beyond the end shows no selection: with 3 groups, index 3 gives -1.
        // Applying without a choice then changes nothing, because a negative row is ignored above.
        box->setCurrentIndex(frame.m_groupIndex < data->GetGroupCount() ? frame.m_groupIndex : -1);
        // The drop-down list may be wider than its cell. The width is given for 96 dpi: 180
        // becomes 270 at 144 dpi.
        box->view()->setMinimumWidth(180 * logicalDpiX() / 96);
    } else {
        return false;
    }
    ShowCellCombo(item, column);
    return true;
}

bool CCaptureGroupListWnd::OpenSourceCombo(const CCaptureGroupPart& part, CRuvo2View* view, int item, int column) {
    // Pages and palettes come from the group data's source image only.
    if (!view) return false;
    const CRuvo2Data& data = view->GetDocument().GetData();
    QComboBox* box = nullptr;
    int width = 180;
    if (column == int(PC::sourcePage)) {
        auto* pages = new CPageComboBox;
        pages->Bind(view);
        pages->RefreshItems();
        box = CreateCellCombo(pages)->GetComboBox();
        // A page index that the image does not have leaves the box without a selection.
        box->setCurrentIndex(part.m_pageIndex < data.GetPageCount() ? part.m_pageIndex : -1);
    } else {
        auto* palettes = new CPaletteComboBox;
        palettes->SetWithUnspecified(true);
        palettes->SetData(&data);
        box = CreateCellCombo(palettes)->GetComboBox();
        // The reverse of the step in OnComboCell: -1 selects row 0, palette 2 selects row 3, and
        // an index the image does not have selects nothing.
        box->setCurrentIndex(part.m_paletteIndex == -1                      ? 0
                             : part.m_paletteIndex < data.GetPaletteCount() ? part.m_paletteIndex + 1
                                                                            : -1);
        width = 130;
    }
    box->view()->setMinimumWidth(width * logicalDpiX() / 96);
    ShowCellCombo(item, column);
    return true;
}

// The arrow keys either change the value of the current cell or move the current row, as the
// m_valueKeys callback decides.
bool CCaptureGroupListWnd::MoveCurrent(int step) {
    if (m_valueKeys && m_valueKeys()) {
        // Up adds one, Down takes one away; the key is used either way.
        StepCellInt(-step);
        return true;
    }
    const int next = StepTarget(step);
    // With no row to move to, false tells the caller that the key was not used.
    if (next == -1) return false;
    MakeCurrent(next);
    return true;
}

// Only parts can be grouped, so the other two kinds answer false without looking at their
// elements.
bool CCaptureGroupListWnd::HasGroups() const {
    const CBaseDataPtrArray* items = m_kind == CaptureGroupListKind::part ? GetItemArray() : nullptr;
    return items && items->GetGroupedCount() > 0;
}

void CCaptureGroupListWnd::ToggleGroupOpen(int item) {
    CBaseDataPtrArray* items = GetItems();
    if (m_kind != CaptureGroupListKind::part || !items || item < 0 || item >= items->GetSize()) return;
    auto* part = static_cast<CCaptureGroupPart*>(items->GetAt(item));
    // The open state is set directly on the part and not through Run, so no command is created for
    // it.
    part->SetGroupOpen(!part->IsGroupOpen());
    // A closed group head shows the whole part group.
    part->MarkThumbnailDirty();
    Refresh();
}

void CCaptureGroupListWnd::Activate() {
    setFocus();
    // The focus is taken each time, but the window is told only if the list was not yet active;
    // otherwise every turn of the wheel would set off an update.
    if (!IsActiveList()) Notify();
}

void CCaptureGroupListWnd::mousePressEvent(QMouseEvent* event) {
    // Comes before the base class, so the list is already announced as active when the click is
    // handled.
    Activate();
    CCustomListWnd::mousePressEvent(event);
}

void CCaptureGroupListWnd::wheelEvent(QWheelEvent* event) {
    // As with a mouse press, the list is announced as active before it scrolls.
    Activate();
    CCustomListWnd::wheelEvent(event);
}

// Ignoring the event lets Qt pass it on to the parent widget, and the base class's own key
// handling is deliberately not called.
void CCaptureGroupListWnd::keyPressEvent(QKeyEvent* event) {
    // The window offers every key to the active list, which need not be the
    // one with the focus, before its own key table.
    event->ignore();
}
