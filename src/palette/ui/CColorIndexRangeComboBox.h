#pragma once
// The palette panel's list of colour index ranges: per range a 16 x 16
// picture of its marks (white usable, black marked), drawn from the range
// whenever the list is drawn, and its name; enabled only while the document
// uses the ranges.
#include <QComboBox>

class CRuvo2Data;

class CColorIndexRangeComboBox : public QComboBox {
public:
    explicit CColorIndexRangeComboBox(QWidget* parent = nullptr);

    // None: the panel is attached to no document; the box is then empty.
    // The box draws from data until the next refill.
    void Refill(const CRuvo2Data* data);
    // Side of the marks picture: (DPI / 48) x 16.
    static int PictureSide();

    // One line high, however large the pictures of the dropped list.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The closed field shows the name alone.
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawMarks(QPainter& dc, int row, const QRect& box) const;

    const CRuvo2Data* m_data = nullptr;
};
