#pragma once
// Pickers of the capture frames of the current pattern and the parts of its
// current frame: each item shows a thumbnail of the element's source pixels
// beside its number (from 1). The pickers hold no data; the owner calls
// RefreshItems whenever the element count may have changed.
#include <QComboBox>
#include <QStyledItemDelegate>

class CCapturePart;
class QPainter;

// The red cross on white shown for an element without pixels.
void DrawMissingImageMark(QPainter& dc, const QRect& rect);
// The part's source pixels drawn into rect on back by the engine of its view:
// centred at their own size, or scaled down to fit. False (nothing drawn)
// when the part has no pixels.
bool DrawPartSourcePixels(QPainter& dc, const QRect& rect, const CCapturePart* part, const QColor& back);
// The 50-pixel thumbnail box of a part at rect (the whole item height).
void DrawCapturePartThumbnail(QPainter& dc, const QRect& rect, const CCapturePart* part);
// The text beside the thumbnail box of an item at rect, marked when selected.
void DrawElementItemText(QPainter& dc, const QRect& rect, const QString& text, bool selected);

// Items of Box's drop-down list, drawn by Box::DrawItem at Box's item height.
template <class Box>
class CElementItemDelegate : public QStyledItemDelegate {
public:
    explicit CElementItemDelegate(Box& box) : QStyledItemDelegate(&box), m_box(box) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + Box::kThumbnailWidth + 8, Box::kItemHeight);
    }
    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        m_box.DrawItem(*dc, index.row(), option.rect, option.state & QStyle::State_Selected);
    }

private:
    Box& m_box;
};

class CCaptureElementComboBox : public QComboBox {
public:
    static constexpr int kItemHeight = 40;
    static constexpr int kThumbnailWidth = 50;

    explicit CCaptureElementComboBox(QWidget* parent = nullptr);
    void RefreshItems();
    // The part whose pixels an item shows; none for a frame without parts.
    virtual const CCapturePart* GetThumbnailPart(int index) const = 0;
    virtual int GetElementCount() const = 0;
    // Draws one list item as the drop-down list shows it.
    void DrawItem(QPainter& dc, int index, const QRect& rect, bool selected) const;
};

class CCaptureFrameComboBox : public CCaptureElementComboBox {
public:
    using CCaptureElementComboBox::CCaptureElementComboBox;
    const CCapturePart* GetThumbnailPart(int index) const override;
    int GetElementCount() const override;
};

class CCapturePartComboBox : public CCaptureElementComboBox {
public:
    using CCaptureElementComboBox::CCaptureElementComboBox;
    const CCapturePart* GetThumbnailPart(int index) const override;
    int GetElementCount() const override;
};
