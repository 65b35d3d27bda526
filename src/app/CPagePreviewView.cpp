/*
 * Renders the document's first page into an image and paints it enlarged by a whole factor.
 * OnInitialUpdate fills m_image and m_zoom, on which sizeHint and paintEvent depend, so later
 * changes to the document do not show until it runs again. RenderPage uses no view state; a null
 * image from it leads to the fallback size and a plain dark area.
 */
#include "app/CPagePreviewView.h"

#include <QPainter>
#include <algorithm>

#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"

namespace {

// Largest zoom that keeps the page within this many pixels each way.
constexpr int kFitPixels = 480;
constexpr int kMaxZoom = 16;

// Three-byte pixels hold blue, green, red; others are an index into the palette, whose entries use
// the same byte order. An index past the palette, or no palette at all, gives black.
QRgb PixelColor(const uint8_t* pixel, int bytesPerPixel, const CRuvo2Palette* palette) {
    if (bytesPerPixel == 3) return qRgb(pixel[2], pixel[1], pixel[0]);
    if (!palette || pixel[0] >= palette->GetColorCount()) return qRgb(0, 0, 0);
    const uint8_t* bgr = palette->GetColor(pixel[0]);
    return qRgb(bgr[2], bgr[1], bgr[0]);
}

}  // namespace

CPagePreviewView::CPagePreviewView(CRuvo2Doc& document, QWidget* parent) : QWidget(parent), m_document(document) {
    // paintEvent fills the whole widget itself, so Qt need not clear it first; a paintEvent that
    // left parts out would show leftovers.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPagePreviewView::OnInitialUpdate() {
    m_image = RenderPage(m_document.GetData(), 0);
    const int largest = std::max(m_image.width(), m_image.height());
    // Integer division rounds down: a largest side of 100 gives zoom 4, 20 gives 24 cut to 16, and
    // 600 gives 0 raised to 1.
    m_zoom = largest > 0 ? std::clamp(kFitPixels / largest, 1, kMaxZoom) : 1;
    m_document.UpdateDocumentTitle();
    updateGeometry();
    update();
}

void CPagePreviewView::OnDocumentTitleChanged(const std::string& title) {
    // The document window takes its caption from here.
    setWindowTitle(QString::fromStdString(title));
}

QSize CPagePreviewView::sizeHint() const {
    return m_image.isNull() ? QSize(200, 150) : m_image.size() * m_zoom;
}

QImage CPagePreviewView::RenderPage(const CRuvo2Data& data, int pageIndex) {
    if (pageIndex < 0 || pageIndex >= data.GetPageCount()) return QImage();
    const CPage* page = data.GetPage(pageIndex);
    if (!page || page->GetWidth() <= 0 || page->GetHeight() <= 0) return QImage();
    const int bytesPerPixel = page->GetBytesPerPixel();
    const CRuvo2Palette* palette = data.GetPagePalette(pageIndex);
    const uint32_t back = data.GetBackColor().GetColor(page->GetBitDepth());
    QImage image(page->GetWidth(), page->GetHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<int> visible;
    page->GetVisibleLayers(visible);
    // Index 0 is the top layer: draw from the last visible one up.
    bool bottom = true;
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const CLayer* layer = page->GetLayer(*it);
        if (!layer || !layer->HasPixels()) continue;
        const uint8_t* pixels = layer->GetPixels();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const uint8_t* pixel = pixels + (size_t(y) * size_t(image.width()) + size_t(x)) * size_t(bytesPerPixel);
                const uint32_t value = bytesPerPixel == 3 ? uint32_t(pixel[0] | pixel[1] << 8 | pixel[2] << 16) : pixel[0];
                // The lowest drawn layer is copied whole, background colour included; only layers
                // above it let that colour through.
                if (!bottom && value == back) continue;
                line[x] = PixelColor(pixel, bytesPerPixel, palette);
            }
        }
        bottom = false;
    }
    return image;
}

void CPagePreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (m_image.isNull()) return;
    painter.drawImage(QRect(QPoint(0, 0), m_image.size() * m_zoom), m_image);
}

IHostedView* CPagePreviewViewFactory::CreateView(CRuvo2Doc& document, QWidget* parent) {
    return new CPagePreviewView(document, parent);
}
