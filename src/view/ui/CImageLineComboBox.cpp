#include "view/ui/CImageLineComboBox.h"

#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>

#include "engine/CImageLine.h"

namespace {

constexpr int kStyleCount = 4;
constexpr int kSampleWidth = 48;

QIcon MakeSample(const CImageLine& line, int height) {
    QImage image(kSampleWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto& pattern = line.GetPackedPattern();
    const int y = height / 2;
    for (int x = 0; x < kSampleWidth; ++x) image.setPixel(x, y, 0xFF000000u | pattern[size_t(x % 8)]);
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

CImageLineComboBox::CImageLineComboBox(QWidget* parent) : QComboBox(parent) {}

void CImageLineComboBox::FillItems(const RGBTRIPLE& color0, const RGBTRIPLE& color1) {
    const QSignalBlocker quiet(this);
    const int selected = currentIndex();
    clear();
    const int height = fontMetrics().height();
    setIconSize(QSize(kSampleWidth, height));
    for (int style = 0; style < kStyleCount; ++style)
        addItem(MakeSample(CImageLine(color0, color1, style), height), {}, style);
    setCurrentIndex(selected);
}

int CImageLineComboBox::GetSelectedStyle() const { return currentIndex() >= 0 ? currentData().toInt() : 0; }

void CImageLineComboBox::SelectStyle(int style) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(findData(style));
}
