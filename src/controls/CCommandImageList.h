#pragma once
// The one image list of command icons that tool bars, menus, lists and
// combo boxes share, with its cell size and the margins by which a cell
// exceeds the source image. The tool-bar manager fills it; every control
// that draws a command icon reads it.
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <functional>
#include <utility>
#include <vector>

struct CommandIconMetrics {
    QSize cell{16, 15};
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The cell for source cells of sourceCell at screenDpi (integer arithmetic):
// max(source, 16 x 15 scaled) plus the growth of the 7 x 6 button border.
CommandIconMetrics ComputeCommandIconMetrics(QSize sourceCell, int screenDpi);

class CCommandImageList {
public:
    void Set(std::vector<QImage> images, const CommandIconMetrics& metrics);
    int GetCount() const { return int(m_images.size()); }
    const QImage& GetImage(int index) const;
    QIcon GetIcon(int index) const;
    const CommandIconMetrics& GetMetrics() const { return m_metrics; }
    QSize GetCellSize() const { return m_metrics.cell; }
    // Counts every fill, so a reload can be seen.
    int GetGeneration() const { return m_generation; }
    // refresh runs after each later fill while owner lives: every picture taken
    // from the list is drawn again from the new images.
    void Subscribe(QObject* owner, std::function<void()> refresh);

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_subscribers;
    std::vector<QImage> m_images;
    // Each icon is made once: every bar and menu that shows a command shares it.
    mutable std::vector<QIcon> m_icons;
    CommandIconMetrics m_metrics;
    int m_generation = 0;
};

CCommandImageList& GetCommandImageList();
// The item height of owner-drawn combo boxes that show command icons.
int GetComboItemHeight();
// The font of the tool bars' combo boxes, wherever a tool bar sits.
const QFont& GetToolBarComboFont();
