#pragma once
// For ui tests: while one of these lives, the program's resources come from
// the checkout and the shared icon list holds the cells of interface image
// 396; afterwards both are as they were, also when an assertion returns early.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QSize>
#include <QString>

#include "TestFiles.h"
#include "controls/CCommandImageList.h"
#include "core/IResourceProvider.h"
#include "core/ui/CQtResourceProvider.h"
#include "core/ui/WindowFunctions.h"

class CommandImagesGuard {
public:
    CommandImagesGuard() : m_previous(SetResourceProvider(&m_resources)) {
        GetCommandImageList().Set(LoadInterfaceImageCells(396, QSize(16, 15)), CommandIconMetrics{});
    }
    ~CommandImagesGuard() {
        GetCommandImageList().Set({}, CommandIconMetrics{});
        SetResourceProvider(m_previous);
    }
    CommandImagesGuard(const CommandImagesGuard&) = delete;
    CommandImagesGuard& operator=(const CommandImagesGuard&) = delete;

private:
    CQtResourceProvider m_resources{QString::fromStdString(SourceResourcesDir())};
    IResourceProvider* m_previous;
};

// Each item of the box shows its cell of the icon list, from firstCell on.
inline void ExpectItemPictures(const QComboBox& box, int firstCell) {
    for (int i = 0; i < box.count(); ++i) {
        const QImage expected = GetCommandImageList().GetImage(firstCell + i);
        ASSERT_FALSE(expected.isNull()) << firstCell + i;
        const QImage shown = box.itemIcon(i).pixmap(expected.size()).toImage();
        EXPECT_EQ(shown.convertToFormat(expected.format()), expected) << box.itemText(i).toStdString();
    }
}
