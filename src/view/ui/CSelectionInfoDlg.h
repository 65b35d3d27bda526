#pragma once
// The selection information report of command 34049: the text in a
// read-only, fixed-pitch edit with an OK button.
#include <QDialog>
#include <string>

#include "view/CViewShell.h"

class QPlainTextEdit;

class CSelectionInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelectionInfoDlg(const std::string& text, QWidget* parent = nullptr);
    QPlainTextEdit* Edit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};

// Shows the dialog modally for the views.
class CSelectionInfoWindow : public ISelectionInfoWindow {
public:
    explicit CSelectionInfoWindow(QWidget* parent = nullptr) : m_parent(parent) {}
    void ShowSelectionInfo(const std::string& text) override;

private:
    QWidget* m_parent;
};
