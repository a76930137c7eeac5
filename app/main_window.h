// The main window: the program's only top-level window, with its five screens, its commands and the
// private messages of its controls.
#pragma once

#include "platform/win_window.h"

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
