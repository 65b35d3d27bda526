#pragma once
// The combo box of a document's palettes, each item with a miniature of its
// 16 columns of colours (drawn from the palette whenever the list is drawn),
// optionally preceded by "未指定". The edit-palette combo of the palette
// panel's tool bars and the palette choice of dialogs.
#include <QComboBox>

class CRuvo2Data;
class CRuvo2Palette;

class CPaletteComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CPaletteComboBox(QWidget* parent = nullptr);

    void SetWithUnspecified(bool on) { m_withUnspecified = on; }
    // Binds and fills; none: the palette panel's attached document.
    void SetData(const CRuvo2Data* data);
    // Refills from the bound data (empty and disabled without).
    void FillPalettes();
    // The palette an item shows; none for "未指定" and past the palettes.
    const CRuvo2Palette* GetItemPalette(int row) const;

    // One line high, however large the pictures of the dropped list.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The closed field shows the name alone.
    void paintEvent(QPaintEvent* event) override;

private:
    const CRuvo2Data* GetData() const;
    void DrawMiniature(QPainter& dc, int row, const QRect& box) const;

    const CRuvo2Data* m_data = nullptr;
    bool m_withUnspecified = false;
};
