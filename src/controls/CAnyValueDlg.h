#pragma once
// Asks for one or two labelled integers with limits; with a settings file it
// opens with the values stored under "Value0" and "Value1" of its section
// and stores them again on OK.
#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class CIniFile;
class QLabel;
class CEditInt;
class CUpDown;

class CAnyValueDlg : public QDialog {
public:
    static constexpr int kMaxValues = 2;

    CAnyValueDlg(const QString& caption, const std::string& section, CIniFile* ini, const QString& note,
                 QWidget* parent = nullptr);
    ~CAnyValueDlg() override;

    // A third field has no row to show it and is ignored (false).
    bool AddValue(const QString& label, const QString& unit, int minimum, int maximum, int value);
    int GetValue(int index) const;
    int GetValueCount() const { return int(m_data.size()); }
    CEditInt* Field(int index) const;
    QLabel* NoteLabel() const { return m_note; }

    void accept() override;
    // The rows are laid out before the first show, so that the dialog opens
    // at the size they need.
    void setVisible(bool visible) override;

private:
    struct CDataInfo {
        CEditInt* edit;
        CUpDown* upDown;
        QString label, unit;
        int minimum, maximum, value;
    };
    void BuildRows();

    QString m_caption;
    std::string m_section;
    CIniFile* m_ini;
    std::vector<CDataInfo> m_data;
    QString m_noteText;
    QLabel* m_note = nullptr;
    bool m_built = false;
};
