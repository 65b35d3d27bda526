#pragma once
// The file list of the multi-file imports: the rows are full paths in import
// order, collected with "追加(&A)" (the program's file dialog) or by dropping
// files, and deleted, sorted and moved up or down.
#include <QWidget>
#include <string>
#include <vector>

class CSerializerList;
class QTreeWidget;
class QPushButton;

class CImportMultiFileDlg : public QWidget {
public:
    enum : int { kList = 1025, kSort = 1084, kAdd = 1085, kDelete = 1086, kUp = 1087, kDown = 1088 };

    explicit CImportMultiFileDlg(const CSerializerList* formats, QWidget* parent = nullptr);
    std::vector<std::string> GetPaths() const;
    void AddPaths(const std::vector<std::string>& paths);
    void SelectRows(const std::vector<int>& rows);
    QTreeWidget* GetList() const { return m_list; }
    QPushButton* GetButton(int id) const;

    void OnAdd();
    void OnDelete();
    void OnSort();
    void OnMove(bool up);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetRows(const std::vector<std::string>& rows);
    std::vector<int> SelectedRows() const;
    void UpdateButtons();

    const CSerializerList* m_formats;
    QTreeWidget* m_list;
    QPushButton* m_buttons[5];
};
