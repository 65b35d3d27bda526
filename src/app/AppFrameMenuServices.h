#pragma once
// The main frame's menus and shortcut keys as dialogs below the application
// borrow them (controls/FrameMenuServices).
void InstallAppFrameMenuServices();
