#pragma once
// The dropped list of a chooser whose items show a picture of a document's
// data (a layer, a page, a palette, a range's marks). The items hold their
// texts only: each picture is drawn from the data whenever its item is
// drawn, so the list shows what the data holds now, not what it held when
// the list was filled, and no owner has to fill the list again after a
// stroke or a colour change.
#include <QAbstractItemDelegate>
#include <QSize>
#include <functional>

class QComboBox;

// Where an item's parts go, in pixels, measured from the item's left edge
// after its indent.
struct PictureItemLayout {
    QSize picture;         // the picture's box, one pixel in from the left
    bool centred = false;  // the box centred vertically, else one pixel below the top
    int textStart = 0;     // where the text's background starts
    int textIndent = 0;    // the text, from the start of its background
    int itemHeight = 0;
    bool focusWholeItem = false;  // else around the text's background only
};

class CPictureItemDelegate : public QAbstractItemDelegate {
public:
    // Draws the picture of item row into box; nothing for a row without data.
    using DrawPicture = std::function<void(QPainter& dc, int row, const QRect& box)>;
    // Pixels an item is moved right by (a grouped layer or page), as item data.
    static constexpr int kIndentRole = Qt::UserRole + 1;

    CPictureItemDelegate(QComboBox& box, const PictureItemLayout& layout, DrawPicture draw);
    // Installs one on box's dropped list, or gives the one already there a new layout.
    static CPictureItemDelegate& Install(QComboBox& box, const PictureItemLayout& layout, DrawPicture draw);

    const PictureItemLayout& GetLayout() const { return m_layout; }

    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PictureItemLayout m_layout;
    DrawPicture m_draw;
};
