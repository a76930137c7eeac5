/*
 * Draws the track as an outline and the thumb as a line down its middle, then leaves the context's
 * own pen and brush selected again.
 */
#include "controls/scroll_bar.h"

#include "controls/display_metrics.h"
#include "controls/scoped_pen.h"

namespace {

constexpr COLORREF kTrackColour = RGB(90, 90, 90);
constexpr COLORREF kThumbColour = RGB(134, 14, 39);

}  // namespace

void drawScrollBar(HDC dc, int width, int height, int thumbTop, int thumbLength) {
  ScopedPen track(dc, 0, kTrackColour);
  // Rectangle fills with the current brush; the null brush keeps the backdrop visible inside the
  // track.
  HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, width - sx(7), 0, width - sx(1), height);
  SelectObject(dc, previousBrush);
  track.release();
  ScopedPen thumb(dc, displayResolutionClass() == 0 ? sx(2) : sx(3), kThumbColour);
  MoveToEx(dc, width - sx(4), thumbTop, nullptr);
  LineTo(dc, width - sx(4), thumbTop + thumbLength);
}
