// The capture-group element pickers drawn from the host's current documents.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CaptureGroupThumbnail.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "capturegroup/ui/CCaptureGroupElementComboBox.h"
#include "controls/SystemColors.h"

namespace {

// Supplies the pickers with documents the test can fill. It is the program-wide host for as long
// as it lives; the notifications do nothing because the pickers are refreshed by hand.
class PickerHost : public ICaptureGroupHost {
public:
    PickerHost() { m_previous = SetCaptureGroupHost(this); }
    // The previous host is put back before the members are destroyed, so the global pointer does
    // not outlast the documents it leads to.
    ~PickerHost() override { SetCaptureGroupHost(m_previous); }
    CCaptureGroupGroupData* GetCurrentGroupData() override { return &groups; }
    CCaptureGroupSequenceData* GetCurrentSequenceData() override { return &sequence; }
    uint32_t GetGroupChangeCounter() const override { return 0; }
    void AddGroupChange() override {}
    void UpdateLists() override {}
    void RedrawLists() override {}
    void RedrawDestination() override {}
    void UpdateSequenceSummary() override {}
    void UpdateSourceViewCombo() override {}
    void ShowCurrentDocument(bool) override {}
    void RedrawThumbnails(bool) override {}

    CCaptureGroupGroupData groups;
    CCaptureGroupSequenceData sequence;

private:
    ICaptureGroupHost* m_previous = nullptr;
};

// The green fill makes pixels that the picker leaves unpainted recognisable, as green is not among
// the colours the tests expect from it.
QImage Draw(const CCaptureGroupElementComboBox& box, int item) {
    QImage image(160, CCaptureGroupElementComboBox::kItemHeight, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter dc(&image);
    box.DrawItem(dc, item, image.rect(), false);
    return image;
}

int CountColor(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    // QRect's bottom and right are the last coordinates inside, hence the inclusive comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == color;
    return count;
}

TEST(GroupPickers, NumberFromZeroAndMarkFramesWhoseGroupIsMissing) {
    PickerHost host;
    for (const char* name : {"Stand", "Walk"}) host.groups.GetGroup(host.groups.AddGroup())->m_name = name;
    // Groups 0 and 1 exist, so the first frame points to "Walk" and the second to a group that is
    // missing. The frame must be listed all the same, or the numbers after it would shift.
    for (int index : {1, 5}) {
        auto* frame = new CCaptureGroupFrame;
        frame->m_groupIndex = index;
        host.sequence.AppendFrame(frame);
    }

    CCaptureGroupGroupComboBox groups;
    groups.RefreshItems();
    ASSERT_EQ(groups.count(), 2);
    EXPECT_EQ(groups.itemText(1), QStringLiteral("1: Walk"));

    CCaptureGroupFrameComboBox frames;
    frames.RefreshItems();
    ASSERT_EQ(frames.count(), 2);
    // Frames have no name to show, so the text is the bare number from zero.
    EXPECT_EQ(frames.itemText(1), QStringLiteral("1"));
    const QRect thumbnail(3, 3, 46, CCaptureGroupElementComboBox::kItemHeight - 6);
    const QImage shown = Draw(frames, 0);
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::black));
    // The red comes from the cross of the missing-image mark. A diagonal across a box 46 pixels
    // wide gives more than 40 red pixels, while a few stray ones would not pass.
    EXPECT_GT(CountColor(shown, thumbnail, QColor(255, 0, 0)), 40) << "a group without parts has no thumbnail";
    EXPECT_GT(CountColor(Draw(frames, 1), thumbnail, QColor(255, 0, 0)), 40) << "group 5 does not exist";
    EXPECT_GT(CountColor(Draw(groups, 0), thumbnail, QColor(255, 0, 0)), 40) << "nor has the group itself";

    // Item 2 is one past the end. The whole cell must still be painted with the window colour, so
    // no green remains and no mark appears.
    const QImage beyond = Draw(frames, 2);
    EXPECT_EQ(CountColor(beyond, beyond.rect(), SysColor(COLOR_WINDOW)), beyond.width() * beyond.height());

    CCaptureGroupPartComboBox parts;
    parts.RefreshItems();
    // Neither group has parts, so there is nothing to list.
    EXPECT_EQ(parts.count(), 0);
}

// Builds a one-colour thumbnail with three bytes per pixel in the order blue, green, red and no
// padding between rows. The tests pass different colours to catch swapped channels: {255, 0, 0}
// here must come out as pure blue.
CCaptureGroupThumbnail Solid(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    CCaptureGroupThumbnail thumbnail{width, height, {}};
    for (int i = 0; i < width * height; ++i) thumbnail.pixels.insert(thumbnail.pixels.end(), {blue, green, red});
    return thumbnail;
}

// The lists draw their thumbnails through the pickers' function too, in cells
// that may be lower than a thumbnail: centred, scaled down with their shape
// kept when they do not fit, the missing-image mark when there is none.
TEST(GroupPickers, ThumbnailsAreCentredAndFitTheirBox) {
    // The box covers x 10 to 17 and y 10 to 15, 48 pixels in total.
    const QRect inside(10, 10, 8, 6);
    const auto draw = [&](const CCaptureGroupThumbnail& thumbnail) {
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter dc(&image);
        CCaptureGroupElementComboBox::DrawThumbnail(dc, &thumbnail, inside);
        return image;
    };
    const QImage small = draw(Solid(4, 2, 255, 0, 0));
    // The spare room is halved: (8 - 4) / 2 = 2 and (6 - 2) / 2 = 2, so the picture starts at (12,
    // 12). Counting over the box and then over the whole image shows that a small thumbnail is not
    // enlarged.
    EXPECT_EQ(CountColor(small, QRect(12, 12, 4, 2), QColor(0, 0, 255)), 8);
    EXPECT_EQ(CountColor(small, small.rect(), QColor(0, 0, 255)), 8);

    const QImage square = draw(Solid(20, 20, 0, 0, 255));
    // The height limits the scale: 20 becomes 6, the width follows to 6, and one spare pixel
    // remains on either side, so x starts at 11.
    EXPECT_EQ(CountColor(square, QRect(11, 10, 6, 6), QColor(255, 0, 0)), 36) << "scaled down whole, centred";
    EXPECT_EQ(CountColor(square, square.rect(), QColor(255, 0, 0)), 36);
    const QImage wide = draw(Solid(40, 10, 0, 0, 255));
    // Here the width limits: 40 becomes 8 and 10 becomes 2, which leaves two rows above and below.
    EXPECT_EQ(CountColor(wide, QRect(10, 12, 8, 2), QColor(255, 0, 0)), 16);
    EXPECT_EQ(CountColor(wide, wide.rect(), QColor(255, 0, 0)), 16);

    CCaptureGroupThumbnail shortPixels = Solid(4, 2, 0, 0, 255);
    // One byte less than the 4 x 2 x 3 = 24 the size calls for. Such a thumbnail has to be treated
    // as missing, because drawing it would read past the end of the pixels.
    shortPixels.pixels.resize(shortPixels.pixels.size() - 1);
    for (const CCaptureGroupThumbnail& missing : {shortPixels, CCaptureGroupThumbnail{}}) {
        const QImage mark = draw(missing);
        EXPECT_EQ(CountColor(mark, mark.rect(), QColor(Qt::green)), 30 * 30 - 48) << "the whole box is marked";
        EXPECT_EQ(mark.pixelColor(10, 10), QColor(255, 0, 0)) << "the cross reaches the corners";
        EXPECT_EQ(mark.pixelColor(17, 15), QColor(255, 0, 0));
        EXPECT_EQ(mark.pixelColor(13, 10), QColor(Qt::white));
    }
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter dc(&image);
    CCaptureGroupElementComboBox::DrawThumbnail(dc, nullptr, inside);
    EXPECT_EQ(image.pixelColor(17, 10), QColor(255, 0, 0)) << "no thumbnail at all";
}

TEST(GroupPickers, SelectedItemsShowTheHighlight) {
    PickerHost host;
    host.groups.GetGroup(host.groups.AddGroup())->m_name = "Stand";
    CCaptureGroupGroupComboBox groups;
    groups.RefreshItems();
    QImage image(160, CCaptureGroupElementComboBox::kItemHeight, QImage::Format_RGB32);
    image.fill(Qt::green);
    {
        // The inner block ends the painter before the image is read.
        QPainter dc(&image);
        groups.DrawItem(dc, 0, image.rect(), true);
    }
    // A point far to the right, clear of the thumbnail and the short text, so it shows plain
    // background.
    EXPECT_EQ(image.pixelColor(150, 20), SysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Draw(groups, 0).pixelColor(150, 20), SysColor(COLOR_WINDOW));
}

}  // namespace
