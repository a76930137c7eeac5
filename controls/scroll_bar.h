// The thin scroll bar of the list view and the text view, at the right edge of a control: a grey
// outlined track and a dark red thumb line.
#pragma once

#include "platform/win_gdi.h"

// Draws the track over the control's height and the thumb from thumbTop, thumbLength pixels long.
void drawScrollBar(HDC dc, int width, int height, int thumbTop, int thumbLength);
