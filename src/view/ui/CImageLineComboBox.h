#pragma once
// A list of the four grid line styles, each item a sample of the dashes
// drawn in the line's two colours; the item data is the style number.
#include <QComboBox>

#include "platform/Bitmap.h"

class CImageLineComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CImageLineComboBox(QWidget* parent = nullptr);
    // Adds the styles 0 to 3 (replacing any items), the samples in these colours.
    void FillItems(const RGBTRIPLE& color0, const RGBTRIPLE& color1);
    int GetSelectedStyle() const;
    void SelectStyle(int style);
};
