// Kiosk operation: no way out for a visitor, and a fresh start for the next one. After the device's
// idle time without stylus or key input the program closes what is open, one thing a step so that each
// nested loop has ended before the next is closed (the menu, then the dialogs from the top down), and
// returns to its start state: the main screen, the first day, the lists at their top, the map at its
// start offset and the language it started with. A kiosk told of new content restarts on it there.
#pragma once

#include "platform/win_types.h"

// Whether the device runs as a kiosk (the device option --kiosk).
bool kioskMode();
// Remembers the start state (the language and the map's offset) and arms the idle timer on the main
// window; nothing when the device is not a kiosk.
void startIdleReturn(HWND window);
// Handles the main window's timer: true when id is the idle timer's.
bool onIdleTimer(HWND window, UINT_PTR id);
