#pragma once
// A drop-down list of the layers of one page, each with its thumbnail drawn
// by the engine whenever the list is drawn, optionally headed by the page's
// shown image (its visible layers composed).
// The closed box shows the layer icon and the chosen layer's name.
// Bound to a page and a view, or (unbound) to the edit page of the active
// view; the tool bars' edit-layer chooser is one.
#include <QComboBox>
#include <QIcon>
#include <cstdint>

#include "controls/CPictureItemDelegate.h"

class CImageEditor;
class CPage;
class CRuvo2View;

// The engine's picture of a buffer of the page (one of its layers or its
// shown image), scaled with the page's size and palette onto white inside a
// one-pixel black frame filling box; only the frame without them.
void DrawFramedThumbnail(QPainter& dc, const QRect& box, CImageEditor* engine, const CPage* page,
                         const uint8_t* pixels);
// The same picture as an icon of that size.
QIcon FramedThumbnail(CImageEditor* engine, const CPage* page, const uint8_t* pixels, QSize size);
// The dropped list of the layer and page choosers: a thumbnail a row, drawn
// from the page when the row is drawn, then the name.
PictureItemLayout ThumbnailItemLayout();

class CLayerComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CLayerComboBox(QWidget* parent = nullptr, bool withComposite = false);

    void Bind(CRuvo2View* view, CPage* page);
    CRuvo2View* GetView() const;
    CPage* GetPage() const;
    // One item per layer (and the composite) with its name, the edit layer
    // selected; empty without a view or a page.
    void RefreshItems();
    // -1 for the composite entry or no selection.
    int GetSelectedLayerIndex() const;
    bool IsVisibleLayersSelected() const { return m_withComposite && currentIndex() == 0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawThumbnail(QPainter& dc, int row, const QRect& box) const;

    bool m_withComposite;
    CRuvo2View* m_view = nullptr;
    CPage* m_page = nullptr;
};
