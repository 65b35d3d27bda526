#pragma once
// A capture host for command tests: the document the commands edit, the
// active list, a scripted count for repeated take-ins, and the refreshes.
#include <functional>
#include <string>
#include <vector>

#include "capture/CCaptureData.h"
#include "capture/ICaptureHost.h"
#include "core/CFileOperatorChunk.h"
#include "platform/CFile.h"

class CommandHost : public ICaptureHost {
public:
    CommandHost() { m_previous = SetCaptureHost(this); }
    ~CommandHost() override { SetCaptureHost(m_previous); }
    void UpdateCaptureViews(uint8_t kind) override { kinds.push_back(kind); }
    CRuvo2View* OpenImageView(const std::string&) override { return nullptr; }
    CCaptureData* GetCurrentCaptureData() override { return data; }
    CaptureListKind GetActiveCaptureList() override { return list; }
    bool AskTakeInRightCount(int& count) override {
        ++countQuestions;
        if (whileAsking) whileAsking();
        if (countAnswer < 0) return false;
        count = countAnswer;
        return true;
    }

    CCaptureData* data = nullptr;
    CaptureListKind list = CaptureListKind::frame;
    int countAnswer = 1;  // negative: the user cancels
    int countQuestions = 0;
    std::function<void()> whileAsking;  // what happens while the question is open
    std::vector<int> kinds;

private:
    ICaptureHost* m_previous = nullptr;
};

// The document's stored body, for comparing states.
inline std::vector<uint8_t> BodyBytes(CCaptureData& data) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    data.WriteBody(writer);
    return file.Data();
}

// Selected flags and the current index of an array, e.g. "1*0" (current marked *).
inline std::string SelectionOf(const CBaseDataPtrArray& array) {
    std::string text;
    for (int i = 0; i < array.GetSize(); ++i)
        text += array.GetCurrentIndex() == i ? '*' : (array.GetAt(i)->IsSelected() ? '1' : '0');
    return text;
}
