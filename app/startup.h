// Start-up: the single-instance check, the display's measures, the stored language, the image store,
// the main window's class and the main window itself.
#pragma once

#include "platform/win_types.h"

// True when the main window exists and the message loop shall run; false when another instance runs
// (it is brought to the front) or the window cannot be made.
bool initInstance(HINSTANCE instance, int showCommand);
// Measures and classifies the display, reads the stored language and opens the image store.
void prepareStartup();
// Registers the main window's class under the name; true on success.
bool registerMainWindowClass(HINSTANCE instance, LPCWSTR className);
