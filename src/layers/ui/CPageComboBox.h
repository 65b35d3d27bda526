#pragma once
// A drop-down list of the pages of one view's document, each with its
// thumbnail (drawn from the page whenever the list is drawn) and name,
// grouped pages indented, the edit page selected. The closed box shows the
// page icon and the chosen page's name.
// Unbound it follows the active view; the tool bars' edit-page chooser
// (33424) is one.
#include <QComboBox>

class CPage;
class CRuvo2View;

class CPageComboBox : public QComboBox {
    Q_OBJECT
public:
    enum : int { ID_COMBO = 33424 };

    explicit CPageComboBox(QWidget* parent = nullptr);

    void Bind(CRuvo2View* view) { m_view = view; }
    CRuvo2View* GetView() const;
    // One item per page with its name, the edit page selected; empty
    // without a view.
    void RefreshItems();
    // None when nothing is selected or the index is past the pages.
    CPage* GetSelectedPage() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawThumbnail(QPainter& dc, int row, const QRect& box) const;

    CRuvo2View* m_view = nullptr;
};
