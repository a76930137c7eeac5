// The layout of every control of every screen, made once when the main window is created and placed
// for the display's resolution class and density.
#pragma once

#include "platform/win_types.h"

// Creates, places and pictures every control, then applies the current language and stores it.
// Needs the display measured, the language read and the image store open.
void createControls(HWND mainWindow);
