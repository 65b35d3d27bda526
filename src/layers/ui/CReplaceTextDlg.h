#pragma once
// The modal dialog that asks a name replacement for its search and
// replacement texts, each box offering the last ten texts used.
#include <QDialog>
#include <string>

#include "core/ReplaceText.h"

class QComboBox;

class CReplaceTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReplaceTextDlg(const std::string& title, QWidget* parent = nullptr);

    const std::string& GetSearchText() const { return m_search; }
    const std::string& GetReplaceText() const { return m_replace; }
    QComboBox& SearchBox() const { return *m_searchBox; }
    QComboBox& ReplaceBox() const { return *m_replaceBox; }

    void accept() override;

private:
    QComboBox* m_searchBox;
    QComboBox* m_replaceBox;
    std::string m_search, m_replace;
};

// The request the name replacements make: the dialog over the active window.
class CReplaceTextDialogRequest : public IReplaceTextRequest {
public:
    bool RequestReplaceText(const std::string& title, std::string& search, std::string& replace) override;
};
