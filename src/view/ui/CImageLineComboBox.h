#pragma once
// A list of the four grid line styles, each item a sample of the dashes
// drawn in the list's own colours: the text colour and the item's background
// (highlight colours on the chosen item); the item data is the style number.
// The closed box shows the chosen style's sample.
#include <QComboBox>

class CImageLineComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CImageLineComboBox(QWidget* parent = nullptr);
    // Adds the styles 0 to 3, replacing any items; the selection is kept.
    void FillItems();
    int GetSelectedStyle() const;
    void SelectStyle(int style);
    // One item: the background, the style's sample across its middle (two
    // pixels in from each end) and, when selected, a focus rectangle.
    static void DrawSample(QPainter& dc, const QRect& item, int style, bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
