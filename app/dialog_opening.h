// The main window's opening of the dialogs: the contacts and about pages, the history and event pages,
// and the place dialog, each run modally over the current screen, which stays as it was.
#pragma once

#include "platform/win_types.h"

// Repaints the main window at once and copies its client area into AppState::backdropSurface, the
// frozen screen that the contacts, about and place dialogs show behind their content.
void captureScreen();
// Opens the dialog of a command (about, contacts, the three history pages) and answers true; false for
// any other command.
bool openDialogForCommand(UINT command);
// Opens the dialog of a private message (WM_SHOWPLACE, WM_SHOWEVENT) and answers true; false for any
// other message.
bool openDialogForMessage(UINT message, WPARAM wParam);
// True for a message that the main window must leave alone while a dialog runs over it: commands, keys
// and the messages that change the screen or open a dialog. A stray one could otherwise switch the
// language or the screen under a dialog that shows the old ones.
bool heldWhileDialogRuns(UINT message);
