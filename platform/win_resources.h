// Strings, icons and cursors from resources, and the system's busy cursor.
#pragma once

#include "platform/win_types.h"

// Copies string id of the module (NULL: the executable) into buffer, NUL-terminated and cut to
// size - 1 units; answers the units copied, 0 when the string does not exist or is empty. With size 0
// buffer receives a pointer to the read-only string itself (not NUL-terminated) and its length is
// answered.
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

// The icon of the group resource name, its largest image; NULL when it is missing or undecodable.
// Shared: it lives as long as the device and needs no destroying.
HICON LoadIcon(HINSTANCE instance, LPCWSTR name);

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_WAIT MAKEINTRESOURCE(32514)

// The system's cursors (instance NULL): IDC_ARROW and IDC_WAIT. NULL for anything else.
HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name);
// Shows the cursor: the wait cursor shows the device busy, NULL or the arrow shows it idle (the
// stylus has no pointer to show). Answers the previous cursor. An unknown handle changes nothing.
HCURSOR SetCursor(HCURSOR cursor);
