#pragma once
// With RUVO2_TIMING set, each mark of the start writes to stderr the wall
// clock (seconds since the epoch), the milliseconds since the first mark and
// the CPU time the process has used,
// so a script that knows when it started the program sees where the time goes.
void StartupMark(const char* what);
