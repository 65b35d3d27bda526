/*
 * Paints a colour swatch and provides a combo box with command icons. The swatch keeps one colour,
 * which SetColor or the modal chooser in PickColor replaces, and paints itself from it. The combo
 * box stores an image number with its items so that the command image list can have the icons
 * renewed, and ToggleFirstItem switches between item 0 and a remembered choice.
 */
#include "controls/CColorWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"

CColorWnd::CColorWnd(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::TabFocus); }

// With repaintNow set, an equal colour is painted again at once; without it, an equal colour is
// ignored.
void CColorWnd::SetColor(const QColor& color, bool repaintNow) {
    if (color == m_color && !repaintNow) return;
    m_color = color;
    if (repaintNow)
        repaint();
    else
        update();
}

void CColorWnd::Enable(bool enable) {
    if (enable == isEnabled()) return;
    setEnabled(enable);
    update();
}

// CRgb is filled blue first, while QColor takes red first. Cancelling leaves the swatch as it was;
// the return value is how the caller learns of a new colour.
bool CColorWnd::PickColor() {
    CChooseColorByScrollBarDlg dlg(true, nullptr, true, window());
    dlg.SetColor(CRgb{uint8_t(m_color.blue()), uint8_t(m_color.green()), uint8_t(m_color.red())});
    if (dlg.DoModal() != QDialog::Accepted) return false;
    const CRgb chosen = dlg.GetColor();
    SetColor(QColor(chosen.red, chosen.green, chosen.blue), true);
    return true;
}

void CColorWnd::SetSunkenBorder(bool on) {
    if (on == m_sunkenBorder) return;
    m_sunkenBorder = on;
    update();
}

void CColorWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect inside = rect();
    if (m_sunkenBorder) {
        // Shadow along the top and left, highlight along the bottom and right.
        painter.fillRect(rect(), SysColor(COLOR_BTNHIGHLIGHT));
        // Leaves the last row and column in the highlight colour: on a 20 x 20 swatch, row 19 and
        // column 19. The inner fill then covers all but a border 1 pixel wide.
        painter.fillRect(0, 0, width() - 1, height() - 1, SysColor(COLOR_BTNSHADOW));
        inside.adjust(1, 1, -1, -1);
    }
    // A disabled swatch shows neither its colour nor its caption.
    if (!isEnabled()) {
        painter.fillRect(inside, SysColor(COLOR_BTNFACE));
        return;
    }
    painter.fillRect(inside, m_color);
    if (caption.isEmpty()) return;
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    // Each channel is subtracted from 255, so yellow (255, 255, 0) gets a blue caption (0, 0,
    // 255).
    painter.setPen(QColor(255 - m_color.red(), 255 - m_color.green(), 255 - m_color.blue()));
    painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

namespace {
// Each item keeps its image's number, so a new image list can redraw it.
constexpr int kImageIndexRole = Qt::UserRole + 1;
}  // namespace

CComboBoxIL::CComboBoxIL(QWidget* parent) : QComboBox(parent) {
    GetCommandImageList().Subscribe(this, [this] { RefreshIcons(); });
}

// The data value goes into Qt::UserRole, which addItem uses by default; the image number has its
// own role beside it. Returns the new item's index.
int CComboBoxIL::AddItem(const QString& text, int imageIndex, int data) {
    addItem(GetCommandImageList().GetIcon(imageIndex), text, data);
    setItemData(count() - 1, imageIndex, kImageIndexRole);
    return count() - 1;
}

void CComboBoxIL::RefreshIcons() {
    for (int i = 0; i < count(); ++i) {
        const QVariant image = itemData(i, kImageIndexRole);
        // Items added without an image number keep their icon; converting the missing number would
        // give 0 and so the first image.
        if (image.isValid()) setItemIcon(i, GetCommandImageList().GetIcon(image.toInt()));
    }
}

int CComboBoxIL::FindItemData(int value) const { return findData(value); }

// An unknown value gives index -1, which clears the selection.
void CComboBoxIL::SelectItemData(int value) { setCurrentIndex(findData(value)); }

// Returns 0 without a selection, the same as for an item whose data is 0.
int CComboBoxIL::GetSelectedItemData() const { return currentIndex() < 0 ? 0 : currentData().toInt(); }

// From item 3 it remembers 3 and selects 0; the next call returns to 3. Nothing happens when no
// choice is remembered or the list has become too short for it.
void CComboBoxIL::ToggleFirstItem() {
    const int selected = currentIndex();
    if (selected > 0) {
        m_remembered = selected;
        setCurrentIndex(0);
    } else if (m_remembered > 0 && m_remembered < count()) {
        setCurrentIndex(m_remembered);
    } else {
        return;
    }
    // setCurrentIndex does not emit activated, so it is sent by hand for listeners that wait for a
    // user's choice.
    emit activated(currentIndex());
}

void CComboBoxIL::mousePressEvent(QMouseEvent* event) {
    // A left press in the leftmost 16 pixels also toggles, and the list does not open because the
    // base class never sees the press.
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && event->position().x() < 16)) {
        ToggleFirstItem();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void CComboBoxIL::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return ToggleFirstItem();
    QComboBox::mouseDoubleClickEvent(event);
}
