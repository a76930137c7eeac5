// The place dialog: over the captured screen, the tapped place's name as a title and the list of all of
// its events, on every day, in the order of the events file. A tapped event with a long text opens its
// page over this dialog. The close button and the events list are borrowed from the main window.
#pragma once

#include "platform/win_dialog.h"

// Where the title goes on a screen of that width and densities: the box it wraps in, left-aligned, in
// client coordinates, and the pixel height of its bold text (drawBoldText).
struct PlaceTitleLayout {
  RECT box;
  int fontHeight;
};
PlaceTitleLayout placeTitleLayout(int screenWidth, int dpiX, int dpiY);

// The dialog procedure; its parameter is the place's id.
INT_PTR CALLBACK placeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
