/*
 * Routes user-interface requests to one process-wide host pointer, which starts at a built-in
 * console host. That host drops status and progress calls and answers message boxes at once
 * through DefaultAnswer, so callers never wait for input.
 */
#include "platform/Host.h"

#include <cstdio>

namespace {

class ConsoleHost : public IHost {
public:
    int MessageBox(const std::string& text, unsigned type, const std::string& caption) override {
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
        return DefaultAnswer(type);
    }
    void SetStatusText(const std::string&) override {}
    void BeginProgress(int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
};

ConsoleHost g_console;
IHost* g_host = &g_console;

}  // namespace

IHost& Host() { return *g_host; }

IHost* SetHost(IHost* host) {
    // The console host is reported as null, which SetHost accepts to restore it.
    IHost* previous = g_host == &g_console ? nullptr : g_host;
    g_host = host ? host : &g_console;
    return previous;
}

int DefaultAnswer(unsigned type) {
    // Both tables are indexed by the button set, 0 to 5. MB_YESNO with MB_DEFBUTTON2 is 0x104: set
    // 4, second button, so IDNO.
    static const int first[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
    static const int second[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
    const unsigned set = type & MB_TYPEMASK;
    if (set > 5) return IDOK;
    // Only the two three-button sets have a third answer; with other sets MB_DEFBUTTON3 falls
    // through to the first button.
    if ((type & MB_DEFMASK) == MB_DEFBUTTON3 && set == MB_YESNOCANCEL) return IDCANCEL;
    if ((type & MB_DEFMASK) == MB_DEFBUTTON3 && set == MB_ABORTRETRYIGNORE) return IDIGNORE;
    return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? second[set] : first[set];
}
