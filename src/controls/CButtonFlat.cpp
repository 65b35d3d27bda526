/*
 * Paints a flat button in one of two ways, chosen at each paint by whether a theme handle is held.
 * Init and InitText switch between icon and text and reopen the theme. Enter and leave events keep
 * the hot flag, which both drawing paths combine with the pressed, checked and enabled states.
 */
#include "controls/CButtonFlat.h"

#include <QDialog>
#include <QPainter>
#include <QStyleOption>

#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"

CButtonFlat::CButtonFlat(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    OpenTheme();
}

CButtonFlat::~CButtonFlat() { ReleaseThemeHandle(m_theme); }

CButtonFlat* CButtonFlat::Make(QWidget* parent, const QString& text, int image, const QString& tip) {
    auto* button = new CButtonFlat(parent);
    button->setText(text);
    // A negative image skips Init altogether; a failed Init also ends in text mode, with the text
    // already set above.
    if (image < 0 || !button->Init(nullptr, image)) button->InitText();
    button->setToolTip(tip);
    return button;
}

// Also runs from the constructor, when m_theme is still null, so the release has to accept a null
// handle.
void CButtonFlat::OpenTheme() {
    ReleaseThemeHandle(m_theme);
    m_theme = GetThemeManager().OpenThemeData(this, "TOOLBAR");
}

bool CButtonFlat::Init(const CCommandImageList* list, int imageIndex) {
    const CCommandImageList& images = list ? *list : GetCommandImageList();
    if (images.GetCount() == 0) return false;
    // Only the pointer is kept, so the list must outlive its use by this button.
    m_list = &images;
    m_imageIndex = imageIndex;
    // Image 0 gives the size for whichever index is shown.
    m_imageSize = images.GetImage(0).size();
    m_textMode = false;
    OpenTheme();
    update();
    return true;
}

void CButtonFlat::InitText() {
    m_textMode = true;
    OpenTheme();
    update();
}

// Setting the public field directly would not request a repaint; this does.
void CButtonFlat::SetChecked(bool on) {
    checked = on;
    update();
}

QImage CButtonFlat::CurrentImage() const { return m_list ? m_list->GetImage(m_imageIndex) : QImage(); }

void CButtonFlat::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_theme)
        DrawThemed(painter);
    else
        DrawClassic(painter);
}

void CButtonFlat::DrawThemed(QPainter& painter) {
    // The order sets the priority: disabled gives 4 even when checked, and pressed gives 3 even
    // when hot. State 6 needs a button that was checked while already hot, because enterEvent does
    // not make a checked one hot.
    const int state = !isEnabled() ? 4 : isDown() ? 3 : m_hot ? (checked ? 6 : 2) : (checked ? 5 : 1);
    const CThemeManager& themes = GetThemeManager();
    QRect content = rect();
    themes.GetThemeBackgroundContentRect(m_theme, state, rect(), content, this);
    // Transparent parts would let the background show through, so the face colour goes underneath,
    // except directly on a dialog.
    if (themes.IsThemeBackgroundPartiallyTransparent(m_theme, state) && !qobject_cast<QDialog*>(parentWidget()))
        painter.fillRect(rect(), SysColor(COLOR_BTNFACE));
    themes.DrawThemeBackground(m_theme, painter, 1, state, rect(), this);
    const int shift = isDown() || checked ? 1 : 0;
    if (!m_textMode) {
        // With a content width of 24 from x = 0, the centre is 11 and a 16-pixel icon starts at 3,
        // or at 4 when pressed or checked. The themed look shifts sideways only.
        const QPoint at(content.center().x() - m_imageSize.width() / 2 + shift,
                        content.center().y() - m_imageSize.height() / 2);
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        painter.drawPixmap(at, QIcon(QPixmap::fromImage(CurrentImage())).pixmap(m_imageSize, mode));
    } else {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect().translated(shift, 0), Qt::AlignCenter, text());
    }
}

void CButtonFlat::DrawClassic(QPainter& painter) {
    const QColor face = SysColor(COLOR_BTNFACE), light = SysColor(COLOR_BTNHIGHLIGHT);
    // A checked face is halfway between face and highlight: channels of 192 and 255 give 223.
    painter.fillRect(rect(), checked ? QColor((face.red() + light.red()) / 2, (face.green() + light.green()) / 2,
                                              (face.blue() + light.blue()) / 2)
                                     : face);
    const bool sunken = isDown() || checked;
    const QPoint centre = rect().center();
    if (!m_textMode) {
        // Centres a 16 by 15 icon; the smaller offset moves it one pixel right and down when
        // sunken.
        const QPoint at = sunken ? centre - QPoint(7, 6) : centre - QPoint(8, 7);
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        painter.drawPixmap(at, QIcon(QPixmap::fromImage(CurrentImage())).pixmap(QSize(16, 15), mode));
    } else {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect().translated(sunken ? 1 : 0, sunken ? 1 : 0), Qt::AlignCenter, text());
    }
    // Sunken wins over hot, and the hot frame swaps the two edge colours.
    if (sunken)
        Draw3dRect(painter, rect(), SysColor(COLOR_BTNSHADOW), light);
    else if (m_hot)
        Draw3dRect(painter, rect(), light, SysColor(COLOR_BTNSHADOW));
}

void CButtonFlat::enterEvent(QEnterEvent* event) {
    // A checked button keeps its pressed look and shows no hot frame.
    if (!checked && !m_hot) {
        m_hot = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void CButtonFlat::leaveEvent(QEvent* event) {
    // Not tied to checked, since a button checked under the mouse is still hot and must lose that
    // here.
    if (m_hot) {
        m_hot = false;
        update();
    }
    QPushButton::leaveEvent(event);
}
