// The place dialog: over the captured screen, the tapped place's name as a title and the list of all of
// its events, on every day, in the order of the events file. A tapped event with a long text opens its
// page over this dialog. The close button and the events list are borrowed from the main window.
#pragma once

#include "platform/win_dialog.h"

// The dialog procedure; its parameter is the place's id.
INT_PTR CALLBACK placeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
