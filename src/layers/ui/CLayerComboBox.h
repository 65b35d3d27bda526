#pragma once
// A drop-down list of the layers of one page, each with its thumbnail drawn
// by the engine, optionally headed by the composite of the visible layers.
// The closed box shows the layer icon and the chosen layer's name.
// Bound to a page and a view, or (unbound) to the edit page of the active
// view; the tool bars' edit-layer chooser is one.
#include <QComboBox>
#include <QIcon>
#include <cstdint>

class CImageEditor;
class CPage;
class CRuvo2View;
class IUndoRedoView;

// The engine's picture of the pixels (a page's or a layer's) scaled onto white
// inside a one-pixel black frame of that size; only the frame without them.
QIcon FramedThumbnail(CImageEditor* engine, const uint8_t* pixels, QSize size);

class CLayerComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CLayerComboBox(QWidget* parent = nullptr, bool withComposite = false);

    void Bind(CRuvo2View* view, CPage* page);
    CRuvo2View* GetView() const;
    CPage* GetPage() const;
    // One item per layer (and the composite), thumbnails drawn now.
    void RefreshItems();
    // -1 for the composite entry or no selection.
    int GetSelectedLayerIndex() const;
    bool IsVisibleLayersSelected() const { return m_withComposite && currentIndex() == 0; }

    // Fills any combo box with the layers of the view's edit page and
    // selects the edit layer; empties it without a view.
    static void FillLayers(QComboBox& box, IUndoRedoView* view, const CPage* page, bool withComposite);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_withComposite;
    CRuvo2View* m_view = nullptr;
    CPage* m_page = nullptr;
};
