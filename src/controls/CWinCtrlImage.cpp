/*
 * Load reads the picture, recolours its palette and keeps it; the draw methods then copy fixed
 * rectangles out of it. The constructor registers the instance for GetWinCtrlImage, before any
 * picture is loaded.
 */
#include "controls/CWinCtrlImage.h"

#include <QPainter>

#include "controls/SystemColors.h"
#include "core/IResourceProvider.h"
#include "platform/Host.h"

namespace {

const CWinCtrlImage* g_winCtrlImage = nullptr;

// The order is that of the picture's palette entries 0 to 4.
constexpr SystemColorIndex kPaletteColors[] = {COLOR_MENUTEXT, COLOR_BTNSHADOW, COLOR_MENU, COLOR_BTNHIGHLIGHT,
                                               COLOR_3DDKSHADOW};

}  // namespace

CWinCtrlImage::CWinCtrlImage() { g_winCtrlImage = this; }

CWinCtrlImage::~CWinCtrlImage() {
    // If a later instance has registered itself, it stays registered.
    if (g_winCtrlImage == this) g_winCtrlImage = nullptr;
}

bool CWinCtrlImage::Load() {
    IResourceProvider* resources = ResourceProvider();
    const auto bytes = resources ? resources->GetResource(kResourceId, "PNG") : std::nullopt;
    QImage image;
    if (bytes) image.loadFromData(bytes->data(), int(bytes->size()), "PNG");
    // A missing or undecodable resource leaves a null image, whose invalid format fails this same
    // test.
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() < 5 || image.width() < 75 ||
        image.height() < 80) {
        AfxMessageBox("インターフェース画像の読み込みに失敗しました。", MB_OK | MB_ICONERROR);
        return false;
    }
    // The colours are fixed at loading, so a change of the system colours shows only after another
    // Load.
    for (int entry = 0; entry < 5; ++entry) image.setColor(entry, SysColor(kPaletteColors[entry]).rgb());
    m_image = std::move(image);
    return true;
}

void CWinCtrlImage::DrawCell(QPainter& painter, int x, int y, int cell) const {
    painter.drawImage(QPoint(x, y), m_image, QRect(16 * cell, 0, 16, 15));
}

void CWinCtrlImage::DrawDitherSquare(QPainter& painter, int x, int y) const {
    painter.drawImage(QPoint(x, y), m_image, QRect(48, 15, 17, 17));
}

void CWinCtrlImage::DrawChevron(QPainter& painter, int x, int y) const {
    painter.drawImage(QPoint(x, y), m_image, QRect(18, 47, 8, 5));
}

const CWinCtrlImage* GetWinCtrlImage() { return g_winCtrlImage; }
