#pragma once
// The square pictures of the file panes: a black one-pixel frame, white
// inside, with a picture centred in it at its own size (a thumbnail, or the
// file's icon while none is made).
#include <QFileInfo>
#include <QImage>

class CDibSection;

QImage ComposeThumbnailPicture(int size, const QImage& content);
QImage ComposeThumbnailPicture(int size, const CDibSection& thumbnail);
// The system's icon of the file or folder at the icon size, framed.
QImage ComposeIconPicture(int size, int iconSize, const QFileInfo& file);
