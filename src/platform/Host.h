#pragma once
// What logic below the user interface asks of it: message boxes, status text
// and progress. The Qt side installs its implementation at start-up; tests
// install a recording one. Button sets and answers keep the platform's values.
#include <string>

enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_TYPEMASK = 0xF,
    MB_ICONMASK = 0xF0,
    MB_DEFMASK = 0xF00,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class IHost {
public:
    virtual ~IHost() = default;
    // Shows a modal message box and returns the button pressed.
    virtual int MessageBox(const std::string& text, unsigned type, const std::string& caption) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void BeginProgress(int range) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void EndProgress() = 0;
};

// The installed host; a console host (prints to stderr, answers with the
// default button) until the application installs its own.
IHost& Host();
// Installs a host (nullptr restores the console host); returns the previous one.
IHost* SetHost(IHost* host);

// The default answer of a button set, as a box closed with Enter gives it.
int DefaultAnswer(unsigned type);

inline int AfxMessageBox(const std::string& text, unsigned type = MB_OK) { return Host().MessageBox(text, type, {}); }
