#pragma once
// With RUVO2_TIMING set, each mark of the start writes to stderr the wall
// clock (seconds since the epoch) and the milliseconds since the first mark,
// so a script that knows when it started the program sees where the time goes.
void StartupMark(const char* what);
