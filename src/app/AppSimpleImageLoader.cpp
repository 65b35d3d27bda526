/*
 * Decodes a picture file through Qt into CSimpleImage's tightly packed rows, keeping a palette of
 * up to 256 colours and turning everything else into 24-bit pixels. A failure at any stage ends in
 * one message box and a false result. The file dialog that supplies the path is a separate step.
 */
#include "app/AppSimpleImageLoader.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <vector>

#include "app/CMainFrame.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Host.h"

bool AppSimpleImageLoader::LoadImageFile(const std::string& path, CSimpleImage& image) {
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    QImage picture;
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded. A format that can't report its size is refused too.
    bool loaded = size.isValid() && size.width() <= CSimpleImage::kMaxSize && size.height() <= CSimpleImage::kMaxSize &&
                  reader.read(&picture);
    if (loaded && picture.colorCount() > 0 && picture.colorCount() <= 256) {
        picture = picture.convertToFormat(QImage::Format_Indexed8);
        std::vector<uint8_t> indices(size_t(picture.width()) * size_t(picture.height()));
        // Qt pads each scan line to a multiple of 4 bytes, so rows are copied one by one: a
        // picture 5 pixels wide has 8-byte lines, of which 5 are taken.
        for (int y = 0; y < picture.height(); ++y)
            std::copy_n(picture.constScanLine(y), picture.width(), &indices[size_t(y) * size_t(picture.width())]);
        std::vector<uint8_t> palette;
        // Three bytes per colour in blue, green, red order, hence the division by 3 for the colour
        // count.
        for (const QRgb color : picture.colorTable())
            palette.insert(palette.end(), {uint8_t(qBlue(color)), uint8_t(qGreen(color)), uint8_t(qRed(color))});
        loaded = image.SetIndexed(picture.width(), picture.height(), std::move(indices), palette.data(),
                                  int(palette.size() / 3));
    } else if (loaded) {
        // BGR888 gives the same byte order as the palette above.
        picture = picture.convertToFormat(QImage::Format_BGR888);
        const size_t rowBytes = size_t(picture.width()) * 3;
        std::vector<uint8_t> pixels(rowBytes * size_t(picture.height()));
        for (int y = 0; y < picture.height(); ++y)
            std::copy_n(picture.constScanLine(y), rowBytes, &pixels[size_t(y) * rowBytes]);
        loaded = image.SetTrueColor(picture.width(), picture.height(), std::move(pixels));
    }
    if (!loaded) AfxMessageBox("画像を読み込めませんでした。\n" + path, MB_OK | MB_ICONWARNING);
    return loaded;
}

// The path is both input and output: a non-empty one preselects a file, and cancelling leaves it
// unchanged.
bool AppSimpleImageLoader::ChooseImageFile(std::string& path) {
    CRuvo2FileDialog dialog(QApplication::activeWindow());
    dialog.SetOpenMode(true);
    if (CMainFrame* frame = GetMainFrame()) dialog.SetFormats(&frame->GetImageSerializers());
    if (!path.empty()) dialog.SetInitialFile(path);
    if (dialog.DoModal() != IDOK || dialog.GetPathNames().empty()) return false;
    path = dialog.GetPathNames().front();
    return true;
}
