#pragma once
// The process-wide objects that exist before the application object starts,
// set up by one call in a fixed order (the program's entry point makes it
// first; tests make it before using them). Objects of the other subsystems
// take their places in this order as they come.
void InitializeStartupGlobals();
