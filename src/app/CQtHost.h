#pragma once
// The host services below the user interface, as Qt gives them: message
// boxes over the active window, and the status bar's message pane and
// progress bar of the main frame once it exists.
#include <QPointer>
#include <QString>

#include "platform/Host.h"

class QProgressBar;
class QStatusBar;

class CQtHost : public IHost {
public:
    explicit CQtHost(QString appTitle);
    ~CQtHost() override;

    void SetStatusBar(QStatusBar* statusBar);

    int MessageBox(const std::string& text, unsigned type, const std::string& caption) override;
    void SetStatusText(const std::string& text) override;
    void BeginProgress(int range) override;
    void SetProgress(int position) override;
    void EndProgress() override;

private:
    QString m_appTitle;
    QPointer<QStatusBar> m_statusBar;
    QPointer<QProgressBar> m_progress;
    int m_waitCursors = 0;
    IHost* m_previous = nullptr;
};
