/*
 * Holds the command images and builds their icons on first use. Set replaces the images and then
 * calls the subscribers, which fetch their icons again through the single shared list.
 */
#include "controls/CCommandImageList.h"

#include <algorithm>

// Scales cell and padding with integer division. For a 16 x 15 source at 144 dpi the padding is 3
// each way and the cell 27 x 25; the odd pixel goes right and bottom, so left is 1 and right is 2.
CommandIconMetrics ComputeCommandIconMetrics(QSize sourceCell, int screenDpi) {
    const int extraWidth = std::max(7, screenDpi * 7 / 96) - 7;
    const int extraHeight = std::max(6, screenDpi * 6 / 96) - 6;
    CommandIconMetrics metrics;
    metrics.cell = QSize(std::max(sourceCell.width(), screenDpi * 16 / 96) + extraWidth,
                         std::max(sourceCell.height(), screenDpi * 15 / 96) + extraHeight);
    metrics.left = extraWidth / 2;
    metrics.top = extraHeight / 2;
    metrics.right = extraWidth - metrics.left;
    metrics.bottom = extraHeight - metrics.top;
    return metrics;
}

void CCommandImageList::Set(std::vector<QImage> images, const CommandIconMetrics& metrics) {
    m_images = std::move(images);
    // Drops the cached icons before any refresh runs, so GetIcon builds from the new images.
    m_icons.assign(m_images.size(), QIcon());
    m_metrics = metrics;
    ++m_generation;
    std::erase_if(m_subscribers, [](const auto& subscriber) { return subscriber.first.isNull(); });
    // A refresh may subscribe further owners; those hear of the next fill.
    const auto subscribers = m_subscribers;
    for (const auto& [owner, refresh] : subscribers)
        if (owner) refresh();
}

void CCommandImageList::Subscribe(QObject* owner, std::function<void()> refresh) {
    m_subscribers.emplace_back(owner, std::move(refresh));
}

const QImage& CCommandImageList::GetImage(int index) const {
    static const QImage none;
    return index >= 0 && index < GetCount() ? m_images[size_t(index)] : none;
}

// A non-null image proves the index is in range, so the cache can be indexed directly. A bad index
// gives an empty icon.
QIcon CCommandImageList::GetIcon(int index) const {
    const QImage& image = GetImage(index);
    if (image.isNull()) return {};
    QIcon& icon = m_icons[size_t(index)];
    if (icon.isNull()) icon = QIcon(QPixmap::fromImage(image));
    return icon;
}

CCommandImageList& GetCommandImageList() {
    static CCommandImageList list;
    return list;
}

int GetComboItemHeight() { return GetCommandImageList().GetCellSize().height() - 1; }

const QFont& GetToolBarComboFont() {
    static const QFont font = [] {
        QFont made(QStringLiteral("MS UI Gothic"));
        made.setPointSize(9);
        return made;
    }();
    return font;
}
