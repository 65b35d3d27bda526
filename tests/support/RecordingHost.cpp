/*
 * Logs each box before answering it; scripted ids are used up in the order given.
 */
#include "RecordingHost.h"

int RecordingHost::MessageBox(const std::string& text, unsigned type, const std::string& caption) {
    boxes.push_back({text, type, caption});
    if (answers.empty()) return DefaultAnswer(type);
    const int id = answers.front();
    answers.pop_front();
    return id;
}
