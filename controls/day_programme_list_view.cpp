/*
 * Draws the rows of the day programme and turns a tap on one into a message for the parent.
 * drawItem and onStylusUp share one row geometry, with the link in the bottom 20 units, so a
 * change in one must be matched in the other. An index without a known event leaves the bare
 * background and ignores taps.
 */
#include "controls/day_programme_list_view.h"

#include "content/event_catalog.h"
#include "content/string_table.h"
#include "controls/display_metrics.h"
#include "controls/event_row.h"

namespace {

constexpr COLORREF kMapLinkColour = RGB(152, 55, 66);
constexpr int kHeadingBuffer = 100;

}  // namespace

DayProgrammeListView::DayProgrammeListView() : EventListView(80) {}

void DayProgrammeListView::drawItem(HDC row, const RECT& rowRect, int index) {
  const Event* event = eventAt(index);
  if (!event) return;
  fillBand(row, width - sx(10), sy(32), kBandColour);
  SetBkMode(row, TRANSPARENT);

  WCHAR heading[kHeadingBuffer];
  formatDayHeading(*event, heading, kHeadingBuffer);
  RECT text{sx(2), 0, rowRect.right - sx(12), rowRect.bottom};
  drawRowText(row, heading, text, kHeadingColour, DT_WORDBREAK);

  text.top += sy(32);
  text.bottom = rowRect.bottom - sy(20);
  drawRowText(row, event->smallInfo.c_str(), text, kShortTextColour, DT_WORDBREAK | DT_WORD_ELLIPSIS);

  if (event->placeId == -1) return;
  RECT link{sx(2), rowRect.bottom - sy(20), rowRect.right - sx(12), rowRect.bottom};
  drawRowText(row, StringTable::instance()->lookup(u"on_map"), link, kMapLinkColour, DT_RIGHT | DT_VCENTER);
}

int DayProgrammeListView::onStylusUp(int x, int y) {
  int index = 0, yInRow = 0;
  if (!takeTap(x, y, index, yInRow)) return 1;
  const Event* event = eventAt(index);
  if (!event) return 1;
  // At 96 dpi, in a list 240 wide with rows 80 high, the link takes x above 160 and row y above
  // 60. A tap there on an event without a place ends here and does not open the text.
  if (x > width - sx(80) && yInRow > itemHeight - sy(20)) {
    if (event->placeId != -1) postToParent(WM_SHOWEVENTPLACE, event->id);
    return 1;
  }
  if (yInRow > sy(35) && !event->fullInfo.empty()) postToParent(WM_SHOWEVENT, event->id);
  return 1;
}
