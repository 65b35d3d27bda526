#pragma once
// "複数画像を１つのアイコンファイルへ書き出す": the open images on the left,
// the images of the icon file on the right in file order, moved by buttons
// or by dragging; a click on a row's "透過" cell marks its background colour
// transparent. OK asks for the target file and writes the icon file.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "files/CExportIconList.h"

class QFrame;
class QTreeWidget;

class CExportIconDlg : public QDialog {
    Q_OBJECT
public:
    // chooseFile: the ICO file the user picks, empty when cancelled.
    CExportIconDlg(const std::vector<CExportIconList::CItemInfo>& images, std::function<std::string()> chooseFile,
                   QWidget* parent = nullptr);

    const CExportIconList& GetList() const { return m_list; }
    QTreeWidget* GetTree(CExportIconList::Side side) const { return m_trees[side]; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    void TakeSelection();
    void Run(const std::function<void()>& operation);
    // The right list's drop index for a point of the viewport's parent
    // coordinates (global), -1 outside.
    int DropIndexAt(const QPoint& global) const;
    void ShowMark(int index);

    CExportIconList m_list;
    std::function<std::string()> m_chooseFile;
    QTreeWidget* m_trees[2] = {};
    QFrame* m_mark = nullptr;
    int m_dragFrom = -1;  // the side a drag started from; -1 for none
    bool m_dragging = false;
    QPoint m_pressAt;
    int m_dropIndex = -1;
};
