#pragma once
// The standard ways to tell the user of a failure: a message box through the
// host, or the text handed back to a caller that collects messages.
#include <exception>
#include <string>

// With an output: stores the message there and shows nothing; without: shows
// it in a message box (OK).
void ReportMessage(const std::string& message, std::string* output = nullptr);
// Error box: the message, an empty line and the path.
void ShowErrorWithPath(const std::string& message, const std::string& path);
// Information box with the system's text for the current errno.
void ShowLastError();
// The system's text for an error number.
std::string SystemErrorText(int error);
// The exception's own message, cut to 1023 bytes as the framework's buffer does.
std::string GetExceptionMessage(const std::exception& e);
