#pragma once
// The "ウィンドウ一覧" dialog: large thumbnails of every open view, in the
// registry's order, the active one selected; OK (Enter) or a double click on an item
// chooses its view. Thumbnails show every pixel as it is (black included).
#include <QDialog>
#include <QImage>

class CRuvo2View;
class QKeyEvent;
class QListWidget;

class CWindowListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kImageSize = 128;
    explicit CWindowListDlg(QWidget* parent = nullptr);

    CRuvo2View* GetChosenView() const { return m_chosen; }
    QListWidget* GetList() const { return m_list; }
    void accept() override;

protected:
    // Enter is OK: the list only reports it, and the dialog has no button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListWidget* m_list = nullptr;
    CRuvo2View* m_chosen = nullptr;
};
