#pragma once
// The tone bar's group box (33000): the items "0" to "7", one per group of
// 16 tone patterns. The closed box shows the group number centred; each row
// of the dropped list shows its group's 16 patterns beside the number.
#include <QComboBox>
#include <QStyledItemDelegate>

class CImageTone;
class QPainter;

// Tiles the pattern (16 x 16 cells, 1 = on) into the area from its top-left,
// tile x tile pixels per whole pattern: on cells black, off cells the given
// colour (transparent leaves them alone).
void DrawTonePattern(QPainter& painter, const QRect& area, const uint8_t* pattern, int tile,
                     const QColor& off = Qt::white);
// The screen size of one whole pattern: 16 per 96 DPI step.
int ToneTileSize();

class CToneComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kControlId = 33000;
    // At 96 DPI: the margin left of the patterns (the number sits in it), one
    // pattern cell, the gap between cells, the right margin, a row's height
    // and the closed box's width.
    static constexpr int kLeftMargin = 32, kCell = 16, kGap = 4, kRightMargin = 8, kItemHeight = 28, kWidth = 47;

    explicit CToneComboBox(const CImageTone& tone, QWidget* parent = nullptr);
    // The dropped list's width: 16 cells, 15 gaps and both margins, scaled.
    static int ListWidth();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class CDelegate : public QStyledItemDelegate {
    public:
        explicit CDelegate(const CImageTone& tone, QObject* parent) : QStyledItemDelegate(parent), m_tone(tone) {}
        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    private:
        const CImageTone& m_tone;
    };
};
