#pragma once
// The dialogs the view's image commands ask through, and the canvas limits
// they keep to; installed once at start-up.
void InstallImageCommandDialogs();
