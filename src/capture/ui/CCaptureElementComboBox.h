#pragma once
// Pickers of the capture frames of the current pattern and the parts of its
// current frame: each item shows a thumbnail of the element's source pixels
// beside its number (from 1). The pickers hold no data; the owner calls
// RefreshItems whenever the element count may have changed.
#include <QComboBox>

class CCapturePart;
class QPainter;

// The red cross on white shown for an element without pixels.
void DrawMissingImageMark(QPainter& dc, const QRect& rect);
// The 50-pixel thumbnail box of a part at rect (the whole item height).
void DrawCapturePartThumbnail(QPainter& dc, const QRect& rect, const CCapturePart* part);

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
