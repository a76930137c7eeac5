// DayProgrammeListView: the festival programme of the selected day. Row i is the event whose id is
// AppState::dayEventIds[i]: its time range and place on a coloured band, its short text below, and a
// map link at the bottom right when it has a place. A tap on the link posts WM_SHOWEVENTPLACE, a tap on
// the text WM_SHOWEVENT, both to the list's parent of the moment.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/list_view.h"

struct Event;

// wParam the event id: open the event's page.
#define WM_SHOWEVENT (WM_USER + 56)
// wParam the event id: show the event's place on the map.
#define WM_SHOWEVENTPLACE (WM_USER + 57)

class DayProgrammeListView : public ListView {
 public:
  DayProgrammeListView();

  int onStylusUp(int x, int y) override;
  void drawItem(HDC rowContext, const RECT& rowRect, int index) override;

 protected:
  explicit DayProgrammeListView(int32_t rowHeightAt96Dpi) : ListView(rowHeightAt96Dpi) {}
  // The event of row index in ids, or null when the index is outside the list or the catalogue does
  // not know the id.
  static const Event* eventAt(const std::vector<int32_t>& ids, int index);
  void postToParent(UINT message, int32_t eventId) const;
};
