#pragma once
// "登録パレットの編集": the registered palettes as a list to reorder by
// dragging, each with a title and a palette file. OK stores the list (when it
// changed) in one safe replace; a failed write is reported and the list stays.
#include <QDialog>

class CDragListBox2;
class CPaletteEntryManager;
class CSerializerList;
class QLabel;
class QLineEdit;
class QPushButton;

class CPaletteEntryDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        kList = 1045,
        kTitleLabel = 1300,
        kTitle = 1134,
        kPathLabel = 1334,
        kPath = 1217,
        kBrowse = 1332,
        kAdd = 1085,
        kDelete = 1196,
    };

    // formats: what "参照" offers.
    CPaletteEntryDlg(CPaletteEntryManager& entries, const CSerializerList* formats, QWidget* parent = nullptr);

    void accept() override;
    // Whether OK replaced the manager's list.
    bool IsChanged() const { return m_changed; }

private:
    void ShowSelected();
    void EnableSettings(bool enable);
    void OnAdd();
    void OnDelete();
    void OnBrowse();

    CPaletteEntryManager& m_entries;
    const CSerializerList* m_formats;
    CDragListBox2* m_list;
    QLabel* m_titleLabel;
    QLineEdit* m_title;
    QLabel* m_pathLabel;
    QLineEdit* m_path;
    QPushButton* m_browse;
    QPushButton* m_delete;
    bool m_showing = false;
    bool m_changed = false;
};
