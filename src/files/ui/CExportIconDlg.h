#pragma once
// "複数画像を１つのアイコンファイルへ書き出す": the open images on the left,
// the images of the icon file on the right in file order, moved by buttons
// or by dragging; a click on a row's "透過" cell marks its background colour
// transparent. OK asks for the target file and writes the icon file.
#include <QCursor>
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/CExportIconList.h"
#include "files/ReadScope.h"

class QFrame;
class QTreeWidget;

class CExportIconDlg : public QDialog {
    Q_OBJECT
public:
    // chooseFile: the ICO file the user picks, empty when cancelled;
    // readScope wraps each read of the images (the lists' pictures, the write).
    CExportIconDlg(const std::vector<CExportIconList::CItemInfo>& images, std::function<std::string()> chooseFile,
                   QWidget* parent = nullptr, ReadScope readScope = {});

    // Entry index of the program's cursor set as a cursor: a drag shows 17,
    // and 52 while a drag from the right list points outside it. Without a
    // source, or when it has none of the index, the platform's drag cursors
    // stand in.
    using CursorSource = std::function<std::optional<QCursor>(int index)>;
    void SetCursorSource(CursorSource source) { m_cursorOf = std::move(source); }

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
    void ShowDragCursor(int index);
    void EndDrag();

    CExportIconList m_list;
    std::function<std::string()> m_chooseFile;
    CursorSource m_cursorOf;
    ReadScope m_readScope;
    QTreeWidget* m_trees[2] = {};
    QFrame* m_mark = nullptr;
    int m_dragFrom = -1;  // the side a drag started from; -1 for none
    bool m_dragging = false;
    QPoint m_pressAt;
    int m_dropIndex = -1;
    int m_shownCursor = -1;  // the set's entry shown during a drag
};
