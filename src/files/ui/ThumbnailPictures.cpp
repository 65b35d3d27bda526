/*
 * Composes framed square pictures around a thumbnail or icon. Two of the functions just convert
 * their source to a QImage and end in the first.
 */
#include "files/ui/ThumbnailPictures.h"

#include <QFileIconProvider>
#include <QPainter>

#include "core/ui/WindowFunctions.h"

QImage ComposeThumbnailPicture(int size, const QImage& content) {
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.fillRect(1, 1, size - 2, size - 2, Qt::white);
    // For size 100 and a 60 x 40 picture the corner is (20, 30). Drawn after the frame, so a
    // picture as large as the square covers it.
    if (!content.isNull()) painter.drawImage((size - content.width()) / 2, (size - content.height()) / 2, content);
    return picture;
}

QImage ComposeThumbnailPicture(int size, const CDibSection& thumbnail) {
    return ComposeThumbnailPicture(size, DibSectionToImage(thumbnail));
}

QImage ComposeIconPicture(int size, int iconSize, const QFileInfo& file) {
    static const QFileIconProvider provider;
    const QIcon icon = provider.icon(file);
    return ComposeThumbnailPicture(size, icon.pixmap(iconSize, iconSize).toImage());
}
