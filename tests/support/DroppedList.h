#pragma once
// What a combo box's dropped list shows: the list opened as a click on the
// arrow opens it, each item read off the screen, the list closed again.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <vector>

inline std::vector<QImage> DroppedItems(QComboBox& box) {
    box.showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = box.view();
    std::vector<QImage> items;
    for (int row = 0; row < box.count(); ++row) {
        const QRect rect = list->visualRect(box.model()->index(row, box.modelColumn(), box.rootModelIndex()));
        items.push_back(list->viewport()->grab(rect).toImage());
    }
    box.hidePopup();
    QApplication::processEvents();
    return items;
}

// The pixels of image in colour.
inline int CountPixels(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
    return count;
}
