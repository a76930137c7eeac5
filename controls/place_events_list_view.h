// PlaceEventsListView: the events held at one place, in the place dialog. Row i is the event whose id
// is AppState::placeEventIds[i]: its date and time range on the band, its short text below. A tap on
// the text posts WM_SHOWEVENT to the list's parent of the moment (the place dialog).
#pragma once

#include "controls/day_programme_list_view.h"

class PlaceEventsListView : public DayProgrammeListView {
 public:
  PlaceEventsListView();

  int onStylusUp(int x, int y) override;
  void drawItem(HDC rowContext, const RECT& rowRect, int index) override;
};
