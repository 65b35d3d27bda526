/*
 * Turns a running count into a percentage of the total and passes only changes to the host,
 * between the constructor's begin and the destructor's end.
 */
#include "platform/CWaitProgressBar.h"

#include <algorithm>
#include <cstdint>

#include "platform/Host.h"

CWaitProgressBar::CWaitProgressBar(const std::string& text, int total) : m_total(total) {
    Host().SetStatusText(text.empty() ? "処理中です。" : text);
    Host().BeginProgress(100);
}

CWaitProgressBar::~CWaitProgressBar() {
    Host().EndProgress();
    Host().SetStatusText({});
}

void CWaitProgressBar::UpdatePos() {
    int percent = 100;
    // The 64-bit product keeps large counts from overflowing: 50 of 200 gives 25, and 250 of 200
    // is held at 100. A total of zero or less skips this and reports 100.
    if (m_total > 0) percent = static_cast<int>(std::clamp<int64_t>(int64_t{m_current} * 100 / m_total, 0, 100));
    if (percent == m_percent) return;
    m_percent = percent;
    Host().SetProgress(percent);
}
