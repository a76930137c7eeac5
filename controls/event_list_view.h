// EventListView: a list whose rows are events, held by id. The list keeps its own copy of the ids it
// shows, given by setEvents; the variants (the day programme, a place's events) draw a row and take a
// tap, and report to the list's parent of the moment by posted messages.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/list_view.h"

struct Event;

// wParam the event id: open the event's page.
#define WM_SHOWEVENT (WM_USER + 56)
// wParam the event id: show the event's place on the map.
#define WM_SHOWEVENTPLACE (WM_USER + 57)

class EventListView : public ListView {
 public:
  // The rows become the events of ids, in this order; the first visible row is top; a repaint.
  void setEvents(const std::vector<int32_t>& ids, int top);
  const std::vector<int32_t>& events() const { return eventIds_; }

 protected:
  explicit EventListView(int32_t rowHeightAt96Dpi) : ListView(rowHeightAt96Dpi) {}
  // The event of row index, or null when the index is outside the ids or the catalogue does not know
  // the id.
  const Event* eventAt(int index) const;
  // Posts message with the event id as wParam to the window's parent of the moment.
  void postToParent(UINT message, int32_t eventId) const;

 private:
  std::vector<int32_t> eventIds_;
};
