/*
 * Resolves a row index through eventAt both for drawing and for taps, so an index without an event
 * draws nothing and posts nothing.
 */
#include "controls/place_events_list_view.h"

#include "content/event_catalog.h"
#include "controls/display_metrics.h"
#include "controls/event_row.h"

namespace {

constexpr int kHeadingBuffer = 200;

}  // namespace

PlaceEventsListView::PlaceEventsListView() : EventListView(70) {}

void PlaceEventsListView::drawItem(HDC row, const RECT& rowRect, int index) {
  const Event* event = eventAt(index);
  if (!event) return;
  fillBand(row, width - sx(10), sy(20), kBandColour);
  SetBkMode(row, TRANSPARENT);

  WCHAR heading[kHeadingBuffer];
  formatPlaceHeading(*event, heading, kHeadingBuffer);
  RECT text{sx(5), sy(5), rowRect.right - sx(12), rowRect.bottom};
  drawRowText(row, heading, text, kHeadingColour, 0);

  text.top += sy(20);
  drawRowText(row, event->smallInfo.c_str(), text, kShortTextColour, DT_WORDBREAK | DT_WORD_ELLIPSIS);
}

int PlaceEventsListView::onStylusUp(int x, int y) {
  int index = 0, yInRow = 0;
  // On a drag takeTap has already scrolled the list, so false leaves nothing to do here.
  if (!takeTap(x, y, index, yInRow)) return 1;
  // The limit itself is excluded: where sy(32) is 32, a tap at 32 does nothing and one at 33
  // counts.
  if (yInRow <= sy(32)) return 1;
  const Event* event = eventAt(index);
  if (event && !event->fullInfo.empty()) postToParent(WM_SHOWEVENT, event->id);
  return 1;
}
