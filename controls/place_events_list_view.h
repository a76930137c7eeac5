// PlaceEventsListView: the events held at one place, in the place dialog. Row i is the i-th event
// given to setEvents: its date and time range on the band, its short text below. A tap on
// the text posts WM_SHOWEVENT to the list's parent of the moment (the place dialog).
#pragma once

#include "controls/event_list_view.h"

class PlaceEventsListView : public EventListView {
 public:
  PlaceEventsListView();

  int onStylusUp(int x, int y) override;
  void drawItem(HDC rowContext, const RECT& rowRect, int index) override;
};
