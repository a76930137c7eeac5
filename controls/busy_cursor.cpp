/*
 * Hands SetCursor the shared system wait cursor, which needs no destroying, or null.
 */
#include "controls/busy_cursor.h"

#include "platform/win_resources.h"

void setBusyCursor(bool busy) {
  SetCursor(busy ? LoadCursor(nullptr, IDC_WAIT) : nullptr);
}
