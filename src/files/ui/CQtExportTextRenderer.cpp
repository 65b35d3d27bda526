/*
 * Measures text and draws it into a byte mask, by painting black on a white image and thresholding
 * the pixels. Both methods take their font from MakeFont, so the measured height belongs to the
 * font that is drawn.
 */
#include "files/ui/CQtExportTextRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

QFont MakeFont(const std::string& face, int size) {
    QFont font(QString::fromStdString(face));
    // Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::max(size, 1));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

int CQtExportTextRenderer::GetTextHeight(const std::string&, const std::string& face, int size) {
    return QFontMetrics(MakeFont(face, size)).height();
}

void CQtExportTextRenderer::DrawText(const std::string& text, const std::string& face, int size, uint8_t* mask,
                                     int width, int height) {
    if (width <= 0 || height <= 0 || text.empty()) return;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setFont(MakeFont(face, size));
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, width, height), Qt::AlignRight | Qt::AlignTop, QString::fromStdString(text));
    }
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The mask is packed by rows: x = 3, y = 2 at width 10 is byte 23.
        for (int x = 0; x < width; ++x) mask[size_t(y) * size_t(width) + size_t(x)] = qGray(row[x]) < 128 ? 1 : 0;
    }
}
