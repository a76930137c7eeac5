// The system's busy cursor around slow work (start-up, a language switch, wrapping a long text).
#pragma once

// true shows the busy (wait) cursor, false hides the cursor again.
void setBusyCursor(bool busy);
