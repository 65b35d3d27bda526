/*
 * Sends failure texts to AfxMessageBox, or into the caller's string when one is given.
 */
#include "core/MessageFunctions.h"

#include <cerrno>
#include <cstring>

#include "core/TextFunctions.h"
#include "platform/Host.h"

void ReportMessage(const std::string& message, std::string* output) {
    if (output)
        *output = message;
    else
        AfxMessageBox(message, MB_OK);
}

void ShowErrorWithPath(const std::string& message, const std::string& path) {
    AfxMessageBox(message + "\n\n" + path, MB_ICONERROR);
}

std::string SystemErrorText(int error) {
    char buffer[512];
    // GNU strerror_r returns the text, which need not be in the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

void ShowLastError() {
    // Read errno before anything else runs, since making the text or showing the box may change
    // it.
    const int error = errno;
    AfxMessageBox(SystemErrorText(error), MB_ICONINFORMATION);
}

std::string GetExceptionMessage(const std::exception& e) {
    std::string text = e.what();
    // The text is shortened in place on the copy, so the exception itself is untouched.
    TruncateMbcs(text, 1023);
    return text;
}
