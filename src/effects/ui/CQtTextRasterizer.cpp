/*
 * Draws and measures text through Qt for the effects' text renderer. SelectFont comes first: it
 * builds the font and its metrics and stores the writing direction, and the measuring methods and
 * DrawText work from that shared state. DrawText paints a line into a temporary image, then copies
 * it into the caller's mask as a hard on/off shape.
 */
#include "effects/ui/CQtTextRasterizer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

QString ToQString(const std::u16string& text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace

CQtTextRasterizer::CQtTextRasterizer() : m_metrics(std::make_unique<QFontMetrics>(m_font)) {}

CQtTextRasterizer::~CQtTextRasterizer() = default;

QString CQtTextRasterizer::ResolveFace(const std::string& face) {
    const QString name = QString::fromStdString(face);
    // The comparison ignores case; an empty or unknown name falls through to the substitutes.
    if (!name.isEmpty() && QFontDatabase::families().contains(name, Qt::CaseInsensitive)) return name;
    return name.contains(QChar(0xFF30)) ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
}

void CQtTextRasterizer::SelectFont(const TextFont& font) {
    m_font = QFont(ResolveFace(font.face));
    m_font.setPixelSize(std::max(1, font.height));
    m_font.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    m_font.setItalic(font.italic);
    m_font.setUnderline(font.underline);
    m_font.setStrikeOut(font.strikeOut);
    m_font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    // The average is measured while the font is still unstretched. A wanted width of 6 against an
    // average of 8 gives a stretch of 75 percent.
    if (font.width > 0) {
        const int average = QFontMetrics(m_font).averageCharWidth();
        if (average > 0) m_font.setStretch(std::clamp(font.width * 100 / average, 1, 4000));
    }
    // QFontMetrics keeps the font it was built with, so it is rebuilt after the last change to
    // m_font.
    m_metrics = std::make_unique<QFontMetrics>(m_font);
    m_vertical = font.vertical;
}

int CQtTextRasterizer::GetTextHeight() { return m_metrics->height(); }

int CQtTextRasterizer::MeasureText(const std::u16string& text) {
    // Each UTF-16 unit takes one square cell, matching the per-unit loop in DrawText.
    if (m_vertical) return GetTextHeight() * int(text.size());
    return m_metrics->horizontalAdvance(ToQString(text));
}

int CQtTextRasterizer::GetCharAdvance(char16_t c) {
    if (m_vertical) return GetTextHeight();
    return m_metrics->horizontalAdvance(QChar(c));
}

void CQtTextRasterizer::DrawText(uint8_t* mask, int width, int height, const std::u16string& text, int x, int y) {
    const int lineHeight = GetTextHeight();
    // Room for an italic overhang on the right.
    const int w = MeasureText(text) + lineHeight, h = lineHeight;
    // Empty text needs its own test, since the overhang alone makes w positive.
    if (text.empty() || w <= 0 || x >= width || y >= height || x + w <= 0 || y + h <= 0) return;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        const QString line = ToQString(text);
        if (!m_vertical) {
            painter.drawText(0, m_metrics->ascent(), line);
        } else {
            for (int k = 0; k < line.size(); ++k) {
                painter.save();
                // The origin moves to the cell's centre, so the turned glyph stays centred in its
                // cell.
                painter.translate(k * lineHeight + lineHeight / 2.0, lineHeight / 2.0);
                painter.rotate(-90);
                const int advance = m_metrics->horizontalAdvance(line[k]);
                painter.drawText(QPointF(-advance / 2.0, -lineHeight / 2.0 + m_metrics->ascent()), QString(line[k]));
                painter.restore();
            }
        }
    }
    // Clips to the mask: with y = -3, image row 3 lands in mask row 0. Pixels are only set to 255,
    // not cleared, so several calls can add to one mask.
    for (int iy = std::max(0, -y); iy < h && y + iy < height; ++iy) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(iy));
        uint8_t* dst = mask + size_t(y + iy) * size_t(width);
        for (int ix = std::max(0, -x); ix < w && x + ix < width; ++ix)
            if (qAlpha(src[ix]) >= 128) dst[x + ix] = 255;
    }
}
