// DayProgrammeListView: the festival programme of the selected day. Row i is the i-th event given to
// setEvents: its time range and place on a coloured band, its short text below, and a
// map link at the bottom right when it has a place. A tap on the link posts WM_SHOWEVENTPLACE, a tap on
// the text WM_SHOWEVENT, both to the list's parent of the moment.
#pragma once

#include "controls/event_list_view.h"

class DayProgrammeListView : public EventListView {
 public:
  DayProgrammeListView();

  int onStylusUp(int x, int y) override;
  void drawItem(HDC rowContext, const RECT& rowRect, int index) override;
};
