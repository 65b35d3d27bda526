#pragma once
// A host for tests: records every message box, status text and progress call
// and answers message boxes from a script (the default button when empty).
#include <deque>
#include <string>
#include <vector>

#include "platform/Host.h"

class RecordingHost : public IHost {
public:
    struct Box {
        std::string text;
        unsigned type;
        std::string caption;
    };

    RecordingHost() { m_previous = SetHost(this); }
    ~RecordingHost() override { SetHost(m_previous); }

    int MessageBox(const std::string& text, unsigned type, const std::string& caption) override;
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void BeginProgress(int range) override { progressRanges.push_back(range); }
    void SetProgress(int position) override {
        lastProgress = position;
        progressPositions.push_back(position);
    }
    void EndProgress() override { ++progressEnds; }

    void Answer(int id) { answers.push_back(id); }

    std::vector<Box> boxes;
    std::deque<int> answers;
    std::vector<std::string> statusTexts;
    std::vector<int> progressRanges;
    int lastProgress = -1;
    std::vector<int> progressPositions;
    int progressEnds = 0;

private:
    IHost* m_previous = nullptr;
};
