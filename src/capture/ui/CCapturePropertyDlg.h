#pragma once
// The host of every capture property dialog: a tab bar over the pages, the
// element picker with previous and next buttons (single dialogs), OK and
// Cancel. A single dialog steps through the elements of its list keeping a
// working copy of each element it showed; a multi dialog edits the selected
// elements at once. Both end in one property command run on the current
// capture document, so that one OK is one undo step.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "controls/CButtonFlat.h"

class CCaptureCommand;
class CCaptureData;
class CIniFile;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;

class CCapturePropertyDlg : public QDialog {
public:
    CCapturePropertyDlg(QWidget* parent, const char* settingsFile);
    ~CCapturePropertyDlg() override;

    QTabBar& GetTabs() const { return *m_tabs; }
    QComboBox* GetPicker() const { return m_picker; }
    CButtonFlat& GetPrevButton() const { return *m_prev; }
    CButtonFlat& GetNextButton() const { return *m_next; }
    QPushButton& GetOkButton() const { return *m_ok; }
    int GetShownIndex() const { return m_shown; }

    // Single dialogs: shows the element, keeping what was typed for the one shown before.
    void SelectElement(int index);
    // Hides the picker row and takes the multi title.
    void PrepareMultiPropertyDlg(const QString& title);

protected:
    void AddPage(const QString& tabText, QWidget* page);
    // The picker (null for a plain list), the tips and the first element.
    void InitSingle(QComboBox* picker, const char* kind, int current);
    void ShowTabPage();
    void UpdateNavigation();
    // Runs the finished command without a refusal message; the dialog then closes.
    void RunAndClose(CCaptureCommand* command);
    // Whether the parts tab has anything to show.
    virtual bool HasParts() const { return false; }
    virtual void CommitShown() {}
    virtual void ShowIndex(int /*index*/) {}

    static CCaptureData* CurrentData();

    std::vector<QWidget*> m_pages;
    std::unique_ptr<CIniFile> m_settings;
    int m_shown = -1;

private:
    QTabBar* m_tabs;
    QWidget* m_pageArea;
    QWidget* m_pickerRow;
    QComboBox* m_picker = nullptr;
    CButtonFlat* m_prev;
    CButtonFlat* m_next;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
