// The program's entry, as the device runs it: start-up, then the message loop until the main window
// has been closed.
#pragma once

#include "platform/win_types.h"

// Answers 0 when start-up fails or another instance runs, else the quit message's code.
int quellarEntry(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
