#pragma once
// A drop-down list of the pages of one view's document, each with its
// thumbnail and name (grouped pages indented), the edit page selected. The
// closed box shows the page icon and the chosen page's name.
// Unbound it follows the active view; the tool bars' edit-page chooser
// (33424) is one.
#include <QComboBox>

class CPage;
class CRuvo2View;
class IUndoRedoView;

class CPageComboBox : public QComboBox {
    Q_OBJECT
public:
    enum : int { ID_COMBO = 33424 };

    explicit CPageComboBox(QWidget* parent = nullptr);

    void Bind(CRuvo2View* view) { m_view = view; }
    CRuvo2View* GetView() const;
    // One item per page, thumbnails drawn now.
    void RefreshItems();
    // None when nothing is selected or the index is past the pages.
    CPage* GetSelectedPage() const;

    // Fills any combo box with the pages of the view's document and selects
    // the edit page; empties it without a view.
    static void FillPages(QComboBox& box, IUndoRedoView* view);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CRuvo2View* m_view = nullptr;
};
