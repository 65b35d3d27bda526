#pragma once
// A progress bar in the main frame's message bar beside a text, shown while a
// long operation runs. The caller raises m_current (by one or by a number of
// rows) and calls UpdatePos; the bar moves only when the percentage changes.
// An empty text shows "処理中です。"; the host shows the wait cursor while the
// bar lives. Destroying it removes the bar and clears the message text.
#include <string>

class CWaitProgressBar {
public:
    CWaitProgressBar(const std::string& text, int total);
    CWaitProgressBar(const CWaitProgressBar&) = delete;
    CWaitProgressBar& operator=(const CWaitProgressBar&) = delete;
    virtual ~CWaitProgressBar();

    void UpdatePos();
    void Step(int count = 1) {
        m_current += count;
        UpdatePos();
    }
    int GetPercent() const { return m_percent; }

    int m_current = 0;

private:
    int m_total;
    int m_percent = 0;
};
